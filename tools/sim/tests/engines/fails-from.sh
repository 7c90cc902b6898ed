#!/bin/sh
# SPDX-License-Identifier: MIT
# One engine process of several fails: the one whose deck's sweep starts at
# FAIL_FROM MHz ends with status 8; the others behave.
if grep -q "^FR 0 [0-9]* 0 0 $FAIL_FROM " "$2"; then
  echo "nec2c: floating point exception" >&2
  exit 8
fi
exec "$STAND_INS/tables.sh" "$@"
