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

// Where one model of the run stands.
struct ModelSampling {
  bool sampled = false;
  SamplingPlan plan;
  SampledSweep state;
  std::vector<bool> asked;  // of an unsampled model: all once its round is planned
};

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
  part.bands.description = model.description;
  part.bands.too_large = model.too_large;
  // Each of the model's bands solves the frequencies asked of it on its own
  // deck, as one band of the round's sweep: its asked ones stand together
  // there, whatever lies between them in the run's.
  std::size_t i = 0;
  for (const ModelBand& band : model.bands) {
    const std::size_t first = i;
    while (i < part.at.size() && part.at[i] < band.first + band.count) {
      ++i;
    }
    if (i > first) {
      part.bands.bands.push_back({first, i - first, band.model});
    }
  }
  return part;
}

// The frequencies a model asks for this round.
std::vector<std::size_t> asks_of(ModelSampling& s) {
  if (!s.sampled) {
    std::vector<std::size_t> all;
    for (std::size_t k = 0; k < s.asked.size(); ++k) {
      if (!s.asked[k]) {
        all.push_back(k);
      }
    }
    return all;
  }
  return next_frequencies(s.plan, s.state);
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
        (*sampling)[m].state.solved[k] = std::complex<double>(z.r, z.x);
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
    run.estimated[m].assign(s.plan.mhz.size(), std::nullopt);
    const Curve curve = interpolated(s.plan, s.state);
    for (std::size_t k = 0; k < curve.size(); ++k) {
      const CurvePoint& p = curve[k];
      if (p.solved || s.state.asked[k] || !p.z || !(p.error <= s.plan.tolerance)) {
        continue;  // solved, failed where asked, or no estimate to trust
      }
      run.impedances[m][k] = FeedImpedance{p.z->real(), p.z->imag(), std::nullopt};
      run.estimated[m][k] = p.error;
    }
  }
  return run;
}

double seconds_since(std::chrono::steady_clock::time_point began) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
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
  std::vector<ModelSampling> sampling(models.size());
  for (std::size_t m = 0; m < models.size(); ++m) {
    ModelSampling& s = sampling[m];
    s.sampled = m < request.sampled.size() && request.sampled[m] && !models[m].bands.empty();
    s.asked.assign(count, false);
    if (s.sampled) {
      s.plan.mhz = sweep.frequencies;
      s.plan.bands = sampled_bands(models[m]);
      s.plan.always = m < request.always.size() ? request.always[m] : std::vector<std::size_t>{};
      s.plan.z0 = request.z0;
      s.state = nothing_sampled(s.plan);
    } else {
      // A model without bands solves nothing, as simulate leaves it.
      std::vector<bool> none(count, true);
      for (const ModelBand& band : models[m].bands) {
        std::fill_n(none.begin() + static_cast<std::ptrdiff_t>(band.first), band.count, false);
      }
      s.asked = none;
    }
  }
  SimulationResult run;
  run.impedances.assign(models.size(), std::vector<std::optional<FeedImpedance>>(count));
  run.patterns.assign(models.size(), std::vector<std::optional<std::vector<PatternPoint>>>(count));
  run.averages.assign(models.size(), std::vector<std::optional<AverageGain>>(count));
  std::vector<ModelFrequency> worst;  // named by reported, to be solved in the next round
  while (true) {
    std::vector<std::vector<std::size_t>> asks(models.size());
    bool any = false;
    for (std::size_t m = 0; m < models.size(); ++m) {
      asks[m] = asks_of(sampling[m]);
      any = any || !asks[m].empty();
    }
    if (!any && request.reported) {
      // The curves agree everywhere: solve what the run reports as its
      // worst, where that was estimated, and look again.
      for (const auto& [m, k] : request.reported(with_estimates(run, sampling))) {
        if (m < models.size() && sampling[m].sampled && k < count && !sampling[m].state.asked[k]) {
          asks[m].push_back(k);
          any = true;
        }
      }
    }
    if (!any) {
      break;
    }
    for (std::size_t m = 0; m < models.size() && m < request.follows.size(); ++m) {
      const std::optional<std::size_t> leader = request.follows[m];
      if (leader && *leader < models.size() && *leader != m && sampling[m].sampled) {
        for (const std::size_t k : asks[*leader]) {
          if (!sampling[m].state.asked[k]) {
            asks[m].push_back(k);
          }
        }
      }
    }
    for (std::vector<std::size_t>& a : asks) {
      std::sort(a.begin(), a.end());
      a.erase(std::unique(a.begin(), a.end()), a.end());
    }
    std::vector<RoundPart> parts;
    for (std::size_t m = 0; m < models.size(); ++m) {
      if (asks[m].empty()) {
        continue;
      }
      for (const std::size_t k : asks[m]) {
        (sampling[m].sampled ? sampling[m].state.asked : sampling[m].asked)[k] = true;
      }
      parts.push_back(round_part(m, models[m], sweep, asks[m]));
    }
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
