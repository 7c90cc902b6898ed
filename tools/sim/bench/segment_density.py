#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Whether the radials' segments may grow longer: a reference varnolt-sim
and a candidate (the same tree, another radial_segments_per_wavelength in
model/segment_grading.h), each as built, set against each other in this one
run on the model's own tests:

  - NEC's average gain test on every band of the default sweep of the 100
    and 146 MHz designs with 4/8 and 16/16 radials: each band's deck (its
    --deck) solved at its top frequency in free space over the whole sphere
    (5 degrees, XNDA 1001), within 0.2 dB; and the program's own line
    (--check's "Model check: average gain ...", on the slice of the sphere
    that the radials' symmetry repeats), which must read "good";
  - the convergence check (--check's line: the largest VSWR change at twice
    the segment density) against today's, and the VSWR of the candidate's
    table against the reference's at every frequency of the sweep;
  - the HF designs in free space and 10 ft above average ground (14 MHz with
    8/8 radials in 1/4-inch tube, the README's pattern table; 7 MHz 8/8 in
    2 mm wire, S 157 radii): the impedance and the gains of --pattern at every
    frequency of the default sweep, within 2 % and 0.1 dB of the reference's;
  - the engine's CPU time on each design's default sweep: the user + sys of
    the nec2c processes (each timed by bash through a stand-in nec2c first
    on the PATH), pinned to one core with --jobs 1, the two
    binaries taking turns ROUNDS times; the ratio of the medians.

  python3 tools/sim/bench/segment_density.py REFERENCE CANDIDATE

Environment: NEC2C (the real engine, default: nec2c on the PATH), JOBS
(nec2c processes at once for everything but the timing, default 8), ROUNDS
(default 3), CORE (the core the timing is pinned to, default 0).

Building the two from one tree (the candidate in a build folder of its own):

  cmake --build build --target varnolt-sim && cp build/tools/sim/varnolt-sim /tmp/reference
  (set radial_segments_per_wavelength to the candidate's figure)
  cmake --build build --target varnolt-sim && cp build/tools/sim/varnolt-sim /tmp/candidate
"""

import concurrent.futures
import math
import os
import re
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile

NEC = shutil.which(os.environ.get("NEC2C", "nec2c"))
JOBS = int(os.environ.get("JOBS", "8"))
ROUNDS = int(os.environ.get("ROUNDS", "3"))
CORE = os.environ.get("CORE", "0")
AGT_CARD = "RP 0 37 73 1001 0 0 5 5"  # the whole sphere, averaged

DESIGNS = {
    "100/4/8": ["--fmin", "100", "--disc", "4", "--cone", "8"],
    "100/16/16": ["--fmin", "100", "--disc", "16", "--cone", "16"],
    "146/4/8": ["--fmin", "146", "--disc", "4", "--cone", "8"],
    "146/16/16": ["--fmin", "146", "--disc", "16", "--cone", "16"],
}
HF_DESIGNS = {
    "14/8/8": ["--fmin", "14", "--disc", "8", "--cone", "8"],
    "7/8/8, 2 mm": ["--fmin", "7", "--disc", "8", "--cone", "8", "--radius", "0.03937"],
}
SITES = {
    "free space": [],
    "10 ft over average ground": ["--ground", "average", "--height", "10ft"],
}
# The README's pattern table: the 14 MHz design at 14, 21 and 28 MHz.
HF_POINTS = {"14/8/8": (14.0, 21.0, 28.0), "7/8/8, 2 mm": (7.0, 14.0, 28.0)}

AGT_LIMIT_DB = 0.2
VSWR_LIMIT = 0.005
HF_IMPEDANCE_LIMIT = 0.02
HF_GAIN_LIMIT_DB = 0.1
# "Of the same order as today's": at most this many times the reference's
# largest change at twice the density.
X2_LIMIT_FACTOR = 1.5


def run(program, args, env=None):
    done = subprocess.run([program, *args], capture_output=True, text=True, env=env)
    if done.returncode != 0:
        sys.exit("%s %s failed (%d):\n%s" % (program, " ".join(args), done.returncode, done.stderr))
    return done.stdout, done.stderr


def csv_rows(text):
    """mhz -> the row's figures, of a --csv table."""
    rows = {}
    for line in text.splitlines()[1:]:
        fields = line.split(",")
        rows[float(fields[0])] = [float(f) for f in fields[1:]]
    return rows


def checked(program, design):
    """The --check run of a design: its table and its two check lines."""
    out, err = run(program, [*design, "--check", "--csv", "--jobs", str(JOBS)])
    model = next(l for l in err.splitlines() if l.startswith("Model check: "))
    convergence = next(l for l in err.splitlines() if l.startswith("Convergence check: "))
    percent = float(re.search(r"at most ([0-9.]+) %", convergence).group(1))
    at = re.search(r"\(at ([0-9.]+) MHz\)", convergence).group(1)
    return csv_rows(out), model[len("Model check: average gain "):], percent, at


def decks(program, design):
    """Each band's deck of the default sweep: (its frequencies, segments, deck)."""
    out, _ = run(program, [*design, "--deck"])
    found, lines = [], []
    for line in out.splitlines():
        lines.append(line)
        if line == "EN":
            mhz = []
            for card in lines:
                if card.startswith("FR "):
                    f = card.split()
                    mhz += [float(f[5]) + k * float(f[6]) for k in range(int(f[2]))]
            segments = int(re.search(r"^CM (\d+) segments", "\n".join(lines), re.M).group(1))
            found.append((mhz, segments, lines))
            lines = []
    return found


def average_gain_db(deck_lines, mhz, folder, name):
    body = [l for l in deck_lines if not l.startswith(("FR ", "XQ", "RP ", "EN"))]
    assert "GE 0" in body, "the average gain test holds in free space only"
    path = os.path.join(folder, name)
    with open(path + ".nec", "w") as f:
        f.write("\n".join(body + ["FR 0 1 0 0 %r 0" % mhz, AGT_CARD, "EN"]) + "\n")
    subprocess.run([NEC, "-i", path + ".nec", "-o", path + ".out"], check=True,
                   capture_output=True)
    with open(path + ".out") as f:
        gain = float(re.search(r"AVERAGE POWER GAIN:\s*([-+0-9.E]+)", f.read()).group(1))
    return 10 * math.log10(gain)


def band_gains(program, design, folder, pool):
    """[(first MHz, top MHz, segments, average gain dB)] for each band."""
    bands = decks(program, design)
    futures = [pool.submit(average_gain_db, lines, max(mhz), folder,
                           "%s-%d" % (os.path.basename(program), k))
               for k, (mhz, _, lines) in enumerate(bands)]
    return [(min(mhz), max(mhz), segments, f.result())
            for (mhz, segments, _), f in zip(bands, futures)]


def timing_path(folder):
    """A folder holding a nec2c that times the real one into $NEC2C_TIMES."""
    # bash's time to the millisecond (GNU time's hundredths, cut short, would
    # lose a few per cent over the dozens of short processes of a sweep)
    stand_in = os.path.join(folder, "nec2c")
    with open(stand_in, "w") as f:
        f.write("#!/bin/bash\nTIMEFORMAT='%%3U %%3S'\n"
                '{ time %s "$@" 2>&3; } 3>&2 2>>"$NEC2C_TIMES"\n' % shlex.quote(NEC))
    os.chmod(stand_in, 0o755)
    return folder


def engine_seconds(program, design, path, log):
    open(log, "w").close()
    env = dict(os.environ, PATH=path + os.pathsep + os.environ["PATH"], NEC2C_TIMES=log)
    done = subprocess.run(["taskset", "-c", CORE, program, *design, "--jobs", "1", "--csv"],
                          capture_output=True, text=True, env=env)
    if done.returncode != 0:
        sys.exit("%s failed (%d):\n%s" % (program, done.returncode, done.stderr))
    total, processes = 0.0, 0
    with open(log) as f:
        for line in f:
            fields = line.split()
            if len(fields) == 2:
                total += float(fields[0]) + float(fields[1])
                processes += 1
    return total, processes


def relative_vswr_difference(reference, candidate):
    worst, at = 0.0, None
    for mhz in sorted(set(reference) & set(candidate)):
        d = abs(candidate[mhz][2] / reference[mhz][2] - 1)
        if at is None or d > worst:
            worst, at = d, mhz
    return worst, at


def hf_differences(reference, candidate):
    """The largest relative impedance difference, and the largest gain
    differences (dB) of all gains and of the peaks alone, each with where."""
    z, gains, peaks = (0.0, None), (0.0, None), (0.0, None)
    for mhz in sorted(set(reference) & set(candidate)):
        r, c = reference[mhz], candidate[mhz]
        zr, zc = complex(r[0], r[1]), complex(c[0], c[1])
        z = max(z, (abs(zc - zr) / abs(zr), mhz), key=lambda d: d[0])
        if len(r) > 3:
            # the peak, the low angle's, the raw peak, the raw low angle's
            gains = max(gains, (max(abs(c[k] - r[k]) for k in (3, 6, 7, 8)), mhz),
                        key=lambda d: d[0])
            peaks = max(peaks, (max(abs(c[k] - r[k]) for k in (3, 7)), mhz),
                        key=lambda d: d[0])
    return z, gains, peaks


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    reference, candidate = sys.argv[1], sys.argv[2]
    if NEC is None:
        sys.exit("nec2c is not on the PATH (apt-get install nec2c)")
    if not shutil.which("taskset"):
        sys.exit("taskset is not on the PATH (apt-get install util-linux)")
    programs = {"reference": reference, "candidate": candidate}
    verdict = []

    with tempfile.TemporaryDirectory() as folder, \
            concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
        print("## NEC's average gain test, each band's deck at its top (whole sphere, 5 deg)\n")
        print("| design | band, MHz (reference) | segments | AGT dB | band, MHz (candidate) "
              "| segments | AGT dB |")
        print("| --- | --- | ---: | ---: | --- | ---: | ---: |")
        for name, design in DESIGNS.items():
            gains = {k: band_gains(p, design, folder, pool) for k, p in programs.items()}
            tops = sorted({b[1] for g in gains.values() for b in g})
            for top in tops:
                cells = []
                for k in programs:
                    band = next((b for b in gains[k] if b[1] == top), None)
                    cells += (["%g to %g" % band[:2], str(band[2]), "%+.3f" % band[3]]
                              if band else ["", "", ""])
                print("| %s | %s |" % (name, " | ".join(cells)))
            worst = max(abs(b[3]) for b in gains["candidate"])
            if worst > AGT_LIMIT_DB:
                verdict.append("%s: a band's average gain is %.3f dB off" % (name, worst))

        print("\n## The program's checks (--check) and the candidate's VSWR against the "
              "reference's\n")
        print("| design | Model check, reference | candidate | x2, reference | candidate "
              "| largest VSWR difference |")
        print("| --- | --- | --- | ---: | ---: | ---: |")
        for name, design in DESIGNS.items():
            r_rows, r_model, r_x2, r_at = checked(reference, design)
            c_rows, c_model, c_x2, c_at = checked(candidate, design)
            if set(r_rows) != set(c_rows):
                verdict.append("%s: the tables' frequencies differ" % name)
            d, at = relative_vswr_difference(r_rows, c_rows)
            print("| %s | %s | %s | %.1f %% (%s MHz) | %.1f %% (%s MHz) | %.3f %% (%g MHz) |"
                  % (name, r_model, c_model, r_x2, r_at, c_x2, c_at, 100 * d, at))
            if not c_model.endswith(": good"):
                verdict.append("%s: the model check reads %s" % (name, c_model))
            if c_x2 > X2_LIMIT_FACTOR * r_x2:
                verdict.append("%s: x2 %.1f %% against %.1f %%" % (name, c_x2, r_x2))
            if d > VSWR_LIMIT:
                verdict.append("%s: VSWR %.3f %% off at %g MHz" % (name, 100 * d, at))

        print("\n## HF designs: --pattern over the default sweep, candidate against reference\n")
        print("| design | site | largest impedance difference | largest gain difference "
              "| largest peak gain difference | Model check, reference | candidate |")
        print("| --- | --- | ---: | ---: | ---: | --- | --- |")
        points = []
        for name, design in HF_DESIGNS.items():
            for site, where in SITES.items():
                args = [*design, *where, "--pattern", "--csv", "--jobs", str(JOBS)]
                runs = {k: run(p, args) for k, p in programs.items()}
                rows = {k: csv_rows(out) for k, (out, _) in runs.items()}
                lines = {k: next(l for l in err.splitlines() if l.startswith("Model check: "))
                         for k, (_, err) in runs.items()}
                z, gains, peaks = hf_differences(rows["reference"], rows["candidate"])
                print("| %s | %s | %.3f %% (%g MHz) | %.2f dB (%g MHz) | %.2f dB (%g MHz) | %s | %s |"
                      % (name, site, 100 * z[0], z[1], *gains, *peaks,
                         lines["reference"][len("Model check: average gain "):],
                         lines["candidate"][len("Model check: average gain "):]))
                # The gains are to hundredths of a dB, as the table prints them.
                if z[0] > HF_IMPEDANCE_LIMIT or gains[0] > HF_GAIN_LIMIT_DB + 1e-9:
                    verdict.append("%s, %s: impedance %.2f %%, gain %.2f dB off"
                                   % (name, site, 100 * z[0], gains[0]))
                for mhz in HF_POINTS[name]:
                    points.append((name, site, mhz, rows["reference"].get(mhz),
                                   rows["candidate"].get(mhz)))
        print("\n| design | site | MHz | R, X reference | candidate | peak dBi at deg, "
              "reference | candidate | low angle dBi, reference | candidate |")
        print("| --- | --- | ---: | --- | --- | --- | --- | ---: | ---: |")
        for name, site, mhz, r, c in points:
            if r is None or c is None:
                continue
            print("| %s | %s | %g | %.2f %+.2fj | %.2f %+.2fj | %.2f at %.1f | %.2f at %.1f "
                  "| %.2f | %.2f |" % (name, site, mhz, r[0], r[1], c[0], c[1], r[3], r[4],
                                       c[3], c[4], r[6], c[6]))

        print("\n## Engine CPU time of the default sweep (nec2c user + sys, --jobs 1, "
              "core %s, median of %d)\n" % (CORE, ROUNDS))
        print("| design | reference s | candidate s | ratio | processes |")
        print("| --- | ---: | ---: | ---: | --- |")
        path = timing_path(tempfile.mkdtemp(dir=folder))
        log = os.path.join(folder, "times")
        for name, design in {**DESIGNS, **HF_DESIGNS}.items():
            seconds = {k: [] for k in programs}
            processes = {}
            for _ in range(ROUNDS):
                for k, p in programs.items():
                    took, processes[k] = engine_seconds(p, design, path, log)
                    seconds[k].append(took)
            r, c = (statistics.median(seconds[k]) for k in programs)
            print("| %s | %.2f | %.2f | %.3f | %d, %d |"
                  % (name, r, c, c / r, processes["reference"], processes["candidate"]))

    print()
    if verdict:
        print("The candidate fails:")
        for line in verdict:
            print("  " + line)
    else:
        print("The candidate passes every test.")


if __name__ == "__main__":
    main()
