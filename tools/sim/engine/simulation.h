// SPDX-License-Identifier: MIT
// Simulating wire models over a sweep with nec2c: each model's sweep cut
// into engine jobs, the jobs run in a process pool, each output read as it
// is written, and believed only when the whole of it is sane; what was
// solved is put back together by frequency. simulate can be called as often
// as a program likes, one run after another.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/process_pool.h"
#include "engine/progress_bar.h"
#include "model/feed_impedance.h"
#include "model/sweep.h"
#include "model/sweep_model.h"
#include "nec/nec_output.h"

namespace varnolt::sim {

struct SimulationLimits {
  unsigned processes = 1;                 // engine processes at once
  std::optional<double> timeout_seconds;  // for the whole run
  double grace_seconds = 2.0;             // from SIGTERM to SIGKILL when stopping
};

// One engine process whose frequencies were not solved.
struct EngineFailure {
  std::size_t model = 0;
  // Where it failed, as indices into the sweep's frequencies: the one whose
  // table was wrong or missing, or every one of the process when the fault
  // is its whole run's.
  std::vector<std::size_t> at;
  std::string what;  // "it ended with status 8", "its resistance R = nan is not a finite number"
  // nec2c's own words: the last lines of its console, then the ERROR lines
  // of its output (or, if it failed and has none, the last line of it).
  std::vector<std::string> diagnostics;
};

enum class SimulationEnd { solved, engine_failed, timed_out, stopped, no_folder };

struct SimulationResult {
  SimulationEnd end = SimulationEnd::solved;
  int signal = 0;  // stopped: the signal
  // For each model, for each frequency of the sweep, the impedance at the
  // feed, where it was solved.
  std::vector<std::vector<std::optional<FeedImpedance>>> impedances;
  // The same for the radiation pattern, where the model's decks asked for
  // one: the grid's directions, in its order (pattern_fault finds none wrong).
  std::vector<std::vector<std::optional<std::vector<PatternPoint>>>> patterns;
  // The same for the average power gain, where the model's grid is averaged
  // (its solid angle the grid's, averaged_solid_angle), or where a band of
  // the model asks for its average gain test (ModelBand::average) at that
  // frequency; the test's directions are not kept in patterns, which hold
  // only the pattern a model asks for.
  std::vector<std::vector<std::optional<AverageGain>>> averages;
  // Where a run solved a model only where its curve needs it and estimated
  // the rest (run/sampled_run): for that model, for each frequency, the
  // estimate's likely error in VSWR as a fraction of it, where the
  // impedance above is estimated, not solved. Empty for a model solved at
  // every frequency (as simulate solves them all), or of a run that never
  // estimates.
  std::vector<std::vector<std::optional<double>>> estimated;
  std::vector<EngineFailure> failures;  // in the order of the models and frequencies
  std::string error;                    // no_folder: why
};

// Called about every quarter of a second while the run lasts, and once at
// its end, with where each job stands and the most processes at once.
using ProgressWatch =
    std::function<void(const std::vector<JobProgress>& jobs, unsigned processes, double seconds)>;

// Called each time an engine process's frequencies have been judged and
// merged, with the result so far (impedances and patterns of what has been
// solved, failures so far); the run goes on after it returns.
using SolvedWatch = std::function<void(const SimulationResult& so_far)>;

// What runs the engine processes: run_jobs, or a test's stand-in that plays
// their outcomes and writes their outputs into the places it reports.
using EngineRunner = std::function<PoolResult(const std::vector<ProcessJob>& jobs,
                                              const PoolLimits& limits, const PoolWatch& watch)>;

// The feed impedance of every model at every frequency of the sweep, with
// engine (a path, as find_on_path gives it) run as "engine -i deck.nec -o
// deck.out" in each job's private folder. Each band of each model is cut
// into engine processes by cost (share_by_cost, with frequency_seconds and
// setup_seconds), each on a deck of its own for its frequencies, and the
// costliest start first, at most limits.processes at once. An engine
// process's frequencies are solved only when it ended with status 0 and its
// output echoes the deck's structure (geometry_fault) and ends as nec2c ends
// a run, with a whole and sane table for each frequency asked, in the order
// asked, labelled with that frequency, whose rows are the deck's sources
// (feed_sources), in order, and, where the band's model asks for a pattern,
// followed by that pattern, and for an averaged grid by its average
// power gain over the grid's solid angle; where the band asks for its
// average gain test at a frequency (band_deck), that frequency's table is
// followed by the test's pattern and its average power gain over the test
// grid's solid angle, and no other frequency's table by a pattern or an
// average. Any other outcome is an engine failure;
// the other processes run on. A timeout or a stop signal ends the run at
// once, keeping what had been solved.
//
// An output is opened without waiting (a FIFO in its place does not hold
// the run), read only when it is a regular file (else its process fails),
// and at most 16 MiB of it each quarter second while its process runs, so
// that an output that never ends holds neither the clock nor a stop signal
// back; once its process has ended, it is read to its end unless the
// timeout passes or a stop signal comes first.
SimulationResult simulate(const std::string& engine, const std::vector<SweepModel>& models,
                          const Sweep& sweep, const SimulationLimits& limits,
                          const ProgressWatch& progress, const SolvedWatch& solved = {});

// The solid angle an averaged grid spans, in units of pi steradians, as
// nec2c prints it: 2 / symmetry for average_gain_grid(symmetry).
double averaged_solid_angle(const PatternGrid& grid);

// How long simulate is expected to take for models over their sweep, at
// most processes (>= 1) at once: when the last of the parts share_by_cost
// cuts them into ends, by frequency_seconds and setup_seconds.
double planned_seconds(const std::vector<SweepModel>& models, unsigned processes);

// The engine a run solves with: nec2c's path, as find_on_path gives it, and
// what runs its processes: run_jobs, or a test's stand-in.
struct Engine {
  std::string program;
  EngineRunner runner;
};

// simulate, with the engine's program run by its runner.
SimulationResult simulate(const Engine& engine, const std::vector<SweepModel>& models,
                          const Sweep& sweep, const SimulationLimits& limits,
                          const ProgressWatch& progress, const SolvedWatch& solved = {});

// The same, each model over a sweep of its own, sweeps[m] model m's (as
// many sweeps as models): a run that solves other frequencies of each model
// at once, its result's frequencies each model's own sweep's.
SimulationResult simulate(const Engine& engine, const std::vector<SweepModel>& models,
                          const std::vector<Sweep>& sweeps, const SimulationLimits& limits,
                          const ProgressWatch& progress, const SolvedWatch& solved = {});

// The same, with the processes run by runner instead of run_jobs.
SimulationResult simulate_through(const EngineRunner& runner, const std::string& engine,
                                  const std::vector<SweepModel>& models, const Sweep& sweep,
                                  const SimulationLimits& limits, const ProgressWatch& progress,
                                  const SolvedWatch& solved = {});
SimulationResult simulate_through(const EngineRunner& runner, const std::string& engine,
                                  const std::vector<SweepModel>& models,
                                  const std::vector<Sweep>& sweeps, const SimulationLimits& limits,
                                  const ProgressWatch& progress, const SolvedWatch& solved = {});

}  // namespace varnolt::sim
