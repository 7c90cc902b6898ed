# SPDX-License-Identifier: MIT
# The builder's documents, checked directly whatever the test run skipped:
# both manual pages format with no warning, varnolt-sim's page has an entry
# for every option the program lists and examples it accepts, the drawing is
# what varnolt-sim draws for the 100 MHz example, well-formed SVG that marks
# every figure with its millimetres and carries the report's lines, and the
# guide and the manual page quote the program's runs as it writes them.
set -euo pipefail
. .ci/lib.sh
ensure cmake cmake
ensure g++ g++
ensure groff groff-base
ensure python3 python3

for page in docs/varnolt.1 docs/varnolt-sim.1; do
  cmake -DGROFF=groff -DPAGE="$page" -P tests/docs/check_manual_page.cmake
done
build="$CI_WORK/docs"
cmake -S . -B "$build" -DBUILD_TESTING=OFF -DVARNOLT_WERROR=ON >/dev/null
cmake --build "$build" -j "$CI_JOBS" --target varnolt-sim >/dev/null
cmake -DPROGRAM="$build/tools/sim/varnolt-sim" -DPAGE=docs/varnolt-sim.1 \
  -P tools/sim/tests/docs/check_sim_manual_page.cmake
python3 tools/sim/tests/docs/check_drawing.py docs/discone.svg tests/transcripts/calculated_apex.out
"$build/tools/sim/varnolt-sim" --fmin 100 --drawing "$CI_WORK/discone.svg"
cmp docs/discone.svg "$CI_WORK/discone.svg" || {
  echo "docs/discone.svg is not what varnolt-sim draws; remake it with:"
  echo "  build/tools/sim/varnolt-sim --fmin 100 --drawing docs/discone.svg"
  exit 1
}
python3 tests/docs/check_guide.py README.md tests/transcripts docs/varnolt.1
