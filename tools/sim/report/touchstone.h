// SPDX-License-Identifier: MIT
// S11 as analysers and NEC front ends exchange it: the simulated sweep
// written as a Touchstone version 1 file, and a measured one read from a
// Touchstone file or from the CSV that analyser apps export.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/vswr.h"

namespace varnolt::sim {

// A reflection coefficient at one frequency, against reference_ohms.
struct ReflectionPoint {
  double mhz = 0.0;
  double re = 0.0;
  double im = 0.0;
};

// S11 = (Z - z0) / (Z + z0) of each point, Z = r + jx, z0 > 0.
ReflectionPoint reflection_of(const SweepPoint& point, double z0);

// A Touchstone version 1 file of points (rising frequency): each comment a
// line "! comment", then "# MHz S RI R z0" and a line per point, its
// frequency to at most decimals decimals (as mhz_text writes it), then S11's
// real and imaginary parts as their shortest exact decimals (exact_text),
// one space between the three.
std::string touchstone_text(const std::vector<SweepPoint>& points, double z0,
                            const std::vector<std::string>& comments, int decimals);

// A measured S11 as read from a file: its points in rising frequency, each
// against reference_ohms; or, in error, why not, naming the file and the
// line ("discone.s1p line 7: 3 figures expected, 2 found").
struct MeasuredS11 {
  std::vector<ReflectionPoint> points;
  double reference_ohms = 50.0;
  std::string error;
};

// Touchstone version 1, one port: "!" starts a comment anywhere on a line;
// the option line "# [HZ|KHZ|MHZ|GHZ] [S] [RI|MA|DB] [R n]", in any case and
// any order, its defaults GHz, S, MA and R 50, is the first line starting
// with "#" and comes before the data (a later one is ignored, as the format
// says); then "frequency a b" a line, MA's angle and DB's in degrees, DB's
// magnitude 20 log10 |S|. Only S parameters are read. Frequencies rise.
MeasuredS11 read_touchstone(std::string_view name, std::string_view text);

// CSV as analyser apps export it: "frequency,real,imaginary" a line, S11
// against 50 ohms; a first line that is not figures is a header. The
// frequency's unit is the one the header's first field names (Hz, kHz, MHz
// or GHz, in any case, such as "Frequency (Hz)" or "freq_mhz"); without one,
// frequencies of 100000 or more mean Hz (100 kHz is no frequency to measure
// an antenna at, 100 GHz none a disc-cone is built for), smaller ones MHz.
// Frequencies rise.
MeasuredS11 read_measured_csv(std::string_view name, std::string_view text);

// read_touchstone for a name ending in .s1p (any case), read_measured_csv
// otherwise.
MeasuredS11 read_measured(std::string_view name, std::string_view text);

// The VSWR of a reflection measured against reference ohms, on a line of z0
// ohms: the impedance it stands for, Z = R (1 + S) / (1 - S), against z0,
// without forming Z (an open, S = 1, is infinitely mismatched as it is).
double vswr_against(const ReflectionPoint& point, double reference, double z0);

}  // namespace varnolt::sim
