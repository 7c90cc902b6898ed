# SPDX-License-Identifier: MIT
# The README's test command, exactly as a user runs it, in the clone itself.
set -euo pipefail
. .ci/lib.sh
ensure cmake cmake
ensure g++ g++
ensure /usr/lib/x86_64-linux-gnu/cmake/GTest/GTestConfig.cmake libgtest-dev libgmock-dev
ensure tmux tmux
ensure python3 python3
ensure groff groff-base
ensure nec2c nec2c
# The Touchstone reader that the --s1p test reads the program's file with.
ensure /usr/lib/python3/dist-packages/skrf/__init__.py python3-scikit-rf

cmake -S . -B build -DBUILD_TESTING=ON && cmake --build build -j "$CI_JOBS" &&
  ctest --test-dir build --output-on-failure -j "$CI_JOBS"

# What the corpus and stress tests measured, for the log.
ctest --test-dir build -R 'PublicCorpus|stress' -V 2>&1 | grep -E 'corpus decimals|no corpus|peak memory' || true
