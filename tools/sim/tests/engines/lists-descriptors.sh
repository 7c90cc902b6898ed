#!/bin/sh
# SPDX-License-Identifier: MIT
# The well-behaved stand-in that first notes, in ENGINE_FDS, each descriptor
# it was started with and what it names, after its own folder ("/tmp/.../3
# 4 /tmp/.../0/deck.out"), so that a test can see what else of the
# program's it holds. find lists them from a process of its own, so that
# the shell opens nothing for the listing but its saved standard output.
find "/proc/$$/fd" -mindepth 1 -printf "$PWD %f %l\n" >>"$ENGINE_FDS"
exec "$STAND_INS/tables.sh" "$@"
