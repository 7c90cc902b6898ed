# SPDX-License-Identifier: MIT
# The micro-benchmarks build and run (no time is judged here: the ratios
# are for people to read), and a whole design run stays within 1.3 times the
# instructions of the least possible program, built by g++ and by clang++.
set -euo pipefail
. .ci/lib.sh
ensure valgrind valgrind
ensure /usr/bin/time time
ensure /usr/lib/x86_64-linux-gnu/cmake/benchmark/benchmarkConfig.cmake libbenchmark-dev
ensure clang++ clang

for compiler in g++ clang++; do
  build="$CI_WORK/bench-$compiler"
  cmake -S . -B "$build" -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE=Release \
    -DVARNOLT_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$build" -j "$CI_JOBS" >/dev/null
  bench/startup.sh "$build"
done
"$CI_WORK/bench-g++/bench/varnolt_micro_bench" --benchmark_min_time=0.05
