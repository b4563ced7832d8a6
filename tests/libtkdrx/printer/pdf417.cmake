# The PDF417 encoder's sources are built into the test itself, so the rest of
# the printer folder need not compile for these tests to run.
set(PDF417_SOURCES ${CMAKE_SOURCE_DIR}/libtkdrx/printer/PDF417.cpp ${CMAKE_SOURCE_DIR}/libtkdrx/printer/PDF417Tables.cpp)
kv_test(test_pdf417 SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/test_pdf417.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_pdf417_decode.cpp
  ${PDF417_SOURCES}
  TIMEOUT 300)
target_include_directories(test_pdf417 PRIVATE ${CMAKE_SOURCE_DIR}/libtkdrx)
# Where the standard's tables lie when the environment does not say.
