// SPDX-License-Identifier: MIT
// The models that check a design's model, solved beside it: NEC's average
// gain test (on the lossless structure in free space, the power radiated
// over the whole sphere over the power fed in, 1 for a model that is
// right) and the convergence check (the same sweep at twice the segment
// density).
#pragma once

#include <cstddef>
#include <vector>

#include "model/sweep_model.h"

namespace varnolt::sim {

// The average gain test of model over its sweep: for each band of model, its
// top frequency (a band whose whole sweep is one band: its first and its
// last), each a band of one frequency of its own, on the band's wires in
// free space (over a ground the test does not hold: the ground takes or
// gives power) and without loads (a choke: model/mast's without_choke; its
// loss is real, and the test would count it as the model's error: 0.30 dB
// at 140 MHz and 0.03 dB at 150 MHz for a 500-ohm choke at the cone's tips
// on a 1 m mast under the 146 MHz design with 4/8 radials), with the
// pattern average_gain_grid of its radial counts' symmetry. The run keeps
// the ground and the loads. The top is where each band's graded segments
// are longest for the wavelength; one frequency a band keeps the test's
// engine time below a tenth of the sweep's for the default one (8.6 % for
// the 100 MHz design with 16/16 radials, 8.8 % for 4/8, 6.7 % for 3/6:
// tools/sim/bench/model_check_cost.py).
SweepModel average_gain_model(const SweepModel& model);

// Where the average gain test of model is solved, band by band (in the
// order of model.bands): the band's top; for a model whose whole sweep is
// one band, its first and its last (one, for a sweep of one frequency).
// Indices into the sweep, rising.
std::vector<std::vector<std::size_t>> average_gain_frequencies(const SweepModel& model);

// The average gain test of a design solved where it costs least.
struct AverageGainPlan {
  // model with each band whose deck allows it (in free space, without
  // loads, and asking for no pattern of its own: the default design)
  // asking for its test there (ModelBand::average, at its
  // average_gain_frequencies): after the band's own tables, the pattern
  // alone, from currents already solved.
  SweepModel model;
  // The bands of model whose decks could not (over a ground or with loads,
  // where the test does not hold; with a pattern, which the deck asks for
  // already), as indices into model.bands, rising.
  std::vector<std::size_t> apart;
  // Their test on decks of its own: average_gain_model's bands for them
  // alone, in the same order; no bands where apart is empty.
  SweepModel separate;
};

// Either way the test's average at frequency k of the sweep is where the
// run solves it: for a band that asks, the average of model at k; for one
// apart, the average of separate at k (its band of one frequency starts at
// k). The figures are those of average_gain_model: the same wires, the
// same frequency card, the same grid. On the bands' decks the test adds
// about 1 % to the default sweep's engine time for the 100 MHz design with
// 16/16 or 4/8 radials, where its own decks add 8 to 9 %, and solving each
// band's top again for it 6 to 7 % (tools/sim/bench/band_average_cost.py).
AverageGainPlan with_average_gain(const SweepModel& model);

// Whether the average gain test leaves loads of model's out (a band's
// choke: average_gain_model), which the builder is told.
bool test_leaves_out_loads(const SweepModel& model);

// model with each band's wires at twice the segment density
// (twice_the_segments): the same bands and frequencies, without a pattern
// (the check compares impedances only), nor an average gain test.
SweepModel twice_the_density(const SweepModel& model);

}  // namespace varnolt::sim
