// SPDX-License-Identifier: MIT
#include "run/run_steps.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "engine/process_pool.h"
#include "io/output_file.h"
#include "nec/deck.h"
#include "run/exit_status.h"
#include "text/message_figures.h"

namespace varnolt::sim {

// Carries the parts of a run that surround the engines: the estimate and the path checks before,
// the progress line during, the failures and the exit status after. Messages go to standard error
// through say, while results go to standard output through write_out, which keeps the first
// failure in a StandardOutput for output_status to turn into a status. The progress line shares
// the screen with other text, so its frame is remembered in ProgressLine and has to be erased
// before that text is written.
void say(const std::string& message) { std::cerr << "varnolt-sim: " << message << "\n"; }

std::string duration_text(double seconds) {
  char text[48];
  // Tested before rounding, so 119.7 reads "about 120 s" while 120 itself reads "about 2 min".
  if (seconds < 120.0) {
    std::snprintf(text, sizeof text, "about %.0f s", seconds);
  } else {
    std::snprintf(text, sizeof text, "about %.0f min", seconds / 60.0);
  }
  return text;
}

std::string largest_model_text(const std::vector<SweepModel>& models) {
  int largest = 0;
  std::string kind;
  for (const SweepModel& m : models) {
    for (const ModelBand& band : m.bands) {
      // Models are ranked by segments per sector, not by their total: 5208 segments in 12 sectors
      // count as 434 and rank below a full model of 500.
      const int matrix = band.model.total_segments / band.model.sectors;
      // Strictly larger, so that of equal matrices the first is named; with no bands the text
      // stays empty.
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

void say_estimate(const std::vector<SweepModel>& models, std::size_t frequencies,
                  unsigned processes, const std::vector<SweepModel>& checks, bool denser,
                  std::size_t builds) {
  std::vector<SweepModel> all = models;
  all.insert(all.end(), checks.begin(), checks.end());
  const double seconds = planned_seconds(all, processes);
  // Negated, so that an estimate that is not a number stays silent too.
  if (!(seconds > long_run_seconds)) {
    return;
  }
  // Named from models alone: the checks add to the time above but not to the designs counted here.
  const std::string kind = largest_model_text(models);
  say("this run is expected to take " + duration_text(seconds) + ": " +
      std::to_string(frequencies) + " frequencies of " +
      (models.size() == 1 ? kind
                          : std::to_string(models.size()) + " designs, the largest " + kind) +
      (denser ? ", and again at twice the segment density" : "") +
      (builds > 0 ? ", and as " + std::to_string(builds) + " builds with a cut wrong (--tolerance)"
                  : std::string()) +
      ", on " + std::to_string(processes) + " nec2c process" + (processes == 1 ? "" : "es") +
      " at once");
}

std::string engine_or_explain() {
  const char* path = std::getenv("PATH");
  std::string engine = find_on_path("nec2c", path != nullptr ? path : "");
  if (engine.empty()) {
    std::cerr << "varnolt-sim: nec2c, the NEC2 engine, is not on the PATH. Install it with:\n"
                 "  apt-get install nec2c\n";
  }
  return engine;
}

bool output_place_writable(const std::string& path, const std::string& what) {
  if (path.empty()) {
    return true;
  }
  if (const int error = check_writable(path); error != 0) {
    say("cannot write " + what + " to " + path + ": " + std::strerror(error));
    return false;
  }
  return true;
}

int write_output_file(const std::string& path, const std::string& what, std::string_view text) {
  if (const int error = write_output(path, text); error != 0) {
    say("cannot write " + what + " to " + path + ": " + std::strerror(error));
    return run_failed;
  }
  return 0;
}

void write_out(StandardOutput& out, std::string_view text) {
  // Once a write has failed the rest is dropped, so callers may go on writing without testing each
  // call and ask output_status once at the end.
  if (out.reader_gone || out.error != 0) {
    return;
  }
  const int error = write_all(STDOUT_FILENO, text);
  // EPIPE comes back only where SIGPIPE does not end the process first.
  if (error == EPIPE) {
    out.reader_gone = true;
  } else {
    out.error = error;
  }
}

int output_status(const StandardOutput& out) {
  if (out.error != 0) {
    say("cannot write " + out.what + " to standard output: " + std::strerror(out.error));
    return run_failed;
  }
  return 0;
}

int print_decks(const std::vector<SweepModel>& models, const Sweep& sweep) {
  StandardOutput out{"the decks"};
  for (const SweepModel& m : models) {
    for (const ModelBand& band : m.bands) {
      write_out(out, band_deck(band, sweep, band.first, band.count));
    }
  }
  return output_status(out);
}

ProgressLine progress_line_on_stderr() { return {isatty(STDERR_FILENO) == 1, {}}; }

void draw(ProgressLine& line, const std::string& frame) {
  // The frame is remembered only when it was drawn, so erase finds nothing to clear when standard
  // error is not a terminal.
  if (line.on_terminal) {
    std::cerr << redrawn(frame) << std::flush;
    line.frame = frame;
  }
}

void erase(ProgressLine& line) {
  if (!line.frame.empty()) {
    std::cerr << redrawn("") << std::flush;
    line.frame.clear();
  }
}

void write_beside(ProgressLine& line, const std::function<void()>& write) {
  // Copied first, because erase clears line.frame and the same frame is needed for drawing again.
  const std::string frame = line.frame;
  erase(line);
  write();
  if (!frame.empty()) {
    draw(line, frame);
  }
}

std::string progress_text(const std::vector<JobProgress>& jobs, unsigned slots, double seconds,
                          int width) {
  std::size_t solved = 0;
  std::size_t total = 0;
  for (const JobProgress& j : jobs) {
    solved += j.solved;
    total += j.frequencies;
  }
  return progress_line(solved, total, seconds_left(jobs, slots, seconds), width);
}

SimulationResult simulate_shown(const std::string& engine, const std::vector<SweepModel>& models,
                                const Sweep& sweep, const SimulationLimits& limits,
                                ProgressLine& line, const FrameOf& frame_of,
                                const SolvedWatch& solved) {
  const ProgressWatch watch = [&](const std::vector<JobProgress>& jobs, unsigned slots,
                                  double seconds) { draw(line, frame_of(jobs, slots, seconds)); };
  // Off a terminal an empty watch is passed, so no frame is built for nothing.
  SimulationResult result =
      simulate(engine, models, sweep, limits, line.on_terminal ? watch : ProgressWatch(), solved);
  erase(line);
  return result;
}

std::string frequencies_text(const std::vector<std::size_t>& at, const Sweep& sweep) {
  // i is a position in at, not in the sweep: at[i] gives the sweep's index.
  auto label = [&](std::size_t i) {
    return mhz_text(sweep.frequencies[at[i]], sweep.label_decimals);
  };
  std::string text;
  // Each pass takes one stretch of consecutive indices, from i to j. Indices 0, 1, 4, 5, 6 take
  // two passes: the pair is joined by a comma, the stretch of three by "to".
  for (std::size_t i = 0; i < at.size();) {
    std::size_t j = i;
    while (j + 1 < at.size() && at[j + 1] == at[j] + 1) {
      ++j;
    }
    text += (text.empty() ? "" : ", ") + label(i);
    if (j == i + 1) {
      text += ", " + label(j);
    } else if (j > i + 1) {
      text += " to " + label(j);
    }
    i = j + 1;
  }
  return text + " MHz";
}

void say_failure(const EngineFailure& failure, const std::string& at, const std::string& whose) {
  say("nec2c failed at " + at + (whose.empty() ? "" : " (" + whose + ")") + ": " + failure.what);
  for (const std::string& line : failure.diagnostics) {
    std::cerr << "  " << line << "\n";
  }
}

int say_end(const SimulationResult& result, const std::string& ran, std::optional<double> timeout) {
  switch (result.end) {
    case SimulationEnd::solved:
      return 0;
    case SimulationEnd::engine_failed:
      return run_failed;
    case SimulationEnd::timed_out:
      say("stopped: the " + ran + " took longer than --timeout " +
          exact_text(timeout.value_or(0.0)) + " s");
      return run_failed;
    case SimulationEnd::stopped:
      say("stopped");
      return 128 + result.signal;
    case SimulationEnd::no_folder:
      say(result.error);
      return run_failed;
  }
  // Reached only by a value outside the cases above, which counts as a failure.
  return run_failed;
}

SweepPoint solved_point(double mhz, const FeedImpedance& z, double z0) {
  return {mhz, z.r, z.x, vswr(z.r, z.x, z0)};
}

std::vector<SweepPoint> solved_points(const std::vector<std::optional<FeedImpedance>>& impedances,
                                      const Sweep& sweep, double z0) {
  std::vector<SweepPoint> points;
  // Stops at the shorter of the two lists and skips unsolved frequencies, so the result can have
  // fewer points than the sweep, and its positions are then not the sweep's indices.
  for (std::size_t k = 0; k < sweep.frequencies.size() && k < impedances.size(); ++k) {
    if (const auto& z = impedances[k]) {
      points.push_back(solved_point(sweep.frequencies[k], *z, z0));
    }
  }
  return points;
}

}  // namespace varnolt::sim
