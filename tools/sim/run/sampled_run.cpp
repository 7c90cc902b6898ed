// SPDX-License-Identifier: MIT
#include "run/sampled_run.h"

#include <algorithm>
#include <chrono>
#include <complex>
#include <optional>
#include <tuple>

#include "model/adaptive_sweep.h"
#include "run/run_steps.h"

namespace varnolt::sim {
namespace {

// Where one model of the run stands. A sampled model's plan is over its own
// frequencies, those its bands hold (the run's, or the cut of them a build
// of --tolerance solves), own[i] the run's index of its frequency i.
struct ModelSampling {
  bool sampled = false;
  std::vector<std::size_t> own;
  std::vector<std::optional<std::size_t>> own_index;  // of each of the run's frequencies
  SamplingPlan plan;
  SampledSweep state;
  std::vector<bool> asked;  // of an unsampled model, at the run's frequencies

  // Whether the run's frequency k is the model's and not asked for yet.
  bool may_ask(std::size_t k) const {
    return k < own_index.size() && own_index[k] && !state.asked[*own_index[k]];
  }
};

ModelSampling sampling_of_model(const SweepModel& model, const Sweep& sweep, bool sampled,
                                const std::vector<std::size_t>& always, double z0) {
  ModelSampling s;
  const std::size_t count = sweep.frequencies.size();
  s.sampled = sampled && !model.bands.empty();
  s.asked.assign(count, true);
  for (const ModelBand& band : model.bands) {
    // A model without bands, or the run's frequencies between them, solve
    // nothing, as simulate leaves them.
    std::fill_n(s.asked.begin() + static_cast<std::ptrdiff_t>(band.first), band.count, false);
  }
  if (!s.sampled) {
    return s;
  }
  s.own_index.assign(count, std::nullopt);
  for (const ModelBand& band : model.bands) {
    s.plan.bands.push_back({s.own.size(), band.count});
    for (std::size_t k = band.first; k < band.first + band.count; ++k) {
      s.own_index[k] = s.own.size();
      s.own.push_back(k);
      s.plan.mhz.push_back(sweep.frequencies[k]);
    }
  }
  for (const std::size_t k : always) {
    if (k < count && s.own_index[k]) {
      s.plan.always.push_back(*s.own_index[k]);
    }
  }
  s.plan.z0 = z0;
  s.state = nothing_sampled(s.plan);
  return s;
}

// A round's share of one model: the sweep of the frequencies it asks, and
// the model's bands over them.
struct RoundPart {
  std::size_t model = 0;
  std::vector<std::size_t> at;  // indices into the run's sweep, rising
  SweepModel bands;
  Sweep sweep;
};

RoundPart round_part(std::size_t m, const SweepModel& model, const Sweep& sweep,
                     std::vector<std::size_t> at) {
  RoundPart part;
  part.model = m;
  part.at = std::move(at);
  part.sweep = sweep;
  part.sweep.frequencies.clear();
  for (const std::size_t k : part.at) {
    part.sweep.frequencies.push_back(sweep.frequencies[k]);
  }
  // Each of the model's bands solves the frequencies asked of it on its own
  // deck, as one band of the round's sweep, with its average gain test
  // where its frequency is asked.
  part.bands = gathered_at(model, part.at);
  return part;
}

// The frequencies a model asks for this round, the run's indices.
std::vector<std::size_t> asks_of(const ModelSampling& s) {
  std::vector<std::size_t> asks;
  if (!s.sampled) {
    for (std::size_t k = 0; k < s.asked.size(); ++k) {
      if (!s.asked[k]) {
        asks.push_back(k);
      }
    }
    return asks;
  }
  for (const std::size_t i : next_frequencies(s.plan, s.state)) {
    asks.push_back(s.own[i]);
  }
  return asks;
}

// Asks for the run's frequencies asks of s, marked as asked.
void mark_asked(ModelSampling& s, const std::vector<std::size_t>& asks) {
  for (const std::size_t k : asks) {
    if (s.sampled) {
      s.state.asked[*s.own_index[k]] = true;
    } else {
      s.asked[k] = true;
    }
  }
}

// The round's result merged into the run's, at the run's frequencies, and
// into the sampled models' states where given.
void merge_round(SimulationResult& run, const std::vector<RoundPart>& parts, SimulationResult round,
                 std::vector<ModelSampling>* sampling) {
  for (std::size_t p = 0; p < parts.size(); ++p) {
    const RoundPart& part = parts[p];
    const std::size_t m = part.model;
    for (std::size_t i = 0; i < part.at.size(); ++i) {
      const std::size_t k = part.at[i];
      run.impedances[m][k] = round.impedances[p][i];
      run.patterns[m][k] = std::move(round.patterns[p][i]);
      run.averages[m][k] = round.averages[p][i];
      if (sampling != nullptr && (*sampling)[m].sampled && round.impedances[p][i]) {
        const FeedImpedance& z = *round.impedances[p][i];
        ModelSampling& s = (*sampling)[m];
        s.state.solved[*s.own_index[k]] = std::complex<double>(z.r, z.x);
      }
    }
  }
  for (EngineFailure f : round.failures) {
    const RoundPart& part = parts[f.model];
    f.model = part.model;
    for (std::size_t& k : f.at) {
      k = part.at[k];
    }
    run.failures.push_back(std::move(f));
  }
  std::stable_sort(run.failures.begin(), run.failures.end(),
                   [](const EngineFailure& a, const EngineFailure& b) {
                     return std::tie(a.model, a.at) < std::tie(b.model, b.at);
                   });
}

// The run's result with each sampled model's estimates in, within the
// tolerance, and marked.
SimulationResult with_estimates(SimulationResult run, const std::vector<ModelSampling>& sampling) {
  run.estimated.assign(sampling.size(), {});
  for (std::size_t m = 0; m < sampling.size(); ++m) {
    const ModelSampling& s = sampling[m];
    if (!s.sampled) {
      continue;
    }
    run.estimated[m].assign(run.impedances[m].size(), std::nullopt);
    const Curve curve = interpolated(s.plan, s.state);
    for (std::size_t i = 0; i < curve.size(); ++i) {
      const CurvePoint& p = curve[i];
      if (p.solved || s.state.asked[i] || !p.z || !(p.error <= s.plan.tolerance)) {
        continue;  // solved, failed where asked, or no estimate to trust
      }
      const std::size_t k = s.own[i];
      run.impedances[m][k] = FeedImpedance{p.z->real(), p.z->imag(), std::nullopt};
      run.estimated[m][k] = p.error;
    }
  }
  return run;
}

double seconds_since(std::chrono::steady_clock::time_point began) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

// The next round's parts, marked as asked: what each model's curve asks
// for; when no curve asks for more, the worst cases the run reports that
// were estimated; with each follower asking what its leader asks. None when
// the rounds are over.
std::vector<RoundPart> round_of(const std::vector<SweepModel>& models, const Sweep& sweep,
                                const SamplingRequest& request, const SimulationResult& run,
                                std::vector<ModelSampling>& sampling) {
  std::vector<std::vector<std::size_t>> asks(models.size());
  bool any = false;
  for (std::size_t m = 0; m < models.size(); ++m) {
    asks[m] = asks_of(sampling[m]);
    any = any || !asks[m].empty();
  }
  const bool first_round =
      std::none_of(sampling.begin(), sampling.end(), [](const ModelSampling& s) {
        return s.sampled &&
               std::find(s.state.asked.begin(), s.state.asked.end(), true) != s.state.asked.end();
      });
  if (request.reported && !first_round) {
    // What the run reports as its worst, where that is estimated so far,
    // solved with the round that refines the curves, and looked at again
    // once they agree.
    for (const auto& [m, k] : request.reported(with_estimates(run, sampling))) {
      if (m < models.size() && sampling[m].sampled && sampling[m].may_ask(k)) {
        asks[m].push_back(k);
        any = true;
      }
    }
  }
  if (!any) {
    return {};
  }
  for (std::size_t m = 0; m < models.size() && m < request.follows.size(); ++m) {
    const std::optional<std::size_t> leader = request.follows[m];
    if (leader && *leader < models.size() && *leader != m && sampling[m].sampled) {
      for (const std::size_t k : asks[*leader]) {
        if (sampling[m].may_ask(k)) {
          asks[m].push_back(k);
        }
      }
    }
  }
  std::vector<RoundPart> parts;
  for (std::size_t m = 0; m < models.size(); ++m) {
    std::vector<std::size_t>& a = asks[m];
    std::sort(a.begin(), a.end());
    a.erase(std::unique(a.begin(), a.end()), a.end());
    if (!a.empty()) {
      mark_asked(sampling[m], a);
      parts.push_back(round_part(m, models[m], sweep, a));
    }
  }
  return parts;
}

}  // namespace

bool samples_any(const SamplingRequest& request) {
  return std::find(request.sampled.begin(), request.sampled.end(), true) != request.sampled.end();
}

SimulationResult simulate_sampled(const Engine& engine, const std::vector<SweepModel>& models,
                                  const Sweep& sweep, const SimulationLimits& limits, RunSink& sink,
                                  const std::string& stage, const SamplingRequest& request,
                                  const SolvedWatch& solved) {
  if (!samples_any(request)) {
    return simulate_told(engine, models, sweep, limits, sink, stage, solved);
  }
  const auto began = std::chrono::steady_clock::now();
  const std::size_t count = sweep.frequencies.size();
  std::vector<ModelSampling> sampling;
  for (std::size_t m = 0; m < models.size(); ++m) {
    sampling.push_back(sampling_of_model(
        models[m], sweep, m < request.sampled.size() && request.sampled[m],
        m < request.always.size() ? request.always[m] : std::vector<std::size_t>{}, request.z0));
  }
  SimulationResult run;
  run.impedances.assign(models.size(), std::vector<std::optional<FeedImpedance>>(count));
  run.patterns.assign(models.size(), std::vector<std::optional<std::vector<PatternPoint>>>(count));
  run.averages.assign(models.size(), std::vector<std::optional<AverageGain>>(count));
  for (std::vector<RoundPart> parts = round_of(models, sweep, request, run, sampling);
       !parts.empty(); parts = round_of(models, sweep, request, run, sampling)) {
    std::vector<SweepModel> round_models;
    std::vector<Sweep> round_sweeps;
    for (const RoundPart& part : parts) {
      round_models.push_back(part.bands);
      round_sweeps.push_back(part.sweep);
    }
    const ProgressWatch watch = [&](const std::vector<JobProgress>& jobs, unsigned slots,
                                    double seconds) {
      sink.progress({stage, jobs, slots, seconds});
    };
    // The watcher sees the run so far as each engine process's frequencies
    // are merged, as simulate's own would.
    SolvedWatch round_solved;
    if (solved) {
      round_solved = [&](const SimulationResult& round_so_far) {
        SimulationResult so_far = run;
        merge_round(so_far, parts, round_so_far, nullptr);
        solved(so_far);
      };
    }
    SimulationResult round =
        simulate(engine, round_models, round_sweeps, limits_left(limits, seconds_since(began)),
                 watch, round_solved);
    sink.progress_ended();
    const SimulationEnd end = round.end;
    run.signal = round.signal;
    run.error = round.error;
    merge_round(run, parts, std::move(round), &sampling);
    if (end == SimulationEnd::timed_out || end == SimulationEnd::stopped ||
        end == SimulationEnd::no_folder) {
      run.end = end;
      return run;
    }
  }
  run.end = run.failures.empty() ? SimulationEnd::solved : SimulationEnd::engine_failed;
  run.signal = 0;
  return with_estimates(std::move(run), sampling);
}

double sampled_seconds(const std::vector<SweepModel>& models, const Sweep& sweep,
                       const SamplingRequest& request, unsigned processes) {
  // The later rounds of the default sweeps solved 12 to 16 % more than the
  // first (87 of 185 after 75, 97 after 84, for 16/16 and 4/8 at 100 MHz).
  constexpr double later_rounds = 1.2;
  std::vector<SweepModel> first;
  std::vector<SweepModel> whole;
  for (std::size_t m = 0; m < models.size(); ++m) {
    const ModelSampling s = sampling_of_model(
        models[m], sweep, m < request.sampled.size() && request.sampled[m],
        m < request.always.size() ? request.always[m] : std::vector<std::size_t>{}, request.z0);
    if (!s.sampled) {
      whole.push_back(models[m]);
      continue;
    }
    std::vector<bool> at(sweep.frequencies.size(), false);
    for (const std::size_t i : first_frequencies(s.plan)) {
      at[s.own[i]] = true;
    }
    first.push_back(only_at(models[m], at));
  }
  if (first.empty()) {
    return planned_seconds(whole, processes);
  }
  // Both at once, as a round runs them, the later rounds' share on the
  // sampled ones alone.
  std::vector<SweepModel> all = first;
  all.insert(all.end(), whole.begin(), whole.end());
  return planned_seconds(all, processes) + (later_rounds - 1.0) * planned_seconds(first, processes);
}

SampledCount sampled_count(const SimulationResult& result, std::size_t model) {
  SampledCount c;
  const auto& z = result.impedances[model];
  c.frequencies = z.size();
  const bool marked = model < result.estimated.size() && !result.estimated[model].empty();
  for (std::size_t k = 0; k < z.size(); ++k) {
    if (marked && result.estimated[model][k]) {
      c.largest_error = std::max(c.largest_error, *result.estimated[model][k]);
    } else if (z[k]) {
      ++c.solved;
    }
  }
  return c;
}

}  // namespace varnolt::sim
