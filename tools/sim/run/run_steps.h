// SPDX-License-Identifier: MIT
// The steps every run shares: its engine runs, their progress told to the
// run's sink; what their failures and ends say; the estimate a long run
// tells first; the points of what was solved.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/simulation.h"
#include "model/feed_impedance.h"
#include "model/sweep.h"
#include "model/sweep_model.h"
#include "model/vswr.h"
#include "run/run_sink.h"

namespace varnolt::sim {

// Runs whose plan is expected to take longer than this say so first.
inline constexpr double long_run_seconds = 10.0;

// A run's expected time as a message reads it: "about 14 s", "about 6 min".
std::string duration_text(double seconds);

// The largest matrix of models as a message names it: "a full model of
// 2881 segments", "a 12-fold symmetric model of 434 segments a sector".
std::string largest_model_text(const std::vector<SweepModel>& models);

// Tells, before a run whose plan is expected to take more than
// long_run_seconds, how long and why: "this run is expected to take about
// 40 s: 185 frequencies of a full model of 2321 segments, on 4 nec2c
// processes at once". Nothing for a shorter one.
// The checks that the run solves beside models count in the time, and those
// at twice the segment density are named: "..., and again at twice the
// segment density, on 4 ...". The builds of --tolerance among the checks are
// named too: "..., and as 8 builds with a cut wrong (--tolerance), on ...".
// expected, where given, is the time expected (a sampled run's,
// sampled_seconds), else planned_seconds of the models and checks.
void tell_estimate(RunSink& sink, const std::vector<SweepModel>& models, std::size_t frequencies,
                   unsigned processes, const std::vector<SweepModel>& checks = {},
                   bool denser = false, std::size_t builds = 0,
                   std::optional<double> expected = std::nullopt);

// simulate through engine, its progress told to sink with stage before it
// (RunProgress), and progress_ended once the engines have ended.
SimulationResult simulate_told(const Engine& engine, const std::vector<SweepModel>& models,
                               const Sweep& sweep, const SimulationLimits& limits, RunSink& sink,
                               const std::string& stage, const SolvedWatch& solved = {});

// The limits with what is left of the timeout after seconds spent (at
// least a millisecond, so that a run past it stops at once).
SimulationLimits limits_left(const SimulationLimits& limits, double seconds);

// "nec2c failed at AT (WHOSE): what", without the parentheses for an empty
// whose, and under it nec2c's own words.
void tell_failure(RunSink& sink, const EngineFailure& failure, const std::string& at,
                  const std::string& whose);

// What the end of an engine run says: timed out, "stopped: the RUN took
// longer than --timeout T s"; stopped by a signal, "stopped"; no folder,
// why; solved or an engine failure, nothing (each failure was told). ran is
// "run" or "search"; timeout is the --timeout given.
void tell_end(RunSink& sink, const SimulationResult& result, const std::string& ran,
              std::optional<double> timeout);

// How a run ended, for its face to judge: as its last engine run that did
// not solve ended, else solved.
struct RunEnd {
  SimulationEnd end = SimulationEnd::solved;
  int signal = 0;  // stopped: the signal
};
RunEnd end_of(const SimulationResult& result);

// A frequency whose impedance was solved, with its VSWR on a line of z0 ohms.
SweepPoint solved_point(double mhz, const FeedImpedance& z, double z0);

// The frequencies of the sweep whose impedance was solved, in order, with
// their VSWR on a line of z0 ohms.
std::vector<SweepPoint> solved_points(const std::vector<std::optional<FeedImpedance>>& impedances,
                                      const Sweep& sweep, double z0);

}  // namespace varnolt::sim
