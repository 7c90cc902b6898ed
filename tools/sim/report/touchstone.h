// SPDX-License-Identifier: MIT
// S11 as analysers and NEC front ends exchange it: the simulated sweep
// written as a Touchstone version 1 file, and a measured one read from a
// Touchstone file or from the CSV that analyser apps export.
#pragma once

#include <cstddef>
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

// The most a measured file is read: an analyser's sweep of thousands of
// points is a few hundred kilobytes; what is larger is no such file.
inline constexpr std::size_t most_measured_bytes = std::size_t{16} << 20;

// The most |S11| a point may have. A passive antenna reflects no more than
// it receives, |S11| <= 1; a short or an open is 1, which a file's last digit
// may round a little past.
inline constexpr double most_measured_reflection = 1.0 + 1e-6;

// A measured S11 as read from a file: its points in rising frequency, each
// against reference_ohms, every figure finite, |S11| at most
// most_measured_reflection; or, in error, why not, naming the file and the
// line ("discone.s1p line 7: 3 figures expected, 2 found"), or the file
// alone when it holds no point. What the error shows of the file's text is
// quoted as text/file_text has it ("\"1\x1b[2J\" is not a figure").
struct MeasuredS11 {
  std::vector<ReflectionPoint> points;
  double reference_ohms = 50.0;
  std::string error;
};

// Both readers: lines end at LF, CRLF or a CR alone (old Mac files); a
// UTF-8 byte-order mark before the first line is dropped, and UTF-16 or
// UTF-32 text (by its byte-order mark) refused. A point of |S11| above
// most_measured_reflection is refused by its line, and so is a frequency
// that the file's unit makes too large or too small for a double.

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
//
// The header's second and third fields name the pair, by their words (runs
// of letters in any case, runs of digits): "re" or "real" and "im", "imag"
// or "imaginary" (such as "Re(S11)", "S11 Imag"); "db" or "logmag" (20 log10
// |S11|) and a phase, "phase", "ang", "angle", "arg", "deg" or "rad" (such as
// "S11 dB", "S11 phase"); "mag", "magnitude", "lin", "linear", "abs" or a
// "|" and a phase. A phase is in degrees unless the field says "rad" or
// "radians". The two may come either way round. Fields that name nothing
// of these are real and imaginary, as the format has them. Refused by name,
// with the header's field quoted: a field that names VSWR, an impedance
// ("Z", "R", "X", "ohm", ...), a loss (return loss, written with either
// sign), another S parameter ("S21"), or more than one figure ("dB/phase");
// and a pair that is none of the three (a dB beside a real part, a dB
// beside a field that names nothing). A line with two ";" or more is refused
// as one of a file whose columns semicolons part (its figures likely with
// decimal commas), saying so.
MeasuredS11 read_measured_csv(std::string_view name, std::string_view text);

// read_touchstone for a name ending in .s1p (any case), read_measured_csv
// otherwise.
MeasuredS11 read_measured(std::string_view name, std::string_view text);

// The VSWR of a reflection measured against reference ohms, on a line of z0
// ohms: the impedance it stands for, Z = R (1 + S) / (1 - S), against z0,
// without forming Z (an open, S = 1, is infinitely mismatched as it is), and
// with the larger of R and z0 divided out, so that no reference however
// large overflows it (|S| <= 1 keeps every term within 2). Infinite for
// |S| >= 1 and for a short against a reference so much larger than z0 that
// their ratio is no double.
double vswr_against(const ReflectionPoint& point, double reference, double z0);

}  // namespace varnolt::sim
