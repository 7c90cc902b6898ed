#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What nec2c takes on this machine, for the cost model of
model/wire_model.cpp (frequency_seconds, setup_seconds): single decks of
several sizes, made by varnolt-sim --deck (full and symmetric, graded and
equal segments, free space, over a perfect and a real ground, with and
without a pattern), each run with its FR card cut to one frequency and to
MANY, ROUNDS times each, one at a time, the fastest of each kept. A deck's
time per frequency is (t(MANY) - t(1)) / (MANY - 1), its start t(1) less
that. Fits, by least squares on relative errors,

    free space  per frequency  a N^2/k + b N^3/k^2 + c, from the decks whose
                               matrix (16 N^2/k bytes) fits the last cache,
                               CACHE_BYTES; for the others, how much longer
                               the factorisation takes than b N^3/k^2
    start                      d N^2 + e
    grounds     the fill's factor g (a g N^2/k) and a table's time t
    pattern     each direction's time p N (and its factor over a ground)

for N segments in k sectors, prints each deck's times against the fit's and
the constants.

    tools/sim/bench/engine_cost.py build/tools/sim/varnolt-sim [ROUNDS] [MANY]
        (default: 3 rounds, 5 frequencies)
"""
import os
import re
import subprocess
import sys
import tempfile
import time

DESIGN = ["--fmin", "100"]
# (label, arguments, which of the decks --deck prints, by index)
DECKS = [
    ("sym 16/16 graded", ["--disc", "16", "--cone", "16"], [0, 7, 14]),
    ("sym 16/16 equal", ["--disc", "16", "--cone", "16", "--segments", "equal"], [0]),
    ("sym 8/8 graded", ["--disc", "8", "--cone", "8"], [0, 14]),
    ("sym 4/8 graded", ["--disc", "4", "--cone", "8"], [0, 29]),
    ("sym 32/32 equal", ["--disc", "32", "--cone", "32", "--segments", "equal"], [0]),
    ("full 4/8 graded", ["--disc", "4", "--cone", "8", "--model", "full"], [0, 29]),
    ("full 4/8 equal", ["--disc", "4", "--cone", "8", "--model", "full", "--segments", "equal"], [0]),
    ("full 16/16 graded", ["--disc", "16", "--cone", "16", "--model", "full"], [0, 7, 14]),
    ("full 16/16 equal", ["--disc", "16", "--cone", "16", "--model", "full", "--segments", "equal"],
     [0]),
    ("full 32/16 equal", ["--disc", "32", "--cone", "16", "--model", "full", "--segments", "equal"],
     [0]),
    ("full 24/24 equal", ["--disc", "24", "--cone", "24", "--model", "full", "--segments", "equal"],
     [0]),
]
# The processor's last cache: a matrix (16 bytes an entry, N^2/k of them)
# beyond it is factorised at the memory's pace, fitted apart.
CACHE_BYTES = 32 * 1024 * 1024
GROUNDS = [
    ("perfect", ["--ground", "perfect", "--height", "3m"]),
    ("real", ["--ground", "average", "--height", "3m"]),
]
GROUND_DECKS = [
    ("sym 16/16 graded", ["--disc", "16", "--cone", "16"], [14]),
    ("full 4/8 equal", ["--disc", "4", "--cone", "8", "--model", "full", "--segments", "equal"], [0]),
]
PATTERN = ["--pattern"]


def decks_of(program, args):
    text = subprocess.run([program, *DESIGN, *args, "--deck"], capture_output=True, text=True,
                          check=True).stdout
    decks, current = [], []
    for line in text.splitlines():
        current.append(line)
        if line.startswith("EN"):
            decks.append(current)
            current = []
    return decks


def shape(deck):
    """N (the whole structure's segments) and k, the sectors."""
    n, k = None, 1
    for line in deck:
        m = re.match(r"CM (\d+) segments", line)
        if m:
            n = int(m.group(1))
        m = re.match(r"GR \d+ (\d+)", line)
        if m:
            k = int(m.group(1))
    return n, k


def directions(deck):
    count = 0
    for line in deck:
        if line.startswith("RP"):
            fields = line.split()
            count += int(fields[2]) * int(fields[3])
    return count


def with_frequencies(deck, count):
    out = []
    for line in deck:
        if line.startswith("FR"):
            f = line.split()
            line = "FR 0 %d 0 0 %s %s" % (count, f[5], f[6])
        out.append(line)
    return "\n".join(out) + "\n"


def fastest(folder, text, rounds):
    path = os.path.join(folder, "deck.nec")
    with open(path, "w") as f:
        f.write(text)
    best = None
    for _ in range(rounds):
        if best is not None and best > 5.0:
            break  # a long run's noise is small beside it
        start = time.monotonic()
        subprocess.run(["nec2c", "-i", path, "-o", os.path.join(folder, "deck.out")],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        took = time.monotonic() - start
        best = took if best is None else min(best, took)
    return best


def measure(program, groups, extra, rounds, many, folder):
    rows = []
    for label, args, picks in groups:
        decks = decks_of(program, [*args, *extra])
        for i in picks:
            deck = decks[min(i, len(decks) - 1)]
            n, k = shape(deck)
            one = fastest(folder, with_frequencies(deck, 1), rounds)
            count = many if one < 2.0 else 2  # the large decks: time enough
            all_ = fastest(folder, with_frequencies(deck, count), rounds)
            per = (all_ - one) / (count - 1)
            rows.append({"label": label, "n": n, "k": k, "per": per, "start": one - per,
                         "directions": directions(deck)})
    return rows


def solve(a, b):
    """Least squares: the x minimising |A x - b| (normal equations, small)."""
    m = len(a[0])
    ata = [[sum(r[i] * r[j] for r in a) for j in range(m)] for i in range(m)]
    atb = [sum(r[i] * y for r, y in zip(a, b)) for i in range(m)]
    for c in range(m):  # Gauss-Jordan, pivoting on the largest
        p = max(range(c, m), key=lambda r: abs(ata[r][c]))
        ata[c], ata[p] = ata[p], ata[c]
        atb[c], atb[p] = atb[p], atb[c]
        for r in range(m):
            if r != c:
                f = ata[r][c] / ata[c][c]
                ata[r] = [x - f * y for x, y in zip(ata[r], ata[c])]
                atb[r] -= f * atb[c]
    return [atb[i] / ata[i][i] for i in range(m)]


def relative_fit(terms, rows, key):
    """Coefficients of terms fitting rows[key], each row weighted by 1/its value."""
    a = [[t(r) / r[key] for t in terms] for r in rows]
    return solve(a, [1.0] * len(rows))


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    program = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    many = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    with tempfile.TemporaryDirectory() as folder:
        measured = measure(program, DECKS, [], rounds, many, folder)
        fill = lambda r: r["n"] ** 2 / r["k"]
        factor = lambda r: r["n"] ** 3 / r["k"] ** 2
        cached = lambda r: 16 * fill(r) <= CACHE_BYTES
        free = [r for r in measured if cached(r)]
        a, b, c = relative_fit([fill, factor, lambda r: 1.0], free, "per")
        # The start is well measured only beside a short frequency.
        d, e = relative_fit([lambda r: r["n"] ** 2, lambda r: 1.0],
                            [r for r in free if r["per"] < 0.05], "start")
        print("free space (N segments, k sectors; seconds, measured / fit):")
        print("  %-18s %5s %3s  %-17s %-17s" % ("deck", "N", "k", "per frequency", "start"))
        for r in measured:
            fit_per = a * fill(r) + b * factor(r) + c
            fit_start = d * r["n"] ** 2 + e
            print("  %-18s %5d %3d  %.4f / %.4f  %.4f / %.4f  (%.2f frequencies)" %
                  (r["label"], r["n"], r["k"], r["per"], fit_per, r["start"], fit_start,
                   r["start"] / r["per"]))
        print("  per frequency = %.3g N^2/k + %.3g N^3/k^2 + %.3g" % (a, b, c))
        print("  start         = %.3g N^2 + %.3g" % (d, e))
        for r in measured:
            if not cached(r):
                print("  %s, N = %d, a matrix of %.0f MB: the factorisation %.2f times b N^3/k^2" %
                      (r["label"], r["n"], 16 * fill(r) / 1e6,
                       (r["per"] - a * fill(r) - c) / (b * factor(r))))
        for name, args in GROUNDS:
            rows = measure(program, GROUND_DECKS, args, rounds, many, folder)
            # per - (b N^3/k^2 + c) = g a N^2/k + t
            g, t = relative_fit([lambda r: a * fill(r), lambda r: 1.0],
                                [{**r, "rest": r["per"] - b * factor(r) - c} for r in rows], "rest")
            print("%s ground: the fill %.2f times as long, a table of %.3g s a frequency" %
                  (name, g, t))
            for r in rows:
                print("  %-18s %5d %3d  %.4f / %.4f" %
                      (r["label"], r["n"], r["k"], r["per"],
                       g * a * fill(r) + b * factor(r) + c + t))
            if name == "perfect":
                perfect = (g, t)
            else:
                real = (g, t)
        for name, args, ground in (("free space", [], (1.0, 0.0)),
                                   ("perfect ground", GROUNDS[0][1], perfect),
                                   ("real ground", GROUNDS[1][1], real)):
            plain = measure(program, GROUND_DECKS, args, rounds, many, folder)
            shown = measure(program, GROUND_DECKS, [*args, *PATTERN], rounds, many, folder)
            each = [(s["per"] - p["per"]) / (s["n"] * s["directions"]) for p, s in zip(plain, shown)]
            print("pattern, %s: %s s a direction and segment" %
                  (name, ", ".join("%.3g (%s, %d directions)" % (x, s["label"], s["directions"])
                                   for x, s in zip(each, shown))))


if __name__ == "__main__":
    main()
