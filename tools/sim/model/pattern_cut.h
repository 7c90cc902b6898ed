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

// The cut for an antenna whose top stands height_wavelengths (>= 0) above a
// ground at the highest frequency it is solved at: the ground's reflection
// makes lobes about 1 / (2 h) radians apart near the horizon (the two-ray
// picture), so the steps are the largest of 0.5, 0.25, 0.2, 0.1 and 0.05
// degrees that put ten of them in that spacing (0.05 at the finest, from
// about 57 wavelengths up), from the zenith to the horizon; with them the
// summary's parabola through the peak finds it within 0.2 degree and 0.1
// dB of a cut ten times finer (30 ft over ground at 435 MHz: 0.2 degrees,
// 451 directions). In free space, pattern_cut's.
PatternCut pattern_cut_over(GroundKind ground, double height_wavelengths, double phi = 0.0);

}  // namespace varnolt::sim
