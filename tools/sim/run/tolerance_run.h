// SPDX-License-Identifier: MIT
// --tolerance L's engine runs: the design solved with each cut
// (model/cut_tolerance's Ls, disc radial, Cmin, S) off by +L and by -L
// alone, then the builds with every cut off at once that those impedances
// predict to be worst at each frequency, each solved only where it is
// predicted worst. Every build is the nominal model's own wires moved
// (model/cut_errors), so that the figures carry no noise of a model cut into
// other segments. The figures are model/cut_tolerance's, the report
// report/tolerance_report's.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/simulation.h"
#include "model/cut_tolerance.h"
#include "model/sweep.h"
#include "model/sweep_model.h"
#include "model/vswr.h"
#include "run/run_sink.h"
#include "text/length_units.h"

namespace varnolt::sim {

// The builds' failures told, as tell_failure tells them, each naming its
// build as whose[failure.model] gives it (signs_text's words, "the corner "
// before a corner's).
void tell_tolerance_failures(RunSink& sink, const std::vector<EngineFailure>& failures,
                             const std::vector<std::string>& whose, const Sweep& sweep);

// How the runs sample their sweeps (run/sampled_run), unless solve_every:
// the builds at the nominal's frequencies, and the highest VSWR of each
// build and corner inside each of bands (the whole sweep for none) solved.
struct Sampling {
  bool solve_every = false;
  std::vector<CoverBand> bands;
};

// The second engine run: the corners planned from the first run's
// impedances (nominal_z, build_z), solved when the first ended solved,
// within what is left since began of limits' timeout, its progress told with
// stage, each failure told ("the corner Ls +1 mm, ..."); ended is that run's
// result, none when it did not run (nothing to solve, or the first did not
// end solved).
struct CornerRun {
  CornerPlan plan;
  std::vector<Impedances> impedances;  // for each corner, as simulate gives them
  std::optional<SimulationResult> ended;
};
struct FirstRun {
  const Impedances* nominal_z = nullptr;
  const std::vector<Impedances>* build_z = nullptr;
  bool solved = false;
  std::chrono::steady_clock::time_point began;
};
CornerRun solve_corners(const Engine& engine, const TolerancePlan& plan, const SweepModel& nominal,
                        const FirstRun& first, const Sweep& sweep, const SimulationLimits& limits,
                        double z0, LengthSystem units, RunSink& sink, const std::string& stage,
                        const Sampling& sampling);

// The whole analysis of nominal alone (a --cover proposal): the nominal and
// its builds in one engine run, its corners in another, their progress told
// with stage; the figures, and how the runs ended (solved unless one did
// not). Failures are told.
struct ToleranceRun {
  ToleranceFigures figures;
  std::vector<SweepPoint> nominal;
  SimulationResult ended;  // the first run that did not solve, else the last
};
ToleranceRun run_tolerance(const Engine& engine, const SweepModel& nominal,
                           const TolerancePlan& plan, const Sweep& sweep,
                           const SimulationLimits& limits, double z0, LengthSystem units,
                           RunSink& sink, const std::string& stage, const Sampling& sampling);

}  // namespace varnolt::sim
