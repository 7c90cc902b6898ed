// SPDX-License-Identifier: MIT
#include "run/fit_run.h"

#include <algorithm>
#include <chrono>
#include <complex>
#include <optional>
#include <utility>

#include "model/feed_line.h"
#include "report/sweep_text.h"
#include "run/sampled_run.h"

namespace varnolt::sim {
namespace {

// Fits length errors to a measured S11: run_fit picks the sweep, the lengths and the S11 wanted at
// its frequencies, then gives levenberg_marquardt a callback that solves a batch of points. Each
// batch goes through round_models, one engine run and point_residuals, and comes back with one
// entry per point, empty where the point has no residuals. The callback shares the outcome, the
// round number and a stopped flag between batches; once a run ends early, later batches come back
// empty without an engine run. A run that ended as engine_failed does not count as early, so its
// wholly solved points are still used.
bool ended_early(SimulationEnd end) {
  return end == SimulationEnd::timed_out || end == SimulationEnd::stopped ||
         end == SimulationEnd::no_folder;
}

// What a round solves: each point's model (an index into models), none for
// a point the design does not hold; points that differ only in the feed
// line's length share one.
struct RoundModels {
  std::vector<SweepModel> models;
  // One entry per point, in the points' order, so that results can be matched back to them.
  std::vector<std::optional<std::size_t>> of;
};

RoundModels round_models(const SweepModel& nominal, const std::vector<FitLength>& lengths,
                         const std::vector<std::vector<double>>& points) {
  RoundModels round;
  // Kept parallel to round.models: shapes[i] is what models[i] was built from, so a position found
  // here serves as the model's index.
  std::vector<std::vector<double>> shapes;
  for (const std::vector<double>& p : points) {
    std::vector<double> shape = p;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
      // A length that is not cut leaves the wires alone, so its error is zeroed before comparing:
      // with the last length uncut, {0.1, 0, 0.25} and {0.1, 0, 0} become one shape. The match is
      // exact, with no tolerance.
      shape[i] = lengths[i].cut ? shape[i] : 0.0;
    }
    const auto same = std::find(shapes.begin(), shapes.end(), shape);
    if (same != shapes.end()) {
      round.of.push_back(static_cast<std::size_t>(same - shapes.begin()));
      continue;
    }
    CutSweepOutcome built = with_fit_errors(nominal, lengths, shape);
    // A refused shape is not added to shapes, which would put them out of step with the models.
    if (!built.model) {
      round.of.push_back(std::nullopt);
      continue;
    }
    // Read before the push below, the size is the index the new model is about to take.
    round.of.push_back(shapes.size());
    shapes.push_back(std::move(shape));
    round.models.push_back(std::move(*built.model));
  }
  return round;
}

FeedLine line_of(FeedLine line, double error) {
  line.length_inches += error;
  return line;
}

// The residuals of a point solved as z over sweep, seen through line when
// there is one, against wanted; none where a frequency was not solved.
std::optional<std::vector<double>> point_residuals(
    const std::vector<std::optional<FeedImpedance>>& z, const Sweep& sweep,
    const std::optional<FeedLine>& line, double reference,
    const std::vector<std::complex<double>>& wanted, FitKind kind) {
  std::vector<std::complex<double>> s11;
  for (std::size_t k = 0; k < z.size(); ++k) {
    // One gap drops the whole point, so residuals that are returned cover every frequency in z.
    if (!z[k]) {
      return std::nullopt;
    }
    std::complex<double> at{z[k]->r, z[k]->x};
    if (line) {
      const RadioEnd radio = at_radio_end(*line, sweep.frequencies[k], at.real(), at.imag());
      at = {radio.r, radio.x};
    }
    s11.push_back(reflection(at, reference));
  }
  return fit_residuals(s11, wanted, kind);
}

LeastSquaresProblem problem_of(const std::vector<FitLength>& lengths, const FitRequest& request) {
  LeastSquaresProblem problem;
  for (const FitLength& length : lengths) {
    // Zero error is the nominal build, where the fit starts; the four lists stay parallel to
    // lengths.
    problem.start.push_back(0.0);
    problem.lower.push_back(length.lower);
    problem.upper.push_back(length.upper);
    problem.steps.push_back(length.step);
  }
  problem.most_rounds = request.most_rounds;
  problem.least_variance = least_measured_noise * least_measured_noise;
  // Each frequency's residuals: the real and imaginary parts of S11, or its
  // magnitude alone.
  problem.series = request.kind == FitKind::magnitude ? 1 : 2;
  return problem;
}

}  // namespace

FitOutcome run_fit(const DesignPlan& plan, const Engine& engine, const SimulationLimits& limits,
                   const FitRequest& request, RunSink& sink) {
  FitOutcome outcome;
  if (!plan.measured) {
    outcome.refusal = "--fit needs a measured S11: give --measured FILE";
    return outcome;
  }
  const MeasuredS11& measured = *plan.measured;
  std::vector<double> file_mhz;
  std::vector<std::complex<double>> file_s11;
  for (const ReflectionPoint& p : measured.points) {
    file_mhz.push_back(p.mhz);
    file_s11.emplace_back(p.re, p.im);
  }
  // The first and last entries stand for the ends of each span, so both lists must be non-empty
  // and in order of frequency.
  const std::optional<Sweep> sweep =
      fit_sweep(plan.sweep.frequencies.front(), plan.sweep.frequencies.back(), file_mhz.front(),
                file_mhz.back(), request.frequencies);
  if (!sweep) {
    outcome.refusal = "--fit: the measured file and the sweep share no span of frequencies";
    return outcome;
  }
  outcome.sweep = *sweep;
  const FeedSide& feed = plan.design.feed;
  const bool through_line = feed.line && feed.at_radio;
  outcome.lengths =
      fit_lengths(plan.models.front(),
                  through_line ? std::optional<double>(feed.line->length_inches) : std::nullopt);
  const SweepModel nominal = sweep_models_of(plan.design, {plan.models.front()}, *sweep).front();
  const std::vector<std::complex<double>> wanted =
      measured_at(file_mhz, file_s11, sweep->frequencies);
  // Taken once for the whole fit, so the rounds share a single time limit instead of each having
  // it in full.
  const auto began = std::chrono::steady_clock::now();
  bool stopped = false;
  int round = 0;
  const ResidualBatch batch = [&](const std::vector<std::vector<double>>& points) {
    std::vector<std::optional<std::vector<double>>> got(points.size());
    ++round;
    if (stopped) {
      return got;
    }
    const RoundModels models = round_models(nominal, outcome.lengths, points);
    // None of the points could be built: all go back empty and no engine is started.
    if (models.models.empty()) {
      return got;
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - began;
    const SimulationResult solved =
        simulate_sampled(engine, models.models, *sweep, limits_left(limits, spent.count()), sink,
                         "Fit round " + std::to_string(round) + ": ", {});
    outcome.models += models.models.size();
    for (const EngineFailure& f : solved.failures) {
      tell_failure(sink, f, frequencies_text(f.at, *sweep), "a build of the fit");
    }
    // Keeps the first ending that was not solved: engine_failed in round 2 stays, whether round 3
    // is solved or times out.
    if (outcome.end.end == SimulationEnd::solved) {
      outcome.end = end_of(solved);
    }
    if (ended_early(solved.end)) {
      tell_end(sink, solved, "run", limits.timeout_seconds);
      stopped = true;
      return got;
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (models.of[i]) {
        // Takes the point's last parameter as the line's error, so the line's length must come
        // last in outcome.lengths. Points that share a model still differ here, each seen through
        // its own length of line.
        const std::optional<FeedLine> line =
            through_line ? std::optional<FeedLine>(line_of(*feed.line, points[i].back()))
                         : std::nullopt;
        got[i] = point_residuals(solved.impedances[*models.of[i]], *sweep, line,
                                 measured.reference_ohms, wanted, request.kind);
      }
    }
    return got;
  };
  outcome.fit = levenberg_marquardt(batch, problem_of(outcome.lengths, request));
  return outcome;
}

}  // namespace varnolt::sim
