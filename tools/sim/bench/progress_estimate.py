#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""How good the progress bar's time left is: runs varnolt-sim with its
standard error on a terminal (a pseudo-terminal of this script), notes when
each redraw of the bar comes and what time left it shows, and compares each
with the time the run really had left. By default the 16/16 design at
100 MHz compared with 4/8 (two models of very different cost) on 6
processes; other arguments replace those after the program:

    tools/sim/bench/progress_estimate.py build/tools/sim/varnolt-sim [ARGS ...]
"""
import os
import pty
import re
import select
import subprocess
import sys
import time

DEFAULT = ["--fmin", "100", "--disc", "16", "--cone", "16", "--compare", "4/8", "--jobs", "6",
           "--csv"]
BAR = re.compile(r"(\d+)/(\d+) frequencies, (?:(\d+) min )?(\d+) s left")


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    program, args = sys.argv[1], sys.argv[2:] or DEFAULT
    main_end, side = pty.openpty()
    start = time.monotonic()
    child = subprocess.Popen([program, *args], stdout=subprocess.DEVNULL, stderr=side)
    os.close(side)
    seen = []  # (seconds, solved, total, seconds left shown)
    pending = b""
    while True:
        ready, _, _ = select.select([main_end], [], [], 0.05)
        if ready:
            try:
                data = os.read(main_end, 65536)
            except OSError:
                data = b""
            if not data:
                break
            now = time.monotonic() - start
            pending += data
            *redraws, pending = re.split(rb"[\r\n]", pending)
            for redraw in redraws:
                m = BAR.search(redraw.decode(errors="replace"))
                if m:
                    left = int(m.group(3) or 0) * 60 + int(m.group(4))
                    seen.append((now, int(m.group(1)), int(m.group(2)), left))
        elif child.poll() is not None:
            break
    child.wait()
    total = time.monotonic() - start
    print(f"{program} {' '.join(args)}: exit {child.returncode}, {total:.1f} s")
    print("   at s   solved   shown left   real left   shown / real")
    marks = [0.05, 0.1, 0.25, 0.5, 0.75, 0.9]
    errors = []
    for at, solved, count, left in seen:
        real = total - at
        if at > 0.1 * total and real > 1:
            errors.append(abs(left - real) / real)
    for mark in marks:
        later = [s for s in seen if s[0] >= mark * total]
        if later:
            at, solved, count, left = later[0]
            real = total - at
            print(f"{at:7.1f}  {solved:4d}/{count:<4d} {left:9d} s {real:9.1f} s   {left / real:8.2f}")
    if errors:
        print(f"mean error of the time left after the first tenth of the run: "
              f"{100 * sum(errors) / len(errors):.0f} % of the real time left")


if __name__ == "__main__":
    main()
