# The README's test command, exactly as a user runs it, in the clone itself.
set -euo pipefail
. .ci/lib.sh
ensure cmake cmake
ensure g++ g++
ensure /usr/lib/x86_64-linux-gnu/cmake/GTest/GTestConfig.cmake libgtest-dev libgmock-dev
ensure nec2c nec2c

cmake -S . -B build -DBUILD_TESTING=ON && cmake --build build -j "$CI_JOBS" &&
  ctest --test-dir build --output-on-failure -j "$CI_JOBS"
