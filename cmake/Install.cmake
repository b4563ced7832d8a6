# cmake --install: both libraries, their headers, pkg-config files and a CMake
# package (find_package(KV410Toolkit) gives KV410Toolkit::KV410DLL and ::TKDRX).
install(TARGETS KV410DLL TKDRX EXPORT KV410ToolkitTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${CMAKE_SOURCE_DIR}/include/KV410DLL.h ${CMAKE_SOURCE_DIR}/include/TKDRX.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(CODE "
  foreach(n libKV410.so libTarvikImp.so)
    execute_process(COMMAND \${CMAKE_COMMAND} -E create_symlink libTKDRX.so
      \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/\${n})
  endforeach()")
install(EXPORT KV410ToolkitTargets NAMESPACE KV410Toolkit::
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/KV410Toolkit)
include(CMakePackageConfigHelpers)
file(WRITE ${CMAKE_BINARY_DIR}/KV410ToolkitConfig.cmake
  "include(\${CMAKE_CURRENT_LIST_DIR}/KV410ToolkitTargets.cmake)\n")
write_basic_package_version_file(${CMAKE_BINARY_DIR}/KV410ToolkitConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/KV410ToolkitConfig.cmake ${CMAKE_BINARY_DIR}/KV410ToolkitConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/KV410Toolkit)
file(RELATIVE_PATH KV_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" KV_PC_TO_PREFIX "${KV_PC_TO_PREFIX}")
foreach(pc kv410dll tkdrx)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/${pc}.pc.in ${CMAKE_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
