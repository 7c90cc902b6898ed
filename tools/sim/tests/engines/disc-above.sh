#!/bin/sh
# SPDX-License-Identifier: MIT
# An engine process fails when its deck's disc stands higher than
# FAIL_ABOVE inches (the highest point of its GW cards): a build with S cut
# long fails, the design as designed is solved; the others as tables.sh.
# With HANG=1, such a process notes its id in ENGINE_PIDS and never ends
# instead.
if awk -v above="$FAIL_ABOVE" '$1 == "GW" && ($6 > above || $9 > above) { high = 1 } END { exit !high }' "$2"; then
  if [ -n "$HANG" ]; then
    echo $$ >>"$ENGINE_PIDS"
    exec sleep 120
  fi
  echo "nec2c: segment data error" >&2
  exit 8
fi
exec "$STAND_INS/tables.sh" "$@"
