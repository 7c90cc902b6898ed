#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a candidate varnolt-sim costs against a reference one, run for run:
# the default sweep of the 100 MHz design with 16/16 radials, the same at a
# 1 MHz step, with --tolerance 1mm and with --check, and a --cover search
# for 2 m and 70 cm, each solved by the reference and then by the
# candidate, in this one run, pinned to one core (taskset -c 0) with
# --jobs 1, so that the CPU time is the work done and not how the cores
# shared it. Prints each run's CPU time (user + sys of the program and of
# the nec2c processes it waited for, from bash's `times`) for both and the
# ratio candidate / reference; and, for each design run, the largest
# relative difference of the candidate's VSWR from the reference's at any
# frequency both tables (--csv) hold: a candidate that samples the sweep
# interpolates rows that the reference solves.
#
#   tools/sim/bench/sampling_speed.sh REFERENCE CANDIDATE [OPTION ...]
#
# The OPTIONs go to the candidate alone (--solve-every 4). nec2c must be on
# the PATH. Two copies of one binary give ratios near 1 and no difference.
set -euo pipefail
shopt -s inherit_errexit
usage="usage: sampling_speed.sh REFERENCE_VARNOLT_SIM CANDIDATE_VARNOLT_SIM [OPTION ...]"
reference=${1:?$usage}
candidate=${2:?$usage}
shift 2
extra=("$@")
for program in "$reference" "$candidate"; do
  [[ -x $program ]] || { echo "$program is not an executable" >&2; exit 2; }
done
command -v nec2c >/dev/null || { echo "nec2c is not on the PATH (apt-get install nec2c)" >&2; exit 3; }
command -v taskset >/dev/null || { echo "taskset is not on the PATH (apt-get install util-linux)" >&2; exit 3; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

design=(--fmin 100 --disc 16 --cone 16)
names=("default" "step 1" "tolerance 1mm" "check" "cover 2m,70cm")
runs=("${design[*]}" "${design[*]} --step 1" "${design[*]} --tolerance 1mm"
  "${design[*]} --check" "--cover 2m,70cm")

# "1m2.345s" as seconds.
seconds_of() {
  awk -v t="$1" 'BEGIN { split(t, p, "m"); sub("s", "", p[2]); printf "%.3f", p[1] * 60 + p[2] }'
}

# The CPU seconds of the program and its waited-for children on one line
# (its words unquoted: none holds a space); its standard output to $2,
# standard error to $3. A run that fails stops the script with its error.
cpu_seconds() {
  local line=$1 out=$2 err=$3
  shift 3
  local took
  # shellcheck disable=SC2086 # the run's options are words
  took=$(
    taskset -c 0 "$@" $line --jobs 1 >"$out" 2>"$err" || {
      echo "failed ($?): $* $line --jobs 1" >&2
      cat "$err" >&2
      exit 1
    }
    times
  )
  # times's second line: the children's (a pipe would run it in a subshell of none)
  read -r user sys <<<"${took##*$'\n'}"
  awk -v u="$(seconds_of "$user")" -v s="$(seconds_of "$sys")" 'BEGIN { printf "%.2f", u + s }'
}

# The largest relative difference of the VSWR of CSV table $2 from that of
# table $1 at the frequencies both hold, and where.
largest_difference() {
  python3 - "$1" "$2" <<'PY'
import math
import sys


def table(path):
    rows = {}
    with open(path) as f:
        for line in f:
            fields = line.strip().split(",")
            try:
                rows[float(fields[0])] = float(fields[3])
            except (ValueError, IndexError):
                continue  # the header
    return rows


reference, candidate = table(sys.argv[1]), table(sys.argv[2])
common = sorted(set(reference) & set(candidate))
worst, at = 0.0, None
for mhz in common:
    r, c = reference[mhz], candidate[mhz]
    if math.isinf(r) and math.isinf(c):
        continue
    d = abs(c - r) / r if not math.isinf(r) else math.inf
    if at is None or d > worst:
        worst, at = d, mhz
if at is None:
    print("no common frequency (%d and %d rows)" % (len(reference), len(candidate)))
else:
    print("%.4f %% at %g MHz, %d common of %d and %d rows" %
          (100 * worst, at, len(common), len(reference), len(candidate)))
PY
}

printf '%-15s %12s %12s %7s  %s\n' "run" "reference s" "candidate s" "ratio" \
  "largest VSWR difference"
for k in "${!runs[@]}"; do
  line=${runs[$k]}
  csv=""
  [[ $line == --cover* ]] || csv=" --csv"
  r=$(cpu_seconds "$line$csv" "$work/reference.out" "$work/reference.err" "$reference")
  c=$(cpu_seconds "$line$csv ${extra[*]}" "$work/candidate.out" "$work/candidate.err" \
    "$candidate")
  ratio=$(awk -v r="$r" -v c="$c" 'BEGIN { printf "%.3f", (r > 0 ? c / r : 0) }')
  difference="(no table)"
  if [[ -n $csv ]]; then
    difference=$(largest_difference "$work/reference.out" "$work/candidate.out")
  fi
  printf '%-15s %12s %12s %7s  %s\n' "${names[$k]}" "$r" "$c" "$ratio" "$difference"
done
