#!/bin/sh
# SPDX-License-Identifier: MIT
# The whole study: the FDTD model on the coarse and the fine mesh, the
# checks (the coarse mesh on the full domain; the fine mesh's feed and
# wires apart, and finer wires), in two queues: two runs at once at most, 8
# threads each. Then the comparison with varnolt-sim's tables and the plot.
# VARNOLT_SIM names another build of the program (default: the worktree's
# build/). openEMS's own folders and the logs go to /tmp/varnolt-fdtd.
set -e
cd "$(dirname "$0")"
sim=${VARNOLT_SIM:-../../../../../build/tools/sim/varnolt-sim}
work=/tmp/varnolt-fdtd
mkdir -p "$work"
run() { # MESH [DOMAIN]
  name=$1${2:+_$2}
  echo "$(date +%T) $name"
  /usr/bin/python3 discone_fdtd.py --sim "$sim" --work "$work" --mesh "$1" --domain "${2:-quarter}" > "$work/$name.log" 2>&1
}
(run fine && run fine_feed && run coarse) &
first=$!
run finer_wires && run coarse full && run fine_wires
wait "$first"
/usr/bin/python3 compare.py --sim "$sim"
