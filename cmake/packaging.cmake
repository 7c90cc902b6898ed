# Installation and the Debian package.
#   cmake --install build --prefix DIR   puts the program in DIR/bin and its
#                                        manual page in DIR/share/man/man1;
#   cpack -G DEB --config build/CPackConfig.cmake   makes varnolt_1.0_<arch>.deb,
#                                        which installs under /usr.
include(GNUInstallDirs)

install(TARGETS varnolt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/varnolt.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The drawings keep their place beside the guide, so that its links and
# pictures work in the installed copy too.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/discone.svg ${PROJECT_SOURCE_DIR}/docs/vswr-100mhz.svg
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

set(VARNOLT_PACKAGE_MAINTAINER "varnolt maintainers <maintainers@varnolt.invalid>"
    CACHE STRING "The Maintainer field of the Debian package: name <email>")

set(CPACK_PACKAGE_NAME varnolt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "varnolt")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dimension calculator for disc-cone antennas")
set(CPACK_PACKAGE_CONTACT ${VARNOLT_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VARNOLT_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Description field's long part; CPack indents it under the summary.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "varnolt asks for the lowest frequency a disc-cone antenna must cover and
works out every dimension needed to build it, in inches: the heights and
diameters of the cone, the diameter of the disc, the space between disc and
cone, the circumferences, and the spacing of the radials. It also advises on
the apex diameter of the cone.")
# The dependencies are those of the built executable, as dpkg-shlibdeps finds
# them, so they stay true however it is linked.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
