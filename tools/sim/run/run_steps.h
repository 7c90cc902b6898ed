// SPDX-License-Identifier: MIT
// The steps that the design run and the cover run share: speaking to the
// builder, the checks made before any engine starts, standard output and
// the output files, the progress line, the engines' run under it, and what
// the end of that run says and means.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/progress_bar.h"
#include "engine/simulation.h"
#include "model/sweep.h"
#include "model/sweep_model.h"
#include "model/vswr.h"

namespace varnolt::sim {

// "varnolt-sim: message" and a line break, on standard error.
void say(const std::string& message);

// Runs whose plan is expected to take longer than this say so first.
inline constexpr double long_run_seconds = 10.0;

// A run's expected time as a message reads it: "about 14 s", "about 6 min".
std::string duration_text(double seconds);

// Says, before a run whose plan is expected to take more than
// long_run_seconds, how long and why: "this run is expected to take about
// 40 s: 185 frequencies of a full model of 2321 segments, on 4 nec2c
// processes at once". Nothing for a shorter one.
// The checks that the run solves beside models (checked_models' others) count
// in the time, and those at twice the segment density are named: "...,
// and again at twice the segment density, on 4 ...".
// The builds of --tolerance among the checks are named too: "..., and as 8
// builds with a cut wrong (--tolerance), on ...".
void say_estimate(const std::vector<SweepModel>& models, std::size_t frequencies,
                  unsigned processes, const std::vector<SweepModel>& checks = {},
                  bool denser = false, std::size_t builds = 0);

// The largest matrix of models as a message names it: "a full model of
// 2881 segments", "a 12-fold symmetric model of 434 segments a sector".
std::string largest_model_text(const std::vector<SweepModel>& models);

// The nec2c on the PATH, or empty after telling the builder how to install
// it.
std::string engine_or_explain();

// Whether an output of the run (what: "the plot") can be written at path
// (check_writable), after saying why not, with the path and the system's
// reason, when it cannot: "cannot write the plot to plots: Is a directory";
// true for an empty path, which asks for no file.
bool output_place_writable(const std::string& path, const std::string& what);

// text written to the output file at path (write_output): 0, or run_failed
// after saying "cannot write WHAT to PATH: " and the system's reason.
int write_output_file(const std::string& path, const std::string& what, std::string_view text);

// Standard output. A reader that has gone (EPIPE, as with "| head -1") ends
// what is written there, silently: the run goes on, its files are still
// written, and its status is what it would have been. Any other failed
// write ends it too and is the run's failure.
struct StandardOutput {
  std::string what;  // what goes there, for the message: "the table"
  bool reader_gone = false;
  int error = 0;  // of the write that failed, but EPIPE
};
void write_out(StandardOutput& out, std::string_view text);
// 0, or run_failed after saying "cannot write WHAT to standard output: "
// and the reason.
int output_status(const StandardOutput& out);

// The decks of every band of every model, in order, to standard output
// (as "the decks"): output_status's 0 or run_failed.
int print_decks(const std::vector<SweepModel>& models, const Sweep& sweep);

// The progress line, on standard error when it is a terminal, else
// nowhere: a frame redrawn in place (redrawn), erased when the run ends or
// while something else is written to the screen.
struct ProgressLine {
  bool on_terminal = false;
  std::string frame;  // on the screen now; empty when none is
};
ProgressLine progress_line_on_stderr();
void draw(ProgressLine& line, const std::string& frame);
void erase(ProgressLine& line);
// write() while no frame is on the screen: the frame is erased first and
// drawn again after it.
void write_beside(ProgressLine& line, const std::function<void()>& write);

// The bar of width characters, the frequencies solved and the time left,
// of the jobs of a run as simulate reports them (progress_line).
std::string progress_text(const std::vector<JobProgress>& jobs, unsigned slots, double seconds,
                          int width);

// simulate, with each frame of line given by frame_of (from the jobs, as
// ProgressWatch has them), and line erased once the run has ended.
using FrameOf = std::function<std::string(const std::vector<JobProgress>& jobs, unsigned slots,
                                          double seconds)>;
SimulationResult simulate_shown(const std::string& engine, const std::vector<SweepModel>& models,
                                const Sweep& sweep, const SimulationLimits& limits,
                                ProgressLine& line, const FrameOf& frame_of,
                                const SolvedWatch& solved = {});

// Frequencies as the table labels them, given by their indices in the
// sweep, rising; consecutive sweep points joined: "126 MHz", "126, 131 MHz",
// "126 to 141 MHz", "80, 85, 300 to 310 MHz".
std::string frequencies_text(const std::vector<std::size_t>& at, const Sweep& sweep);

// "nec2c failed at AT (WHOSE): what", without the parentheses for an empty
// whose, and under it nec2c's own words, each line indented by two spaces.
void say_failure(const EngineFailure& failure, const std::string& at, const std::string& whose);

// What the end of a run says, and its status: timed out, "stopped: the RUN
// took longer than --timeout T s" and run_failed; stopped by a signal,
// "stopped" and 128 + the signal; no folder, why, and run_failed; an engine
// failure, nothing more (each was said) and run_failed; solved, nothing and
// 0. ran is "run" or "search"; timeout is the --timeout given.
int say_end(const SimulationResult& result, const std::string& ran, std::optional<double> timeout);

// A frequency whose impedance was solved, with its VSWR on a line of z0 ohms.
SweepPoint solved_point(double mhz, const FeedImpedance& z, double z0);

// The frequencies of the sweep whose impedance was solved, in order, with
// their VSWR on a line of z0 ohms.
std::vector<SweepPoint> solved_points(const std::vector<std::optional<FeedImpedance>>& impedances,
                                      const Sweep& sweep, double z0);

}  // namespace varnolt::sim
