# SPDX-License-Identifier: MIT
# A drawing that varnolt-sim makes, checked against the calculator's report
# of the same design, and, when COMMITTED is given, against the committed
# file that it must be byte for byte.
#   cmake -DVARNOLT=varnolt -DSIM=varnolt-sim -DPYTHON=python3 -DCHECK=check_drawing.py
#         -DWORK=folder -DANSWERS=146,,16,16 -DOPTIONS=--fmin,146,--disc,16,--cone,16
#         [-DCOMMITTED=docs/discone.svg] -P check_design_drawing.cmake
# ANSWERS are the calculator's four answers, OPTIONS varnolt-sim's, each
# separated by commas.
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY ${WORK})
string(REPLACE "," "\n" answers "${ANSWERS}\n")
file(WRITE ${WORK}/answers "${answers}")
execute_process(COMMAND ${VARNOLT} INPUT_FILE ${WORK}/answers OUTPUT_FILE ${WORK}/report
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${VARNOLT} exited with ${status}")
endif()
string(REPLACE "," ";" options "${OPTIONS}")
file(REMOVE ${WORK}/drawing.svg)
execute_process(COMMAND ${SIM} ${options} --drawing ${WORK}/drawing.svg
  ERROR_VARIABLE error RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "varnolt-sim ${options} --drawing exited with ${status}: ${error}")
endif()
if(COMMITTED)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${COMMITTED} ${WORK}/drawing.svg
    RESULT_VARIABLE differs)
  if(differs)
    string(REPLACE ";" " " shown "${options}")
    message(FATAL_ERROR "${COMMITTED} is not what varnolt-sim draws for ${shown}. "
      "Remake it, from the top of the source, with:\n"
      "  build/tools/sim/varnolt-sim ${shown} --drawing docs/discone.svg")
  endif()
endif()
execute_process(COMMAND ${PYTHON} ${CHECK} ${WORK}/drawing.svg ${WORK}/report
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the drawing for ${OPTIONS} fails its check")
endif()
