# SPDX-License-Identifier: MIT
# Every target built by g++ with warnings as errors, and every test run on
# that build (clang++ with -Werror is the sanitizer step). The valgrind step
# reuses this build.
set -euo pipefail
. .ci/lib.sh
ensure g++ g++
ensure cmake cmake

build="$CI_WORK/gcc"
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=g++ -DVARNOLT_WERROR=ON -DBUILD_TESTING=ON
cmake --build "$build" -j "$CI_JOBS"
ctest --test-dir "$build" --output-on-failure -j "$CI_JOBS"
