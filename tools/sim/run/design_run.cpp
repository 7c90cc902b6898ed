// SPDX-License-Identifier: MIT
#include "run/design_run.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>
#include <utility>

#include "model/model_checks.h"
#include "model/sector_check.h"
#include "report/run_text.h"
#include "report/sweep_text.h"
#include "report/tolerance_report.h"
#include "run/design_sampling.h"
#include "run/design_stream.h"
#include "run/sampled_run.h"
#include "run/table_progress.h"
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
  own.estimated.assign(
      all.estimated.begin(),
      all.estimated.begin() + static_cast<std::ptrdiff_t>(std::min(models, all.estimated.size())));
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
                    plan.sweep, limits, z0, units, sink,
                    "Worst corners: ", {plan.design.sweep.solve_every, plan.design.bands});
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

// How the run's pool samples its sweeps: the designs' own (unless they are
// solved at every frequency), their twice-density sweeps at their designs'
// frequencies and the builds of --tolerance at the nominal's, each where its
// curve needs it too; the average gain tests, one frequency a band, whole.
// The worst cases solved: each design's summary's and its bands', and where
// each differs most from its twice-density sweep.
SamplingRequest pool_sampling(const DesignPlan& plan, std::size_t pool, bool denser) {
  SamplingRequest request;
  const Design& d = plan.design;
  request.z0 = d.feed.z0;
  if (d.sweep.solve_every) {
    return request;
  }
  const std::size_t designs = plan.sweep_models.size();
  const std::size_t builds_from = designs * (denser ? 3 : 2);
  const bool designs_sampled = !solves_every_frequency(d, plan.analyses);
  const std::vector<std::size_t> at = always_solved(d, plan.sweep);
  request.sampled.assign(pool, true);
  request.always.assign(pool, at);
  request.follows.assign(pool, std::nullopt);
  for (std::size_t i = 0; i < designs; ++i) {
    // Where each band's deck solves its average gain test.
    for (const std::vector<std::size_t>& band : average_gain_frequencies(plan.sweep_models[i])) {
      request.always[i].insert(request.always[i].end(), band.begin(), band.end());
    }
    request.sampled[i] = designs_sampled;
    request.sampled[designs + i] = false;
    if (denser) {
      request.follows[2 * designs + i] = designs_sampled ? std::optional(i) : std::nullopt;
    }
  }
  for (std::size_t b = builds_from; b < pool; ++b) {
    request.follows[b] = designs_sampled ? std::optional<std::size_t>(0) : std::nullopt;
  }
  request.reported = [&plan, designs, denser, pool](const SimulationResult& so_far) {
    std::vector<ModelFrequency> worst;
    for (std::size_t m = 0; m < pool; ++m) {
      if (m >= designs && m < 2 * designs) {
        continue;  // an average gain test
      }
      for (const std::size_t k : worst_frequencies(plan.design, so_far.impedances[m], plan.sweep)) {
        worst.emplace_back(m, k);
      }
    }
    for (std::size_t i = 0; denser && i < designs; ++i) {
      if (const std::optional<std::size_t> k =
              largest_difference_at(so_far.impedances[i], so_far.impedances[2 * designs + i],
                                    plan.sweep, plan.design.feed.z0)) {
        worst.emplace_back(i, *k);
        worst.emplace_back(2 * designs + i, *k);
      }
    }
    return worst;
  };
  return request;
}

// How long the run is expected to take: its pool sampled, and with
// --tolerance its worst corners, one of them at about each frequency, as
// much as the nominal again.
double estimated_seconds(const DesignPlan& plan, std::vector<SweepModel> pool,
                         SamplingRequest sampling, unsigned jobs) {
  if (plan.tolerance) {
    pool.push_back(plan.sweep_models.front());
    if (!sampling.sampled.empty()) {
      sampling.sampled.push_back(true);
      sampling.always.push_back({});
    }
  }
  return sampled_seconds(pool, plan.sweep, sampling, jobs);
}

// Each design whose symmetric model's sectors stand near nec2c's junction
// tolerance, checked against its full model at the sweep's ends, each that
// fails warned of; for each design, whether it failed.
// A check that timed out or was stopped ends the run there: stopped holds
// how, and the rest is not solved.
std::vector<bool> sectors_off(const DesignPlan& plan, const Engine& engine,
                              const SimulationLimits& limits, RunSink& sink,
                              std::optional<SimulationResult>& stopped) {
  std::vector<bool> off(plan.sweep_models.size(), false);
  for (std::size_t i = 0; i < off.size(); ++i) {
    const std::optional<SectorCheckModels> check =
        sector_check_models(plan.models[i], plan.sweep_models[i], plan.sweep);
    if (!check) {
      continue;
    }
    const SimulationResult solved =
        simulate_sampled(engine, {check->symmetric, check->full}, plan.sweep, limits, sink,
                         "Checking the sectors: ", {});
    if (solved.end == SimulationEnd::timed_out || solved.end == SimulationEnd::stopped ||
        solved.end == SimulationEnd::no_folder) {
      stopped = solved;
      return off;
    }
    Impedances symmetric;
    Impedances full;
    std::vector<double> mhz;
    for (const std::size_t k : check->at) {
      symmetric.push_back(solved.impedances[0][k]);
      full.push_back(solved.impedances[1][k]);
      mhz.push_back(plan.sweep.frequencies[k]);
    }
    const std::optional<SectorCheck> judged = judge_sector_check(symmetric, full, mhz);
    if (judged && !sector_check_passes(*judged)) {
      off[i] = true;
      tell(sink, MessageKind::warning, sector_check_warning(*judged, plan.sweep.label_decimals));
    }
  }
  return off;
}

// How the twice-density sweep an untrusted design asks for is sampled: at
// least where each design was solved, so that the two are compared like
// with like, and at its own worst cases.
SamplingRequest denser_sampling_of(const DesignPlan& plan, const SimulationResult& solved) {
  const std::size_t designs = plan.sweep_models.size();
  SamplingRequest denser_sampling;
  denser_sampling.z0 = plan.design.feed.z0;
  if (plan.design.sweep.solve_every) {
    return denser_sampling;
  }
  denser_sampling.sampled.assign(designs, true);
  denser_sampling.always.assign(designs, always_solved(plan.design, plan.sweep));
  for (std::size_t i = 0; i < designs; ++i) {
    for (std::size_t k = 0; k < plan.sweep.frequencies.size(); ++k) {
      const bool estimated = i < solved.estimated.size() && !solved.estimated[i].empty() &&
                             solved.estimated[i][k].has_value();
      if (!estimated) {
        denser_sampling.always[i].push_back(k);
      }
    }
  }
  denser_sampling.reported = [&plan](const SimulationResult& so_far) {
    std::vector<ModelFrequency> worst;
    for (std::size_t m = 0; m < so_far.impedances.size(); ++m) {
      for (const std::size_t k : worst_frequencies(plan.design, so_far.impedances[m], plan.sweep)) {
        worst.emplace_back(m, k);
      }
    }
    return worst;
  };
  return denser_sampling;
}

// The record of a run whose sector check stopped it: nothing of the
// designs' own sweeps solved, the stream finished and the end told.
DesignRunResult stopped_run(const DesignPlan& plan, const SimulationResult& stopped,
                            DesignStream& stream, const RunLimits& limits, RunSink& sink) {
  DesignRunResult result;
  result.solved.end = stopped.end;
  result.solved.signal = stopped.signal;
  result.solved.error = stopped.error;
  const std::size_t count = plan.sweep.frequencies.size();
  result.solved.impedances.assign(plan.sweep_models.size(),
                                  std::vector<std::optional<FeedImpedance>>(count));
  result.solved.patterns.assign(plan.sweep_models.size(),
                                std::vector<std::optional<std::vector<PatternPoint>>>(count));
  result.solved.averages.assign(plan.sweep_models.size(),
                                std::vector<std::optional<AverageGain>>(count));
  finish_stream(stream, result.solved);
  tell_failures(sink, plan, result.solved, limits.timeout_seconds);
  return result;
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
  const SamplingRequest sampling = pool_sampling(plan, pool.size(), plan.analyses.check);
  tell_estimate(sink, plan.sweep_models, plan.sweep.frequencies.size(), limits.jobs,
                {pool.begin() + static_cast<std::ptrdiff_t>(designs), pool.end()},
                plan.analyses.check, plan.tolerance ? plan.tolerance->builds.size() : 0,
                estimated_seconds(plan, pool, sampling, limits.jobs));
  DesignStream stream = start_stream(plan, run_models, sink);
  const SimulationLimits engine_limits{limits.jobs, limits.timeout_seconds, 2.0};
  std::optional<SimulationResult> stopped;
  stream.sectors_off = sectors_off(plan, engine, engine_limits, sink, stopped);
  if (stopped) {
    return stopped_run(plan, *stopped, stream, limits, sink);
  }
  const std::size_t own = run_models.size();
  TableProgressSink table(sink, designs * plan.sweep.frequencies.size());
  const SimulationResult all =
      simulate_sampled(engine, pool, plan.sweep, engine_limits, table, "", sampling,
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
    const SamplingRequest denser_sampling = denser_sampling_of(plan, result.solved);
    result.solved = with_denser(
        std::move(result.solved),
        simulate_sampled(engine, denser, plan.sweep, engine_limits, table, "", denser_sampling));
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
