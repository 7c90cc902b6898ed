#!/bin/sh
# SPDX-License-Identifier: MIT
# The well-behaved stand-in whose first process, once, leaves behind a
# watcher (in a session of its own, out of reach of the pool's cleaning)
# that sends the program SIGNAL as soon as the run's private folder is gone:
# after the run, before the next. NOTES is a folder for its notes. Every
# process of a later run waits, 10 s at most, until the signal has been
# sent, so that the program cannot end before it comes however slow the
# watcher is.
run_folder=$(dirname "$PWD")
if mkdir "$NOTES/watching" 2>/dev/null; then
  printf '%s\n' "$run_folder" >"$NOTES/first-run"
  setsid sh -c 'while [ -d "$1" ]; do sleep 0.001; done; kill -"$2" "$3"; : >"$4/sent"' \
    sh "$run_folder" "$SIGNAL" "$PPID" "$NOTES" </dev/null >/dev/null 2>&1 &
elif [ "$run_folder" != "$(cat "$NOTES/first-run")" ]; then
  i=0
  while [ ! -e "$NOTES/sent" ] && [ $i -lt 1000 ]; do
    sleep 0.01
    i=$((i + 1))
  done
fi
exec "$STAND_INS/tables.sh" "$@"
