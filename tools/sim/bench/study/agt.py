#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The average gain test (AGT) and the convergence check of varnolt-sim's
wire models, on today's decks and on decks of other feed-and-hub recipes.

Run from the repository's root after building varnolt-sim
(cmake --build build --target varnolt-sim):

  python3 tools/sim/bench/study/agt.py deck FILE [MHZ ...]
      the AGT, impedance and VSWR of a deck (any deck varnolt-sim prints, or
      one of this script's), its FR/RP cards replaced by a free-space,
      full-sphere pattern with XNDA 1001 at each MHZ (default: the deck's
      own FR frequencies, first and last of each deck)
  python3 tools/sim/bench/study/agt.py before [DESIGN ...]
      today's figures of each design (see DESIGNS): the AGT at the ends of
      every band of the default sweep, the VSWR at the study points, and the
      VSWR with twice the segment density
  python3 tools/sim/bench/study/agt.py recipe NAME [DESIGN ...]
      the same for the decks of a recipe (see RECIPES), built here from the
      design's own lengths (the CM line of varnolt-sim's deck)
  python3 tools/sim/bench/study/agt.py program [DESIGN ...]
      the same for varnolt-sim's own decks (its --deck, symmetric and
      --model full): the AGT at both ends of every deck's band, the VSWR at
      the study points, and at twice the segment density (the decks as
      twice_the_segments makes them: every segment in two equal halves,
      each source's segment in two pieces of half the voltage)
  python3 tools/sim/bench/study/agt.py sweep [DESIGN ...]
      every frequency of varnolt-sim's default sweep on its own decks
      (MODELS, default symmetric) and at twice the segment density: the
      largest VSWR change and where
  python3 tools/sim/bench/study/agt.py time [DESIGN ...]
      the engine time per frequency of today's deck and of each recipe's
      (RECIPE_LIST, default hub2c; several as "hub2c;hub2c,tube=0.03125"), as
      ratios within the one run

Environment: VARNOLT_SIM (default build/tools/sim/varnolt-sim), NEC2C
(default nec2c).

A design is "FMIN/DISC/CONE[/RADIUS_IN]", e.g. 100/16/16 or 7/8/8/0.03937.
A recipe is a name of RECIPES (hub2c is the one that passes), a name with
changes ("hub2c,tube=0.03125": another wire radius, inches) or a list of
build_deck's keys ("nf=3,q=1.3"); see build_deck for what each key does.

  python3 tools/sim/bench/study/tables.py tools/sim/bench/study/logs/*.txt
      the logs of these runs as markdown tables (RESULTS.md's)

Every run uses at most JOBS (default 4) nec2c processes at once; MODELS
(default "symmetric,full") limits the recipe runs to one model; POINTS
(e.g. "1,10") solves only those multiples of Fmin, for a quick look.

The symmetric model's input admittance is the sum of its sectors'. A
recipe's deck says in a "CM sources in series: N" card how many
consecutive sources make one feed (the source segment cut in two at twice
the segment density: two sources of half the voltage each, in series).
"""

import concurrent.futures
import math
import os
import re
import subprocess
import sys
import tempfile
import time

SIM = os.environ.get("VARNOLT_SIM", "build/tools/sim/varnolt-sim")
NEC = os.environ.get("NEC2C", "nec2c")
JOBS = int(os.environ.get("JOBS", "4"))  # nec2c processes at once
Z0 = 50.0
RP_CARD = "RP 0 37 73 1001 0 0 5 5"
# study points, times Fmin (POINTS=1,4,10 for a quick look: then only
# the bands that hold a point are solved)
POINTS = tuple(float(x) for x in os.environ.get("POINTS", "0.8,1,1.05,2,4,10").split(","))
QUICK = "POINTS" in os.environ

DESIGNS = [
    "100/4/8", "100/8/8", "100/16/16", "100/24/12",
    "146/4/8", "146/8/8", "146/16/16", "146/24/12",
    "430/16/16",
    "14/8/8", "14/16/16", "7/8/8/0.03937",
]

# ---------------------------------------------------------------- engine


def run_nec(deck_text):
    """Runs nec2c on a deck; returns (output text, wall seconds)."""
    with tempfile.TemporaryDirectory() as tmp:
        inp = os.path.join(tmp, "d.nec")
        out = os.path.join(tmp, "d.out")
        with open(inp, "w") as f:
            f.write(deck_text)
        t0 = time.monotonic()
        subprocess.run([NEC, "-i", inp, "-o", out], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        t1 = time.monotonic()
        with open(out) as f:
            return f.read(), t1 - t0


def parse_output(text):
    """Per frequency, in order: dict(mhz, sources [(tag, z complex)], agt)."""
    results = []
    lines = text.splitlines()
    i = 0
    cur = None
    while i < len(lines):
        line = lines[i]
        m = re.search(r"FREQUENCY\s*[=:]\s*([0-9.Ee+-]+)\s*MHZ", line, re.I)
        if m:
            cur = {"mhz": float(m.group(1)), "sources": [], "agt": None}
            results.append(cur)
        elif "ANTENNA INPUT PARAMETERS" in line and cur is not None:
            i += 3
            while i < len(lines) and lines[i].strip():
                f = lines[i].split()
                try:
                    tag = int(f[0])
                    zr, zi = float(f[6]), float(f[7])
                except (ValueError, IndexError):
                    break
                cur["sources"].append((tag, complex(zr, zi)))
                i += 1
            continue
        elif "AVERAGE POWER GAIN" in line and cur is not None:
            m = re.search(r"AVERAGE POWER GAIN:\s*([0-9.Ee+-]+)", line)
            cur["agt"] = float(m.group(1))
        i += 1
    return results


def input_impedance(sources, series=1):
    """Each `series` consecutive sources in series (one feed's pieces),
    the feeds in parallel."""
    y = 0
    for i in range(0, len(sources), series):
        y += 1 / sum(z for _, z in sources[i:i + series])
    return 1 / y


def vswr(z, z0=Z0):
    g = abs((z - z0) / (z + z0))
    return (1 + g) / (1 - g) if g < 1 else float("inf")


def db(x):
    return 10 * math.log10(x) if x and x > 0 else float("nan")


def with_frequencies(deck_text, mhzs, agt=True):
    """The deck up to its first EN, FR/RP/XQ cards replaced by one FR per
    frequency, each followed by the full-sphere RP (or XQ)."""
    out = []
    for line in deck_text.splitlines():
        card = line[:2]
        if card in ("FR", "RP", "XQ"):
            continue
        if card == "EN":
            break
        out.append(line)
    for f in mhzs:
        out.append("FR 0 1 0 0 %.6f 0" % f)
        out.append(RP_CARD if agt else "XQ 0")
    out.append("EN")
    return "\n".join(out) + "\n"


def solve(deck_text, mhzs, agt=True):
    """[(mhz, z, vswr, agt)], seconds."""
    out, secs = run_nec(with_frequencies(deck_text, mhzs, agt))
    m = re.search(r"^CM sources in series: (\d+)", deck_text, re.M)
    series = int(m.group(1)) if m else 1
    res = []
    parsed = [r for r in parse_output(out) if r["sources"]]
    if len(parsed) != len(mhzs):
        raise RuntimeError("nec2c gave %d results for %d frequencies" % (len(parsed), len(mhzs)))
    for f, r in zip(mhzs, parsed):
        z = input_impedance(r["sources"], series)
        res.append((f, z, vswr(z), r["agt"]))
    return res, secs


def pool():
    return concurrent.futures.ThreadPoolExecutor(max_workers=JOBS)

# ---------------------------------------------------------------- today's decks


def parse_design(design):
    p = design.split("/")
    d = {"fmin": float(p[0]), "disc": int(p[1]), "cone": int(p[2])}
    d["radius"] = float(p[3]) if len(p) > 3 else None
    return d


def sim_args(d):
    a = [SIM, "--fmin", "%g" % d["fmin"], "--disc", str(d["disc"]),
         "--cone", str(d["cone"])]
    if d["radius"]:
        a += ["--radius", "%g" % d["radius"]]
    return a


def today_decks(d, model="symmetric"):
    """[(deck text, [band MHz])] as varnolt-sim would solve the default sweep."""
    out = subprocess.run(sim_args(d) + ["--deck", "--model", model],
                         check=True, capture_output=True, text=True).stdout
    decks = []
    cur = []
    for line in out.splitlines():
        cur.append(line)
        if line.startswith("EN"):
            text = "\n".join(cur) + "\n"
            m = re.search(r"^FR 0 (\d+) 0 0 (\S+) (\S+)", text, re.M)
            n, f0, df = int(m.group(1)), float(m.group(2)), float(m.group(3))
            decks.append((text, [f0 + i * df for i in range(n)]))
            cur = []
    return decks


def deck_figures(full_deck_text):
    """The design's lengths (inches) from the GW cards of varnolt-sim's full
    model: the feed (tag 1), the first disc radial (tag 2), the first cone
    radial's spoke and slant wire."""
    gw = [l.split() for l in full_deck_text.splitlines() if l.startswith("GW")]
    feed = [float(x) for x in gw[0][3:10]]
    S, a = feed[5], feed[6]
    disc = [g for g in gw if abs(float(g[5]) - S) < 1e-9 and abs(float(g[8]) - S) < 1e-9]
    D = 2 * float(disc[0][6])
    cone = [g for g in gw if g not in disc and g is not gw[0]]
    spoke, slant = cone[0], cone[1]
    cmin = 2 * float(spoke[6])
    cmax = 2 * float(slant[6])
    h = -float(slant[8])
    ls = math.sqrt(h * h + ((cmax - cmin) / 2) ** 2)
    return {"Ls": ls, "Cmax": cmax, "D": D, "Cmin": cmin, "S": S, "a": a}


def doubled(deck_text):
    """Today's deck with every wire but the feed (tag 1's GW) in twice the
    segments (graded wires: the ratio's square root)."""
    out = []
    lines = deck_text.splitlines()
    for i, line in enumerate(lines):
        f = line.split()
        if f and f[0] == "GW" and f[1] != "1":
            f[2] = str(2 * int(f[2]))
            line = " ".join(f)
        elif f and f[0] == "GC":
            f[3] = repr(math.sqrt(float(f[3])))
            line = " ".join(f)
        out.append(line)
    return "\n".join(out) + "\n"


def tripled_with_feed(deck_text):
    """Every wire in three times the segments, the feed too, the source on
    the feed's middle segment (the segmentation "at most S/3, feed in 3")."""
    out = []
    for line in deck_text.splitlines():
        f = line.split()
        if f and f[0] == "GW":
            f[2] = str(3 * int(f[2]))
            line = " ".join(f)
        elif f and f[0] == "GC":
            f[3] = repr(float(f[3]) ** (1 / 3))
            line = " ".join(f)
        elif f and f[0] == "EX":
            # the source's segment number: tag numbering is by tag, the
            # engine takes (tag, segment within tag)
            f[3] = "2"
            line = " ".join(f)
        out.append(line)
    return "\n".join(out) + "\n"


def study_points(d):
    return [round(p * d["fmin"], 6) for p in POINTS]


def band_of(bands, f):
    for text, freqs in bands:
        if freqs[0] - 1e-9 <= f <= freqs[-1] + 1e-9:
            return text
    return bands[-1][0] if f > bands[-1][1][-1] else bands[0][0]


def fmt_range(vals):
    vals = [v for v in vals if v is not None and not math.isnan(v)]
    if not vals:
        return "-"
    return "%+.2f to %+.2f" % (min(vals), max(vals))

# ---------------------------------------------------------------- recipe decks

C_INCH_MHZ = 299792458.0 / 0.0254 / 1e6  # a wavelength in inches times MHz


def grade_piece(length, first, q, dmax):
    """Segment lengths along a straight piece: from `first`, each q times
    the one before while at most dmax, then equal; all scaled by one factor
    to fill the piece. Returns (lengths, the next segment's length)."""
    segs = []
    d = min(first, dmax)
    total = 0.0
    while True:
        if total + d >= length:
            # this segment or none: the count whose scale is nearer 1
            over = (total + d) / length
            under = total / length if total > 0 else 0
            if total == 0 or abs(math.log(over)) <= abs(math.log(under)):
                segs.append(d)
            break
        segs.append(d)
        total += d
        d = min(d * q, dmax)
    k = length / sum(segs)
    segs = [s * k for s in segs]
    return segs, min(segs[-1] * q, dmax)


def path_segments(pieces, first, q, dmax):
    """pieces: [(start point, end point)], joined. Returns [(p0, p1, s_mid)]
    with s_mid the segment's middle's distance along the path."""
    out = []
    s = 0.0
    d = first
    for p0, p1 in pieces:
        vec = [b - a for a, b in zip(p0, p1)]
        length = math.sqrt(sum(v * v for v in vec))
        segs, d = grade_piece(length, d, q, dmax)
        t = 0.0
        for sl in segs:
            a = [p0[i] + vec[i] * t / length for i in range(3)]
            b = [p0[i] + vec[i] * (t + sl) / length for i in range(3)]
            out.append((a, b, s + t + sl / 2))
            t += sl
        s += length
    return out


def split(segs, density):
    """Each segment cut into `density` equal parts, s_mid recomputed."""
    if density == 1:
        return segs
    out = []
    for a, b, smid in segs:
        ln = math.dist(a, b)
        s0 = smid - ln / 2
        for j in range(density):
            pa = [a[i] + (b[i] - a[i]) * j / density for i in range(3)]
            pb = [a[i] + (b[i] - a[i]) * (j + 1) / density for i in range(3)]
            out.append((pa, pb, s0 + ln * (j + 0.5) / density))
    return out


RECIPES = {
    # name: parameters (see build_deck)
    "feed3": dict(nf=3, q=1.3),
    "cage3": dict(nf=3, q=1.3, cage=2, cage_eq=True),
    "hub8": dict(nf=3, q=1.3, hub_k=8, cage=2, cage_eq=True),
    "hub4": dict(nf=3, q=1.3, hub_k=4, cage=2, cage_eq=True),
    "hub2": dict(nf=3, q=1.3, hub_k=2, cage=2, cage_eq=True),
    # hub2 with the symmetric model's feeds of the tube's radius, all
    # within 0.05 radii of the axis: the recipe that passes
    "hub2c": dict(nf=3, q=1.3, hub_k=2, r0_a=0.05),
    "equal3": dict(nf=3, feed_ratio=None, q=1.0, K=None),
    "thinfeed3": dict(nf=3, feed_ratio=16, q=1.3, K=None),
    "taper3": dict(nf=3, feed_ratio=16, q=1.3, K=8),
    "taper3ek": dict(nf=3, feed_ratio=16, q=1.3, K=8, ek=True),
}


def build_deck(fig, disc, cone, top_mhz, model, recipe, density=1):
    """A deck of the design's lengths (inches) by a recipe:
      nf          feed segments (odd: the source on the middle one; at twice
                  the density split over the middle two, half the voltage each)
      feed_ratio  feed segment length over feed radius (None: tube radius)
      q           growth of each segment from the hub out over the one before
      K           hub taper: a wire's radius grows along it from the hub as
                  a(s) = (d1 + (q - 1) s) / K, up to the tube's (None: the
                  tube's radius throughout)
      dmax        longest segment, as a fraction of the wavelength at top_mhz
      ek          the extended kernel
      hub_k       the segments at the hubs hub_k wire radii long: the feed
                  graded from both ends towards three equal middle
                  segments (when S / 3 is longer than that)
      cage, cage_eq  the symmetric model's feed as a cage of k wires
                  (see below); full_cage: the full model the same cage,
                  its sectors copied by GM; ring: the cage's ends joined
      feed_a, hub_a, hub_r, feed_ratio, tube  other radii (see the code)
    d1, the first segment of every wire at a hub, is the feed's end one."""
    r = dict(nf=1, feed_ratio=None, q=1.0, K=None, dmax=20, ek=False,
             sym_feed_scale=1.0, hub_a=None, hub_r=1.0, feed_a=None, tube=None,
             cage=None, cage_eq=False, full_cage=False, hub_k=None, ring=False,
             r0_a=None)
    r.update(recipe)
    S, a_t = fig["S"], fig["a"]
    if r["tube"] is not None:
        a_t = r["tube"]  # another tube's radius, inches
    nf = r["nf"]
    d1 = S / nf
    feed = [d1] * nf
    if r["hub_k"] is not None and r["hub_k"] * a_t < d1 and nf == 3:
        # the feed graded from both hubs: m segments growing by q from
        # each end, three equal ones in the middle (the source on the
        # middle one), all scaled by f to fill S; the m whose f is nearest 1
        want = r["hub_k"] * a_t
        qq = r["q"]
        best = None
        for m in range(0, 200):
            f = S / (want * (2 * (qq ** m - 1) / (qq - 1) + 3 * qq ** m))
            if best is None or abs(math.log(f)) < abs(math.log(best[1])):
                best = (m, f)
            if f < 0.5:
                break
        m, f = best
        grow = [f * want * qq ** i for i in range(m)]
        mid = f * want * qq ** m
        feed = grow + [mid] * 3 + grow[::-1]
        d1 = feed[0]
    a_f = a_t if r["feed_ratio"] is None else min(a_t, d1 / r["feed_ratio"])
    if r["feed_a"] is not None:
        a_f = r["feed_a"] * a_t  # the feed's radius over the tube's
    dmax = C_INCH_MHZ / top_mhz / r["dmax"]
    q = r["q"] if r["q"] > 1 else 1.0

    hub_len = r["hub_r"] * fig["Cmin"] / 2

    def radius(smid):
        if r["hub_a"] is not None and smid <= hub_len:
            return r["hub_a"] * a_t
        if r["K"] is None:
            return a_t
        return min(a_t, (d1 + (q - 1) * smid) / r["K"])

    h = math.sqrt(fig["Ls"] ** 2 - ((fig["Cmax"] - fig["Cmin"]) / 2) ** 2)
    cage = r["cage"] is not None and (model == "symmetric" or r["full_cage"])
    k = math.gcd(disc, cone) if model == "symmetric" or cage else 1
    if model == "symmetric" and k < 4:
        raise ValueError("no symmetric model for %d/%d" % (disc, cone))
    unroll = cage and model == "full"  # the same sectors, copied by GM
    if cage:
        # the feed a cage of k wires, a sector's wire r0 from the axis,
        # neighbours cage * 2 of their radii apart (centre to centre); with
        # cage_eq, their radius such that the cage's equivalent radius
        # r0 (k a_s / r0)^(1/k) is the feed's, else the feed's own
        sn = math.sin(math.pi / k)
        if r["cage_eq"]:
            a_f = a_f / ((r["cage"] / sn) * (k * sn / r["cage"]) ** (1.0 / k))
        r0 = r["cage"] * a_f / sn
    elif k > 1 and r["r0_a"] is not None:
        r0 = r["r0_a"] * a_f  # the coincident feeds' distance from the axis
    elif k > 1:
        # the sectors' feeds as close to the axis as the engine keeps apart:
        # six junction tolerances (a thousandth of the shortest segment)
        r0 = 6e-3 * (d1 / 2) / (2 * math.sin(math.pi / k))
    else:
        r0 = 0.0
    hub_top = (r0, 0.0, S)
    hub_bot = (r0, 0.0, 0.0)
    wires = []  # (segments, p0, p1, radius)
    a_feed = a_f * (r["sym_feed_scale"] if k > 1 else 1)
    z = 0.0
    feed_segs = []
    for fl in feed:
        feed_segs.append(((r0, 0.0, z), (r0, 0.0, z + fl), z + fl / 2))
        z += fl
    feed_segs = split(feed_segs, density)
    # the source: the base's middle segment, in `density` pieces
    src = list(range(len(feed) // 2 * density, (len(feed) // 2 + 1) * density))
    for a, b, sm in feed_segs:
        wires.append((1, a, b, a_feed))
    nfeed = len(feed_segs)
    if cage and r["ring"]:
        # the cage's ends joined: a wire from this sector's feed end to the
        # next sector's, at the top and at the bottom, of the cage's radius
        nxt = 2 * math.pi / k
        for zz in (0.0, S):
            p0 = (r0, 0.0, zz)
            p1 = (r0 * math.cos(nxt), r0 * math.sin(nxt), zz)
            for a, b, sm in split([(p0, p1, 0.0)], density):
                wires.append((1, a, b, a_feed))
    for j in range(disc // k):
        phi = 2 * math.pi * j / disc
        tip = (fig["D"] / 2 * math.cos(phi), fig["D"] / 2 * math.sin(phi), S)
        for a, b, sm in split(path_segments([(hub_top, tip)], d1, q, dmax), density):
            wires.append((1, a, b, radius(sm)))
    for j in range(cone // k):
        phi = 2 * math.pi * j / cone
        c, s_ = math.cos(phi), math.sin(phi)
        ring = (fig["Cmin"] / 2 * c, fig["Cmin"] / 2 * s_, 0.0)
        base = (fig["Cmax"] / 2 * c, fig["Cmax"] / 2 * s_, -h)
        for a, b, sm in split(path_segments([(hub_bot, ring), (ring, base)], d1, q, dmax), density):
            wires.append((1, a, b, radius(sm)))
    # merge neighbouring one-segment wires of one radius and direction into
    # one GW (fewer cards; the engine sees the same segments only when they
    # are equal, so merge only equal ones)
    cards = []
    merged = []
    for w in wires:
        if merged and w[0] == 1 and merged[-1][4] and merged[-1][3] == w[3]:
            m = merged[-1]
            ln_m = math.dist(m[1], m[2]) / m[0]
            ln_w = math.dist(w[1], w[2])
            dir_m = [(m[2][i] - m[1][i]) / (ln_m * m[0]) for i in range(3)]
            dir_w = [(w[2][i] - w[1][i]) / ln_w for i in range(3)]
            if (abs(ln_m - ln_w) < 1e-9 * ln_w and m[2] == w[1]
                    and max(abs(x - y) for x, y in zip(dir_m, dir_w)) < 1e-12):
                merged[-1] = (m[0] + 1, m[1], w[2], m[3], True)
                continue
        merged.append((w[0], w[1], w[2], w[3], w[0] == 1))
    total = 0
    for i, (n, a, b, rad, _) in enumerate(merged):
        cards.append("GW %d %d %.9g %.9g %.9g %.9g %.9g %.9g %.9g" %
                     ((i + 1, n) + tuple(a) + tuple(b) + (rad,)))
        total += n
    ntags = len(merged)
    # nec2c reads at most about 80 characters of a comment card
    lines = ["CM %s model %d/%d for %.3f MHz, density %d" %
             (model, disc, cone, top_mhz, density)]
    lines += ["CM %s %s" % (key, r[key]) for key in sorted(r)]
    lines += ["CM Ls %.3f Cmax %.3f D %.3f Cmin %.3f S %.3f radius %.3f in"
              % (fig["Ls"], fig["Cmax"], fig["D"], fig["Cmin"], S, a_t),
              "CM %d segments" % (total * k),
              "CM sources in series: %d" % len(src), "CE"]
    lines += cards
    if unroll:
        lines.append("GM %d %d 0 0 %.12g 0 0 0" % (ntags, k - 1, 360.0 / k))
    elif k > 1:
        lines.append("GR %d %d" % (ntags, k))
    lines += ["GS 0 0 0.0254", "GE 0"]
    if r["ek"]:
        lines.append("EK 0")
    # the tag and segment of each source piece, from the merged cards
    where = []
    for i in src:
        seen = 0
        for t, (n, a, b, rad, _) in enumerate(merged):
            if seen + n > i:
                where.append((t + 1, i - seen + 1))
                break
            seen += n
    for j in range(k):
        for tag, seg in where:
            lines.append("EX 0 %d %d 0 %.9g 0" % (tag + j * ntags, seg, 1.0 / len(where)))
    lines += ["PT -1 0 0 0", "FR 0 1 0 0 %g 0" % top_mhz, "XQ 0", "EN"]
    return "\n".join(lines) + "\n", total * k

# ---------------------------------------------------------------- evaluation

# the band tops of varnolt-sim's default sweep, over Fmin (the symmetric
# model's decks, from 0.8 Fmin; each band starts a step above the last top)
BAND_TOPS = (1.15, 2.3, 2.7, 3.15, 3.65, 4.25, 4.9, 5.65, 6.5, 7.5, 8.65, 10.0)


def bands(fmin):
    out = []
    lo = 0.8 * fmin
    step = fmin / 20
    for t in BAND_TOPS:
        out.append((lo, t * fmin))
        lo = t * fmin + step
    return out


def evaluate(d, builder, models=("symmetric", "full"), densities=(1, 2),
             full_density2=True, agt_density2=False):
    """Runs the decks of builder(model, density, (lo, top)) -> text or None;
    returns {model: {density: {mhz: (z, vswr, agt, seconds per freq)}}}."""
    fmin = d["fmin"]
    pts = study_points(d)
    jobs = []
    for model in models:
        for dens in densities:
            for lo, top in bands(fmin):
                fs = []
                if dens == 1 or agt_density2:
                    fs += [lo, top]
                fs += [p for p in pts if lo - 1e-6 <= p <= top + 1e-6]
                if dens == 3 and model == "full":
                    continue  # three times the full model: too large
                if dens != 1 and model == "full" and not full_density2:
                    continue
                fs = sorted(set(round(f, 6) for f in fs))
                if QUICK:
                    fs = [p for p in pts if lo - 1e-6 <= p <= top + 1e-6]
                    if not fs:
                        continue
                jobs.append((model, dens, (lo, top), fs))
    results = {}

    def one(job):
        model, dens, band, fs = job
        text = builder(model, dens, band)
        if text is None:
            return job, None, 0
        res, secs = solve(text, fs)
        return job, res, secs

    with pool() as ex:
        for job, res, secs in ex.map(one, jobs):
            if res is None:
                continue
            model, dens, band, fs = job
            slot = results.setdefault(model, {}).setdefault(dens, {})
            for mhz, z, v, agt in res:
                slot[round(mhz, 6)] = (z, v, agt, secs / max(1, len(res)))
    return results


def summary(d, results, label):
    """Prints one block of figures for a design; returns a dict of them."""
    fmin = d["fmin"]
    pts = study_points(d)
    ends = sorted(set(round(x, 6) for b in bands(fmin) for x in b))
    row = {"design": label}
    lines = []
    for model in ("symmetric", "full"):
        if model not in results:
            continue
        r1 = results[model].get(1, {})
        agts = [db(r1[f][2]) for f in (pts if QUICK else ends) if f in r1 and r1[f][2]]
        row[model + " agt"] = fmt_range(agts)
        v1 = [r1[p][1] if p in r1 else float("nan") for p in pts]
        lines.append("  %-9s AGT %s dB; VSWR at %s Fmin: %s" % (
            model, fmt_range(agts), "/".join("%g" % x for x in POINTS),
            " ".join("%.3f" % v for v in v1)))
        row[model + " vswr"] = v1
        for dens in sorted(results[model]):
            if dens == 1:
                continue
            r2 = results[model][dens]
            v2 = [r2[p][1] if p in r2 else float("nan") for p in pts]
            diffs = [100 * (b - a) / a for a, b in zip(v1, v2) if not math.isnan(b)]
            worst = max(diffs, key=abs) if diffs else float("nan")
            lines.append("  %-9s x%d:  VSWR %s (largest change %+.1f %%)" % (
                model, dens, " ".join("%.3f" % v for v in v2), worst))
            row["%s x%d" % (model, dens)] = v2
            row["%s x%d worst" % (model, dens)] = worst
    if "symmetric" in results and "full" in results:
        a = row["symmetric vswr"]
        b = row["full vswr"]
        diffs = [100 * (x - y) / y for x, y in zip(a, b)]
        row["sym-full worst"] = max(diffs, key=abs)
        lines.append("  symmetric against full: largest %+.1f %%" % row["sym-full worst"])
    print("%s" % label)
    for l in lines:
        print(l)
    sys.stdout.flush()
    return row


def today_builder(d):
    full = today_decks(d, "full")
    try:
        sym = today_decks(d, "symmetric")
        if "symmetric model" not in sym[0][0]:
            sym = None
    except subprocess.CalledProcessError:
        sym = None

    def build(model, dens, band):
        if model == "symmetric":
            if sym is None:
                return None
            text = band_of(sym, band[1] - 1e-3)
        else:
            text = full[0][0]
        if dens == 1:
            return text
        if dens == 2:
            return doubled(text)
        if dens == 3:
            return tripled_with_feed(text)
        raise ValueError(dens)
    return build, full


def recipe_builder(d, recipe):
    full = today_decks(d, "full")
    fig = deck_figures(full[0][0])

    def build(model, dens, band):
        try:
            return build_deck(fig, d["disc"], d["cone"], band[1], model, recipe, dens)[0]
        except ValueError:
            return None
    return build, fig


def program_doubled(deck_text):
    """varnolt-sim's deck at twice the segment density, as the program's
    twice_the_segments makes the model: every segment cut into two equal
    halves (a GW card of equal segments twice the segments; a graded one,
    GW and GC, a GW of two equal segments for each of its segments), each
    EX card's segment s cut into two pieces of half the voltage each, in
    series; tags renumbered, GR's wire count with them."""
    lines = deck_text.splitlines()
    out = ["CM sources in series: 2"]
    cards = []  # (segments, p0, p1, radius) of the doubled deck
    where = {}  # old (tag, segment) -> new (tag, segment)
    tag = 0
    for i, line in enumerate(lines):
        f = line.split()
        if not f or f[0] != "GW":
            continue
        tag += 1
        n = int(f[2])
        p0 = [float(x) for x in f[3:6]]
        p1 = [float(x) for x in f[6:9]]
        rad = float(f[9])
        ratio = 1.0
        if i + 1 < len(lines) and lines[i + 1].startswith("GC"):
            g = lines[i + 1].split()
            ratio, rad = float(g[3]), float(g[4])
        if ratio == 1.0:
            cards.append((2 * n, p0, p1, rad))
            for s_ in range(1, n + 1):
                where[(tag, s_)] = (len(cards), 2 * s_ - 1)
            continue
        length = math.dist(p0, p1)
        seg = length * (ratio - 1) / (ratio ** n - 1)
        done = 0.0
        a = p0
        for s_ in range(1, n + 1):
            done += seg
            b = p1 if s_ == n else [p0[k] + (p1[k] - p0[k]) * done / length for k in range(3)]
            cards.append((2, a, b, rad))
            where[(tag, s_)] = (len(cards), 1)
            a = b
            seg *= ratio
    wrote = False
    for line in lines:
        f = line.split()
        if f and f[0] in ("GW", "GC"):
            if not wrote:
                for k, (n, a, b, rad) in enumerate(cards):
                    out.append("GW %d %d %.12g %.12g %.12g %.12g %.12g %.12g %.12g" %
                               ((k + 1, n) + tuple(a) + tuple(b) + (rad,)))
                wrote = True
            continue
        if f and f[0] == "GR":
            out.append("GR %d %s" % (len(cards), f[2]))
            continue
        if f and f[0] == "EX":
            t, s_ = int(f[2]), int(f[3])
            sector = (t - 1) // tag
            nt, ns = where[(t - sector * tag, s_)]
            for piece in (ns, ns + 1):
                out.append("EX 0 %d %d 0 %r 0" % (nt + sector * len(cards), piece,
                                                  float(f[5]) / 2))
            continue
        out.append(line)
    return "\n".join(out) + "\n"


def program_figures(d):
    """{model: {density: {mhz: (z, vswr, agt, s)}}} of varnolt-sim's decks:
    the AGT at both ends of every deck's band, the VSWR at the study points
    in it, at x1 and x2."""
    pts = study_points(d)
    jobs = []
    for model in ("symmetric", "full"):
        for text, freqs in today_decks(d, model):
            lo, hi = freqs[0], freqs[-1]
            inside = [p for p in pts if lo - 1e-6 <= p <= hi + 1e-6]
            jobs.append((model, 1, text, sorted(set([round(lo, 6), round(hi, 6)] + inside))))
            if inside:
                jobs.append((model, 2, program_doubled(text), inside))
    results = {}

    def one(job):
        model, dens, text, fs = job
        return job, solve(text, fs)

    with pool() as ex:
        for job, (res, secs) in ex.map(one, jobs):
            model, dens, _, _ = job
            slot = results.setdefault(model, {}).setdefault(dens, {})
            for mhz, z, v, agt in res:
                slot[round(mhz, 6)] = (z, v, agt, secs / max(1, len(res)))
    return results


def program_summary(d, results, label):
    """As summary, the AGT over every band end solved."""
    pts = study_points(d)
    row = {"design": label}
    print(label)
    for model in ("symmetric", "full"):
        r1 = results[model][1]
        agts = [db(v[2]) for v in r1.values() if v[2]]
        v1 = [r1[p][1] if p in r1 else float("nan") for p in pts]
        r2 = results[model].get(2, {})
        v2 = [r2[p][1] if p in r2 else float("nan") for p in pts]
        diffs = [100 * (b - a) / a for a, b in zip(v1, v2) if not math.isnan(b)]
        worst = max(diffs, key=abs) if diffs else float("nan")
        print("  %-9s AGT %s dB over %d band ends; VSWR at %s Fmin: %s" % (
            model, fmt_range(agts), len(agts), "/".join("%g" % x for x in POINTS),
            " ".join("%.3f" % v for v in v1)))
        print("  %-9s x2:  VSWR %s (largest change %+.1f %%)" % (
            model, " ".join("%.3f" % v for v in v2), worst))
        row[model] = (agts, v1, v2, worst)
    a, b = row["symmetric"][1], row["full"][1]
    diffs = [100 * (x - y) / y for x, y in zip(a, b)]
    print("  symmetric against full: largest %+.1f %%" % max(diffs, key=abs))
    sys.stdout.flush()
    return row


def main(argv):
    if not argv:
        print(__doc__)
        return 2
    cmd = argv[0]
    if cmd == "deck":
        text = open(argv[1]).read()
        fs = [float(x) for x in argv[2:]]
        if not fs:
            m = re.search(r"^FR 0 (\d+) 0 0 (\S+) (\S+)", text, re.M)
            n, f0, df = int(m.group(1)), float(m.group(2)), float(m.group(3))
            fs = [f0, f0 + (n - 1) * df]
        res, secs = solve(text, fs)
        for mhz, z, v, agt in res:
            print("%10.3f MHz  Z %8.2f %+8.2fj  VSWR %7.3f  AGT %.4f (%+.2f dB)" % (
                mhz, z.real, z.imag, v, agt or float("nan"), db(agt)))
        print("%.2f s" % secs)
        return 0
    if cmd == "before":
        designs = argv[1:] or DESIGNS
        for design in designs:
            d = parse_design(design)
            build, _ = today_builder(d)
            res = evaluate(d, build, densities=(1, 2, 3))
            summary(d, res, "today " + design)
        return 0
    if cmd == "sweep":
        models = tuple(os.environ.get("MODELS", "symmetric").split(","))
        for design in argv[1:] or DESIGNS:
            d = parse_design(design)
            for model in models:
                jobs = []
                for text, freqs in today_decks(d, model):
                    jobs.append((text, freqs))
                    jobs.append((program_doubled(text), freqs))
                with pool() as ex:
                    res = list(ex.map(lambda j: solve(j[0], j[1], agt=False)[0], jobs))
                worst = (0.0, None)
                for once, twice in zip(res[0::2], res[1::2]):
                    for (f, _, v1, _), (_, _, v2, _) in zip(once, twice):
                        change = 100 * (v2 - v1) / v1
                        if abs(change) > abs(worst[0]):
                            worst = (change, f, v1, v2)
                count = sum(len(r) for r in res[0::2])
                print("varnolt-sim %s %s: %d frequencies, largest x2 change %+.2f %% at %g MHz "
                      "(%.3f, x2 %.3f)" % (design, model, count, worst[0], worst[1], worst[2],
                                           worst[3]))
                sys.stdout.flush()
        return 0
    if cmd == "program":
        for design in argv[1:] or DESIGNS:
            d = parse_design(design)
            program_summary(d, program_figures(d), "varnolt-sim " + design)
        return 0
    if cmd == "recipe":
        name = argv[1]
        # a recipe's name, or NAME,key=value,... (a recipe with changes),
        # or key=value,...
        parts = name.split(",")
        recipe = dict(RECIPES[parts[0]]) if parts[0] in RECIPES else {}
        for kv in parts[1 if parts[0] in RECIPES else 0:]:
            key, val = kv.split("=")
            recipe[key] = eval(val)
        designs = argv[2:] or DESIGNS
        for design in designs:
            d = parse_design(design)
            build, fig = recipe_builder(d, recipe)
            models = tuple(os.environ.get("MODELS", "symmetric,full").split(","))
            res = evaluate(d, build, models=models)
            a = recipe.get("tube") or fig["a"]
            summary(d, res, "%s %s (S %.3f in, %.1f radii of %.4f in)" % (name, design, fig["S"], fig["S"] / a, a))
        return 0
    if cmd == "time":
        # engine seconds per frequency (XQ, no pattern), today's decks as
        # varnolt-sim solves the design against each recipe's symmetric and
        # full decks, every deck at the same frequencies, run one at a time
        names = os.environ.get("RECIPE_LIST", "hub2c").split(";")
        designs = argv[1:] or DESIGNS
        for design in designs:
            d = parse_design(design)
            fmin = d["fmin"]
            fs = [fmin, 2 * fmin, 4 * fmin, 10 * fmin]
            tb, _ = today_builder(d)
            cases = [("today symmetric", lambda m, dn, b: tb("symmetric", 1, b)),
                     ("today full", lambda m, dn, b: tb("full", 1, b))]
            for n in names:
                parts = n.split(",")
                rec = dict(RECIPES[parts[0]])
                for kv in parts[1:]:
                    key, val = kv.split("=")
                    rec[key] = eval(val)
                rb, _ = recipe_builder(d, rec)
                cases.append((n + " symmetric", lambda m, dn, b, rb=rb: rb("symmetric", 1, b)))
                cases.append((n + " full", lambda m, dn, b, rb=rb: rb("full", 1, b)))
            secs = {}
            for label, build in cases:
                tot = 0.0
                ok = True
                for f in fs:
                    band = [b for b in bands(fmin) if b[0] - 1e-6 <= f <= b[1] + 1e-6][0]
                    text = build(None, 1, band)
                    if text is None:
                        ok = False
                        break
                    # eight frequencies 10 kHz apart: the engine's time,
                    # not the process start, dominates
                    _, t = solve(text, [f + 0.01 * i for i in range(8)], agt=False)
                    tot += t / 8
                if ok:
                    secs[label] = tot / len(fs)
            base = secs.get("today symmetric", secs["today full"])
            print("%s: engine s per frequency (mean of %s MHz), ratio to today's" %
                  (design, ", ".join("%g" % f for f in fs)))
            for label, t in secs.items():
                print("  %-22s %7.3f s  x%.2f" % (label, t, t / base))
            sys.stdout.flush()
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
