#!/bin/sh
# SPDX-License-Identifier: MIT
# An engine whose output never ends, as OUTPUT_KIND says:
#   fifo   a FIFO in the output's place, written without end once it is opened
#   zero   a symbolic link to /dev/zero in its place
#   grows  a file that grows without end (sparse: gibibytes of zeros that
#          take no disk), the engine running on
#   huge   a file of a tebibyte of zeros (sparse), the engine ending at once
# It notes its process id in ENGINE_PIDS; but for huge, it runs until it is
# stopped.
#   nec2c -i DECK -o OUTPUT
echo $$ >>"$ENGINE_PIDS"
case "$OUTPUT_KIND" in
fifo)
  mkfifo "$4"
  yes >"$4"
  exec sleep 120
  ;;
zero)
  ln -s /dev/zero "$4"
  exec sleep 120
  ;;
grows)
  while truncate -s +4G "$4"; do
    sleep 0.01
  done
  exec sleep 120
  ;;
huge)
  truncate -s 1T "$4"
  ;;
esac
