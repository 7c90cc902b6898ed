# SPDX-License-Identifier: MIT
# The guide's one install line for the test command names every package
# that CI's step for that command installs on a fresh machine, so that a
# newcomer who copies the line can run every test, and a package CI comes to
# need cannot be left out of the guide.
#   cmake -DGUIDE=README.md -DSTEP=.ci/steps/10-readme-tests.sh -P check_test_prerequisites.cmake
cmake_minimum_required(VERSION 3.25)
file(READ "${GUIDE}" guide)
string(REGEX MATCH "\nsudo apt install [^\n]*libgtest-dev[^\n]*" line "${guide}")
if(line STREQUAL "")
  message(FATAL_ERROR "${GUIDE} has no install line for the test command's prerequisites")
endif()
string(REGEX REPLACE "^\nsudo apt install " "" line "${line}")
separate_arguments(named UNIX_COMMAND "${line}")

file(STRINGS "${STEP}" ensures REGEX "^ensure ")
set(missing)
foreach(ensure IN LISTS ensures)
  separate_arguments(words UNIX_COMMAND "${ensure}")
  # "ensure COMMAND PACKAGE...": the packages follow the command.
  list(SUBLIST words 2 -1 packages)
  foreach(package IN LISTS packages)
    if(NOT package IN_LIST named)
      list(APPEND missing ${package})
    endif()
  endforeach()
endforeach()
if(ensures STREQUAL "")
  message(FATAL_ERROR "${STEP} installs nothing with ensure: the check reads the wrong file")
endif()
if(missing)
  string(REPLACE ";" " " missing "${missing}")
  message(FATAL_ERROR "${GUIDE}'s install line leaves out what CI installs for the tests: ${missing}")
endif()
