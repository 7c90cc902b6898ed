#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# What --fit finds in measurements whose truth is known: the 100 MHz design
# with 8 and 8 radials, simulated as built wrong (a model cut anew for each
# case, as a real antenna differs from the model of its design), written
# as an analyser writes it, and fitted by the design's own model. Prints,
# for each case, each length the fit gives beside the truth and how many of
# its stated uncertainties lie between them.
#
#   tools/sim/bench/fit_cases.py PROGRAM
import cmath
import math
import os
import random
import re
import subprocess
import sys
import tempfile

program = sys.argv[1]
design = ["--fmin", "100", "--disc", "8", "--cone", "8", "--radius", "0.046875in"]
sweep = ["--from", "90", "--to", "300"]
# The design's own lengths, mm: S, Ls, the disc radial (D / 2), Cmin.
designed = {"S": 10.998, "Ls": 810.49, "disc radial": 283.69, "Cmin": 36.68}


def simulate(path, built, extra=()):
    """The file every 5 MHz, or every 0.25 MHz through a line, whose phase
    turns several radians in 5 MHz: a file as sparse as that is read
    between its points, and no line can be fitted to it."""
    step = "0.25" if "--feedline" in extra else "5"
    subprocess.run([program, *built, *sweep, "--step", step, "--solve-every", "--s1p", path, *extra],
                   check=True, capture_output=True)


def rewrite(path, form, noise_db=None, seed=29):
    """The file as an analyser writes it: RI, MA or DB, with noise."""
    rng = random.Random(seed)
    lines = open(path).read().splitlines()
    head = [l for l in lines if l.startswith("#")][0].split()
    out = ["# MHz S %s R %s" % (form, head[-1])]
    for line in lines:
        if line.startswith(("!", "#")) or not line.strip():
            continue
        f, re_, im = (float(x) for x in line.split())
        s = complex(re_, im)
        if noise_db is not None:
            size = 10 ** (noise_db / 20)
            s += size * complex(rng.gauss(0, 1), rng.gauss(0, 1)) / math.sqrt(2)
        if form == "RI":
            out.append("%.6f %.7f %.7f" % (f, s.real, s.imag))
        elif form == "MA":
            out.append("%.6f %.7f %.4f" % (f, abs(s), math.degrees(cmath.phase(s))))
        else:
            out.append("%.6f %.5f %.4f" % (f, 20 * math.log10(abs(s)), math.degrees(cmath.phase(s))))
    open(path, "w").write("\n".join(out) + "\n")


def fit(path, extra=()):
    run = subprocess.run([program, *design, *sweep, "--measured", path, "--fit", "--units", "metric",
                          *extra], capture_output=True, text=True, check=True)
    found = {}
    for name, value, sigma in re.findall(r"^  (S|Ls|disc radial|Cmin|feed line) ([0-9.]+) \+- ([0-9.]+) (?:mm|m)",
                                         run.stdout, re.M):
        found[name] = (float(value), float(sigma))
    models = re.search(r"; (\d+) models solved", run.stdout)
    return found, int(models.group(1)) if models else 0, run.stdout


long3 = dict((k, v * 1.03) for k, v in designed.items())
cases = [
    ("S 1.5 mm long", ["--s", "12.498mm"], {**designed, "S": 12.498}, "RI", None, ()),
    ("Ls 8 mm short", ["--ls", "802.49mm"], {**designed, "Ls": 802.49}, "RI", None, ()),
    ("every length 3 % long", ["--fmin", "97.087"], long3, "RI", None, ()),
    ("every length 3 % long, noise at -40 dB", ["--fmin", "97.087"], long3, "RI", -40.0, ()),
    ("every length 3 % long, an MA file", ["--fmin", "97.087"], long3, "MA", None, ()),
    ("every length 3 % long, a DB file", ["--fmin", "97.087"], long3, "DB", None, ()),
    ("Ls 8 mm short, through 15 m of RG-58", ["--ls", "802.49mm"], {**designed, "Ls": 802.49},
     "RI", None, ("--feedline", "RG-58:15m", "--at-radio")),
    ("S 1.5 mm long, a 75-ohm reference", ["--s", "12.498mm"], {**designed, "S": 12.498}, "RI",
     None, ("--z0", "75")),
]
with tempfile.TemporaryDirectory() as folder:
    print("| case | length: found +- uncertainty (truth, off in uncertainties) | models |")
    print("| --- | --- | ---: |")
    for name, wrong, truth, form, noise_db, extra in cases:
        path = os.path.join(folder, "m.s1p")
        built = design + wrong if wrong[0] != "--fmin" else wrong + design[2:]
        simulate(path, built, extra)
        rewrite(path, form, noise_db)
        found, models, text = fit(path, extra)
        if not found:
            print("| %s | not fitted: %s | |" % (name, text.strip().splitlines()[-1]))
            continue
        cells = []
        truth = {**truth, "feed line": 15.0}
        for length in ("S", "Ls", "disc radial", "Cmin") + (("feed line",) if "feed line" in found else ()):
            value, sigma = found[length]
            off = abs(value - truth[length]) / sigma if sigma > 0 else float("inf")
            cells.append("%s %.1f +- %g (%.1f, %.1f)" % (length, value, sigma, truth[length], off))
        print("| %s | %s | %d |" % (name, "; ".join(cells), models))
