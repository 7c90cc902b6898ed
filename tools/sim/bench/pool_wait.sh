#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the process pool's wait costs on one core: the same sweeps of many
# short nec2c processes (the default sweep of the 100 MHz design with 4/8
# radials, 185 frequencies in one process for each of its 15 graded bands,
# and as many for the average gain test, about 50 ms each), solved by a
# build of NEW (default: the commit whose pool wakes when a process ends)
# and by one of OLD (default: its parent, whose pool looked at its
# processes every 10 ms), both pinned to core 0 (taskset -c 0), at --jobs 1
# and at --jobs JOBS, taking turns, ROUNDS times each, in this one run.
# Prints the median wall time of each and the ratio of NEW's to OLD's. Each
# is built from its own sources (git archive) in a temporary folder,
# removed afterwards: this tree's other changes (the costs that share the
# sweep out) are not NEW's unless NEW is HEAD.
#
#   tools/sim/bench/pool_wait.sh [OLD [NEW]] [ROUNDS] [JOBS]
#       (default: 7 rounds, 15 jobs)
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
pool=tools/sim/engine/process_pool.cpp
waking=$(git -C "$root" log -n 1 --format=%H -S poll_interval -- "$pool")
old=${1:-$waking^}
new=${2:-$waking}
rounds=${3:-7}
jobs=${4:-15}
command -v nec2c >/dev/null || { echo "nec2c is not on the PATH (apt-get install nec2c)" >&2; exit 3; }
command -v taskset >/dev/null || { echo "taskset is not on the PATH (util-linux)" >&2; exit 3; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for side in old new; do
  mkdir "$scratch/$side"
  git -C "$root" archive --format=tar "${!side}" | tar -x -C "$scratch/$side"
  cmake -S "$scratch/$side" -B "$scratch/$side/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$scratch/$side/build" --target varnolt-sim >/dev/null
done
grep -q poll_interval "$scratch/old/$pool" ||
  echo "note: $old's pool does not poll; the comparison is with whatever it does" >&2

python3 - "$scratch/new/build/tools/sim/varnolt-sim" "$scratch/old/build/tools/sim/varnolt-sim" \
  "$(git -C "$root" rev-parse --short "$old")" "$(git -C "$root" rev-parse --short "$new")" \
  "$rounds" "$jobs" <<'PY'
import statistics
import subprocess
import sys
import time

program, reference, old, new = sys.argv[1:5]
rounds, jobs = int(sys.argv[5]), sys.argv[6]
sweep = ["--fmin", "100", "--disc", "4", "--cone", "8", "--csv"]


def seconds(binary, processes):
    start = time.monotonic()
    subprocess.run(["taskset", "-c", "0", binary, *sweep, "--jobs", processes],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.monotonic() - start


for processes in ("1", jobs):
    times = {"new": [], "old": []}
    for _ in range(rounds):
        for label, binary in (("old", reference), ("new", program)):
            times[label].append(seconds(binary, processes))
    mine = statistics.median(times["new"])
    theirs = statistics.median(times["old"])
    print("100 MHz 4/8, default sweep, one core, --jobs %s, median of %d:" % (processes, rounds))
    print("  old (%s)  %7.3f s" % (old, theirs))
    print("  new (%s)  %7.3f s" % (new, mine))
    print("  ratio      %7.3f" % (mine / theirs))
PY
