#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the process pool's wait costs on one core: the same sweeps of many
# short nec2c processes (the default sweep of the 100 MHz design with 4/8
# radials, 185 frequencies in one process for each of its 30 graded bands,
# about 50 ms each), solved by this tree's varnolt-sim and by a build of
# OLD (default: the last commit whose pool looked at its processes every
# 10 ms instead of waking when one ends), both pinned to core 0 (taskset -c
# 0), at --jobs 1 and at --jobs JOBS, taking turns, ROUNDS times each, in
# this one run. Prints the median wall time of each and the ratio of this
# tree's to the old one's. OLD is built from its own sources (git archive)
# in a temporary folder, removed afterwards.
#
#   tools/sim/bench/pool_wait.sh [OLD] [ROUNDS] [JOBS]
#       (default: 7 rounds, 15 jobs)
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
pool=tools/sim/engine/process_pool.cpp
if [ $# -ge 1 ]; then
  old=$1
else
  waking=$(git -C "$root" log -n 1 --format=%H -S poll_interval -- "$pool")
  old=$waking^
fi
rounds=${2:-7}
jobs=${3:-15}
command -v nec2c >/dev/null || { echo "nec2c is not on the PATH (apt-get install nec2c)" >&2; exit 3; }
command -v taskset >/dev/null || { echo "taskset is not on the PATH (util-linux)" >&2; exit 3; }

build=$root/build-bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target varnolt-sim >/dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
git -C "$root" archive --format=tar "$old" | tar -x -C "$scratch"
grep -q poll_interval "$scratch/$pool" ||
  echo "note: $old's pool does not poll; the comparison is with whatever it does" >&2
cmake -S "$scratch" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  >/dev/null
cmake --build "$scratch/build" --target varnolt-sim >/dev/null

exec python3 - "$build/tools/sim/varnolt-sim" "$scratch/build/tools/sim/varnolt-sim" \
  "$(git -C "$root" rev-parse --short "$old")" "$rounds" "$jobs" <<'PY'
import statistics
import subprocess
import sys
import time

program, reference, old, rounds, jobs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
sweep = ["--fmin", "100", "--disc", "4", "--cone", "8", "--csv"]


def seconds(binary, processes):
    start = time.monotonic()
    subprocess.run(["taskset", "-c", "0", binary, *sweep, "--jobs", processes],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.monotonic() - start


for processes in ("1", jobs):
    times = {"this tree": [], "old": []}
    for _ in range(rounds):
        for label, binary in (("old", reference), ("this tree", program)):
            times[label].append(seconds(binary, processes))
    mine = statistics.median(times["this tree"])
    theirs = statistics.median(times["old"])
    print("100 MHz 4/8, default sweep, one core, --jobs %s, median of %d:" % (processes, rounds))
    print("  old (%s)  %7.3f s" % (old, theirs))
    print("  this tree  %7.3f s" % mine)
    print("  ratio      %7.3f" % (mine / theirs))
PY
