# Driver interface, ESC/POS generator, printer models and port autodetection.
set(_driver_tests)
foreach(f test_escpos.cpp test_models.cpp test_autodetect.cpp test_qrcode.cpp)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    list(APPEND _driver_tests ${f})
  endif()
endforeach()
kv_test(tkdrx_driver_tests SOURCES ${_driver_tests} LIBS tkdrx_printer TIMEOUT 120)
