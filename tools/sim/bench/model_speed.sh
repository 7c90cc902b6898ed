#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the graded feed and hubs cost in time: the default sweeps of the
# 100 MHz design with 16/16 radials (185 frequencies, 80 to 1000 MHz) and
# of the 14 MHz design with 8/8 radials (which the reference solves with
# the full model, about 40 s on 4 processes), solved by this tree's
# varnolt-sim and by another (REFERENCE: a build of the program before the
# feed was graded, e.g. of commit 02020ba), both with the same --jobs, taking
# turns, ROUNDS times each, in this one run. Prints the median wall time of
# each and the ratio of this tree's to the reference's.
#
#   tools/sim/bench/model_speed.sh REFERENCE [JOBS] [ROUNDS]
#       (default: 4 jobs, 3 rounds)
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
reference=${1:?usage: model_speed.sh REFERENCE_VARNOLT_SIM [JOBS] [ROUNDS]}
jobs=${2:-4}
rounds=${3:-3}
build=$root/build-bench
command -v nec2c >/dev/null || { echo "nec2c is not on the PATH (apt-get install nec2c)" >&2; exit 3; }
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target varnolt-sim -j "$jobs" >/dev/null

exec python3 - "$build/tools/sim/varnolt-sim" "$reference" "$jobs" "$rounds" <<'PY'
import statistics
import subprocess
import sys
import time

program, reference, jobs, rounds = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
designs = {"100 MHz 16/16": ["--fmin", "100", "--disc", "16", "--cone", "16"],
           "14 MHz 8/8": ["--fmin", "14", "--disc", "8", "--cone", "8"]}


def seconds(binary, design):
    start = time.monotonic()
    run = subprocess.run([binary, *design, "--jobs", jobs, "--csv"],
                         capture_output=True, text=True, check=True)
    took = time.monotonic() - start
    model = next(l for l in run.stderr.splitlines() if l.startswith("Model: "))
    return took, model


for name, design in designs.items():
    times = {"this tree": [], "reference": []}
    models = {}
    for _ in range(rounds):
        for label, binary in (("reference", reference), ("this tree", program)):
            took, models[label] = seconds(binary, design)
            times[label].append(took)
    mine = statistics.median(times["this tree"])
    theirs = statistics.median(times["reference"])
    print("%s, --jobs %s, median of %d:" % (name, jobs, rounds))
    print("  reference  %7.2f s  (%s)" % (theirs, models["reference"]))
    print("  this tree  %7.2f s  (%s)" % (mine, models["this tree"]))
    print("  ratio      %7.2f" % (mine / theirs))
PY
