#!/bin/sh
# SPDX-License-Identifier: MIT
# A stand-in for nec2c whose output is huge, as when the currents of a large
# model are printed: OUTPUT_MIB mebibytes (default 1024) of lines like those
# of a currents table, written a mebibyte at a time ten milliseconds apart,
# as an engine writes while it solves; then the well-behaved stand-in's
# tables and closing line. Its work files go beside OUTPUT, and then away.
#   nec2c -i DECK -o OUTPUT
block=$4.block
tables=$4.tables
awk 'BEGIN {
  line = "    1     1  0.0000E+00  0.0000E+00  1.0000E-02  0.0000E+00  5.0000E+01  0.0000E+00"
  for (n = 0; n < 1048576; n += length(line) + 1) print line
}' >"$block"
i=0
while [ $i -lt "${OUTPUT_MIB:-1024}" ]; do
  cat "$block"
  sleep 0.01
  i=$((i + 1))
done >"$4"
"$STAND_INS/tables.sh" -i "$2" -o "$tables"
cat "$tables" >>"$4"
rm -f "$block" "$tables"
