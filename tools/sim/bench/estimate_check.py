#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""How near the program's own estimate of a long run ("this run is expected
to take about ..." or "the search is expected to take about ...") comes to
the run's wall time, for long runs of the 100 MHz 16/16 design (the full
model at --step 1, with --check, with --tolerance 1mm, and on its default
sweep, which is near the 10 s below which nothing is said), of the 32/32
one in equal segments with --check at --step 1, and a search that ends in
its first round (--cover 100-1000), each at the default --jobs (one per core), once each,
for every program given in turn. The load average beside each run says
how much else the machine was doing: the estimate is for a machine that
runs nothing else, whose wall time is then near the engines' processor time
over the processes at once (the column cpu / jobs), which the load of
others hardly changes.

    tools/sim/bench/estimate_check.py build/tools/sim/varnolt-sim [OTHER ...]
"""
import os
import re
import resource
import subprocess
import sys
import time

DESIGN = ["--fmin", "100", "--disc", "16", "--cone", "16"]
RUNS = [
    ("16/16 full --step 1", [*DESIGN, "--model", "full", "--step", "1"]),
    ("16/16 full --check", [*DESIGN, "--model", "full", "--check"]),
    ("16/16 full --tolerance 1mm", [*DESIGN, "--model", "full", "--tolerance", "1mm"]),
    ("32/32 equal --check --step 1",
     ["--fmin", "100", "--disc", "32", "--cone", "32", "--segments", "equal", "--check", "--step",
      "1"]),
    ("--cover 100-1000", ["--cover", "100-1000"]),
    ("16/16 full", [*DESIGN, "--model", "full"]),
]
ESTIMATE = re.compile(r"expected to take about (\d+) (s|min)")


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    for program in sys.argv[1:]:
        print(program)
        print("  %-30s %10s %10s %7s %12s %7s  %s" %
              ("run", "estimate", "wall", "ratio", "cpu / jobs", "ratio", "load before, after"))
        for label, args in RUNS:
            load = os.getloadavg()[0]
            used = resource.getrusage(resource.RUSAGE_CHILDREN)
            start = time.monotonic()
            run = subprocess.run([program, *args], stdout=subprocess.DEVNULL,
                                 stderr=subprocess.PIPE, text=True)
            wall = time.monotonic() - start
            now = resource.getrusage(resource.RUSAGE_CHILDREN)
            cpu = (now.ru_utime + now.ru_stime - used.ru_utime - used.ru_stime) / os.cpu_count()
            loads = "%.1f, %.1f" % (load, os.getloadavg()[0])
            m = ESTIMATE.search(run.stderr)
            if m is None:
                print("  %-30s %10s %8.1f s %7s %10.1f s %7s  %s  (exit %d)" %
                      (label, "none", wall, "", cpu, "", loads, run.returncode))
                continue
            said = int(m.group(1)) * (60 if m.group(2) == "min" else 1)
            print("  %-30s %8d s %8.1f s %7.2f %10.1f s %7.2f  %s" %
                  (label, said, wall, said / wall, cpu, said / cpu, loads))


if __name__ == "__main__":
    main()
