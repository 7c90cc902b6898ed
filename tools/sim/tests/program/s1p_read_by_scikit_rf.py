#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The Touchstone file of --s1p as a reader that no one here wrote reads it.

Runs varnolt-sim through the stand-in engine (tables.sh) with --csv and
--s1p, reads the file with scikit-rf and checks that its VSWR at every
point is the table's (the CSV's four decimals), and that its frequencies
and reference are the sweep's and --z0. Skipped, saying why, where
scikit-rf is not installed, except under CI, where it fails.

    s1p_read_by_scikit_rf.py VARNOLT_SIM STAND_INS_FOLDER
"""
import csv
import io
import os
import subprocess
import sys
import tempfile

try:
    import skrf
except ImportError:
    if os.environ.get("CI"):
        sys.exit("python3-scikit-rf is not installed, and CI must run this test")
    print("SKIPPED: python3-scikit-rf (scikit-rf) is not installed")
    sys.exit(0)


def check(program, stand_ins, folder, z0):
    s1p = os.path.join(folder, "sim.s1p")
    bin_folder = os.path.join(folder, "bin")
    os.makedirs(bin_folder, exist_ok=True)
    engine = os.path.join(bin_folder, "nec2c")
    if not os.path.lexists(engine):
        os.symlink(os.path.join(os.path.abspath(stand_ins), "tables.sh"), engine)
    run = subprocess.run(
        [program, "--fmin", "100", "--from", "80", "--to", "1000", "--step", "40",
         "--z0", z0, "--csv", "--s1p", s1p],
        env={"PATH": bin_folder + ":/usr/bin:/bin", "TMPDIR": folder},
        capture_output=True, text=True, timeout=60, check=False)
    if run.returncode != 0:
        sys.exit(f"varnolt-sim exited with {run.returncode}: {run.stderr}")
    table = list(csv.DictReader(io.StringIO(run.stdout)))
    network = skrf.Network(s1p)
    failures = []
    if len(network.f) != len(table):
        failures.append(f"{len(network.f)} points read, {len(table)} in the table")
    if abs(network.z0[0, 0] - float(z0)) > 1e-12:
        failures.append(f"reference {network.z0[0, 0]}, not --z0 {z0}")
    for k, row in enumerate(table[:len(network.f)]):
        mhz = network.f[k] / 1e6
        vswr = network.s_vswr[k, 0, 0]
        if abs(mhz - float(row["mhz"])) > 1e-9 * mhz:
            failures.append(f"point {k}: {mhz} MHz, the table's {row['mhz']}")
        # The CSV writes four decimals: half of the last is all it may differ.
        if abs(vswr - float(row["vswr"])) > 0.5e-4 + 1e-12:
            failures.append(f"{row['mhz']} MHz: VSWR {vswr:.6f}, the table's {row['vswr']}")
    return failures


def main():
    program, stand_ins = sys.argv[1:3]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        # 50 ohms, and a line far from the stand-in's 58 to 150 ohms, whose
        # VSWR reaches 12: a reader that took the reference for 50 fails.
        for z0 in ("50", "12.5"):
            failures += [f"--z0 {z0}: {f}" for f in check(program, stand_ins, folder, z0)]
    if failures:
        sys.exit("\n".join(failures))
    print("scikit-rf reads the VSWR of the table at every point")


main()
