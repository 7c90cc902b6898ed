// SPDX-License-Identifier: MIT
// How one design is solved over a sweep: by its rotational symmetry where
// the model holds it, else whole, and in bands of the sweep, each on a deck
// of its own whose radials' segments grow up to a fifteenth of a wavelength
// at the band's top frequency (model/segment_grading's
// radial_segments_per_wavelength). Made afresh for each sweep, as often as a
// program likes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/pattern_grid.h"
#include "model/sweep.h"
#include "model/wire_model.h"

namespace varnolt::sim {

enum class ModelRequest {
  symmetric,  // where the design allows it (the default)
  full,       // the whole structure as one matrix
};

// How far the radials' segments grow from the hubs.
enum class Segmentation {
  graded,  // up to a fifteenth of a wavelength at each band's top (the default)
  equal,   // up to S, one deck for the sweep
};

// NEC's average gain test that a band's own deck solves besides its
// frequencies (model_checks' with_average_gain): at each frequency of at,
// the deck asks for the pattern of grid after that frequency's table, which
// nec2c works out from the currents it has just solved, and nec2c prints its
// average power gain after it.
struct BandAverage {
  std::vector<std::size_t> at;  // indices into the sweep, rising, each among the band's; not empty
  PatternGrid grid;             // averaged: average_gain_grid of the radial counts' symmetry
};

// Frequencies of the sweep that one deck solves.
struct ModelBand {
  std::size_t first = 0;  // index of its first frequency in the sweep
  std::size_t count = 0;
  WireModel model;  // segmented for the band's highest frequency, or for the sweep's
  // The average gain test the deck solves too, if any: only for a model in
  // free space that asks for no pattern of its own (model.pattern empty).
  std::optional<BandAverage> average = std::nullopt;
};

struct SweepModel {
  std::vector<ModelBand> bands;  // consecutive, from the sweep's first frequency to its last
  // What the builder is told of the model, one line without its break:
  // "16-fold symmetric, graded segments from 120 MHz, equal ones below
  // (...)", "full (--model full)", "full: 3 disc and 6 cone radials make
  // only 3 like sectors, ...".
  std::string description;
  // With --segments equal, the segments a sector would have when more than
  // most_segments (the bands then hold the graded model, never solved:
  // solved_size_refusal refuses it); else 0.
  double too_large = 0.0;
};

// The bands and models of full (a model of build_wire_models, made for the
// sweep's top) over sweep, the symmetric model where it stands for full
// (symmetric_model says why not), the full model where asked for or where
// it does not:
//   - graded segments: bands each reaching from its highest frequency down
//     to a 1.15th of it (the top band first, from the sweep's top), cut for
//     that frequency (model_for_band); neighbours whose decks would have as
//     many segments are one band, on the higher one's deck;
//   - equal segments: one band, the whole sweep, model_of_equal_segments.
// The description: "16-fold symmetric, graded segments", "16-fold
// symmetric, equal segments (--segments equal)", "full (--model full)",
// "full, since 3 disc radials and 6 cone radials make only 3 like sectors,
// and it takes 4 or more to picture the hub".
SweepModel sweep_model(const WireModel& full, const Sweep& sweep, ModelRequest request,
                       Segmentation segmentation);

// model solved only at the sweep's frequencies k where at[k] (at as long as
// the sweep): each band cut into its runs of consecutive such frequencies,
// each run a band on that band's own model, so that a frequency is solved
// on the deck it is solved on in model; none where at holds nothing. A
// band's average gain test goes with the runs that hold its frequencies,
// each run keeping those it holds (none: no test); a frequency of the test
// not asked for is dropped with it.
SweepModel only_at(const SweepModel& model, const std::vector<bool>& at);

// model's bands over the sweep's frequencies at alone (indices into the
// sweep, rising), numbered by their places in at, as a sweep of those
// frequencies alone numbers them: each band that holds some of them one
// band over their places, together whatever lay between them, on the
// band's own model, with its average gain test at the places of the test's
// frequencies among them (none: no test); a frequency of at in no band is
// in none. The description and too_large as model's.
SweepModel gathered_at(const SweepModel& model, const std::vector<std::size_t>& at);

// Why nec2c cannot solve model in reasonable time and memory: a deck's
// matrix (the whole structure, or one like sector of the symmetric model)
// of more than most_segments segments, as the full model of a design whose
// sectors alone build_wire_models let through, or equal segments where
// graded ones are few enough (too_large); empty when it can.
std::string solved_size_refusal(const SweepModel& model);

}  // namespace varnolt::sim
