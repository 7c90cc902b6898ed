// SPDX-License-Identifier: MIT
// The cut that brings a fitted antenna onto its band (--fit, and --trim's
// two best): for each cut a trim may change (model/build_trim), the fitted
// model (run/fit_run's lengths) solved with that cut changed a little, the
// secant change that moves its lower edge onto the band's, and that change
// checked by solving the trimmed model (up to twice more, each from the two
// tries nearest, while it misses by more than 0.3 %): every figure given is
// a solved model's, never the linear step's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/simulation.h"
#include "model/build_trim.h"
#include "run/design_plan.h"
#include "run/fit_run.h"
#include "run/run_sink.h"
#include "run/run_steps.h"

namespace varnolt::sim {

struct TrimOutcome {
  TrimTarget target;
  // Best first: one that reaches the target before one that does not, a
  // shortening before a lengthening (tube is not lengthened), then the
  // lower worst VSWR over the bands, then trim_cuts' order.
  std::vector<TrimChoice> choices;
  std::size_t models = 0;  // solved over the trim's sweep
  RunEnd end;
};

// The trims of plan's model as fit found it (fit explained the
// measurement), its VSWR on the design's line (through the fitted feed line
// when the outputs are at the radio's end), solved with engine within
// limits, progress told to sink as "Trim: ". The trim's sweep: 201
// frequencies from 0.6 to 1.6 times the target's edge, and 12 over each
// band. A change is kept to what leaves the length within the fit's
// bounds.
TrimOutcome run_trim(const DesignPlan& plan, const FitOutcome& fit, const Engine& engine,
                     const SimulationLimits& limits, RunSink& sink);

}  // namespace varnolt::sim
