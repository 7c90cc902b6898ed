#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every performance figure in the README, from a fresh clone: a Release
# build with the micro-benchmarks in build-bench/, the benchmarks with their
# ratios to the C library, then the instruction count of a whole design run
# against the least possible program.
#
#   bench/run.sh [extra arguments for the micro-benchmarks]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVARNOLT_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
"$build/bench/varnolt_micro_bench" "$@"
echo
"$root/bench/startup.sh" "$build"
