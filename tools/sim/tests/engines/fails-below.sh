#!/bin/sh
# SPDX-License-Identifier: MIT
# An engine that cannot be believed below FAIL_BELOW MHz, as nec2c's
# impedance of an antenna small for the wave can fall below zero there: a
# process whose deck asks for a frequency below it ends with status 8; the
# others behave.
if awk -v below="$FAIL_BELOW" '$1 == "FR" && $6 + 0 < below + 0 { found = 1 } END { exit !found }' "$2"; then
  echo "nec2c: the resistance is below zero" >&2
  exit 8
fi
exec "$STAND_INS/tables.sh" "$@"
