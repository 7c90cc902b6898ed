#!/bin/sh
# SPDX-License-Identifier: MIT
# The well-behaved stand-in whose first process, once, leaves behind a
# watcher (in a session of its own, out of reach of the pool's cleaning)
# that sends the program SIGNAL as soon as the run's private folder is gone:
# after the run, before the next. NOTES is a folder for its note that it has.
if mkdir "$NOTES/watching" 2>/dev/null; then
  setsid sh -c 'while [ -d "$1" ]; do sleep 0.001; done; kill -"$2" "$3"' \
    sh "$(dirname "$PWD")" "$SIGNAL" "$PPID" </dev/null >/dev/null 2>&1 &
fi
exec "$STAND_INS/tables.sh" "$@"
