#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What the model check (NEC's average gain test at each band's top) costs
against the sweep it checks, and how coarse its sphere may be.

Run from the repository's root after building varnolt-sim:

  python3 tools/sim/bench/model_check_cost.py [DESIGN ...]

A design is "FMIN/DISC/CONE" (default: 100/16/16 100/4/8). For each, the
decks varnolt-sim solves for the default sweep (--deck) are run through
nec2c one at a time, as they are; then each band's deck at its top
frequency with an RP card of averaging over the sphere at 5, 10 and 15
degrees, over the half sphere of phi 0 to 180 at 15 degrees, and over
phi 0 to 180 / g (g the radial counts' greatest common divisor).
It prints the average gain at each grid (the last is the program's) and the engine time of the checks over the sweep's, both
measured in this one run.

Environment: VARNOLT_SIM (default build/tools/sim/varnolt-sim), NEC2C
(default nec2c).
"""

import math
import os
import re
import resource
import subprocess
import sys
import tempfile

SIM = os.environ.get("VARNOLT_SIM", "build/tools/sim/varnolt-sim")
NEC = os.environ.get("NEC2C", "nec2c")
# Grids of (step in degrees, azimuths to 360 or to 180): the structure is
# its own mirror image across the xz plane (every set of radials has one
# along +x), so the half sphere of phi 0 to 180 has the whole's average.
# The program's is the last.
# Last, "15 deg to 180/g": over phi 0 to 180 / g for radial counts of
# greatest common divisor g (the structure turns into itself by 360 / g
# and mirrors across each radial's plane), in steps of at most 15.
GRIDS = ((5, 360), (10, 360), (15, 360), (15, 180), (15, "g"))


def decks(design):
    fmin, disc, cone = design.split("/")
    out = subprocess.run([SIM, "--fmin", fmin, "--disc", disc, "--cone", cone, "--deck"],
                         check=True, capture_output=True, text=True).stdout
    found, cur = [], []
    for line in out.splitlines():
        cur.append(line)
        if line.startswith("EN"):
            found.append("\n".join(cur) + "\n")
            cur = []
    return found


def children_cpu():
    u = resource.getrusage(resource.RUSAGE_CHILDREN)
    return u.ru_utime + u.ru_stime


def run(text):
    """nec2c's output and the CPU seconds it took."""
    with tempfile.TemporaryDirectory() as tmp:
        with open(tmp + "/d.nec", "w") as f:
            f.write(text)
        before = children_cpu()
        subprocess.run([NEC, "-i", tmp + "/d.nec", "-o", tmp + "/d.out"], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        seconds = children_cpu() - before
        with open(tmp + "/d.out") as f:
            return f.read(), seconds


def band_top(deck):
    runs = re.findall(r"^FR 0 (\d+) 0 0 (\S+) (\S+)", deck, re.M)
    return max(float(f0) + (int(n) - 1) * float(df) for n, f0, df in runs)


def check_deck(deck, mhz, grid, g):
    step, span = grid
    body = [l for l in deck.splitlines() if l[:2] not in ("FR", "RP", "XQ", "EN")]
    thetas = int(round(180 / step)) + 1
    if span == "g":
        span = 180.0 / g
        phis = int(math.ceil(span / step - 1e-9)) + 1
        body += ["FR 0 1 0 0 %.9g 0" % mhz,
                 "RP 0 %d %d 1001 0 0 %g %.9g" % (thetas, phis, step, span / (phis - 1)), "EN"]
        return "\n".join(body) + "\n"
    phis = int(round(span / step)) + 1
    body += ["FR 0 1 0 0 %.9g 0" % mhz,
             "RP 0 %d %d 1001 0 0 %g %g" % (thetas, phis, step, step), "EN"]
    return "\n".join(body) + "\n"


def name(grid):
    return "%d deg to %s" % grid


def main(designs):
    for design in designs:
        ds = decks(design)
        disc, cone = (int(x) for x in design.split("/")[1:3])
        sweep = sum(run(d)[1] for d in ds)
        check = {g: 0.0 for g in GRIDS}
        worst = {g: 0.0 for g in GRIDS}
        print("%s: %d bands" % (design, len(ds)))
        for d in ds:
            top = band_top(d)
            gains = {}
            for g in GRIDS:
                out, secs = run(check_deck(d, top, g, math.gcd(disc, cone)))
                gains[g] = 10 * math.log10(float(
                    re.search(r"AVERAGE POWER GAIN:\s*(\S+)", out).group(1)))
                check[g] += secs
                worst[g] = max(worst[g], abs(gains[g] - gains[GRIDS[0]]))
            print("  %9.3f MHz  " % top +
                  "  ".join("%s %+.4f dB" % (name(g), gains[g]) for g in GRIDS))
        print("  off the 5-degree grid at most: " +
              ", ".join("%s %.4f dB" % (name(g), worst[g]) for g in GRIDS[1:]))
        print("  engine CPU: sweep %.2f s; checks " % sweep +
              ", ".join("%s %.2f s (%.1f %% of the sweep)" % (name(g), check[g], 100 * check[g] / sweep)
                        for g in GRIDS))
        sys.stdout.flush()


if __name__ == "__main__":
    main(sys.argv[1:] or ["100/16/16", "100/4/8"])
