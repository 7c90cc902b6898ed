# SPDX-License-Identifier: MIT
# cmake -DROOT=<source tree> -P check_licence_lines.cmake
# Every source file (C++, CMake, shell, Python, manual pages, CI scripts)
# must carry "SPDX-License-Identifier: MIT" in its first two lines (the
# second when the first is a #! line). Expected outputs, seeds, fixtures, a
# study's logs and documents in Markdown or SVG are data, not source.
file(GLOB_RECURSE candidates RELATIVE ${ROOT}
  ${ROOT}/CMakeLists.txt ${ROOT}/.ci/*
  ${ROOT}/src/* ${ROOT}/tests/* ${ROOT}/fuzz/* ${ROOT}/bench/* ${ROOT}/cmake/*
  ${ROOT}/tools/* ${ROOT}/docs/*)
set(missing)
foreach(file IN LISTS candidates)
  if(file MATCHES "^tests/transcripts/|^fuzz/seeds/|/fixtures/|/study/logs/|^build"
     OR NOT file MATCHES "(\\.(cpp|h|in|txt|cmake|sh|py|1)|^\\.ci/run)$"
     OR file MATCHES "^tests/transcripts/.*\\.in$")
    continue()
  endif()
  file(STRINGS ${ROOT}/${file} head LIMIT_COUNT 2)
  if(NOT head MATCHES "SPDX-License-Identifier: MIT")
    list(APPEND missing ${file})
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "These files do not name their licence in their first lines "
    "(add \"SPDX-License-Identifier: MIT\" in a comment):\n  ${missing}")
endif()
