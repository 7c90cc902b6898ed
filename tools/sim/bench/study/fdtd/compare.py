#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The FDTD curves (discone_fdtd.py's CSVs) set against varnolt-sim's own
VSWR tables of the same design: the 3:1 and 2:1 edges of each, the median
and largest VSWR difference, the program in each FDTD run's own wire
radius, tables (results/summary.md) and a plot (vswr.svg, vswr.png):

  /usr/bin/python3 compare.py
  /usr/bin/python3 compare.py --program "clear gap=--feed clear-gap"

Each --program LABEL=OPTIONS adds the program's table with those options
after the design's (the default two: the program as it is, and --model
full; the options above are made up, for feed models yet to come);
--program-csv LABEL=FILE adds a table written before, in the program's
--csv columns (mhz,r_ohms,x_ohms,vswr).
"""
import argparse
import csv
import json
import os
import re
import shlex
import subprocess

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.abspath(os.path.join(HERE, "..", "..", "..", "..", ".."))
DESIGN = ["--fmin", "146", "--disc", "16", "--cone", "16"]
SWEEP = ["--from", "120", "--to", "600", "--step", "2"]
# The FDTD runs found in results/: the two meshes, the coarse one on the
# full domain (the check of the quarter), the fine mesh's two halves, and
# finer wires still.
FDTD = [("FDTD coarse", "fdtd_coarse"), ("FDTD fine", "fdtd_fine"),
        ("FDTD coarse, full domain", "fdtd_coarse_full"), ("FDTD fine feed, coarse wires", "fdtd_fine_feed"),
        ("FDTD coarse feed, fine wires", "fdtd_fine_wires"), ("FDTD coarse feed, finer wires", "fdtd_finer_wires")]
MESHES = ("FDTD coarse", "FDTD fine")  # the program is set against these; the checks are in the first table
PROGRAM = [("NEC, the program", ""), ("NEC, --model full", "--model full")]
# A line of PEC on the mesh's edges is a wire of about this many cells in
# radius (0.199 to 0.23 in the FDTD literature): the FDTD's wire thickens
# with its cell, and the program is run in the same wire beside each mesh.
LINE_RADIUS_PER_CELL = 0.2


def read_curve(path):
    with open(path) as f:
        rows = list(csv.DictReader(f))
    return np.array([float(r["mhz"]) for r in rows]), np.array([float(r["vswr"]) for r in rows])


def program_curve(sim, design, options, path):
    """The program's VSWR table of design with options, written to path as it prints it."""
    args = [sim] + design + shlex.split(options) + SWEEP + ["--csv"]
    run = subprocess.run(args, capture_output=True, text=True, check=True)
    with open(path, "w") as f:
        f.write(run.stdout)
    return read_curve(path)


def crossings(mhz, vswr, level):
    """The stretches where the VSWR is below level, their ends interpolated
    linearly between the sweep's points; an end at the sweep's end is its
    frequency."""
    below = vswr < level
    bands, start = [], mhz[0] if below[0] else None
    for i in range(1, len(mhz)):
        if below[i] == below[i - 1]:
            continue
        f = np.interp(level, *((vswr[i - 1:i + 1], mhz[i - 1:i + 1]) if vswr[i] > vswr[i - 1]
                               else (vswr[i - 1:i + 1][::-1], mhz[i - 1:i + 1][::-1])))
        if below[i]:
            start = f
        else:
            bands.append((start, f))
            start = None
    if start is not None:
        bands.append((start, mhz[-1]))
    return bands


def lower_edge(mhz, vswr, level):
    """Where the VSWR first falls below level: the band edge that varnolt-sim's
    summary reports (its 'VSWR below 3:1' first stretch)."""
    bands = crossings(mhz, vswr, level)
    return bands[0][0] if bands else float("nan")


def bands_text(bands, top):
    return ", ".join("%.1f to %s" % (a, "%.1f" % b if b < top else "%g" % b) for a, b in bands) or "none"


def edges_table(curves):
    out = ["| curve | below 3:1 from | below 2:1 from | below 3:1, MHz | below 2:1, MHz |",
           "| --- | ---: | ---: | --- | --- |"]
    for label, (f, v) in curves:
        out.append("| %s | %.1f MHz | %.1f MHz | %s | %s |" % (
            label, lower_edge(f, v, 3), lower_edge(f, v, 2), bands_text(crossings(f, v, 3), f[-1]),
            bands_text(crossings(f, v, 2), f[-1])))
    return out


def differences_table(fdtd, program):
    """Each program curve against each FDTD mesh, at the program's frequencies."""
    out = ["| program against FDTD | 3:1 edge, program - FDTD | 2:1 edge, program - FDTD"
           " | median abs. VSWR difference | largest abs. VSWR difference | largest where the program is below 3:1 |",
           "| --- | ---: | ---: | ---: | ---: | ---: |"]
    for plabel, (pf, pv) in program:
        for flabel, (ff, fv) in [c for c in fdtd if c[0] in MESHES]:
            on = np.interp(pf, ff, fv)  # the FDTD's 1 MHz grid holds the program's 2 MHz one
            d = pv - on
            k = np.argmax(np.abs(d))
            band = np.flatnonzero(pv < 3)
            b = band[np.argmax(np.abs(d[band]))]
            out.append("| %s - %s | %+.1f MHz | %+.1f MHz | %.3f (%.1f %%) | %+.3f at %g MHz (%+.1f %%)"
                       " | %+.3f at %g MHz (%+.1f %%) |" % (
                           plabel, flabel, lower_edge(pf, pv, 3) - lower_edge(ff, fv, 3),
                           lower_edge(pf, pv, 2) - lower_edge(ff, fv, 2), np.median(np.abs(d)),
                           100 * np.median(np.abs(d) / on), d[k], pf[k], 100 * d[k] / on[k],
                           d[b], pf[b], 100 * d[b] / on[b]))
    return out


def thickness_table(results, program_run):
    """Each FDTD run on the quarter against the program in that run's own wire radius."""
    out = ["| FDTD run | wire cell | its lines' radius, about | FDTD 3:1 edge | NEC 3:1 edge in that radius"
           " | NEC - FDTD | FDTD 2:1 edge | NEC 2:1 edge | NEC - FDTD |",
           "| --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |"]
    for label, name in FDTD:
        if not os.path.exists(os.path.join(results, name + ".json")) or "full" in name:
            continue
        with open(os.path.join(results, name + ".json")) as f:
            cell = json.load(f)["wire_cell_mm"]
        r = round(LINE_RADIUS_PER_CELL * cell, 2)
        ff, fv = read_curve(os.path.join(results, name + ".csv"))
        pf, pv = program_run("NEC radius %gmm" % r, "--radius %gmm" % r)
        e = [lower_edge(ff, fv, 3), lower_edge(pf, pv, 3), lower_edge(ff, fv, 2), lower_edge(pf, pv, 2)]
        out.append("| %s | %g mm | %g mm | %.1f MHz | %.1f MHz | %+.1f MHz | %.1f MHz | %.1f MHz | %+.1f MHz |" % (
            label, cell, r, e[0], e[1], e[1] - e[0], e[2], e[3], e[3] - e[2]))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--sim", default=os.path.join(REPO, "build", "tools", "sim", "varnolt-sim"))
    ap.add_argument("--results", default=os.path.join(HERE, "results"))
    ap.add_argument("--program", action="append", default=[], metavar="LABEL=OPTIONS")
    ap.add_argument("--program-csv", action="append", default=[], metavar="LABEL=FILE")
    ap.add_argument("--plot", default=os.path.join(HERE, "vswr.svg"))
    a = ap.parse_args()

    def program_run(label, options):
        slug = re.sub(r"[^a-z0-9]+", "_", label.lower()).strip("_")
        return program_curve(a.sim, DESIGN, options, os.path.join(a.results, "program_%s.csv" % slug))

    fdtd = [(label, read_curve(os.path.join(a.results, name + ".csv"))) for label, name in FDTD
            if os.path.exists(os.path.join(a.results, name + ".csv"))]
    program = [(label, program_run(label, options)) for label, options in
               PROGRAM + [tuple(p.split("=", 1)) for p in a.program]]
    program += [(label, read_curve(path)) for label, path in (p.split("=", 1) for p in a.program_csv)]

    out = edges_table(fdtd + program) + [""] + differences_table(fdtd, program) + [""]
    out += thickness_table(a.results, program_run)
    text = "\n".join(out) + "\n"
    with open(os.path.join(a.results, "summary.md"), "w") as f:
        f.write(text)
    print(text)
    plot(fdtd, program, a.plot)


def plot(fdtd, program, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    fig, axes = plt.subplots(1, 2, figsize=(13, 5), gridspec_kw={"width_ratios": [2, 1]})
    fdtd_styles = [("C0", "-"), ("C0", "--"), ("black", ":"), ("C4", "-."), ("C5", "-."), ("C6", "-.")]
    curves = [(label, f, v, c, ls, n < 2) for n, ((label, (f, v)), (c, ls)) in enumerate(zip(fdtd, fdtd_styles))]
    curves += [(label, f, v, "C%d" % (n + 1), "-" if n == 0 else "--", True)
               for n, (label, (f, v)) in enumerate(program)]
    for ax, (lo, hi), top in zip(axes, [(120, 600), (136, 176)], [6, 4.5]):
        for label, f, v, color, style, main in curves:
            if main or ax is axes[1]:  # the checks only in the close-up
                ax.plot(f, v, linestyle=style, color=color, label=label, lw=1.3)
        for level in (2, 3):
            ax.axhline(level, color="grey", lw=0.6)
        ax.set_xlim(lo, hi)
        ax.set_ylim(1 if top == 6 else 1.5, top)
        ax.set_xlabel("MHz")
        ax.grid(alpha=0.3)
    axes[0].set_ylabel("VSWR (50 ohms)")
    axes[0].set_title("146 MHz 16/16 disc-cone: FDTD (openEMS) and NEC (varnolt-sim)")
    axes[1].set_title("the lower band edge, with the checks")
    axes[0].legend(fontsize=8)
    axes[1].legend(fontsize=7)
    fig.tight_layout()
    fig.savefig(path)
    if path.endswith(".svg"):
        fig.savefig(path[:-4] + ".png", dpi=80)


if __name__ == "__main__":
    main()
