#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What solving a design by its symmetry saves, and what it costs in the
# VSWR: the default sweep of the 100 MHz design with 16 disc and 16 cone
# radials (185 frequencies, 80 to 1000 MHz), solved by varnolt-sim with the
# full model, the symmetric model in equal segments and the symmetric model
# in graded segments (the default), all with the same --jobs, in this one
# run; then the default model again with --jobs 1. Prints each wall time,
# the ratio of the full model's to each other's, and the largest and the
# median VSWR difference from the full model. The full model takes about
# ten minutes of CPU time; on 12 cores, about a minute.
#
#   tools/sim/bench/sim_symmetry.sh [JOBS]      (default: one per core)
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=$root/build-bench
jobs=${1:-$(nproc 2>/dev/null || echo 2)}
command -v nec2c >/dev/null || { echo "nec2c is not on the PATH (apt-get install nec2c)" >&2; exit 3; }
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVARNOLT_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target varnolt-sim -j "$jobs" >/dev/null

exec python3 - "$build/tools/sim/varnolt-sim" "$jobs" <<'EOF'
import statistics
import subprocess
import sys
import time

program, jobs = sys.argv[1], sys.argv[2]
design = ["--fmin", "100", "--disc", "16", "--cone", "16", "--csv"]


def sweep(*options, jobs=jobs):
    """The VSWR at each frequency, the wall time and the model's line."""
    start = time.monotonic()
    run = subprocess.run([program, *design, "--jobs", jobs, *options],
                         capture_output=True, text=True, check=True)
    seconds = time.monotonic() - start
    rows = [line.split(",") for line in run.stdout.splitlines()[1:]]
    model = next(line for line in run.stderr.splitlines() if line.startswith("Model: "))
    return {float(r[0]): float(r[3]) for r in rows}, seconds, model


runs = [("full model", sweep("--model", "full")),
        ("symmetric, equal segments", sweep("--segments", "equal")),
        ("symmetric, graded segments", sweep())]
full_vswr, full_seconds, _ = runs[0][1]
print(f"16/16 radials at 100 MHz, {len(full_vswr)} frequencies, --jobs {jobs}")
print(f"  {'':28} {'wall':>8} {'ratio':>7} {'largest':>8} {'median':>7}   VSWR off the full model")
for name, (vswr, seconds, model) in runs:
    off = [abs(vswr[f] / full_vswr[f] - 1) * 100 for f in full_vswr]
    worst = max(full_vswr, key=lambda f: abs(vswr[f] / full_vswr[f] - 1))
    print(f"  {name:28} {seconds:7.2f}s {full_seconds / seconds:7.1f} {max(off):7.2f}% "
          f"{statistics.median(off):6.2f}%   ({model[7:]}; largest at {worst:g} MHz)")
_, one_seconds, _ = sweep(jobs="1")
print(f"  the default model with --jobs 1: {one_seconds:.2f} s")
EOF
