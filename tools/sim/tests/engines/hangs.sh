#!/bin/sh
# SPDX-License-Identifier: MIT
# An engine that never finishes: it notes its process id in ENGINE_PIDS and
# sleeps (exec keeps the id, so the note names the sleeping process).
echo $$ >>"$ENGINE_PIDS"
exec sleep 120
