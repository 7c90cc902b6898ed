// SPDX-License-Identifier: MIT
// The console's face of --fit: the fit run (run/fit_run) of a planned
// design with its measured S11, its report on standard output.
#pragma once

#include "console/console_sink.h"
#include "design/design.h"
#include "engine/simulation.h"
#include "run/design_plan.h"

namespace varnolt::sim {

// The fit of plan (its measured S11 taken) with engine within limits, its
// progress and messages to sink, its report after; 0, or the status of an
// engine run that did not solve (exit_status), or cannot_model for a fit
// refused before any engine ran, after saying why.
int run_fit_face(const DesignPlan& plan, const Engine& engine, const RunLimits& limits,
                 ConsoleSink& sink);

}  // namespace varnolt::sim
