# SPDX-License-Identifier: MIT
# Every test again, built by clang++ with AddressSanitizer and
# UndefinedBehaviorSanitizer; any finding stops the program and fails the test.
set -euo pipefail
. .ci/lib.sh
ensure clang++ clang

build="$CI_WORK/asan"
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DVARNOLT_SANITIZE=ON -DVARNOLT_WERROR=ON -DBUILD_TESTING=ON
cmake --build "$build" -j "$CI_JOBS"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$build" --output-on-failure -j "$CI_JOBS"
