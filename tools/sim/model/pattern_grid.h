// SPDX-License-Identifier: MIT
// The radiation pattern a model asks the engine for: a grid of
// directions (at one azimuth, a slice of elevation).
#pragma once

#include "model/ground.h"

namespace varnolt::sim {

// Directions as an RP card asks for them: count directions from theta
// theta_first in steps of theta_step (degrees), at phi_count azimuths from
// phi in steps of phi_step (one azimuth: a slice of elevation); nec2c prints
// them azimuth by azimuth, theta rising within each. With averaged, nec2c
// also prints the average power gain over the solid angle they span.
struct PatternGrid {
  double theta_first = 0.0;
  double theta_step = 1.0;
  int count = 181;
  double phi = 0.0;
  int phi_count = 1;
  double phi_step = 0.0;
  bool averaged = false;
};

// The directions of NEC's average gain test for a disc-cone whose radial
// counts have symmetry (>= 1) as their greatest common divisor: theta 0 to
// 180 degrees in steps of 15, and phi from 0 to 180 / symmetry in the
// fewest equal steps of at most 15 degrees, averaged. In free space and
// without losses the average power gain is the power radiated over the
// power fed in, 1 for a model that is right. The structure turns into
// itself by 360 / symmetry degrees and is its own mirror image across the
// plane of each first radial (each set has one along +x), so that slice of
// the sphere has the whole sphere's average: for 16/16 radials 13 by 2
// directions, for 4/8 13 by 4. Against the whole sphere every 5 degrees
// the figure holds within 0.011 dB for the 100 MHz designs with 4/8, 16/16
// and 3/6 radials at every band top of the default sweep (10 degrees:
// within 0.005 dB; 20 degrees: 0.26 dB off), as the whole sphere every 15
// degrees does, at 7 to 9 % of the sweep's engine time where the whole
// sphere takes 12 to 14 % (tools/sim/bench/model_check_cost.py).
PatternGrid average_gain_grid(int symmetry);

// The grid for a ground: in free space the whole circle of elevation from
// the zenith to the nadir in steps of 1 degree; over a ground (where only
// the space above it is), from the zenith to the horizon in steps of half a
// degree. 181 directions either way, at azimuth phi.
PatternGrid pattern_grid(GroundKind ground, double phi = 0.0);

// The grid for an antenna whose top stands height_wavelengths (>= 0) above a
// ground at the highest frequency it is solved at: the ground's reflection
// makes lobes about 1 / (2 h) radians apart near the horizon (the two-ray
// picture), so the steps are the largest of 0.5, 0.25, 0.2, 0.1 and 0.05
// degrees that put ten of them in that spacing (0.05 at the finest, from
// about 57 wavelengths up), from the zenith to the horizon; with them the
// summary's parabola through the peak finds it within 0.2 degree and 0.1
// dB of a grid ten times finer (30 ft over ground at 435 MHz: 0.2 degrees,
// 451 directions). In free space, pattern_grid's.
PatternGrid pattern_grid_over(GroundKind ground, double height_wavelengths, double phi = 0.0);

}  // namespace varnolt::sim
