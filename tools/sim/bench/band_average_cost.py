#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What the average gain test costs on the bands' own decks, against the
separate test's decks of its own, in engine time, in this one run.

Run from the repository's root after building varnolt-sim:

  python3 tools/sim/bench/band_average_cost.py [DESIGN] [ROUNDS]

DESIGN is "FMIN/DISC/CONE" (default 100/16/16), over the default sweep;
ROUNDS (default 3) the times each deck is solved, the three kinds taking
turns. Each band's deck as varnolt-sim writes it (--deck) is solved
  - as it is: the sweep alone;
  - the separate test (average_gain_model): the band's wires on a deck of
    their own, FR of the band's top alone and the test's RP card;
  - the band's deck with its test (with_average_gain, band_deck): the top
    on an FR card of its own after the band's other frequencies, XQ, then
    the test's RP card, which nec2c works out from the currents just
    solved (the cards tests/nec/deck_test.cpp pins);
  - for comparison, the band's deck as it is with the top solved again
    after it, FR of the top alone and the test's RP card: a second fill
    and factoring of the band's costliest matrix.
It prints the engine CPU time of each, what the test adds to the sweep
either way, the ratio of the two, and how far the two averages are apart
(0 when nec2c printed the same figure).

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


def decks(design):
    fmin, disc, cone = design.split("/")
    out = subprocess.run([SIM, "--fmin", fmin, "--disc", disc, "--cone", cone, "--deck"],
                         check=True, capture_output=True, text=True).stdout
    found, cur = [], []
    for line in out.splitlines():
        cur.append(line)
        if line.startswith("EN"):
            found.append(cur)
            cur = []
    return found


def children_cpu():
    u = resource.getrusage(resource.RUSAGE_CHILDREN)
    return u.ru_utime + u.ru_stime


def run(lines):
    """nec2c's output for the deck and the CPU seconds it took."""
    with tempfile.TemporaryDirectory() as tmp:
        with open(tmp + "/d.nec", "w") as f:
            f.write("\n".join(lines) + "\n")
        before = children_cpu()
        subprocess.run([NEC, "-i", tmp + "/d.nec", "-o", tmp + "/d.out"], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        seconds = children_cpu() - before
        with open(tmp + "/d.out") as f:
            return f.read(), seconds


def test_card(g):
    """average_gain_grid(g)'s RP card, as pattern_card writes it."""
    span = 180.0 / g
    phis = int(math.ceil(span / 15 - 1e-9)) + 1
    return "RP 0 13 %d 1001 0 0 15 %s" % (phis, figure(span / (phis - 1)))


def figure(x):
    """A figure as the deck writes it: every digit, no trailing zeros."""
    text = repr(float(x))
    return text[:-2] if text.endswith(".0") else text


def variants(deck, rp):
    """The band's deck, the separate test's, the band's with its test, and
    the band's with its top solved again for the test."""
    frs = [i for i, l in enumerate(deck) if l.startswith("FR")]
    body = deck[:frs[0]]
    n, f0, df = re.match(r"FR 0 (\d+) 0 0 (\S+) (\S+)", deck[frs[-1]]).groups()
    n = int(n)
    top = "FR 0 1 0 0 %s %s" % (figure(float(f0) + (n - 1) * float(df)), df)
    separate = body + [top, rp, "EN"]
    before = deck[frs[0]:frs[-1]]
    if n > 1:
        before += ["FR 0 %d 0 0 %s %s" % (n - 1, f0, df), "XQ 0"]
    tested = body + before + [top, "XQ 0", rp, "EN"]
    again = deck[:-1] + [top, rp, "EN"]
    plain = deck[frs[0]:] == sum((["FR" + deck[i][2:], "XQ 0"] for i in frs), []) + ["EN"]
    return deck, separate, tested, again, plain


def average(out):
    return float(re.search(r"AVERAGE POWER GAIN:\s*(\S+)", out).group(1))


def main(design, rounds):
    g = math.gcd(*(int(x) for x in design.split("/")[1:3]))
    rp = test_card(g)
    bands = [variants(d, rp) for d in decks(design)]
    assert all(plain for *_, plain in bands), "a deck that asks for a pattern, or not in order"
    seconds = [0.0, 0.0, 0.0, 0.0]
    apart = 0.0
    for _ in range(rounds):
        for plain, separate, tested, again, _ in bands:
            outs = []
            for kind, deck in enumerate((plain, separate, tested, again)):
                out, secs = run(deck)
                seconds[kind] += secs
                outs.append(out)
            apart = max(apart, abs(10 * math.log10(average(outs[2]) / average(outs[1]))))
    sweep, separate, tested, again = (s / rounds for s in seconds)
    added = tested - sweep
    print("%s: %d bands, %s, engine CPU a round (mean of %d):" % (design, len(bands), rp, rounds))
    print("  the sweep's decks           %7.3f s" % sweep)
    print("  the separate test's decks   %7.3f s  (%.1f %% of the sweep)"
          % (separate, 100 * separate / sweep))
    print("  the bands' decks with it    %7.3f s  (the test adds %.3f s, %.1f %% of the sweep)"
          % (tested, added, 100 * added / sweep))
    print("  the test on the bands' decks over the separate one: %.3f; saved %.3f s, %.1f %% of "
          "the sweep with its separate test" % (added / separate, separate - added,
                                                100 * (separate - added) / (sweep + separate)))
    print("  (solving each top again instead: the test adds %.3f s, %.1f %% of the sweep)"
          % (again - sweep, 100 * (again - sweep) / sweep))
    print("  the two averages at most %.6f dB apart" % apart)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "100/16/16",
         int(sys.argv[2]) if len(sys.argv) > 2 else 3)
