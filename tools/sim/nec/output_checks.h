// SPDX-License-Identifier: MIT
// Checks of what an engine output says against what its deck asked for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/pattern_cut.h"
#include "nec/nec_output.h"

namespace varnolt::sim {

// Empty when points are the cut's directions, in nec2c's order (azimuth by
// azimuth) (theta and phi
// within 0.005 degrees, as nec2c prints them to two decimals); else what is
// wrong, as a builder reads it ("its pattern has 90 directions, not 181").
std::string cut_fault(const std::vector<PatternPoint>& points, const PatternCut& cut);

// Empty when the output's echo of the structure is the deck's: a wire for
// each GW card, in order, with its tag, its segment count and its seven
// figures (ends and radius) within the echo's five decimals of the card's,
// and the segment total of the GW cards times the GR card's sectors (one
// without GR); else what differs, as a builder reads it ("its echo of the
// deck's wire 2 has 52 segments, not 26"). An output with no echo has none
// of the deck's.
std::string geometry_fault(const NecOutput& output, std::string_view deck);

}  // namespace varnolt::sim
