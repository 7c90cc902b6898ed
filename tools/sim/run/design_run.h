// SPDX-License-Identifier: MIT
// varnolt-sim's design run: one design (and the one of --compare) solved
// over its sweep (run/design_plan's plan), its rows and summaries told to
// the sink as they are solved (run/design_stream), with its model checks,
// the pattern where asked, the measured S11 compared, and --tolerance's
// builds and worst corners; the whole of it returned as a record, from which
// a face writes its table, its report and its files.
#pragma once

#include <optional>
#include <vector>

#include "design/design.h"
#include "engine/simulation.h"
#include "model/cut_tolerance.h"
#include "model/vswr.h"
#include "run/design_plan.h"
#include "run/run_sink.h"
#include "run/run_steps.h"

namespace varnolt::sim {

// --tolerance's outcome: the figures, the nominal's points over the sweep,
// and how its engine runs ended: engine_failed where a build failed, else as
// the worst corners' run ended (solved when it had nothing to solve).
struct ToleranceOutcome {
  ToleranceFigures figures;
  std::vector<SweepPoint> nominal;
  RunEnd end;
};

struct DesignRunResult {
  // The designs', their average gain tests' and their twice-density
  // sweeps' (with --check, or where a design's average gain is untrusted),
  // as design_stream orders them; its end is the run's.
  SimulationResult solved;
  std::vector<DesignRow> rows;  // every row told, in order
  std::vector<DesignSummary> summaries;
  // With --tolerance: none when the design's own run did not end solved.
  std::optional<ToleranceOutcome> tolerance;
};

// Solves plan with engine within limits, telling sink as it goes: the
// estimate of a long run first, then the stream; after the engines, each
// engine failure (with nec2c's words, and the design or check it was of,
// but a check's where its design was not solved), how the run ended, and
// the frequencies not solved of each design ("not solved with 4 disc / 8
// cone radials: 126 to 141 MHz"); then --tolerance's worst corners and
// their failures.
DesignRunResult run_design(const DesignPlan& plan, const Engine& engine, const RunLimits& limits,
                           RunSink& sink);

}  // namespace varnolt::sim
