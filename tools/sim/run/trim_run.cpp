// SPDX-License-Identifier: MIT
#include "run/trim_run.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/feed_line.h"
#include "report/sweep_text.h"
#include "run/sampled_run.h"

namespace varnolt::sim {
namespace {

// The secant's rounds after the first step's: the first secant from a 2 %
// step can miss by a per cent or two, where the edge's curve bends.
constexpr int most_trim_rounds = 3;

// The trim's frequencies: around the edge, and over each band. Not below
// 0.8 of the edge, where a design's own sweep starts: further down the
// antenna is small for the wave, nec2c's impedance of it can fall below
// zero, and no single cut moves an edge that far.
Sweep trim_sweep(const TrimTarget& target) {
  Sweep sweep = make_sweep(0.8 * target.low_mhz, 1.6 * target.low_mhz, 0.005 * target.low_mhz);
  std::vector<double> extra;
  for (const CoverBand& band : target.bands) {
    for (int k = 0; k < 12; ++k) {
      extra.push_back(band.low_mhz + (band.high_mhz - band.low_mhz) * k / 11.0);
    }
  }
  std::sort(extra.begin(), extra.end());
  return with_frequencies(std::move(sweep), extra);
}

std::size_t length_index(const std::vector<FitLength>& lengths, Cut cut) {
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    if (lengths[i].cut == cut) {
      return i;
    }
  }
  return lengths.size();
}

// change kept to what leaves the cut's length within the fit's bounds (a
// trim farther off is another antenna, and no trim).
double bounded_change(const FitOutcome& fit, std::size_t i, double change) {
  const FitLength& length = fit.lengths[i];
  const double error = fit.fit.params[i];
  return std::clamp(change, 0.999 * length.lower - error, 0.999 * length.upper - error);
}

// A trial: a cut changed by change from its fitted length.
struct Trial {
  std::size_t choice = 0;
  double change = 0.0;
};

class Trimmer {
 public:
  Trimmer(const DesignPlan& plan, const FitOutcome& fit, const Engine& engine,
          const SimulationLimits& limits, RunSink& sink, TrimOutcome& outcome)
      : plan_(plan),
        fit_(fit),
        engine_(engine),
        limits_(limits),
        sink_(sink),
        outcome_(outcome),
        sweep_(trim_sweep(outcome.target)),
        nominal_(sweep_models_of(plan.design, {plan.models.front()}, sweep_).front()) {}

  // Each trial's points over the trim's sweep; none for one the design does
  // not hold or that was not solved; stopped when the run ended early.
  std::vector<std::optional<std::vector<SweepPoint>>> solve(const std::vector<Trial>& trials,
                                                            const std::vector<Cut>& cuts) {
    std::vector<std::optional<std::vector<SweepPoint>>> got(trials.size());
    if (stopped) {
      return got;
    }
    std::vector<SweepModel> models;
    std::vector<std::optional<std::size_t>> of;
    for (const Trial& t : trials) {
      std::vector<double> errors = fit_.fit.params;
      if (t.change != 0.0) {
        errors[length_index(fit_.lengths, cuts[t.choice])] += t.change;
      }
      CutSweepOutcome built = with_fit_errors(nominal_, fit_.lengths, errors);
      of.push_back(built.model ? std::optional<std::size_t>(models.size()) : std::nullopt);
      if (built.model) {
        models.push_back(std::move(*built.model));
      }
    }
    if (models.empty()) {
      return got;
    }
    const SimulationResult solved =
        simulate_sampled(engine_, models, sweep_, limits_, sink_, "Trim: ", {});
    outcome_.models += models.size();
    for (const EngineFailure& f : solved.failures) {
      tell_failure(sink_, f, frequencies_text(f.at, sweep_), "a trim");
    }
    if (outcome_.end.end == SimulationEnd::solved) {
      outcome_.end = end_of(solved);
    }
    if (solved.end != SimulationEnd::solved && solved.end != SimulationEnd::engine_failed) {
      tell_end(sink_, solved, "run", limits_.timeout_seconds);
      stopped = true;
      return got;
    }
    for (std::size_t i = 0; i < trials.size(); ++i) {
      if (of[i]) {
        got[i] = points_of(solved.impedances[*of[i]]);
      }
    }
    return got;
  }

  const Sweep& sweep() const { return sweep_; }
  bool stopped = false;

 private:
  std::optional<std::vector<SweepPoint>> points_of(
      const std::vector<std::optional<FeedImpedance>>& z) const {
    const double z0 = plan_.design.feed.z0;
    std::vector<SweepPoint> points;
    for (std::size_t k = 0; k < z.size(); ++k) {
      if (!z[k]) {
        return std::nullopt;
      }
      points.push_back(solved_point(sweep_.frequencies[k], *z[k], z0));
    }
    const FeedSide& feed = plan_.design.feed;
    if (feed.line && feed.at_radio) {
      FeedLine line = *feed.line;
      line.length_inches += fit_.fit.params.back();
      return at_radio_end(line, points, z0);
    }
    return points;
  }

  const DesignPlan& plan_;
  const FitOutcome& fit_;
  const Engine& engine_;
  const SimulationLimits& limits_;
  RunSink& sink_;
  TrimOutcome& outcome_;
  Sweep sweep_;
  SweepModel nominal_;
};

double worst_of(const TrimChoice& c) {
  double worst = 0.0;
  for (const auto& w : c.worst) {
    worst = std::max(worst, w.value_or(std::numeric_limits<double>::infinity()));
  }
  return worst;
}

// A cut's trimmed model as its points over the trim's sweep show it.
TrimChoice choice_of(Cut cut, double change, double fitted, const std::vector<SweepPoint>& points,
                     const TrimTarget& target) {
  TrimChoice choice{cut, change, fitted, falls_below(points, target.max_vswr), {}, false};
  choice.reaches =
      choice.edge && std::abs(*choice.edge - target.low_mhz) <= trim_reach * target.low_mhz;
  for (const CoverBand& band : target.bands) {
    choice.worst.push_back(worst_between(points, band.low_mhz, band.high_mhz));
  }
  return choice;
}

bool better(const TrimChoice& a, const TrimChoice& b) {
  if (a.reaches != b.reaches) {
    return a.reaches;
  }
  const bool a_short = a.change <= 0.0;
  const bool b_short = b.change <= 0.0;
  if (a_short != b_short) {
    return a_short;
  }
  return worst_of(a) < worst_of(b);
}

}  // namespace

TrimOutcome run_trim(const DesignPlan& plan, const FitOutcome& fit, const Engine& engine,
                     const SimulationLimits& limits, RunSink& sink) {
  TrimOutcome outcome;
  outcome.target = trim_target(plan.design.bands, plan.design.antenna.inputs.fmin,
                               plan.sweep.frequencies.back());
  const double target = outcome.target.low_mhz;
  const double limit = outcome.target.max_vswr;
  Trimmer trimmer(plan, fit, engine, limits, sink, outcome);
  std::vector<Cut> cuts(std::begin(trim_cuts), std::end(trim_cuts));
  std::vector<double> steps;
  std::vector<Trial> first{{0, 0.0}};
  for (std::size_t c = 0; c < cuts.size(); ++c) {
    steps.push_back(-0.02 * fit.lengths[length_index(fit.lengths, cuts[c])].designed);
    first.push_back({c, steps.back()});
  }
  const auto solved = trimmer.solve(first, cuts);
  const std::optional<double> fitted_edge =
      solved[0] ? falls_below(*solved[0], limit) : std::nullopt;
  // For each cut, its two nearest tries: (change, edge).
  std::vector<std::vector<std::pair<double, double>>> tries(cuts.size());
  std::vector<Trial> next;
  const double edge0 = fitted_edge.value_or(0.0);
  for (std::size_t c = 0; c < cuts.size() && fitted_edge.has_value(); ++c) {
    const auto edge = solved[c + 1] ? falls_below(*solved[c + 1], limit) : std::nullopt;
    if (!edge) {
      continue;
    }
    tries[c] = {{0.0, edge0}, {steps[c], *edge}};
    if (const auto change = secant_change(0.0, edge0, steps[c], *edge, target)) {
      next.push_back({c, bounded_change(fit, length_index(fit.lengths, cuts[c]), *change)});
    }
  }
  std::vector<std::optional<std::vector<SweepPoint>>> last(cuts.size());
  std::vector<double> last_change(cuts.size(), 0.0);
  for (int round = 0; round < most_trim_rounds && !next.empty(); ++round) {
    const auto got = trimmer.solve(next, cuts);
    std::vector<Trial> again;
    for (std::size_t i = 0; i < next.size(); ++i) {
      const std::size_t c = next[i].choice;
      last[c] = got[i];
      last_change[c] = next[i].change;
      const auto edge = got[i] ? falls_below(*got[i], limit) : std::nullopt;
      if (round + 1 == most_trim_rounds || !edge || std::abs(*edge - target) <= 0.003 * target) {
        continue;
      }
      // The secant again from the two tries nearest the target.
      auto& t = tries[c];
      t.emplace_back(next[i].change, *edge);
      std::sort(t.begin(), t.end(), [&](const auto& a, const auto& b) {
        return std::abs(a.second - target) < std::abs(b.second - target);
      });
      if (const auto change =
              secant_change(t[0].first, t[0].second, t[1].first, t[1].second, target)) {
        again.push_back({c, bounded_change(fit, length_index(fit.lengths, cuts[c]), *change)});
      }
    }
    next = std::move(again);
  }
  for (std::size_t c = 0; c < cuts.size(); ++c) {
    if (!last[c]) {
      continue;
    }
    const std::size_t i = length_index(fit.lengths, cuts[c]);
    outcome.choices.push_back(choice_of(cuts[c], last_change[c],
                                        fit.lengths[i].designed + fit.fit.params[i], *last[c],
                                        outcome.target));
  }
  std::stable_sort(outcome.choices.begin(), outcome.choices.end(), better);
  return outcome;
}

}  // namespace varnolt::sim
