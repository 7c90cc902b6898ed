// SPDX-License-Identifier: MIT
// From feed-point impedances to what a builder reads: VSWR at each frequency,
// the table, and the summary of where the match is good enough.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace varnolt::sim {

struct SweepPoint {
  double mhz = 0.0;
  double r = 0.0;  // ohms
  double x = 0.0;  // ohms
  double vswr = 0.0;
};

// (1 + |G|) / (1 - |G|) with G = (Z - z0) / (Z + z0), Z = r + jx, z0 > 0.
// Exactly 1 for a perfect match; +infinity when |G| >= 1 (r <= 0), since no
// power reaches such a load.
double vswr(double r, double x, double z0);

struct FrequencyRange {
  double from_mhz = 0.0;
  double to_mhz = 0.0;
};

struct SweepSummary {
  // The lowest sweep frequency from which every later point is below 2 (3);
  // empty when the last point is not.
  std::optional<double> stays_below_2_from;
  std::optional<double> stays_below_3_from;
  // Each run of consecutive points below 2 (3), from its first to its last.
  std::vector<FrequencyRange> below_2;
  std::vector<FrequencyRange> below_3;
  // The lower edge is the first point below 3. From there the VSWR first
  // falls, each point no higher than the one before, as the antenna comes
  // into its band; the worst VSWR is the highest point after that fall (a
  // bump inside the band), the lowest frequency winning a tie. When it falls
  // to the end of the sweep, there is no such point: falls_to_the_end is set
  // and the worst is the lower edge itself. With no point below 3, the worst
  // is the highest over the whole sweep.
  std::optional<double> lower_edge;
  bool falls_to_the_end = false;
  double worst_vswr = 0.0;
  double worst_mhz = 0.0;
};

// points in rising frequency, at least one.
SweepSummary summarize(const std::vector<SweepPoint>& points);

// The summary as five lines, frequencies in MHz with at most decimals
// decimals (as mhz_text writes them), VSWR with two decimals:
//   VSWR stays below 2:1 from 140 MHz to the end of the sweep
//   VSWR stays below 3:1 from 105 MHz to the end of the sweep
//   VSWR below 2:1: 140 to 1000 MHz
//   VSWR below 3:1: 105 to 1000 MHz
//   Worst VSWR inside the band, past the fall from its lower edge (105 MHz): 2.41 at 380 MHz
// A threshold never reached reads "VSWR never stays below 2:1 to the end of
// the sweep" and "VSWR below 2:1: nowhere"; several runs are joined by ", ",
// and a run of one point reads "300 MHz". A fall to the end of the sweep
// reads "Worst VSWR inside the band: 2.90 at its lower edge (102.5 MHz),
// falling from there to the end of the sweep"; with no lower edge the last
// line reads "Worst VSWR (never below 3:1): ...".
std::string summary_text(const SweepSummary& summary, int decimals = 3);

// Columns that another unit adds at the right of the table or the CSV: the
// heading's text and each point's, appended as they are (a CSV's starting
// with its comma); none when rows is empty, else one row per point.
struct MoreColumns {
  std::string heading;
  std::vector<std::string> rows;
};

// The table: a header line, then one line per point, right-aligned columns
// MHz (decimals decimals), R and X (2 decimals), VSWR (2 decimals, "inf"),
// then more's.
std::string table_text(const std::vector<SweepPoint>& points, int decimals = 3,
                       const MoreColumns& more = {});

// CSV with the header "mhz,r_ohms,x_ohms,vswr" and more's; when label is
// given, as "DISC/CONE", a first column "radials" carries it on every row.
std::string csv_text(const std::vector<SweepPoint>& points, bool header,
                     const std::optional<std::string>& label, const MoreColumns& more = {});

// A frequency with at most decimals decimals and no trailing zeros: "102.5".
std::string mhz_text(double mhz, int decimals = 3);

}  // namespace varnolt::sim
