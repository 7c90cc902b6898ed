# The builder's documents, checked directly whatever the test run skipped:
# the manual page formats with no warning, and the drawing is well-formed SVG
# that marks every figure and carries the report's words for each length, and
# the guide and the manual page quote the program's runs as it writes them.
set -euo pipefail
. .ci/lib.sh
ensure cmake cmake
ensure groff groff-base
ensure python3 python3

cmake -DGROFF=groff -DPAGE=docs/varnolt.1 -P tests/docs/check_manual_page.cmake
python3 tests/docs/check_drawing.py docs/discone.svg \
  tests/transcripts/calculated_apex.out tests/transcripts/given_apex.out
python3 tests/docs/check_guide.py README.md tests/transcripts docs/varnolt.1
