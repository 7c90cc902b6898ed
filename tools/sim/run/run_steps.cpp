// SPDX-License-Identifier: MIT
#include "run/run_steps.h"

#include <algorithm>
#include <cstdio>

#include "model/vswr.h"
#include "text/message_figures.h"

namespace varnolt::sim {

// Steps that runs share: forecasting a long run, driving the engine with its progress passed on,
// working out the time left, telling how a run failed or ended, and turning impedances into sweep
// points. Whatever is told goes through the caller's RunSink. The forecast is worded by
// largest_model_text and by duration_text, which changes from seconds to minutes at 120: 90 gives
// "about 90 s", 180 "about 3 min".
std::string duration_text(double seconds) {
  char text[48];
  if (seconds < 120.0) {
    std::snprintf(text, sizeof text, "about %.0f s", seconds);
  } else {
    std::snprintf(text, sizeof text, "about %.0f min", seconds / 60.0);
  }
  return text;
}

// Ranks models by segments per sector, not in total: 400 segments in 8 sectors count as 50, so a
// full model of 100 outranks them. The first of equals is kept, no bands at all give empty text,
// and sectors must not be zero.
std::string largest_model_text(const std::vector<SweepModel>& models) {
  int largest = 0;
  std::string kind;
  for (const SweepModel& m : models) {
    for (const ModelBand& band : m.bands) {
      const int matrix = band.model.total_segments / band.model.sectors;
      if (matrix > largest) {
        largest = matrix;
        kind = band.model.sectors == 1
                   ? "a full model of " + std::to_string(matrix) + " segments"
                   : "a " + std::to_string(band.model.sectors) + "-fold symmetric model of " +
                         std::to_string(matrix) + " segments a sector";
      }
    }
  }
  return kind;
}

void tell_estimate(RunSink& sink, const std::vector<SweepModel>& models, std::size_t frequencies,
                   unsigned processes, const std::vector<SweepModel>& checks, bool denser,
                   std::size_t builds, std::optional<double> expected) {
  // The checks add to the planned time, while the note's wording counts and describes only the
  // designs' own models.
  std::vector<SweepModel> all = models;
  all.insert(all.end(), checks.begin(), checks.end());
  const double seconds = expected ? *expected : planned_seconds(all, processes);
  // Written as a negation so that a NaN estimate also says nothing.
  if (!(seconds > long_run_seconds)) {
    return;
  }
  const std::string kind = largest_model_text(models);
  tell(sink, MessageKind::note,
       "this run is expected to take " + duration_text(seconds) + ": " +
           std::to_string(frequencies) + " frequencies of " +
           (models.size() == 1 ? kind
                               : std::to_string(models.size()) + " designs, the largest " + kind) +
           (denser ? ", and again at twice the segment density" : "") +
           (builds > 0
                ? ", and as " + std::to_string(builds) + " builds with a cut wrong (--tolerance)"
                : std::string()) +
           ", on " + std::to_string(processes) + " nec2c process" + (processes == 1 ? "" : "es") +
           " at once");
}

SimulationResult simulate_told(const Engine& engine, const std::vector<SweepModel>& models,
                               const Sweep& sweep, const SimulationLimits& limits, RunSink& sink,
                               const std::string& stage, const SolvedWatch& solved) {
  const ProgressWatch watch = [&](const std::vector<JobProgress>& jobs, unsigned slots,
                                  double seconds) {
    // Leaves rows at 0 and rows_settled false, which marks progress counted by the jobs'
    // frequencies.
    sink.progress({stage, jobs, slots, seconds});
  };
  SimulationResult result = simulate(engine, models, sweep, limits, watch, solved);
  // Called however the run ended, and before returning, so that what the caller tells next comes
  // after the last frame.
  sink.progress_ended();
  return result;
}

SimulationLimits limits_left(const SimulationLimits& limits, double seconds) {
  SimulationLimits left = limits;
  if (limits.timeout_seconds) {
    // Floored just above zero, so an overspent limit stays a positive one: 60 s with 75 spent
    // gives 0.001, not -15. With no timeout set, the limits pass through unchanged.
    left.timeout_seconds = std::max(*limits.timeout_seconds - seconds, 1e-3);
  }
  return left;
}

void tell_failure(RunSink& sink, const EngineFailure& failure, const std::string& at,
                  const std::string& whose) {
  tell(sink, MessageKind::failure,
       "nec2c failed at " + at + (whose.empty() ? "" : " (" + whose + ")") + ": " + failure.what,
       failure.diagnostics);
}

// Silent for engine_failed, whose failures are told one by one through tell_failure. The timeout
// is quoted as --timeout's value, so pass the run's whole limit, not what limits_left returned.
void tell_end(RunSink& sink, const SimulationResult& result, const std::string& ran,
              std::optional<double> timeout) {
  switch (result.end) {
    case SimulationEnd::solved:
    case SimulationEnd::engine_failed:
      return;
    case SimulationEnd::timed_out:
      tell(sink, MessageKind::failure,
           "stopped: the " + ran + " took longer than --timeout " +
               exact_text(timeout.value_or(0.0)) + " s");
      return;
    case SimulationEnd::stopped:
      tell(sink, MessageKind::failure, "stopped");
      return;
    case SimulationEnd::no_folder:
      tell(sink, MessageKind::failure, result.error);
      return;
  }
}

RunEnd end_of(const SimulationResult& result) { return {result.end, result.signal}; }

SweepPoint solved_point(double mhz, const FeedImpedance& z, double z0) {
  return {mhz, z.r, z.x, vswr(z.r, z.x, z0)};
}

std::vector<SweepPoint> solved_points(const std::vector<std::optional<FeedImpedance>>& impedances,
                                      const Sweep& sweep, double z0) {
  std::vector<SweepPoint> points;
  for (std::size_t k = 0; k < sweep.frequencies.size() && k < impedances.size(); ++k) {
    // Unsolved frequencies are skipped, so a point's position may differ from its sweep index:
    // with the second of three missing, the third comes back at position 1. Go by the point's own
    // frequency.
    if (const auto& z = impedances[k]) {
      points.push_back(solved_point(sweep.frequencies[k], *z, z0));
    }
  }
  return points;
}

}  // namespace varnolt::sim
