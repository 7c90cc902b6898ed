#!/bin/sh
# SPDX-License-Identifier: MIT
# The well-behaved stand-in, after a second's sleep; it notes its process
# id in ENGINE_PIDS first.
echo $$ >>"$ENGINE_PIDS"
sleep 1
exec "$STAND_INS/tables.sh" "$@"
