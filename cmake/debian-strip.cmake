# SPDX-License-Identifier: MIT
# Run by CPack once the package's files are staged, before it builds the
# package: strips each program as Debian's dh_strip does, removing the
# .comment and .note sections that plain strip keeps. CPack passes the strip
# program of the build as CPACK_VARNOLT_STRIP.
file(GLOB programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/*)
if(NOT programs)
  message(FATAL_ERROR "no programs staged under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(program IN LISTS programs)
  execute_process(
    COMMAND ${CPACK_VARNOLT_STRIP} --remove-section=.comment --remove-section=.note ${program}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
