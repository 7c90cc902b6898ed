// SPDX-License-Identifier: MIT
// The titles and subtitles of everything a run writes of a design: its
// plots, its Smith chart, its S11 file's comments and the band search's
// proposal plot. One owner, so that every picture of one design names it
// alike: the radials, the lengths as cut (the given ones marked), the wire
// (its size where it was chosen), where it stands, and for the pictures of
// the match the line it is taken against and the end of the feed line it is
// seen from.
#pragma once

#include <string>
#include <vector>

#include "design/design.h"
#include "model/wire_model.h"
#include "search/design_search.h"

namespace varnolt::sim {

struct Caption {
  std::string title;
  std::string subtitle;
};

// Where the antenna stands, in short: "free space", "tips 10 ft (120 in)
// above average ground", "... above a ground of 10, 0.01 S/m".
std::string where_text(const Site& site);

// The pictures of a design run, of its model m (the first design's):
//   VSWR:     "VSWR of the disc-cone for Fmin 100 MHz" / "Ls = Cmax 31.909
//             in, ..., wire radius 0.0469 in (3/32 in); free space, 50-ohm
//             line" (the radials are the legend's);
//   Smith:    "Impedance of ..." / "4 disc / 8 cone radials, " and the VSWR's;
//   pattern:  "Elevation pattern of ..." / "4 disc / 8 cone radials, " the
//             lengths and wire, "; " where it stands;
//   gain:     "Gain and elevation of ..." / as the pattern's;
// the match's (VSWR, Smith) with "; at the radio's end of 20 m (787.4 in)
// of RG-58" when at_radio.
Caption vswr_caption(const Design& design, const WireModel& m);
Caption smith_caption(const Design& design, const WireModel& m);
Caption pattern_caption(const Design& design, const WireModel& m);
Caption gain_caption(const Design& design, const WireModel& m);

// The S11 file's two comment lines: "varnolt-sim: S11 of the disc-cone for
// Fmin 100 MHz, 4 disc / 8 cone radials, at its feed" (or "at the radio's
// end of ..."), and the lengths and wire, "; " where it stands.
std::vector<std::string> s1p_comments(const Design& design, const WireModel& m);

// The band search's proposal: "VSWR of the disc-cone proposed for 144 to
// 146 and 430 to 440 MHz" / "Fmin 131.4 MHz: Ls = Cmax ..., wire radius
// 0.0625 in (1/8 in); free space, 50-ohm line".
Caption proposal_caption(const Design& design, const CoverRequest& request, const TrialOutcome& o);

}  // namespace varnolt::sim
