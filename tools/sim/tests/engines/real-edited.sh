#!/bin/sh
# SPDX-License-Identifier: MIT
# The real nec2c, REAL_NEC2C (its path), gone wrong: it solves the deck as
# the sed script DECK_EDIT leaves it ("/^GN/d": a run that ignores the
# deck's ground), and its output is then edited by the sed script
# OUTPUT_EDIT; each is left alone when its script is not given.
#   nec2c -i DECK -o OUTPUT
sed -e "${DECK_EDIT:-}" "$2" >"$2.edited" || exit
"$REAL_NEC2C" -i "$2.edited" -o "$4" || exit
if [ -n "$OUTPUT_EDIT" ]; then
  sed -e "$OUTPUT_EDIT" "$4" >"$4.edited" && mv "$4.edited" "$4"
fi
