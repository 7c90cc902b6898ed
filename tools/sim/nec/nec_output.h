// SPDX-License-Identifier: MIT
// Reading what nec2c writes, as a stream of bytes in pieces of any size:
// each frequency's input-parameter table and radiation pattern, nec2c's own
// ERROR lines, and
// whether the run ended as nec2c ends one. What is read is checked as it
// comes: a table is believed only when it is whole and sane.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnolt::sim {

// One row of an input-parameter table: one source. nec2c prints tag,
// segment, voltage, current, impedance, admittance (each real and imaginary)
// and power; the impedance, the voltage and the current are kept, as
// printed (five significant digits): nec2c's impedance is the voltage over
// the current, worked out before either was rounded.
struct SourceRow {
  int tag = 0;
  int segment = 0;
  double r = 0.0;     // ohms, finite and at least zero
  double x = 0.0;     // ohms, finite
  double v_re = 0.0;  // volts, finite
  double v_im = 0.0;
  double i_re = 0.0;  // amperes, finite
  double i_im = 0.0;
};

// One row of a table of currents: nec2c prints segment, tag, the segment's
// centre and length, and its current (real, imaginary, magnitude, phase);
// the segment, the tag and the current are kept.
struct SegmentCurrent {
  int segment = 0;  // over the whole structure
  int tag = 0;
  double re = 0.0;  // amperes, finite
  double im = 0.0;
};

// One direction of a radiation pattern: nec2c prints theta, phi, three
// power gains (the total third), polarization and fields; the angles and
// the total gain are kept.
struct PatternPoint {
  double theta = 0.0;  // degrees from the zenith, as printed (two decimals)
  double phi = 0.0;    // degrees, as printed
  // Total power gain, dBi, from no_radiation_dbi (where there is none) to
  // most_gain_dbi.
  double gain_dbi = 0.0;
};

// The most a total gain can be in a pattern of this program's antenna, dBi. A
// lossless antenna inside a sphere of radius a has a directivity of at most
// about (ka)^2 + 2ka (Harrington's bound, for currents that are not
// superdirective). The disc-cone fits in a sphere of a fifth of a wavelength
// at Fmin (21 in for the 100 MHz design, whose wavelength is 118 in), and its
// feed segment S, at most a twentieth of a wavelength at the top of the
// sweep, keeps that top below about 14 Fmin (S is 0.433 in at 100 MHz): a
// < 2.8 wavelengths, ka < 17.6, a directivity of at most 345, 25.4 dBi; a
// ground's image can double the field (+6 dB): 31.4 dBi. A gain above 40 dBi
// is no figure of this antenna but a fault of the engine.
inline constexpr double most_gain_dbi = 40.0;

// What nec2c prints for a direction with no radiation at all, and the least
// gain it prints.
inline constexpr double no_radiation_dbi = -999.99;

// One wire of nec2c's echo of the structure before it solves: a GW card as
// the deck gave it (before GM, GR and GS change the structure).
struct EchoedWire {
  int tag = 0;
  int segments = 0;
  // x1, y1, z1, x2, y2, z2 and the radius, in the deck's units, as printed
  // (five decimals); the radius is 0 for a graded wire (GC).
  std::array<double, 7> figures{};
};

// nec2c's echo, before each frequency's solve, of the ground its GN card
// (or the lack of one) put under the structure, in its ANTENNA ENVIRONMENT
// lines: FREE SPACE, PERFECT GROUND, or a finite ground, FINITE GROUND -
// REFLECTION COEFFICIENT APPROXIMATION (GN 0) or - SOMMERFELD SOLUTION (GN
// 2), its figures after it, perhaps under a radial-wire ground screen.
enum class EchoedGroundKind { free_space, perfect, reflection, sommerfeld };
struct EchoedGround {
  EchoedGroundKind kind = EchoedGroundKind::free_space;
  bool screen = false;  // RADIAL WIRE GROUND SCREEN (GN's radials)
  // For a finite ground, as printed: RELATIVE DIELECTRIC CONST (three
  // decimals) and CONDUCTIVITY in S/m (four significant digits), finite; 0
  // for any other.
  double permittivity = 0.0;
  double conductivity = 0.0;
};

// One row of nec2c's echo, before each frequency's solve, of the loading
// its LD cards put on the structure (STRUCTURE IMPEDANCE LOADING), in the
// cards' order.
struct EchoedLoad {
  // The LD card's type, by the word nec2c writes for it: 0 SERIES, 1
  // PARALLEL, 2 SERIES (PER METER), 3 PARALLEL (PER METER), 4 FIXED
  // IMPEDANCE, 5 WIRE (a conductivity).
  int type = 0;
  // Its tag and its first and last segment, 0 where nec2c leaves them blank
  // (all three for ALL, every segment).
  int tag = 0;
  int first = 0;
  int last = 0;
  // Resistance (ohms), inductance (H), capacitance (F), impedance (real and
  // imaginary, ohms) and conductivity (S/m), as printed (five significant
  // digits), 0 where nec2c leaves one blank (below 1e-20 in size); finite.
  std::array<double, 6> figures{};

  bool operator==(const EchoedLoad&) const = default;
};

// What nec2c prints after a pattern whose RP card asks for averaging:
//   AVERAGE POWER GAIN:  8.4192E-01 - SOLID ANGLE USED IN AVERAGING: (+4.0000)*PI STERADIANS
struct AverageGain {
  double gain = 0.0;         // a ratio, finite and above zero (1 is 0 dB)
  double solid_angle = 0.0;  // in units of pi steradians, finite and above zero: 4 for the sphere
};

// The input-parameter table of one frequency, with one row per source, and
// the radiation pattern that nec2c wrote after it, if any.
struct FrequencyTable {
  double mhz = 0.0;  // the frequency's label as nec2c prints it (%.4E: five significant digits)
  std::vector<SourceRow> sources;  // at least one
  // The echoes of the ground and of the loading nec2c printed between the
  // frequency's label and the table, if it did; loads empty where it said
  // THIS STRUCTURE IS NOT LOADED.
  std::optional<EchoedGround> ground;
  std::optional<std::vector<EchoedLoad>> loads;
  // In the order printed, with at least one direction that radiates; empty
  // when none was written.
  std::vector<PatternPoint> pattern;
  // The currents nec2c printed after it (the segments its PT card asks
  // for), in order; empty when none were.
  std::vector<SegmentCurrent> currents;
  // The average power gain printed after the pattern, if any.
  std::optional<AverageGain> average;
};

// The first thing wrong in an output: at the frequency whose label it
// follows, if any.
struct OutputFault {
  std::optional<double> mhz;
  std::string what;  // "its resistance R = nan is not a finite number"
};

// An output as far as it has been read. Start from {} and give every byte
// to read_nec_output, then call end_nec_output once.
struct NecOutput {
  // The echo of the structure: its wire table, in order, and the segment
  // total it gives (after GR's copies), where the output has them.
  std::vector<EchoedWire> wires;
  std::optional<long> total_segments;
  // Every table read before the first fault, whole and sane with its
  // pattern, in the order of the output. A table whose pattern is faulty is
  // not kept: the fault is its frequency's.
  std::vector<FrequencyTable> tables;
  std::optional<OutputFault> fault;
  // The output ends with nec2c's closing line ("TOTAL RUN TIME: ..."),
  // nothing but blank lines after it.
  bool complete = false;
  // nec2c's own diagnostics: its first ten lines that say ERROR, and its last
  // line that is not blank (where a run that failed stopped), without their
  // leading blanks.
  std::vector<std::string> error_lines;
  std::string last_line;

  // How far the reader has got; for read_nec_output alone.
  struct Reading {
    std::string pending;    // the start of a line that has not ended yet
    bool overlong = false;  // pending has been cut at the longest line read
    enum class Expect {
      anything,
      first_header,
      second_header,
      rows,
      pattern_header,
      pattern_rows,
      current_header,
      current_rows,
      wire_header,
      wire_rows,
      loading_rows,
      environment_rows
    } expect = Expect::anything;
    int pattern_headers = 0;       // header lines of the pattern read so far
    int current_headers = 0;       // header lines of the currents read so far
    bool pattern_allowed = false;  // a table has been read since the last label, without a pattern
    std::optional<double> frequency;  // the label of the frequency whose table comes next
    // The echoes read since that label, for its table, and whether the
    // environment's being read has named its ground yet.
    std::optional<EchoedGround> ground;
    std::optional<std::vector<EchoedLoad>> loads;
    bool ground_named = false;
    FrequencyTable table;               // the table being read
    std::vector<PatternPoint> pattern;  // the pattern being read, for tables.back()
  } reading;
};

// Reads the next bytes of an output. Lines may be cut anywhere between two
// calls; a line longer than 4096 bytes is read as its first 4096, which is
// a fault if it is a row. Memory stays bounded by the tables, whatever the
// size of the output. A table is
//   FREQUENCY : 1.2600E+02 MHz          (the label; no blank needed after ':')
//   --------- ANTENNA INPUT PARAMETERS ---------   (the title, between dashes)
//   two header lines, the first naming IMPEDANCE (OHMS)
//   rows of 11 figures, ended by a blank line or any line that is not a row.
// A radiation pattern belongs to the table before it:
//   ---------- RADIATION PATTERNS -----------     (the title, between dashes)
//   three header lines, the second naming THETA, PHI and TOTAL
//   rows of 12 fields (theta, phi, three gains, axial ratio, tilt, a sense
//   word: LINEAR, RIGHT or LEFT, then four figures; 11 where the sense is
//   left blank, as it is where there is no field), ended by a blank line.
// Currents belong to the table before them:
//   -------- CURRENTS AND LOCATION --------      (the title, between dashes)
//   three header lines (DISTANCES IN ..., SEG TAG ..., No: No: ...)
//   rows of 10 figures (segment, tag, x, y, z, length, real, imaginary,
//   magnitude, phase), ended by a blank line; a row that is not, or a
//   current not finite, is a fault of the table's frequency.
// The structure's echo comes before the tables:
//   WIRE ... SEG FIRST LAST TAG               (the heading)
//   a header line naming X1 and RADIUS
//   rows of 12 figures (wire, x1 y1 z1 x2 y2 z2 radius, segments, first and
//   last segment, tag), among them nec2c's notes on tapered wires (ABOVE
//   WIRE IS TAPERED, RADIUS FROM), ended by a blank line or any other line;
//   and later TOTAL SEGMENTS USED: N.
// Between a frequency's label and its table, the echoes of the loading and
// of the ground, kept for that table:
//   ------ STRUCTURE IMPEDANCE LOADING ------     (the title, between dashes)
//   THIS STRUCTURE IS NOT LOADED, or two header lines (LOCATION ..., ITAG
//   ...) and a row for each load in nec2c's columns: after one blank, the
//   tag, first and last segment in five characters each (blank for 0), or
//   ALL and the last two; six figures in twelve characters each (blank for
//   none); three blanks and the type's words; among them nec2c's note on
//   segments loaded twice; ended by a blank line or any other line.
//   -------- ANTENNA ENVIRONMENT --------         (the title, between dashes)
//   the ground's lines (EchoedGround's), ended by a blank line or any other
//   line.
// An average power gain (AverageGain's line) belongs to the pattern before
// it, of the last table.
// Faults: a wire row that is not 12 figures, its counts whole numbers; more
// than 10,000 wires; a table without a frequency before it, or two tables after one;
// a pattern without a table of its own frequency before it, or two;
// an unreadable frequency; a header that is not nec2c's; a table without
// rows; a row of fewer or more than 11 fields (cut short, as by a full disk),
// an unreadable figure, a tag or segment that is not a whole number, a
// resistance below zero, any figure not finite; the same for a pattern's
// rows (the sense a word, the rest figures), a gain above most_gain_dbi or
// below no_radiation_dbi, and a pattern whose every direction is at
// no_radiation_dbi (one that radiates nowhere); an average power gain with
// no pattern before it or a second one, or whose figures cannot be read or
// are not finite and above zero; a row of the loading out of nec2c's
// columns, its type not one of nec2c's, a figure unreadable or not finite,
// more than 10,000 loads; an environment that names no ground, or two, a
// finite ground without both its figures, or with one unreadable or not
// finite; either echo twice after one label. After a fault no more tables
// are read.
void read_nec_output(NecOutput& output, std::string_view bytes);

// The end of the output: reads a last line that has no line break (nec2c
// ends its closing line without one) and a table that ended with it.
void end_nec_output(NecOutput& output);

// Whether label, as nec2c prints a frequency, is the label of mhz: within
// half a unit of its fifth significant digit.
bool labels_frequency(double label, double mhz);

}  // namespace varnolt::sim
