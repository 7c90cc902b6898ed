#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The cost of one whole design run (answers 100, blank, blank, blank), in
# instructions counted by callgrind, which counts the same for the same
# binary and input however busy the machine is, against the least possible
# program for the same job: a C program, built here by the same compiler
# with the same linking, that reads all of its input and writes the
# identical bytes with one call. Peak memory of both is shown beside.
#
#   bench/startup.sh [BUILD_DIR]
#
# With no BUILD_DIR, a Release build is made in build-startup/. Exits 1 when
# the design run costs more than 1.3 times the reference.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
limit=1.3

if [ $# -ge 1 ]; then
  build=$1
else
  build=$root/build-startup
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" --target varnolt >/dev/null
program=$build/varnolt
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
for tool in valgrind /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "startup.sh needs $tool" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '100\n\n\n\n' >"$work/answers"
"$program" <"$work/answers" >"$work/output"

# The reference, made from the real output.
{
  echo '#include <unistd.h>'
  echo 'static const unsigned char output[] = {'
  od -An -v -tu1 "$work/output" | tr -s ' ' '\n' | sed '/^$/d' | paste -sd, -
  echo '};'
  cat <<'C'
int main(void) {
  char input[4096];
  while (read(0, input, sizeof input) > 0) {
  }
  return write(1, output, sizeof output) == (ssize_t)sizeof output ? 0 : 1;
}
C
} >"$work/reference.c"
link=()
[ "$(uname -s)" = Linux ] && link=(-static-libstdc++ -static-libgcc)  # as the program is linked
"$compiler" -x c -O2 "$work/reference.c" -o "$work/reference" "${link[@]}"
"$work/reference" <"$work/answers" >"$work/reference-output"
cmp -s "$work/output" "$work/reference-output" ||
  { echo "the reference does not write the program's bytes" >&2; exit 2; }

instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.$2" "$1" \
    <"$work/answers" 2>"$work/callgrind.$2.log" >/dev/null
  sed -n 's/^==[0-9]*== Collected : *//p' "$work/callgrind.$2.log"
}
peak_kib() {
  /usr/bin/time -f %M "$1" <"$work/answers" 2>&1 >/dev/null | tail -n 1
}

program_instructions=$(instructions "$program" program)
reference_instructions=$(instructions "$work/reference" reference)
ratio=$(awk -v a="$program_instructions" -v b="$reference_instructions" 'BEGIN { printf "%.2f", a / b }')

printf 'compiler:   %s\n' "$("$compiler" --version | head -n 1)"
printf 'design run: %9d instructions, peak memory %5d KiB\n' "$program_instructions" "$(peak_kib "$program")"
printf 'reference:  %9d instructions, peak memory %5d KiB\n' "$reference_instructions" "$(peak_kib "$work/reference")"
printf 'ratio:      %s (at most %s)\n' "$ratio" "$limit"
if [ -n "${STARTUP_REPORT:-}" ]; then
  callgrind_annotate "$work/callgrind.program" | sed -n '/^Ir/,$p' | head -n 25
fi
awk -v r="$ratio" -v l="$limit" 'BEGIN { exit !(r <= l) }' ||
  { echo "the design run costs more than $limit times the reference" >&2; exit 1; }
