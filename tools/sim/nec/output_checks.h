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

// Empty when every table's echo of the ground is what the deck's GN card
// asks for (the last one; free space without one, or for type -1): free
// space, a perfect ground (type 1), or a finite ground by the reflection-
// coefficient approximation (0) or the Sommerfeld/Norton method (2), under
// a radial-wire screen where the card gives radials, its relative
// dielectric constant within half a unit of the echo's third decimal and
// its conductivity within half a unit of the echo's fourth significant
// digit of the card's; else what differs, as a builder reads it ("its echo
// of the deck's ground is free space, not average ground (permittivity 13,
// conductivity 0.005 S/m)"). A table with no echo of the ground has none of
// the deck's.
std::string ground_fault(const NecOutput& output, std::string_view deck);

// Empty when every table's echo of the loading is the deck's LD cards, in
// order: each one's type, its tag and segments as the card gives them, and
// its figures where nec2c prints them (R, L and C for the types 0 to 3, the
// impedance for 4, the conductivity for 5), each within half a unit of the
// echo's fifth significant digit of the card's (and none where the card's
// is below 1e-20 in size, which nec2c leaves blank); else what differs, as
// a builder reads it ("its echo of the deck's loading lacks the deck's load
// 1, a fixed impedance of 500 ohms on tag 37, segment 1"). A table with no
// echo of the loading has none of the deck's.
std::string loading_fault(const NecOutput& output, std::string_view deck);

}  // namespace varnolt::sim
