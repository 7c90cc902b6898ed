#!/bin/sh
# SPDX-License-Identifier: MIT
# nec2c gone wrong, or cut short by a full disk: the well-behaved stand-in's
# output edited by the sed script in SPOIL, SPOIL_SAYS written to standard
# error, and SPOIL_STATUS (default 0) as the exit status.
"$STAND_INS/tables.sh" "$@" || exit
sed -e "$SPOIL" "$4" >"$4.spoiled" && mv "$4.spoiled" "$4"
if [ -n "$SPOIL_SAYS" ]; then
  echo "$SPOIL_SAYS" >&2
fi
exit "${SPOIL_STATUS:-0}"
