#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What a huge engine output costs the program itself: its own CPU time (not
its engines') and its peak memory, for one engine process writing a
gigabyte, against a reference run in this script of `wc -l` reading the
same output. Give one or more varnolt-sim programs to compare (an older
build first, say):

    tools/sim/bench/output_cost.py build/tools/sim/varnolt-sim [OTHER ...]

OUTPUT_MIB sets the size in mebibytes (default 1024)."""
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
STAND_INS = os.path.join(HERE, "..", "tests", "engines")


def own_cpu_seconds(pid):
    """utime + stime of a process that has ended but is not yet reaped."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def run(program, work):
    bin_dir = os.path.join(work, "bin")
    os.makedirs(bin_dir, exist_ok=True)
    engine = os.path.join(bin_dir, "nec2c")
    if not os.path.exists(engine):
        os.symlink(os.path.join(HERE, "huge-output.sh"), engine)
    tmp = os.path.join(work, "tmp")
    os.makedirs(tmp, exist_ok=True)
    env = dict(os.environ, PATH=f"{bin_dir}:/usr/bin:/bin", TMPDIR=tmp, STAND_INS=STAND_INS)
    start = time.monotonic()
    child = subprocess.Popen(
        [program, "--fmin", "100", "--from", "126", "--to", "126", "--jobs", "1", "--csv"],
        env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    os.waitid(os.P_PID, child.pid, os.WEXITED | os.WNOWAIT)
    cpu = own_cpu_seconds(child.pid)
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    wall = time.monotonic() - start
    out = child.stdout.read().decode()
    err = child.stderr.read().decode()
    return cpu, usage.ru_maxrss / 1024, wall, child.returncode, out, err


def main():
    programs = sys.argv[1:]
    if not programs:
        sys.exit(__doc__)
    mib = int(os.environ.get("OUTPUT_MIB", "1024"))
    work = tempfile.mkdtemp(prefix="varnolt-sim-output-cost-")
    try:
        # The reference: the same output read once by wc.
        os.environ["OUTPUT_MIB"] = str(mib)
        folder = os.path.join(work, "reference")
        os.makedirs(folder)
        with open(os.path.join(folder, "deck"), "w") as deck:
            deck.write("FR 0 1 0 0 126 5\n")
        subprocess.run([os.path.join(HERE, "huge-output.sh"), "-i", "deck", "-o", "out"],
                       cwd=folder, check=True, env=dict(os.environ, STAND_INS=STAND_INS))
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        subprocess.run(["wc", "-l", os.path.join(folder, "out")], check=True,
                       stdout=subprocess.DEVNULL)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        reference = max(1e-3, (after.ru_utime + after.ru_stime) - (before.ru_utime + before.ru_stime))
        size = os.path.getsize(os.path.join(folder, "out"))
        shutil.rmtree(folder)
        print(f"engine output: {size / 2**20:.0f} MiB; wc -l reads it in {reference:.2f} s of CPU")
        for program in programs:
            cpu, peak, wall, status, out, err = run(program, work)
            print(f"{program}: exit {status}, {wall:.1f} s wall, {cpu:.2f} s of its own CPU "
                  f"({cpu / reference:.1f} x wc), peak memory {peak:.0f} MiB "
                  f"({peak * 2**20 / size:.3f} x the output)")
            if status != 0 or "126,62.6,-3.74" not in out:
                print(f"  unexpected output:\n{out}{err}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
