// SPDX-License-Identifier: MIT
// --fit's engine runs: the lengths as built fitted to the measured S11 of
// the plan (run/design_plan's take_measured) by model/least_squares, each
// round's points (the trial and a step of each length) the design's first
// model with its wires moved (model/build_fit), solved together in one
// engine run over the span the sweep and the file share, at a few
// frequencies; a point that only the feed line's length tells apart from
// another is not solved twice.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "design/design.h"
#include "engine/simulation.h"
#include "model/build_fit.h"
#include "model/least_squares.h"
#include "model/sweep.h"
#include "run/design_plan.h"
#include "run/run_sink.h"
#include "run/run_steps.h"

namespace varnolt::sim {

struct FitRequest {
  FitKind kind = FitKind::complex;
  std::size_t frequencies = 24;  // of the fit's sweep, 2 or more
  int most_rounds = 4;           // after the first (model/least_squares)
};

struct FitOutcome {
  std::vector<FitLength> lengths;
  LeastSquaresFit fit;     // its parameters each length's error, inches
  Sweep sweep;             // the fit's
  std::size_t models = 0;  // solved over the fit's sweep, every round's
  // solved, or how the first engine run that did not solve ended (the fit
  // then of the rounds before it).
  RunEnd end;
  std::string refusal;  // when no fit could start: why, one line
};

// The fit of plan's first model (plan.measured taken) to its measured S11
// on the file's reference, through plan's feed line when its outputs are at
// the radio's end, with engine within limits; progress told to sink as
// "Fit round 2: ", each engine failure told, and how a run that did not
// solve ended. Refused, with no engine run: a plan without a measured S11,
// or whose sweep and file share no span ("--fit: the measured file and the
// sweep share no span of frequencies").
FitOutcome run_fit(const DesignPlan& plan, const Engine& engine, const SimulationLimits& limits,
                   const FitRequest& request, RunSink& sink);

}  // namespace varnolt::sim
