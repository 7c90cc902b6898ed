# SPDX-License-Identifier: MIT
# Stands in for a test whose tool is not installed: on a developer's machine
# the test is skipped and says why; under CI, where every tool is installed
# on purpose, a missing one fails the test instead of hiding it.
#   cmake -DTOOL=name -P missing_tool.cmake
if(DEFINED ENV{CI})
  message(FATAL_ERROR "${TOOL} is not installed, and CI must run this test")
endif()
message("SKIPPED: ${TOOL} is not installed")
