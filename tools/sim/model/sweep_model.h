// SPDX-License-Identifier: MIT
// How one design is solved over a sweep: by its rotational symmetry where
// the model holds it, else whole, and in bands of the sweep, each on a deck
// of its own whose segments are graded for the band's top frequency where
// that keeps the VSWR within 2 % of equal segments. Made afresh for each
// sweep, as often as a program likes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/sweep.h"
#include "model/wire_model.h"

namespace varnolt::sim {

enum class ModelRequest {
  symmetric,  // where the design allows it (the default)
  full,       // the whole structure as one matrix
};

// How the symmetric model's radials are cut (the full model's are always
// equal).
enum class Segmentation {
  graded,  // the default
  equal,   // no longer than S, as in the full model
};

// Frequencies of the sweep that one deck solves.
struct ModelBand {
  std::size_t first = 0;  // index of its first frequency in the sweep
  std::size_t count = 0;
  WireModel model;  // segmented for the band's highest frequency, or for the sweep's
};

struct SweepModel {
  std::vector<ModelBand> bands;  // consecutive, from the sweep's first frequency to its last
  // What the builder is told of the model, one line without its break:
  // "16-fold symmetric, graded segments from 120 MHz, equal ones below
  // (...)", "full (--model full)", "full: 3 disc and 6 cone radials make
  // only 3 like sectors, ...".
  std::string description;
};

// The bands and models of full (a model of build_wire_models, made for the
// sweep's top) over sweep:
//   - full model, asked for or because the symmetric one cannot stand for
//     it (symmetric_model says why): one band, the whole sweep;
//   - symmetric model, equal segments (asked for, or for fewer than 6 disc
//     and cone radials, where graded ones are up to 2.7 % off): one band;
//   - symmetric model, graded segments: bands each reaching from its
//     highest frequency down to a 1.15th of it (the top band first, from
//     the sweep's top), graded for that frequency, each segment 1.1 times
//     the one before from 1.2 Fmin up, and 1.05 times below, where the
//     antenna is not yet in its band and 1.1 would be up to 2.1 % off; no
//     band reaches across 1.2 Fmin. Neighbours whose decks would have as
//     many segments are one band, on the higher one's deck, and a band
//     where grading saves no segment keeps equal ones.
SweepModel sweep_model(const WireModel& full, const Sweep& sweep, ModelRequest request,
                       Segmentation segmentation);

// Why nec2c cannot solve model in reasonable time and memory: a deck's
// matrix (the whole structure, or one like sector of the symmetric model)
// of more than most_segments segments, as the full model of a design whose
// sectors alone build_wire_models let through; empty when it can.
std::string solved_size_rejection(const SweepModel& model);

}  // namespace varnolt::sim
