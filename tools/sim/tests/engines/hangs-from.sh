#!/bin/sh
# SPDX-License-Identifier: MIT
# One engine process of several never ends: the one whose deck's sweep
# starts at HANG_FROM MHz notes its process id in ENGINE_PIDS and sleeps
# (exec keeps the id); the others behave.
if grep -q "^FR 0 [0-9]* 0 0 $HANG_FROM " "$2"; then
  echo $$ >>"$ENGINE_PIDS"
  exec sleep 120
fi
exec "$STAND_INS/tables.sh" "$@"
