#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What --tolerance costs: each design's plain sweep and the same with
# --tolerance (the nominal and its eight builds in one pool, then the worst
# corners), both in this one run, with the same --jobs; the median wall
# time of REPEATS runs of each, their ratio, and the tolerance's report.
# The designs: the 100 MHz design with 16 disc and 16 cone radials and the
# 146 MHz design with the default radials (4/8), each at 1 mm and 3 mm.
#
#   tools/sim/bench/tolerance_cost.sh [JOBS [REPEATS]]   (default: 4, 3)
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=$root/build-bench
jobs=${1:-4}
repeats=${2:-3}
command -v nec2c >/dev/null || { echo "nec2c is not on the PATH (apt-get install nec2c)" >&2; exit 3; }
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVARNOLT_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target varnolt-sim -j "$jobs" >/dev/null

exec python3 - "$build/tools/sim/varnolt-sim" "$jobs" "$repeats" <<'EOF'
import statistics
import subprocess
import sys
import time

program, jobs, repeats = sys.argv[1], sys.argv[2], int(sys.argv[3])


def timed(args):
    """The median wall time of repeats runs, and the last run's output."""
    times = []
    for _ in range(repeats):
        start = time.monotonic()
        run = subprocess.run([program, *args, "--jobs", jobs], capture_output=True, text=True,
                             check=True)
        times.append(time.monotonic() - start)
    return statistics.median(times), run.stdout


for design in (["--fmin", "100", "--disc", "16", "--cone", "16"], ["--fmin", "146"]):
    plain, _ = timed(design)
    for tolerance in ("1mm", "3mm"):
        seconds, out = timed([*design, "--tolerance", tolerance])
        print(f"{' '.join(design)} --tolerance {tolerance}, --jobs {jobs}: "
              f"{seconds:.2f} s against the plain sweep's {plain:.2f} s, "
              f"{seconds / plain:.2f} times")
        report = out[out.index("Tolerance: "):]
        print("  " + report.rstrip("\n").replace("\n", "\n  "))
EOF
