#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The band edges (VSWR below 3:1, the default step and 1 MHz), the wire,
the model and the wall time of the default sweep of each design the feed
study names, by two builds of varnolt-sim in turn, 4 nec2c processes each:

  python3 tools/sim/bench/study/edges.py BEFORE_VARNOLT_SIM AFTER_VARNOLT_SIM
"""
import subprocess
import sys
import time

bins = {"before": sys.argv[1], "after": sys.argv[2]}
designs = [("100", "4", "8", None), ("100", "8", "8", None), ("100", "16", "16", None), ("100", "24", "12", None),
           ("146", "4", "8", None), ("146", "8", "8", None), ("146", "16", "16", None), ("146", "24", "12", None),
           ("14", "8", "8", None), ("14", "16", "16", None), ("7", "8", "8", "0.03937")]
for fmin, disc, cone, radius in designs:
    for name, prog in bins.items():
        for step in ([] , ["--step", "1"]):
            args = [prog, "--fmin", fmin, "--disc", disc, "--cone", cone, "--jobs", "4"] + step
            if radius:
                args += ["--radius", radius]
            t0 = time.monotonic()
            r = subprocess.run(args, capture_output=True, text=True)
            secs = time.monotonic() - t0
            out = r.stdout + r.stderr
            wire = [l for l in out.splitlines() if l.startswith("Wire:")]
            model = [l for l in out.splitlines() if l.startswith("Model:")]
            below3 = [l for l in out.splitlines() if l.startswith("VSWR below 3:1")]
            print("%s/%s/%s%s %s step=%s %.1f s | %s | %s | %s" % (fmin, disc, cone, "/" + radius if radius else "", name,
                  step[1] if step else "default", secs, wire[0][:40] if wire else "-", model[0] if model else "-", below3[0] if below3 else "-"))
            sys.stdout.flush()
