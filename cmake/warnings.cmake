# SPDX-License-Identifier: MIT
# Warnings every target of the project builds with. VARNOLT_WERROR turns them
# into errors, as CI builds.
option(VARNOLT_WERROR "Treat compiler warnings as errors" OFF)

add_library(varnolt_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(varnolt_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wdouble-promotion
    -Wshadow -Wold-style-cast
    $<$<BOOL:${VARNOLT_WERROR}>:-Werror>)
endif()
