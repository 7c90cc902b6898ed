# SPDX-License-Identifier: MIT
# Runs PROGRAM with INPUT on standard input and compares what it writes on
# standard output with the file EXPECTED, byte for byte.
# Optional: RUNNER, a program to start PROGRAM with (an emulator, say).
if(NOT DEFINED PROGRAM OR NOT DEFINED INPUT OR NOT DEFINED EXPECTED)
  message(FATAL_ERROR "usage: cmake -DPROGRAM=... -DINPUT=... -DEXPECTED=... -P compare_transcript.cmake")
endif()

execute_process(
  COMMAND ${RUNNER} ${PROGRAM}
  INPUT_FILE ${INPUT}
  OUTPUT_VARIABLE actual
  RESULT_VARIABLE status
  TIMEOUT 60)
if(status MATCHES "timeout")
  message(FATAL_ERROR "${PROGRAM} did not end within 60 s on ${INPUT}")
endif()
if(DEFINED NORMALIZE_CRLF)
  string(REPLACE "\r\n" "\n" actual "${actual}")
endif()
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  get_filename_component(name ${EXPECTED} NAME)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}.actual "${actual}")
  message(FATAL_ERROR "output differs from ${EXPECTED}\n"
    "--- expected ---\n${expected}\n--- actual (also in ${CMAKE_CURRENT_BINARY_DIR}/${name}.actual) ---\n${actual}")
endif()
