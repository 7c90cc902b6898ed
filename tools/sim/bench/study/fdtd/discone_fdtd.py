#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""An openEMS (FDTD) model of a disc-cone, built from varnolt-sim's own
geometry: the program writes its whole structure as one NEC2 deck (--nec),
and this script puts the same wires into openEMS, fed by a 50 ohm lumped
port across the gap S at the axis, and writes the input impedance and VSWR
from 120 to 600 MHz:

  /usr/bin/python3 discone_fdtd.py --mesh coarse --out results/fdtd_coarse.csv

The wires are lines of PEC on mesh edges (thin-wire FDTD): a line of edges
whose tangential E is zero behaves as a wire of about a fifth of a cell in
radius (0.199 to 0.23 of the cell in the literature), so the cell along the
wires is chosen for the tube: the fine mesh's wires are about the tube's
radius, the coarse mesh's about twice it. Boxes of the tube's diameter
(1.6 mm) would need cells of 0.4 mm across every radial, some two hundred
times the fine mesh's cells.

The default domain is a quarter of the antenna with magnetic walls (PMC) on
the planes x = 0 and y = 0, the structure turned by half a radial spacing
so that no radial lies on either plane (the script checks that the turned
structure is mirror-symmetric about both); --domain full models all of it
on the same mesh, to check the quarter.
"""
import argparse
import json
import math
import os
import subprocess
import sys
import time

import numpy as np

C0 = 299792458.0
DESIGN = ["--fmin", "146", "--disc", "16", "--cone", "16"]
HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.abspath(os.path.join(HERE, "..", "..", "..", "..", ".."))

# Cells in mm: across the gap S (an odd count, so that the current probe's
# plane, S / 2, is a dual mesh plane), along the wires, and in free space
# (the largest, about a 20th of a wavelength at 600 MHz).
# fine_feed and fine_wires take one half of the fine mesh each: which of
# the two moves the band edge; finer_wires takes the wires a step further.
MESHES = {
    "coarse": {"gap_cells": 7, "wire": 7.0, "free": 25.0},
    "fine": {"gap_cells": 13, "wire": 3.8, "free": 25.0},
    "fine_feed": {"gap_cells": 13, "wire": 7.0, "free": 25.0},
    "fine_wires": {"gap_cells": 7, "wire": 3.8, "free": 25.0},
    "finer_wires": {"gap_cells": 7, "wire": 2.6, "free": 25.0},
}
GROWTH = 1.3  # of a cell over its neighbour; spreading cells between fixed lines leaves up to 1.35
MAX_NS = 60  # simulated time at most: 7 periods at 120 MHz
PORT_OHMS = 50.0


def program_deck(sim, design, deck):
    """Runs varnolt-sim to write its deck of the whole structure; returns its Wire: line."""
    args = [sim] + design + ["--nec", deck, "--from", "120", "--to", "600", "--step", "2"]
    run = subprocess.run(args, capture_output=True, text=True, check=True)
    wire = [l for l in (run.stdout + run.stderr).splitlines() if l.startswith("Wire:")]
    return wire[0] if wire else ""


def read_deck(deck):
    """The deck's wires, as pairs of end points in mm, and the wire radius in mm."""
    scale = None
    cards = []
    for line in open(deck):
        f = line.split()
        if f and f[0] == "GW":
            cards.append([float(v) for v in f[3:10]])
        elif f and f[0] == "GS":
            scale = float(f[3])
    assert scale is not None, "no GS card"
    mm = scale * 1000.0
    radii = {c[6] for c in cards if c[6] > 0}
    assert len(radii) == 1, "the wires are not of one radius: %s" % sorted(radii)
    wires = [(np.array(c[0:3]) * mm, np.array(c[3:6]) * mm) for c in cards]
    return wires, radii.pop() * mm


def on_axis(p):
    return abs(p[0]) < 1e-9 and abs(p[1]) < 1e-9


def radials(wires):
    """Each radial as a polyline from the axis out (the deck's graded pieces
    joined, points that bend it kept), and the feed's ends on the axis."""
    feed = [w for w in wires if on_axis(w[0]) and on_axis(w[1])]
    rest = [w for w in wires if not (on_axis(w[0]) and on_axis(w[1]))]
    lines = []
    for start, end in (w for w in rest if on_axis(w[0])):
        pts = [start, end]
        while True:
            nxt = [w for w in rest if np.allclose(w[0], pts[-1], atol=1e-6)]
            if not nxt:
                break
            assert len(nxt) == 1, "a wire branches at %s" % pts[-1]
            pts.append(nxt[0][1])
        kept = [pts[0]]
        for a, b in zip(pts[1:-1], pts[2:]):
            u, v = a - kept[-1], b - a
            if np.linalg.norm(np.cross(u, v)) > 1e-6 * np.linalg.norm(u) * np.linalg.norm(v):  # the deck's 9 digits
                kept.append(a)
        kept.append(pts[-1])
        lines.append(np.array(kept))
    zs = sorted(z for w in feed for z in (w[0][2], w[1][2]))
    return lines, (zs[0], zs[-1])


def turned(lines, radians):
    c, s = math.cos(radians), math.sin(radians)
    rot = np.array([[c, -s, 0.0], [s, c, 0.0], [0.0, 0.0, 1.0]])
    return [l @ rot.T for l in lines]


def mirror_symmetric(lines):
    """Whether the set of polylines is its own mirror image in x = 0 and in y = 0."""
    for l in lines:
        for flip in (np.array([-1.0, 1.0, 1.0]), np.array([1.0, -1.0, 1.0])):
            if not any(m.shape == l.shape and np.allclose(m, l * flip, atol=1e-6) for m in lines):
                return False
    return True


def axis_lines(lo, hi, fixed, zones, free):
    """Mesh lines from lo to hi through every fixed line: no cell longer than
    a zone's (a, b, cell) inside it, cells growing by at most GROWTH a cell
    away from it (a cell's largest size grows by GROWTH - 1 times the
    distance), and at most free anywhere. Between two fixed lines the cells
    are spread evenly over the count of cells that the largest sizes allow,
    rounded down where that leaves a cell at most a third too long, so that
    a short stretch between two fixed lines is not cut into slivers."""
    def largest(x):
        return min([free] + [cell + (GROWTH - 1) * max(a - x, 0.0, x - b) for a, b, cell in zones])
    pts = [lo]
    for f in sorted(f for f in fixed if lo < f < hi):
        if f - pts[-1] > 0.01:  # one line for points a hundredth of a mm apart
            pts.append(f)
    pts = pts + [hi] if hi - pts[-1] > 0.01 else pts[:-1] + [hi]
    lines = [lo]
    for a, b in zip(pts, pts[1:]):
        xs = np.linspace(a, b, 2001)
        count = np.r_[0.0, np.cumsum(np.diff(xs) / [largest(x) for x in (xs[1:] + xs[:-1]) / 2])]
        n = max(1, math.ceil(count[-1] - 0.25 - 1e-9))
        lines.extend(np.interp(np.arange(1, n + 1) * count[-1] / n, count, xs))
    lines[-1] = hi
    return np.array(lines)


def build_mesh(lines, gap, mesh, quarter):
    """The mesh lines of each axis, in mm, and the feed cell. No line lies on
    the axis: the planes x = 0 and y = 0 are dual mesh planes, where openEMS
    puts a magnetic wall (it clears the tangential H of the first dual
    plane), so the quarter's mesh starts half a feed cell beyond them."""
    z0, s = gap
    m = MESHES[mesh]
    feed = (s - z0) / m["gap_cells"]
    pts = np.vstack(lines)
    quarter_wave = C0 / 120e6 * 1000.0 / 4.0
    pml = 8 * m["free"]
    reach = np.abs(pts[:, :2]).max()
    # the x and y lines are the same set: the turned structure is its own
    # mirror image in the diagonal, and so is the mesh
    ends = np.vstack([l[-1] for l in lines])  # the tips, whose places set the radials' lengths
    fixed_xy = np.abs(ends[:, :2]).ravel()
    xy_zones = [(0.0, (s - z0) / 2, feed), (0.0, reach, m["wire"])]
    half = axis_lines(feed / 2, reach + quarter_wave + pml, fixed_xy, xy_zones, m["free"])
    xy = np.r_[-feed / 2, half] if quarter else np.r_[-half[::-1], half]
    low, top = pts[:, 2].min(), pts[:, 2].max()
    z_fixed = np.r_[ends[:, 2], z0, s]
    z_zones = [(z0, s, feed), (low, top, m["wire"])]
    z = axis_lines(low - quarter_wave - pml, top + quarter_wave + pml, z_fixed, z_zones, m["free"])
    return xy, xy.copy(), z, feed


def cells_stats(x, y, z):
    d = [np.diff(a) for a in (x, y, z)]
    growth = max(max((a[1:] / a[:-1]).max(), (a[:-1] / a[1:]).max()) for a in d)
    return {"lines": [len(x), len(y), len(z)], "cells": (len(x) - 1) * (len(y) - 1) * (len(z) - 1),
            "smallest_mm": min(a.min() for a in d), "largest_mm": max(a.max() for a in d),
            "largest_growth": growth}


def feed_corners(feed, quarter):
    """Where the feed's edges stand: a feed cell's corners around the axis
    (the quarter's one of them), each edge a quarter of the feed."""
    h = feed / 2
    return [(h, h)] if quarter else [(h, h), (-h, h), (-h, -h), (h, -h)]


def from_corners(lines, feed):
    """Each radial started from the feed corner of its own quadrant instead
    of the axis (every radial lies inside one quadrant)."""
    h = feed / 2
    out = []
    for l in lines:
        tip = l[-1]
        assert abs(tip[0]) > h and abs(tip[1]) > h, "a radial lies on a plane of the mesh's axes"
        l = l.copy()
        l[0, :2] = [math.copysign(h, tip[0]), math.copysign(h, tip[1])]
        out.append(l)
    return out


def build(sim_path, lines, gap, mesh, quarter):
    from CSXCAD import ContinuousStructure
    from openEMS import openEMS

    x, y, z, feed = build_mesh(lines, gap, mesh, quarter)
    dt_guess = feed * 1e-3 / (C0 * math.sqrt(3))
    fdtd = openEMS(EndCriteria=1e-5, NrTS=int(MAX_NS * 1e-9 / dt_guess))
    # -20 dB at 100 and 620 MHz, and little at DC, which a lone conductor
    # would keep as a static charge
    fdtd.SetGaussExcite(360e6, 260e6)
    wall = "PMC" if quarter else "PML_8"
    fdtd.SetBoundaryCond([wall, "PML_8", wall, "PML_8", "PML_8", "PML_8"])  # x, y, z: min, max
    csx = ContinuousStructure()
    fdtd.SetCSX(csx)
    grid = csx.GetGrid()
    grid.SetDeltaUnit(1e-3)
    grid.SetLines("x", x)
    grid.SetLines("y", y)
    grid.SetLines("z", z)

    metal = csx.AddMetal("wires")
    for l in from_corners(lines, feed):
        metal.AddCurve(l.T, priority=10)

    # The feed across the whole gap: on each corner's edges from z0 to S a
    # resistor of four times the port's 50 ohms and a source, as openEMS's
    # LumpedPort builds one (its helper class needs an older numpy than
    # Debian's), the voltage along the edges and the current around them at
    # S / 2 (a box of no size: openEMS integrates H around the edges inside).
    z0, s = gap
    zm = (z0 + s) / 2
    for k, (cx, cy) in enumerate(feed_corners(feed, quarter)):
        resist = csx.AddLumpedElement("feed_resist_%d" % k, ny=2, caps=True, R=4 * PORT_OHMS)
        resist.AddBox([cx, cy, z0], [cx, cy, s], priority=20)
        exc = csx.AddExcitation("feed_excite_%d" % k, exc_type=0, exc_val=[0, 0, -1])
        exc.AddBox([cx, cy, z0], [cx, cy, s], priority=20)
        csx.AddProbe("feed_ut_%d" % k, p_type=0, weight=-1).AddBox([cx, cy, z0], [cx, cy, s])
        csx.AddProbe("feed_it_%d" % k, p_type=1, weight=1, norm_dir=2).AddBox([cx, cy, zm], [cx, cy, zm])
    os.makedirs(sim_path, exist_ok=True)
    return fdtd, cells_stats(x, y, z), feed


def impedance(sim_path, mhz, quarter):
    """The antenna's impedance at each frequency: the feed's edges in
    parallel (the quarter's one edge stands for four), from their first
    MAX_NS of voltage and current, so that every run is cut alike (a few
    modes of the staircased radials ring on for hundreds of periods, near
    350 and 555 MHz, 50 dB below the pulse at the feed)."""
    def spectrum(name):
        t, v = np.loadtxt(os.path.join(sim_path, name), comments="%", unpack=True)
        t, v = t[t <= MAX_NS * 1e-9], v[t <= MAX_NS * 1e-9]
        return np.array([np.sum(v * np.exp(-2j * np.pi * f * 1e6 * t)) for f in mhz]) * (t[1] - t[0])
    edges = sorted(f[len("feed_ut_"):] for f in os.listdir(sim_path) if f.startswith("feed_ut_"))
    admittance = sum(spectrum("feed_it_" + k) / spectrum("feed_ut_" + k) for k in edges)
    return 1 / (admittance * (4 if quarter else 1))


def vswr(z, z0=PORT_OHMS):
    g = np.abs((z - z0) / (z + z0))
    return (1 + g) / (1 - g)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--sim", default=os.path.join(REPO, "build", "tools", "sim", "varnolt-sim"))
    ap.add_argument("--mesh", choices=sorted(MESHES), default="coarse")
    ap.add_argument("--domain", choices=["quarter", "full"], default="quarter")
    ap.add_argument("--threads", type=int, default=8)
    ap.add_argument("--work", default="/tmp/varnolt-fdtd", help="openEMS's folders go here")
    ap.add_argument("--out", help="CSV of the impedance and VSWR (default results/fdtd_MESH[_full].csv)")
    ap.add_argument("--setup-only", action="store_true", help="build the model and report its mesh, run nothing")
    ap.add_argument("--post-only", action="store_true", help="read the run already in --work again, run nothing")
    ap.add_argument("design", nargs="*", default=DESIGN, help="varnolt-sim's design options (after --)")
    a = ap.parse_args()

    name = a.mesh + ("" if a.domain == "quarter" else "_" + a.domain)
    out = a.out or os.path.join(HERE, "results", "fdtd_%s.csv" % name)
    sim_path = os.path.join(a.work, name)
    os.makedirs(a.work, exist_ok=True)
    deck = os.path.join(a.work, name + ".nec")
    wire_line = program_deck(a.sim, a.design, deck)
    wires, radius = read_deck(deck)
    lines, gap = radials(wires)
    n_disc = sum(1 for l in lines if len(l) == 2)
    lines = turned(lines, math.pi / n_disc)  # half a radial spacing
    quarter = a.domain == "quarter"
    if quarter and not mirror_symmetric(lines):
        sys.exit("the structure turned by half a radial spacing is not mirror-symmetric in x and y: use --domain full")
    keep = [l for l in lines if not quarter or ((l[1:, 0] > 0).all() and (l[1:, 1] > 0).all())]

    fdtd, stats, feed = build(sim_path, keep, gap, a.mesh, quarter)
    info = {"design": a.design, "wire": wire_line, "radius_mm": radius, "gap_mm": gap, "feed_cell_mm": feed,
            "wire_cell_mm": MESHES[a.mesh]["wire"], "domain": a.domain, "radials_modelled": len(keep),
            "threads": a.threads, **stats}
    print(json.dumps(info, indent=1), flush=True)
    if a.setup_only:
        fdtd.Run(sim_path, cleanup=True, setup_only=True, numThreads=a.threads)
        return
    json_path = os.path.splitext(out)[0] + ".json"
    if a.post_only:  # the run's own wall time, where its record is there
        info["wall_s"] = None
        if os.path.exists(json_path):
            with open(json_path) as f:
                info["wall_s"] = json.load(f)["wall_s"]
    else:
        t0 = time.monotonic()
        fdtd.Run(sim_path, cleanup=True, numThreads=a.threads)
        info["wall_s"] = round(time.monotonic() - t0, 1)

    t = np.loadtxt(os.path.join(sim_path, "feed_ut_0"), comments="%", usecols=0)
    info["simulated_ns"] = round(t[-1] * 1e9, 1)  # past MAX_NS: the run's end criterion was not met
    mhz = np.arange(120.0, 600.0 + 0.5, 1.0)
    z = impedance(sim_path, mhz, quarter)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w") as f:
        f.write("mhz,r_ohms,x_ohms,vswr\n")
        for fm, zz, v in zip(mhz, z, vswr(z)):
            f.write("%g,%.4f,%.4f,%.4f\n" % (fm, zz.real, zz.imag, v))
    with open(json_path, "w") as f:
        json.dump(info, f, indent=1)
        f.write("\n")
    print("wrote %s (the run: %s s)" % (out, info["wall_s"]))


if __name__ == "__main__":
    main()
