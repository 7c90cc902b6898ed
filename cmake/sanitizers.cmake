# SPDX-License-Identifier: MIT
# VARNOLT_SANITIZE=ON builds every target with AddressSanitizer and
# UndefinedBehaviorSanitizer, and any finding stops the program with an error.
option(VARNOLT_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(VARNOLT_SANITIZE)
  set(varnolt_sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND varnolt_sanitizer_flags -fsanitize=float-cast-overflow)
  endif()
  add_compile_options(${varnolt_sanitizer_flags})
  add_link_options(${varnolt_sanitizer_flags})
endif()
