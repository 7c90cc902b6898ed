# SPDX-License-Identifier: MIT
# VARNOLT_FUZZ=ON builds the targets in fuzz/ for libFuzzer, which needs
# clang++. Every target gets libFuzzer's coverage instrumentation, the
# sanitizers and the asserts, whatever the build type, so that a finding or
# a broken invariant anywhere in the core stops the run.
option(VARNOLT_FUZZ "Build the fuzz targets for libFuzzer (clang++ only)" OFF)

if(VARNOLT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VARNOLT_FUZZ needs clang++: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # libFuzzer's runtime comes apart from clang++ on some systems (Debian's
  # libclang-rt-NN-dev); clang++ names the file it would link, and a bare name
  # back means it has none.
  set(fuzzer_runtime libclang_rt.fuzzer-${CMAKE_SYSTEM_PROCESSOR}.a)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${fuzzer_runtime}
    OUTPUT_VARIABLE fuzzer_runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${fuzzer_runtime_path}" OR NOT EXISTS "${fuzzer_runtime_path}")
    message(FATAL_ERROR "VARNOLT_FUZZ needs libFuzzer's runtime, ${fuzzer_runtime}, which "
      "${CMAKE_CXX_COMPILER} does not find: install it (on Debian, libclang-rt-NN-dev for "
      "clang NN)")
  endif()
  set(VARNOLT_SANITIZE ON CACHE BOOL "" FORCE)
  add_compile_options(-fsanitize=fuzzer-no-link -UNDEBUG)
endif()
