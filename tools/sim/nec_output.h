// Reading what nec2c writes: the feed-point impedance at each frequency.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace varnolt::sim {

struct FeedImpedance {
  double mhz = 0.0;  // as nec2c prints it: five significant digits
  double r = 0.0;    // ohms
  double x = 0.0;    // ohms
};

struct ParsedOutput {
  std::vector<FeedImpedance> impedances;  // in the order of the output
  std::string error;                      // empty when the output read cleanly
};

// Every frequency's "ANTENNA INPUT PARAMETERS" table in a nec2c output file,
// paired with the "FREQUENCY :" line before it. Only the first source row of
// each table is read (the model has one source): the two header lines, then
// TAG SEG V(re im) I(re im) Z(re im) ...; Z's two figures are R and X.
// A table without a readable row, or one with no frequency before it, is an
// error that names the line; figures are read exactly as printed.
ParsedOutput parse_nec_output(std::string_view text);

}  // namespace varnolt::sim
