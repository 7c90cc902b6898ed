// SPDX-License-Identifier: MIT
#include "run/design_run.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>
#include <utility>

#include "model/model_checks.h"
#include "report/run_text.h"
#include "report/sweep_text.h"
#include "report/tolerance_report.h"
#include "run/design_stream.h"
#include "run/tolerance_run.h"

namespace varnolt::sim {
namespace {

// Each engine failure with nec2c's own words, how the run ended, and what
// was not solved.
void tell_failures(RunSink& sink, const DesignPlan& plan, const SimulationResult& result,
                   std::optional<double> timeout) {
  const std::vector<WireModel>& models = plan.models;
  const bool several = models.size() > 1;
  for (const EngineFailure& f : result.failures) {
    // The run's models are the designs', then their average gain tests,
    // then their twice-density sweeps (checked_models).
    const std::size_t design = f.model % models.size();
    const std::size_t check = f.model / models.size();
    const auto& own = result.impedances[design];
    if (check > 0 && std::any_of(own.begin(), own.end(), [](const auto& z) { return !z; })) {
      // The design's own failures say what went wrong, and a design not
      // solved has no summary for its checks to qualify.
      continue;
    }
    std::string whose = several ? radials_label(models[design]) : "";
    if (check > 0) {
      whose += std::string(whose.empty() ? "" : ", ") +
               (check == 1 ? "its average gain test" : "at twice the segment density");
    }
    tell_failure(sink, f, frequencies_text(f.at, plan.sweep), whose);
  }
  tell_end(sink, result, "run", timeout);
  if (result.end == SimulationEnd::no_folder) {
    return;  // nothing ran
  }
  for (std::size_t i = 0; i < models.size(); ++i) {
    std::vector<std::size_t> unsolved;
    for (std::size_t k = 0; k < plan.sweep.frequencies.size(); ++k) {
      if (!result.impedances[i][k]) {
        unsolved.push_back(k);
      }
    }
    if (!unsolved.empty()) {
      tell(sink, MessageKind::failure,
           std::string("not solved") + (several ? " with " + radials_label(models[i]) : "") + ": " +
               frequencies_text(unsolved, plan.sweep));
    }
  }
}

// The share of a run's result that is its first models' (the design's and
// its checks'), as if they had been run alone.
SimulationResult own_part(const SimulationResult& all, std::size_t models) {
  SimulationResult own;
  own.end = all.end;
  own.signal = all.signal;
  own.error = all.error;
  own.impedances.assign(all.impedances.begin(),
                        all.impedances.begin() + static_cast<std::ptrdiff_t>(models));
  own.patterns.assign(all.patterns.begin(),
                      all.patterns.begin() + static_cast<std::ptrdiff_t>(models));
  own.averages.assign(all.averages.begin(),
                      all.averages.begin() + static_cast<std::ptrdiff_t>(models));
  for (const EngineFailure& f : all.failures) {
    if (f.model < models) {
      own.failures.push_back(f);
    }
  }
  if (own.end == SimulationEnd::engine_failed && own.failures.empty()) {
    own.end = SimulationEnd::solved;
  }
  return own;
}

// The tolerance's figures, after its worst corners are solved where the
// first run (all, its builds after the run's first models) was.
ToleranceOutcome finish_tolerance(const DesignPlan& plan, const Engine& engine,
                                  const SimulationLimits& limits, const SimulationResult& all,
                                  std::size_t models, std::chrono::steady_clock::time_point began,
                                  RunSink& sink) {
  const TolerancePlan& tolerance = *plan.tolerance;
  const LengthSystem units = plan.design.units;
  const double z0 = plan.design.feed.z0;
  std::vector<std::string> whose(models);
  const std::vector<std::string> names = build_names(tolerance, units);
  whose.insert(whose.end(), names.begin(), names.end());
  std::vector<EngineFailure> failures;
  std::copy_if(all.failures.begin(), all.failures.end(), std::back_inserter(failures),
               [models](const EngineFailure& f) { return f.model >= models; });
  tell_tolerance_failures(sink, failures, whose, plan.sweep);
  const std::vector<Impedances> build_z(
      all.impedances.begin() + static_cast<std::ptrdiff_t>(models), all.impedances.end());
  const CornerRun corners =
      solve_corners(engine, tolerance, plan.sweep_models.front(),
                    {&all.impedances.front(), &build_z, all.end == SimulationEnd::solved, began},
                    plan.sweep, limits, z0, units, sink, "Worst corners: ");
  ToleranceOutcome outcome;
  if (all.end != SimulationEnd::solved) {
    outcome.end = {SimulationEnd::engine_failed, 0};
  } else if (corners.ended) {
    tell_end(sink, *corners.ended, "run", limits.timeout_seconds);
    outcome.end = end_of(*corners.ended);
  }
  outcome.figures = tolerance_figures(tolerance, corners.plan, all.impedances.front(), build_z,
                                      corners.impedances, plan.sweep, z0);
  outcome.nominal = solved_points(all.impedances.front(), plan.sweep, z0);
  return outcome;
}

}  // namespace

DesignRunResult run_design(const DesignPlan& plan, const Engine& engine, const RunLimits& limits,
                           RunSink& sink) {
  const auto began = std::chrono::steady_clock::now();
  const std::vector<SweepModel> run_models = checked_models(plan.sweep_models, plan.analyses.check);
  std::vector<SweepModel> pool = run_models;
  if (plan.tolerance) {
    pool.insert(pool.end(), plan.tolerance->builds.begin(), plan.tolerance->builds.end());
  }
  const std::size_t designs = plan.sweep_models.size();
  tell_estimate(sink, plan.sweep_models, plan.sweep.frequencies.size(), limits.jobs,
                {pool.begin() + static_cast<std::ptrdiff_t>(designs), pool.end()},
                plan.analyses.check, plan.tolerance ? plan.tolerance->builds.size() : 0);
  DesignStream stream = start_stream(plan, run_models, sink);
  const SimulationLimits engine_limits{limits.jobs, limits.timeout_seconds, 2.0};
  const std::size_t own = run_models.size();
  const SimulationResult all = simulate_told(engine, pool, plan.sweep, engine_limits, sink, "",
                                             [&stream, own](const SimulationResult& so_far) {
                                               stream_solved(stream, own_part(so_far, own));
                                             });
  DesignRunResult result;
  result.solved = own_part(all, own);
  if (result.solved.end == SimulationEnd::solved && denser_asked(stream, result.solved)) {
    tell(sink, MessageKind::note,
         "the average gain is beyond 0.5 dB: solving the sweep again at twice the segment "
         "density, to give the band edges from both models");
    std::vector<SweepModel> denser;
    denser.reserve(designs);
    for (const SweepModel& m : plan.sweep_models) {
      denser.push_back(twice_the_density(m));
    }
    result.solved = with_denser(std::move(result.solved),
                                simulate_told(engine, denser, plan.sweep, engine_limits, sink, ""));
  }
  finish_stream(stream, result.solved);
  tell_failures(sink, plan, result.solved, limits.timeout_seconds);
  if (plan.tolerance) {
    result.tolerance = finish_tolerance(plan, engine, engine_limits, all, own, began, sink);
  }
  result.rows = std::move(stream.rows);
  result.summaries = std::move(stream.summaries);
  return result;
}

}  // namespace varnolt::sim
