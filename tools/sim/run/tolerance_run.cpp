// SPDX-License-Identifier: MIT
#include "run/tolerance_run.h"

#include <utility>

#include "report/sweep_text.h"
#include "report/tolerance_report.h"
#include "run/design_sampling.h"
#include "run/run_steps.h"
#include "run/sampled_run.h"

namespace varnolt::sim {

// Each failure's model index picks its name, so whose needs one entry per model, in the order the
// models were given to the engine run.
void tell_tolerance_failures(RunSink& sink, const std::vector<EngineFailure>& failures,
                             const std::vector<std::string>& whose, const Sweep& sweep) {
  for (const EngineFailure& failure : failures) {
    tell_failure(sink, failure, frequencies_text(failure.at, sweep), whose[failure.model]);
  }
}

CornerRun solve_corners(const Engine& engine, const TolerancePlan& plan, const SweepModel& nominal,
                        const FirstRun& first, const Sweep& sweep, const SimulationLimits& limits,
                        double z0, LengthSystem units, RunSink& sink, const std::string& stage,
                        const Sampling& sampling) {
  CornerRun run;
  // Planned even when the first run did not solve, so that the figures still get a plan; both
  // impedance pointers must therefore be set, whatever first.solved says.
  run.plan = plan_corners(plan, nominal, *first.nominal_z, *first.build_z, z0);
  if (!first.solved || run.plan.models.empty()) {
    return run;
  }
  // The corners get only what the first run left: of a 60 s timeout, 45 s since began leaves 15 s.
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - first.began;
  SimulationResult solved = simulate_sampled(
      engine, run.plan.models, sweep, limits_left(limits, spent.count()), sink, stage,
      sampling_of(run.plan.models.size(), sampling.solve_every, false, sampling.bands, sweep, z0));
  std::vector<std::string> whose;
  for (const Signs& signs : run.plan.corners) {
    whose.push_back("the corner " + signs_text(plan.cuts, signs, plan.tolerance, units));
  }
  tell_tolerance_failures(sink, solved.failures, whose, sweep);
  // Copied, not moved: the next line hands the whole result, impedances included, to ended.
  run.impedances = solved.impedances;
  run.ended = std::move(solved);
  return run;
}

ToleranceRun run_tolerance(const Engine& engine, const SweepModel& nominal,
                           const TolerancePlan& plan, const Sweep& sweep,
                           const SimulationLimits& limits, double z0, LengthSystem units,
                           RunSink& sink, const std::string& stage, const Sampling& sampling) {
  // Taken before the first run, so that both engine runs share one timeout.
  const auto began = std::chrono::steady_clock::now();
  // The nominal is model 0 and build b is model b + 1, in whose and in the impedances alike: with
  // 8 builds there are 9 models, and a failure of model 3 is told as names[2].
  std::vector<SweepModel> first{nominal};
  first.insert(first.end(), plan.builds.begin(), plan.builds.end());
  std::vector<std::string> whose{"as designed"};
  const std::vector<std::string> names = build_names(plan, units);
  whose.insert(whose.end(), names.begin(), names.end());
  SimulationResult builds = simulate_sampled(
      engine, first, sweep, limits, sink, stage,
      sampling_of(first.size(), sampling.solve_every, true, sampling.bands, sweep, z0));
  tell_tolerance_failures(sink, builds.failures, whose, sweep);
  const std::vector<Impedances> build_z(builds.impedances.begin() + 1, builds.impedances.end());
  // One failed frequency ends the first run as engine_failed, not solved, which is enough to leave
  // the corners unsolved.
  CornerRun corners = solve_corners(
      engine, plan, nominal,
      {&builds.impedances.front(), &build_z, builds.end == SimulationEnd::solved, began}, sweep,
      limits, z0, units, sink, stage, sampling);
  ToleranceRun run;
  run.figures = tolerance_figures(plan, corners.plan, builds.impedances.front(), build_z,
                                  corners.impedances, sweep, z0);
  run.nominal = solved_points(builds.impedances.front(), sweep, z0);
  // An unset corners.ended means no second run, so the first run's result stands. This stays last,
  // as the lines above still read builds.
  run.ended = corners.ended ? std::move(*corners.ended) : std::move(builds);
  return run;
}

}  // namespace varnolt::sim
