// SPDX-License-Identifier: MIT
// The models that check a design's model, solved beside it: NEC's average
// gain test (in free space, without losses, the power radiated over the
// whole sphere over the power fed in, 1 for a model that is right) and the
// convergence check (the same sweep at twice the segment density).
#pragma once

#include <cstddef>
#include <vector>

#include "model/sweep_model.h"

namespace varnolt::sim {

// The average gain test of model over its sweep: for each band of model, its
// top frequency (a band whose whole sweep is one band: its first and its
// last), each a band of one frequency of its own, on the band's wires in
// free space (over a ground the test does not hold: the ground takes or
// gives power) with the pattern average_gain_grid of its radial counts'
// symmetry. The top is where each
// band's graded segments are longest for the wavelength; one frequency a
// band keeps the test's engine time below a tenth of the sweep's for the
// default one (8.6 % for the 100 MHz design with 16/16 radials, 8.8 % for
// 4/8, 6.7 % for 3/6: tools/sim/bench/model_check_cost.py).
SweepModel average_gain_model(const SweepModel& model);

// model with each band's wires at twice the segment density
// (twice_the_segments): the same bands and frequencies, without a pattern
// (the check compares impedances only).
SweepModel twice_the_density(const SweepModel& model);

}  // namespace varnolt::sim
