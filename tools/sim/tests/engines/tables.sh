#!/bin/sh
# SPDX-License-Identifier: MIT
# A well-behaved stand-in for nec2c that solves nothing: it echoes the deck's
# structure as nec2c does (the wire table of its GW cards, GC's notes, the
# segment total with GR's sectors), then, for each frequency of
# the deck's FR cards, in their order, it writes the frequency, its echoes of
# the deck's LD cards and of its GN card, and the input-parameter table as
# nec2c 1.3 lays them out, a row for each EX card, its segment (the EX card's
# segment of its tag) numbered over the whole structure (the GR card's sectors included), each row's impedance
# K / P times R = 50 + MHz / 10 and X = MHz / 100 - 5 ohms for K feeds (the
# tags with sources) of P sources each, so that the P pieces of each feed in
# series, the feeds in parallel, are R and X, its voltage 1 V and its current
# (and admittance) 1 V over that, and ends with nec2c's closing run-time line,
# without a line break after it.
# Like nec2c, it refuses file names of more than 75 characters.
# An RP card after an FR card puts a radiation pattern after each of that
# card's tables, as nec2c lays it out, with a total gain of 2 - (E - E0)^2 /
# 50 dBi at elevation E = 90 - theta, its peak at E0 = 10 - MHz / 10
# degrees; one after XQ, as nec2c does, puts it after the last table of the
# FR card before, worked out from the currents solved there.
# An RP card of several azimuths repeats the cut at each, as nec2c does; one
# whose XNDA asks for averaging (1001) is followed by nec2c's average power
# gain line, over the solid angle the directions span: a gain of
# AVERAGE_DB - MHz / 10000 dB (AVERAGE_DB 0 by default).
# A deck whose feeds carry their source in two pieces, as a model at twice
# the segment density does, has each R times DENSER_R (default 1): a VSWR
# that differs there.
# FULL_R=F multiplies R by F in a deck without a GR card (a full model; default
# 1): a symmetric model whose sectors disagree with the full one.
# RIPPLE_OHMS=A adds A sin(MHz / RIPPLE_MHZ) ohms to X (default 0, and 20): a curve whose
# highest VSWR lies inside a band, between the frequencies a sampled run
# solves first.
# TOP_OHMS=K raises R by K ohms for each inch of the highest point of the
# deck's wires (the disc, S above the apex ring), so that S alone moves the
# impedance, by a slope known to the tests (default 0).
# EXTRA_TABLES=N makes it write N tables more than the deck asks for (after
# the last FR card's);
# PATTERN_LESS=N, N directions fewer than the RP card asks for.
# LOW_LOBE_DB=G (unset by default) makes the pattern over a ground's: below
# 6 degrees of elevation a lobe of G - (E - 3)^2 dBi topping out at 3 degrees,
# above it 2 - (E - 30)^2 / 50 dBi, the peak at 30 degrees (not in the average
# gain test's pattern).
#   nec2c -i DECK -o OUTPUT
if [ "$1" != -i ] || [ "$3" != -o ] || [ $# -ne 4 ]; then
  echo "usage: nec2c -i DECK -o OUTPUT" >&2
  exit 1
fi
for name in "$2" "$4"; do
  if [ ${#name} -gt 75 ]; then
    echo "nec2c: file name too long - aborting" >&2
    exit 255
  fi
done
awk -v extra="${EXTRA_TABLES:-0}" -v less="${PATTERN_LESS:-0}" -v average_db="${AVERAGE_DB:-0}" \
  -v denser_r="${DENSER_R:-1}" -v top_ohms="${TOP_OHMS:-0}" \
  -v ripple_ohms="${RIPPLE_OHMS:-0}" -v ripple_mhz="${RIPPLE_MHZ:-20}" -v full_r="${FULL_R:-1}" \
  -v low_lobe_db="${LOW_LOBE_DB-}" '
$1 == "GW" {
  if ($6 > top) top = $6
  if ($9 > top) top = $9
  before[$2] = segments; segments += $3; wires = $2
  echo[++lines] = sprintf("%6d %11.5f %10.5f %10.5f %10.5f %10.5f %10.5f %10.5f %5d %5d %5d %4d", $2, $4, $5, $6, $7, $8, $9, $10, $3, segments - $3 + 1, segments, $2)
}
$1 == "GC" {
  echo[++lines] = sprintf("  ABOVE WIRE IS TAPERED.  SEGMENT LENGTH RATIO: %9.5f", $4)
  echo[++lines] = sprintf("                                 RADIUS FROM: %9.5f TO: %9.5f", $5, $6)
}
$1 == "GR" { sectors = $3 }
$1 == "GN" { ground = $2; permittivity = $6; conductivity = $7 }
$1 == "LD" {
  loads++
  load_type[loads] = $2; load_tag[loads] = $3; load_first[loads] = $4; load_last[loads] = $5
  load_f1[loads] = $6; load_f2[loads] = $7; load_f3[loads] = $8
}
$1 == "RP" {
  directions[runs] = $3; azimuths[runs] = $4; xnda[runs] = $5; theta0[runs] = $6; phi0[runs] = $7
  dtheta[runs] = $8; dphi[runs] = $9; last_only[runs] = solved[runs]
}
$1 == "XQ" { solved[runs] = 1 }
$1 == "EX" { sources++; tag[sources] = $3; piece[sources] = $4; if (!($3 in fed)) feeds++; fed[$3] = 1 }
$1 == "FR" { runs++; count[runs] = $3; first[runs] = $6; step[runs] = $7 }
# A load as nec2c echoes it: its location (ALL for 0 0 0), six figures of
# which its type fills some (blank for 0), and its type.
function load_row(l,   row, figures, i, names) {
  split(" SERIES ,PARALLEL,SERIES (PER METER),PARALLEL (PER METER),FIXED IMPEDANCE ,  WIRE  ", names, ",")
  for (i = 1; i <= 6; i++) figures[i] = 0
  if (load_type[l] == 4) { figures[4] = load_f1[l]; figures[5] = load_f2[l] }
  else if (load_type[l] == 5) figures[6] = load_f1[l]
  else { figures[1] = load_f1[l]; figures[2] = load_f2[l]; figures[3] = load_f3[l] }
  row = " "
  if (load_tag[l] == 0 && load_first[l] == 0 && load_last[l] == 0) row = row " ALL          "
  else row = row cell(load_tag[l]) cell(load_first[l]) cell(load_last[l])
  for (i = 1; i <= 6; i++) row = row (figures[i] + 0 == 0 ? "            " : sprintf(" %11.4E", figures[i]))
  return row "   " names[load_type[l] + 1]
}
function cell(n) { return n == 0 ? "     " : sprintf("%5d", n) }
END {
  printf "\n"
  printf "  WIRE                                                                                 SEG FIRST  LAST  TAG\n"
  printf "   No:        X1         Y1         Z1         X2         Y2         Z2       RADIUS   No:   SEG   SEG  No:\n"
  for (i = 1; i <= lines; i++) print echo[i]
  printf "\n     TOTAL SEGMENTS USED: %d   SEGMENTS IN A SYMMETRIC CELL: %d   SYMMETRY FLAG: -1\n\n", segments * (sectors ? sectors : 1), segments
  count[runs] += extra
  r_factor = (sources == 2 * feeds ? denser_r : 1) * (sectors > 0 ? 1 : full_r)
  for (r = 1; r <= runs; r++) for (k = 0; k < count[r]; k++) {
    mhz = first[r] + k * step[r]
    printf "\n                               --------- FREQUENCY --------\n"
    printf "                                FREQUENCY : %.4E MHz\n\n", mhz
    printf "\n                          ------ STRUCTURE IMPEDANCE LOADING ------\n"
    if (loads == 0) printf "                                 THIS STRUCTURE IS NOT LOADED\n"
    else {
      printf "  LOCATION        RESISTANCE  INDUCTANCE  CAPACITANCE     IMPEDANCE (OHMS)   CONDUCTIVITY  CIRCUIT\n"
      printf "  ITAG FROM THRU     OHMS       HENRYS      FARADS       REAL     IMAGINARY   MHOS/METER      TYPE\n"
      for (l = 1; l <= loads; l++) print load_row(l)
    }
    printf "\n\n                            -------- ANTENNA ENVIRONMENT --------\n"
    if (ground == "" || ground == -1) printf "                            FREE SPACE\n"
    else if (ground == 1) printf "                            PERFECT GROUND\n"
    else {
      printf "                            FINITE GROUND - %s\n", ground == 2 ? "SOMMERFELD SOLUTION" : "REFLECTION COEFFICIENT APPROXIMATION"
      printf "                            RELATIVE DIELECTRIC CONST: %.3f\n", permittivity
      printf "                            CONDUCTIVITY: %10.3E MHOS/METER\n", conductivity
      printf "                            COMPLEX DIELECTRIC CONSTANT: %11.4E%+11.4Ej\n", permittivity, -conductivity * 299.8 / mhz * 59.96
    }
    printf "\n\n"
    printf "                        --------- ANTENNA INPUT PARAMETERS ---------\n"
    printf "  TAG   SEG       VOLTAGE (VOLTS)         CURRENT (AMPS)         IMPEDANCE (OHMS)        ADMITTANCE (MHOS)     POWER\n"
    printf "  No:   No:     REAL      IMAGINARY     REAL      IMAGINARY     REAL      IMAGINARY    REAL       IMAGINARY   (WATTS)\n"
    for (s = 1; s <= sources; s++) {
      sector = int((tag[s] - 1) / wires)
      segment = sector * segments + before[tag[s] - sector * wires] + piece[s]
      ohms_r = feeds / (sources / feeds) * r_factor * (50 + mhz / 10 + top_ohms * top)
      ohms_x = feeds / (sources / feeds) * (mhz / 100 - 5 + ripple_ohms * sin(mhz / ripple_mhz))
      g = ohms_r / (ohms_r * ohms_r + ohms_x * ohms_x)
      b = -ohms_x / (ohms_r * ohms_r + ohms_x * ohms_x)
      printf "%5d %5d  1.0000E+00  0.0000E+00 %11.4E %11.4E %11.4E %11.4E %11.4E %11.4E %11.4E\n", tag[s], segment, g, b, ohms_r, ohms_x, g, b, g / 2
    }
    printf "\n"
    if (directions[r] > 0 && (!last_only[r] || k == count[r] - 1)) {
      printf "\n                             ---------- RADIATION PATTERNS -----------\n\n"
      printf " ---- ANGLES -----     ----- POWER GAINS -----       ---- POLARIZATION ----   ---- E(THETA) ----    ----- E(PHI) ------\n"
      printf "  THETA      PHI       VERTC    HORIZ    TOTAL       AXIAL      TILT  SENSE   MAGNITUDE    PHASE    MAGNITUDE     PHASE\n"
      printf " DEGREES   DEGREES        DB       DB       DB       RATIO   DEGREES            VOLTS/M   DEGREES     VOLTS/M   DEGREES\n"
      for (a = 0; a < azimuths[r]; a++) for (d = 0; d < directions[r] - less; d++) {
        theta = theta0[r] + d * dtheta[r]
        phi = phi0[r] + a * dphi[r]
        e = 90 - theta - (10 - mhz / 10)
        gain = 2 - e * e / 50
        if (low_lobe_db != "" && xnda[r] % 10 != 1) {
          e = 90 - theta
          gain = e < 6 ? low_lobe_db - (e - 3) * (e - 3) : 2 - (e - 30) * (e - 30) / 50
        }
        printf "%8.2f  %8.2f  %8.2f  -999.99  %8.2f      0.0000      0.00 LINEAR  1.0000E-01      0.00  0.0000E+00      0.00\n", theta, phi, gain, gain
      }
      printf "\n"
      if (xnda[r] % 10 == 1) {
        pi = atan2(0, -1)
        angle = (cos(theta0[r] * pi / 180) - cos((theta0[r] + (directions[r] - 1) * dtheta[r]) * pi / 180)) * (azimuths[r] - 1) * dphi[r] / 180
        printf "\n  AVERAGE POWER GAIN: %11.4E - SOLID ANGLE USED IN AVERAGING: (%+.4f)*PI STERADIANS\n\n", exp((average_db - mhz / 10000) / 10 * log(10)), angle
      }
    }
  }
  printf "  TOTAL RUN TIME: 10 msec"
}' "$2" >"$4"
