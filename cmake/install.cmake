# What `cmake --install` puts in place for an integrator: the plug-in and the core beside it, the
# substitute host engine library, the two command lines, and the interface headers a host compiles
# against, with a pkg-config file and a CMake package that find them.
#
#   <prefix>/<libdir>/librovan.so            the plug-in (its file name is what hosts load)
#   <prefix>/<libdir>/librovan_core.so.N     the core the plug-in and the command lines link
#   <prefix>/<libdir>/libmotore.so           the substitute host engine library
#   <prefix>/<bindir>/kalvor, rovan
#   <prefix>/<includedir>/rovan/ItfRovan.h, ItfKalvor.h, ItfCommon.h
#   <prefix>/<libdir>/pkgconfig/rovan.pc     Cflags for the headers; variable "plugin" = the plug-in's path
#   <prefix>/<libdir>/cmake/rovan/           find_package(rovan): rovan::headers and ROVAN_PLUGIN

# The plug-in finds the core beside itself; the programs find it in the library folder.
set_target_properties(rovan PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS rovan_core rovan motore LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
                                        NAMELINK_SKIP)
install(TARGETS kalvor rovan_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES hostlink/ItfRovan.h hostlink/ItfKalvor.h hostlink/ItfCommon.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/rovan)

# The file names its prefix relative to its own folder, so an install moved or made with --prefix works.
file(RELATIVE_PATH ROVAN_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
set(ROVAN_PC_LIBS "")
if(CMAKE_DL_LIBS)
  set(ROVAN_PC_LIBS "-l${CMAKE_DL_LIBS}")
endif()
configure_file(cmake/rovan.pc.in ${CMAKE_BINARY_DIR}/rovan.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/rovan.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

include(CMakePackageConfigHelpers)
set(ROVAN_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/rovan)
configure_package_config_file(cmake/rovanConfig.cmake.in ${CMAKE_BINARY_DIR}/rovanConfig.cmake
                              INSTALL_DESTINATION ${ROVAN_CMAKE_DIR}
                              PATH_VARS CMAKE_INSTALL_INCLUDEDIR CMAKE_INSTALL_LIBDIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/rovanConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/rovanConfig.cmake ${CMAKE_BINARY_DIR}/rovanConfigVersion.cmake
        DESTINATION ${ROVAN_CMAKE_DIR})
