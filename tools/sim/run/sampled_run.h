// SPDX-License-Identifier: MIT
// An engine run that solves each sweep only where its curve needs it
// (model/adaptive_sweep): round by round, a coarse set of each band's
// frequencies, then more where two local estimates of the impedance
// disagree, every model of the run in the same rounds; the other
// frequencies estimated from solved ones of their own band. Whatever a run
// reports as a worst case is solved before the run ends, so that no figure
// a builder reads as the worst comes from an estimate.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/simulation.h"
#include "model/sampled_count.h"
#include "model/sweep.h"
#include "model/sweep_model.h"
#include "run/run_sink.h"

namespace varnolt::sim {

// A frequency of one model of a run: (model, index into the sweep).
using ModelFrequency = std::pair<std::size_t, std::size_t>;

// The frequencies whose figures a run reports as worst cases, read from
// what it has so far (the impedances solved and estimated, the estimates
// marked in result.estimated): those that were estimated are solved, and
// the question asked again, until every one it names is solved.
using ReportedFrequencies = std::function<std::vector<ModelFrequency>(const SimulationResult&)>;

struct SamplingRequest {
  // For each model of the run, whether it is sampled; one that is not is
  // solved at every frequency in the first round, as simulate solves it (a
  // pattern asked at every frequency, a mast whose coax's current each row
  // shows, a model of one frequency a band). Fewer entries than models
  // leave the rest unsampled: a request of none is simulate's own run.
  std::vector<bool> sampled;
  // For each sampled model, the frequencies solved whatever its curve (the
  // pattern's, --at's); fewer entries than models leave the rest with none.
  std::vector<std::vector<std::size_t>> always;
  // For a sampled model, another sampled model whose every frequency it
  // solves too, in the same round, beside those its own curve asks: a cut
  // of --tolerance the nominal's, a twice-density sweep its design's, so
  // that the difference of two near curves is taken between estimates from
  // the same frequencies, whose errors then cancel. Fewer entries than
  // models, or none, leave a model to its own curve.
  std::vector<std::optional<std::size_t>> follows;
  double z0 = 50.0;              // the line the estimates' VSWR is judged on, ohms
  ReportedFrequencies reported;  // none: nothing beyond the curve
};

// Whether a request samples any model.
bool samples_any(const SamplingRequest& request);

// models over sweep, as simulate_told solves them (its progress told to
// sink with stage, the solved watch called as each engine process's
// frequencies are merged), but each sampled model solved only where its
// curve needs it: the result has each model's impedance at every frequency
// of the sweep, solved or estimated (result.estimated says which, and how
// well), and its patterns and averages where solved. An estimate is kept
// only within the sampling's tolerance: a frequency the engine failed at,
// and the rest of a band where it failed at every one asked, are left
// unsolved. A run that timed out or was stopped estimates nothing: it keeps
// what was solved. Its end is the first round's that timed out, was stopped
// or had no folder, else engine_failed where any round had a failure (each
// in the result, at the sweep's frequencies), else solved. With nothing
// sampled it is simulate_told's run itself.
SimulationResult simulate_sampled(const Engine& engine, const std::vector<SweepModel>& models,
                                  const Sweep& sweep, const SimulationLimits& limits, RunSink& sink,
                                  const std::string& stage, const SamplingRequest& request,
                                  const SolvedWatch& solved = {});

// How long simulate_sampled is expected to take for models over sweep with
// request, at most processes (>= 1) at once: planned_seconds of each
// sampled model's first round, and of the rest whole, with the later
// rounds' share that real disc-cones' sweeps take (a fifth more).
double sampled_seconds(const std::vector<SweepModel>& models, const Sweep& sweep,
                       const SamplingRequest& request, unsigned processes);

// How much of model's sweep in result was solved.
SampledCount sampled_count(const SimulationResult& result, std::size_t model);

}  // namespace varnolt::sim
