#!/bin/sh
# SPDX-License-Identifier: MIT
# An engine that never finishes and ignores SIGTERM (an ignored signal stays
# ignored across exec); it notes its process id in ENGINE_PIDS.
trap '' TERM
echo $$ >>"$ENGINE_PIDS"
exec sleep 120
