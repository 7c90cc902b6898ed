// SPDX-License-Identifier: MIT
// Checks of what an engine output says against what its deck asked for.
#pragma once

#include <string>
#include <vector>

#include "model/pattern_cut.h"
#include "nec/nec_output.h"

namespace varnolt::sim {

// Empty when points are the cut's directions, in its order (theta and phi
// within 0.005 degrees, as nec2c prints them to two decimals); else what is
// wrong, as a builder reads it ("its pattern has 90 directions, not 181").
std::string cut_fault(const std::vector<PatternPoint>& points, const PatternCut& cut);

}  // namespace varnolt::sim
