// SPDX-License-Identifier: MIT
// Reading what nec2c writes, as a stream of bytes in pieces of any size:
// each frequency's input-parameter table, nec2c's own ERROR lines, and
// whether the run ended as nec2c ends one. What is read is checked as it
// comes: a table is believed only when it is whole and sane.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnolt::sim {

// One row of an input-parameter table: one source. nec2c prints tag,
// segment, voltage, current, impedance, admittance (each real and imaginary)
// and power; the impedance is kept.
struct SourceRow {
  int tag = 0;
  int segment = 0;
  double r = 0.0;  // ohms, finite and at least zero
  double x = 0.0;  // ohms, finite
};

// The input-parameter table of one frequency, with one row per source.
struct FrequencyTable {
  double mhz = 0.0;  // the frequency's label as nec2c prints it (%.4E: five significant digits)
  std::vector<SourceRow> sources;  // at least one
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
  // Every table read before the first fault, whole and sane, in the order
  // of the output.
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
    enum class Expect { anything, first_header, second_header, rows } expect = Expect::anything;
    std::optional<double> frequency;  // the label of the frequency whose table comes next
    FrequencyTable table;             // the table being read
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
// Faults: a table without a frequency before it, or two tables after one;
// an unreadable frequency; a header that is not nec2c's; a table without
// rows; a row of fewer or more than 11 fields (cut short, as by a full disk),
// an unreadable figure, a tag or segment that is not a whole number, a
// resistance below zero, any figure not finite. After a fault no more tables
// are read.
void read_nec_output(NecOutput& output, std::string_view bytes);

// The end of the output: reads a last line that has no line break (nec2c
// ends its closing line without one) and a table that ended with it.
void end_nec_output(NecOutput& output);

// Whether label, as nec2c prints a frequency, is the label of mhz: within
// half a unit of its fifth significant digit.
bool labels_frequency(double label, double mhz);

}  // namespace varnolt::sim
