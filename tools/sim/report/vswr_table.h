// SPDX-License-Identifier: MIT
// The VSWR as a builder reads it: the table, the CSV and the summary of
// where the match is good enough.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/cover_band.h"
#include "model/feed_line.h"
#include "model/vswr.h"

namespace varnolt::sim {

// A VSWR as every output writes it, to two decimals ("2.95"), "inf" for an
// infinite one: the model holds it to a few per cent, not to more.
std::string vswr_figure(double value);

// Where a summary's VSWR is taken: at the antenna's feed, which its lines
// leave unsaid, or at the radio's end of the feed line (--at-radio), which
// each of them says: "VSWR at the radio below 2:1: ...".
enum class VswrEnd { antenna, radio };

// "VSWR", or "VSWR at the radio".
std::string vswr_words(VswrEnd end);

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
// line reads "Worst VSWR (never below 3:1): ...". At the radio each line
// says so after its "VSWR": "Worst VSWR at the radio inside the band, ...".
std::string summary_text(const SweepSummary& summary, int decimals = 3,
                         VswrEnd end = VswrEnd::antenna);

// A line for each band: its worst VSWR over the points inside it (the
// band's edges included, rising), and whether it stays below 3:1 and 2:1
// there:
//   Band 144 to 146 MHz: worst VSWR 2.31 at 144 MHz over 3 points, below 3:1, not below 2:1
//   Band 430 to 440 MHz: no frequency of the sweep inside it
std::string bands_summary_text(const std::vector<SweepPoint>& points,
                               const std::vector<CoverBand>& bands, int decimals = 3);

// The same at the radio's end of line, points at the antenna's feed as
// they were solved, the VSWR on a line of z0 ohms, and the line's loss at
// each band's worst point, dB to two decimals, in all (the mismatch's
// added) and matched (100 ohms at 146 MHz through 20 m of 5 dB/100 m at
// 100 MHz):
//   Band 144 to 148 MHz: worst VSWR at the radio 1.68 at 146 MHz over 3 points, below 3:1,
//   below 2:1; the line loses 1.43 dB there, 1.21 dB of it matched
std::string bands_at_radio_text(const std::vector<SweepPoint>& points, const FeedLine& line,
                                double z0, const std::vector<CoverBand>& bands, int decimals = 3);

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

}  // namespace varnolt::sim
