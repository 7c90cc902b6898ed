# SPDX-License-Identifier: MIT
# Every end-to-end transcript once more under valgrind's memcheck, on the g++
# build: no error, no leak, and the same bytes.
set -euo pipefail
. .ci/lib.sh
ensure valgrind valgrind

program="$CI_WORK/gcc/varnolt"
[ -x "$program" ] || { echo "no g++ build at $program: the g++ step runs first"; exit 1; }
count=0
for input in tests/transcripts/*.in; do
  expected=${input%.in}.out
  valgrind --quiet --error-exitcode=99 --leak-check=full --show-leak-kinds=all \
    --errors-for-leak-kinds=all "$program" <"$input" >"$CI_WORK/valgrind.out"
  cmp "$CI_WORK/valgrind.out" "$expected"
  count=$((count + 1))
done
echo "$count transcripts: no memcheck error, no leak, output identical"
