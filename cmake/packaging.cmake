# SPDX-License-Identifier: MIT
# Installation and the Debian package.
#   cmake --install build --prefix DIR   puts varnolt (and, on Unix, varnolt-sim)
#       in DIR/bin, their manual pages in DIR/share/man/man1, and the guide with
#       its drawings, the licence and the changelog in DIR/share/doc/varnolt;
#   cpack -G DEB --config build/CPackConfig.cmake   makes varnolt_1.0_<arch>.deb,
#       which installs the same files under /usr.
# On Unix the manual pages and the longer texts are installed gzipped, as
# Debian requires of a package, so that every way of installing gives the
# same files and the pages can name them. Elsewhere (the Windows build) only
# the program is installed.
include(GNUInstallDirs)

set(VARNOLT_PACKAGE_MAINTAINER "varnolt maintainers <maintainers@varnolt.invalid>"
    CACHE STRING "The Maintainer field of the Debian package: name <email>")

install(TARGETS varnolt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(UNIX)
  find_program(VARNOLT_GZIP gzip REQUIRED)
  set(installed_docs ${PROJECT_BINARY_DIR}/installed-docs)
  file(MAKE_DIRECTORY ${installed_docs})
  # A file rewritten only when its text changes, so that what is made from it
  # is not made again at every configure.
  function(varnolt_write_if_changed path text)
    file(WRITE ${path}.new "${text}")
    configure_file(${path}.new ${path} COPYONLY)
  endfunction()

  # The machine-readable copyright file that Debian asks for, made from
  # LICENSE so that the two never differ. Debian names the MIT licence Expat.
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
  string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" _ "${licence}")
  set(copyright_holders "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "^.*\n\n(Permission is hereby granted)" "\\1" licence_terms "${licence}")
  string(REGEX REPLACE "\n+$" "" licence_terms "${licence_terms}")
  string(REPLACE "\n\n" "\n.\n" licence_terms "${licence_terms}")
  string(REPLACE "\n" "\n " licence_terms "${licence_terms}")
  varnolt_write_if_changed(${installed_docs}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: varnolt

Files: *
Copyright: ${copyright_holders}
License: Expat
Comment: The MIT licence (SPDX-License-Identifier: MIT), as in LICENSE.

License: Expat
 ${licence_terms}
")

  # The release history, in Debian's changelog format (the package is native:
  # its version is the program's own).
  varnolt_write_if_changed(${installed_docs}/changelog
"varnolt (${PROJECT_VERSION}) unstable; urgency=medium

  * First release: varnolt, the dimension calculator for disc-cone antennas,
    and varnolt-sim, which simulates the VSWR of a design with nec2c.

 -- ${VARNOLT_PACKAGE_MAINTAINER}  Tue, 22 Dec 2026 12:00:00 +0000
")

  # gzip -9n: the best compression, and no file name or time stamp, so that
  # the same sources always give the same bytes.
  set(gzipped)
  foreach(pair
      "docs/varnolt.1|varnolt.1.gz"
      "docs/varnolt-sim.1|varnolt-sim.1.gz"
      "README.md|README.md.gz"
      "tools/sim/README.md|tools/sim/README.md.gz"
      "${installed_docs}/changelog|changelog.gz")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 source)
    list(GET pair 1 output)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
    get_filename_component(output_dir ${installed_docs}/${output} DIRECTORY)
    add_custom_command(OUTPUT ${installed_docs}/${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
      COMMAND ${VARNOLT_GZIP} -9n -c ${source} > ${installed_docs}/${output}
      DEPENDS ${source}
      VERBATIM)
    list(APPEND gzipped ${installed_docs}/${output})
  endforeach()
  add_custom_target(varnolt_installed_docs ALL DEPENDS ${gzipped})

  install(FILES ${installed_docs}/varnolt.1.gz ${installed_docs}/varnolt-sim.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  # The drawings and the simulator's notes keep their places beside the
  # guide, so that the files it links are where it says in the installed
  # copy too (the notes gzipped, as the guide is).
  install(FILES ${installed_docs}/README.md.gz ${installed_docs}/changelog.gz
                ${installed_docs}/copyright
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/docs/discone.svg ${PROJECT_SOURCE_DIR}/docs/vswr-100mhz.svg
                ${PROJECT_SOURCE_DIR}/docs/pattern-100mhz.svg
                ${PROJECT_SOURCE_DIR}/docs/pattern-14mhz-average-ground.svg
                ${PROJECT_SOURCE_DIR}/docs/cover-2m-70cm.svg ${PROJECT_SOURCE_DIR}/docs/cover-108-174.svg
                ${PROJECT_SOURCE_DIR}/docs/measured-2m-70cm.svg
                ${PROJECT_SOURCE_DIR}/docs/measured-2m-70cm.s1p
          DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
  install(FILES ${installed_docs}/tools/sim/README.md.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR}/tools/sim)
endif()

# One package, varnolt, holds both programs, so that a builder installs
# everything with one command. nec2c is only recommended, since the
# calculator and varnolt-sim's --deck need no engine.
set(CPACK_PACKAGE_NAME varnolt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "varnolt")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dimension calculator and VSWR simulator for disc-cone antennas")
set(CPACK_PACKAGE_CONTACT ${VARNOLT_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Strip as Debian's dh_strip does, which plain strip does not: also without
# the compiler's .comment and .note sections.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian-strip.cmake)
set(CPACK_VARNOLT_STRIP ${CMAKE_STRIP})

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
the apex diameter of the cone.

varnolt-sim builds a wire model of the same design and has the NEC2 engine
nec2c solve it across a sweep, printing the impedance and VSWR at the feed
and, if asked, a plot, so that a builder sees how well the antenna will match
before cutting any metal.")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS nec2c)
# The dependencies are those of the built executables, as dpkg-shlibdeps
# finds them, so they stay true however they are linked.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
