#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Markdown tables from the logs of agt.py's "before" and "recipe" runs.

  python3 tools/sim/bench/study/tables.py LOG ...
  python3 tools/sim/bench/study/tables.py --merge SYMLOG,... FULLLOG,...
      the symmetric rows of the first logs against the full rows of the
      second (hub2c's symmetric model against hub2's full: the same decks)

One row per design and model: the AGT range over the ends of the bands, the
VSWR at Fmin, 1.05 Fmin and 2 Fmin (and 10 Fmin), the same at twice the
segment density (x2; today's decks also x3), the largest change over the six
study points, and the symmetric model against the full.
"""
import re
import sys

COLS = (1, 2, 3, 5)  # indexes into 0.8/1/1.05/2/4/10 Fmin: 1, 1.05, 2, 10


def rows(path):
    out = []
    design = None
    cur = {}
    for line in open(path):
        if not line.startswith(" "):
            design = line.split(" (")[0].strip()
            continue
        m = re.match(r"\s+(symmetric|full)\s+AGT (.*?) dB; VSWR at \S+ Fmin: (.*)", line)
        if m:
            cur = {"design": design, "model": m.group(1), "agt": m.group(2),
                   "v": m.group(3).split(), "dens": []}
            out.append(cur)
            continue
        m = re.match(r"\s+(symmetric|full)\s+x(\d):\s+VSWR (.*) \(largest change (.*) %\)", line)
        if m:
            cur["dens"].append((m.group(2), m.group(3).split(), m.group(4)))
            continue
        m = re.match(r"\s+symmetric against full: largest (.*) %", line)
        if m:
            for r in out:
                if r["design"] == design:
                    r["symfull"] = m.group(1)
    return out


def main(paths):
    print("| design | model | AGT, dB | VSWR at Fmin, 1.05, 2, 10 Fmin | x2 | largest x2 change | sym against full |")
    print("| --- | --- | --- | --- | --- | ---: | ---: |")
    for p in paths:
        for r in rows(p):
            v = " / ".join(r["v"][i] for i in COLS)
            x2 = [d for d in r["dens"] if d[0] == "2"]
            x2v = " / ".join(x2[0][1][i] for i in COLS) if x2 else "-"
            x2c = (x2[0][2] + " %") if x2 else "-"
            extra = ""
            x3 = [d for d in r["dens"] if d[0] == "3"]
            if x3:
                extra = " (x3, feed in 3: %s %%)" % x3[0][2]
            sf = r.get("symfull", "-")
            sf = sf + " %" if sf != "-" and r["model"] == "symmetric" else ""
            print("| %s | %s | %s | %s | %s | %s%s | %s |" % (
                r["design"], r["model"], r["agt"], v, x2v, x2c, extra, sf))




def merged(sym_logs, full_logs):
    """The symmetric rows of some logs against the full rows of others
    (hub2c's symmetric model against hub2's full model: the full decks of
    the two recipes are the same)."""
    def key(design):
        # "hub2c,tube=0.03125 100/16/16" -> ("tube=0.03125", "100/16/16")
        name, design = design.rsplit(" ", 1)
        extra = name.split(",", 1)[1] if "," in name else ""
        return extra, design
    fulls = {key(r["design"]): r for p in full_logs for r in rows(p) if r["model"] == "full"}
    print("| design | model | AGT, dB | VSWR at Fmin, 1.05, 2, 10 Fmin | x2 | largest x2 change | sym against full |")
    print("| --- | --- | --- | --- | --- | ---: | ---: |")
    for p in sym_logs:
        for r in rows(p):
            if r["model"] != "symmetric":
                continue
            f = fulls.get(key(r["design"]))
            for row in (r, f):
                if row is None:
                    continue
                v = " / ".join(row["v"][i] for i in COLS)
                x2 = [d for d in row["dens"] if d[0] == "2"]
                x2v = " / ".join(x2[0][1][i] for i in COLS) if x2 else "-"
                x2c = (x2[0][2] + " %") if x2 else "-"
                sf = ""
                if row is r and f is not None:
                    d = [100 * (float(a) - float(b)) / float(b) for a, b in zip(r["v"], f["v"])]
                    sf = "%+.1f %%" % max(d, key=abs)
                print("| %s | %s | %s | %s | %s | %s | %s |" % (
                    key(r["design"])[1] + (" " + key(r["design"])[0] if key(r["design"])[0] else ""),
                    row["model"], row["agt"], v, x2v, x2c, sf))


if __name__ == "__main__":
    if sys.argv[1:2] == ["--merge"]:
        merged(sys.argv[2].split(","), sys.argv[3].split(","))
    else:
        main(sys.argv[1:])
