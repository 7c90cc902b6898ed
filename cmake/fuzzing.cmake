# VARNOLT_FUZZ=ON builds the targets in fuzz/ for libFuzzer, which needs
# clang++. Every target gets libFuzzer's coverage instrumentation and the
# sanitizers, so that a finding anywhere in the core stops the run.
option(VARNOLT_FUZZ "Build the fuzz targets for libFuzzer (clang++ only)" OFF)

if(VARNOLT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VARNOLT_FUZZ needs clang++: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  set(VARNOLT_SANITIZE ON CACHE BOOL "" FORCE)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
