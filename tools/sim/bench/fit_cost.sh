#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What --fit costs: each design's plain sweep and a --fit of a measurement
# made from it (its --s1p with the cone's radials given 2 % longer, a model
# cut anew), both in this one run, with the same --jobs; the median wall
# time of REPEATS runs of each, their ratio, and the fit's report.
# The designs: the 100 MHz design with 16 disc and 16 cone radials and the
# 146 MHz design with the default radials (4/8).
#
#   tools/sim/bench/fit_cost.sh [JOBS [REPEATS]]   (default: 4, 3)
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=$root/build-bench
jobs=${1:-4}
repeats=${2:-3}
command -v nec2c >/dev/null || { echo "nec2c is not on the PATH (apt-get install nec2c)" >&2; exit 3; }
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVARNOLT_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target varnolt-sim -j "$jobs" >/dev/null

exec python3 - "$build/tools/sim/varnolt-sim" "$jobs" "$repeats" <<'EOF_PY'
import os
import statistics
import subprocess
import sys
import tempfile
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


with tempfile.TemporaryDirectory() as folder:
    for design, ls in ((["--fmin", "100", "--disc", "16", "--cone", "16"], 31.909),
                       (["--fmin", "146"], 21.855)):
        measured = os.path.join(folder, "built.s1p")
        subprocess.run([program, *design, "--ls", f"{1.02 * ls:.3f}", "--cmax", f"{ls:.3f}",
                        "--s1p", measured, "--jobs", jobs], capture_output=True, check=True)
        plain, _ = timed(design)
        seconds, out = timed([*design, "--measured", measured, "--fit", "complex"])
        print(f"{' '.join(design)} --fit complex, --jobs {jobs}: "
              f"{seconds:.2f} s against the plain sweep's {plain:.2f} s, "
              f"{seconds / plain:.2f} times")
        print("  " + out.rstrip("\n").replace("\n", "\n  "))
EOF_PY
