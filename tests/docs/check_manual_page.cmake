# SPDX-License-Identifier: MIT
# The manual page must format with no warning at all: groff -ww turns every
# warning on, and -z formats without writing the page, so any text at all is
# a fault.
#   cmake -DGROFF=groff -DPAGE=docs/varnolt.1 -P check_manual_page.cmake
execute_process(
  COMMAND ${GROFF} -man -ww -z ${PAGE}
  OUTPUT_VARIABLE out
  ERROR_VARIABLE out
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "groff -man -ww -z ${PAGE} (exit ${status}):\n${out}")
endif()
message("${PAGE}: formatted with no warning")
