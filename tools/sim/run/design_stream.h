// SPDX-License-Identifier: MIT
// The order in which a design run's results reach its sink while its
// engines solve them. Each design's heading comes first (the first design's
// before the engines start); then its rows, each as soon as it and every
// row before it are solved; then its summary, as soon as the whole of that
// design's sweep and its model checks are. The next design follows once the
// one before it is whole, so that a face writing them in order writes the
// same as if it had all come when the run ended. A design whose average
// gain test is untrusted holds its summary back until its twice-density
// sweep is solved too. What is left when the run ends (the rows after one
// that was not solved, the designs after it, and the summary held back)
// comes then, without the summary of a design whose sweep is not whole.
//
// The run's models are each design's, its bands' decks solving their
// average gain test where they can (with_average_gain), then each one's
// test on decks of its own for the bands that cannot, then, with --check or
// for an untrusted design, each one at twice the segment density
// (twice_the_density): the results given to stream_solved and
// finish_stream are of these.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/simulation.h"
#include "model/sweep_model.h"
#include "run/design_plan.h"
#include "run/run_sink.h"

namespace varnolt::sim {

// The models a run solves for models (each design's, in order): they
// themselves with their bands' average gain tests, then each one's test on
// decks of its own where its bands' cannot (a model without bands when
// they all can), then with denser each one at twice the segment density.
std::vector<SweepModel> checked_models(const std::vector<SweepModel>& models, bool denser);

struct DesignStream {
  const DesignPlan* plan = nullptr;  // outlives the stream
  // The run's models (checked_models of the plan's), which outlive it too.
  const std::vector<SweepModel>* run_models = nullptr;
  RunSink* sink = nullptr;
  std::size_t design = 0;       // the one whose rows are being told
  std::size_t next = 0;         // the index of its next frequency
  bool heading_told = false;    // of the current design
  std::vector<DesignRow> rows;  // every row told, in order
  std::vector<DesignSummary> summaries;
  // For each design (fewer: the rest), whether its symmetric model failed
  // its check against the full model (model/sector_check): its model
  // check's grade is usable at best.
  std::vector<bool> sectors_off;
};

// The stream of plan's run of run_models, with the first design's heading
// told.
DesignStream start_stream(const DesignPlan& plan, const std::vector<SweepModel>& run_models,
                          RunSink& sink);

// What can be told of so_far (as simulate's SolvedWatch has it).
void stream_solved(DesignStream& stream, const SimulationResult& so_far);

// The rest of what the run solved, once it has ended.
void finish_stream(DesignStream& stream, const SimulationResult& result);

// Whether result lacks the twice-density models that a design whose
// average gain is untrusted waits for, to give its band edges from both:
// the run then solves them (twice_the_density of each design's model) and
// gives them to finish_stream joined by with_denser (their failures' model
// numbered after the checks').
bool denser_asked(const DesignStream& stream, const SimulationResult& result);
SimulationResult with_denser(SimulationResult result, const SimulationResult& denser);

}  // namespace varnolt::sim
