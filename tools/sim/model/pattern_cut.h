// SPDX-License-Identifier: MIT
// The radiation pattern a model asks the engine for: one elevation cut.
#pragma once

#include "model/ground.h"

namespace varnolt::sim {

// An elevation cut as an RP card asks for it: count directions from theta
// theta_first in steps of theta_step (degrees), at azimuth phi.
struct PatternCut {
  double theta_first = 0.0;
  double theta_step = 1.0;
  int count = 181;
  double phi = 0.0;
};

// The cut for a ground: in free space the whole circle of elevation from
// the zenith to the nadir in steps of 1 degree; over a ground (where only
// the space above it is), from the zenith to the horizon in steps of half a
// degree. 181 directions either way, at azimuth phi.
PatternCut pattern_cut(GroundKind ground, double phi = 0.0);

}  // namespace varnolt::sim
