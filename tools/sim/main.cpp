// varnolt-sim: the VSWR of a varnolt design, simulated with nec2c before any
// metal is cut. Exit status: 0 done; 1 nec2c failed, the run took longer
// than --timeout, or an output could not be written; 2 bad options or a
// design the wire model cannot hold; 3 nec2c is not on the PATH; 128 + the
// signal's number when stopped by SIGINT, SIGTERM, SIGHUP or SIGQUIT.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "design_report.h"
#include "message_figures.h"
#include "output_file.h"
#include "process_pool.h"
#include "progress_bar.h"
#include "sim_options.h"
#include "simulation.h"
#include "svg_plot.h"
#include "sweep.h"
#include "vswr_summary.h"
#include "wire_model.h"

namespace {

using namespace varnolt::sim;

constexpr int engine_failed = 1;
constexpr int cannot_model = 2;
constexpr int no_engine = 3;

std::string radials_label(const WireModel& m) {
  return std::to_string(m.inputs.disc_radials) + " disc / " +
         std::to_string(m.inputs.cone_radials) + " cone radials";
}

// A figure as varnolt's report writes it.
std::string figure(double value) { return std::string(varnolt::format_figure(value).view()); }

void say(const std::string& message) { std::cerr << "varnolt-sim: " << message << "\n"; }

// Standard output, where a reader that has gone ends the table and nothing
// else; a write that fails otherwise is the run's failure.
struct TableOutput {
  bool reader_gone = false;
  int error = 0;
  void write(const std::string& text) {
    if (reader_gone || error != 0) {
      return;
    }
    const int e = write_all(STDOUT_FILENO, text);
    if (e == EPIPE) {
      reader_gone = true;
    } else {
      error = e;
    }
  }
  int status() const {
    if (error != 0) {
      say(std::string("cannot write the table to standard output: ") + std::strerror(error));
      return engine_failed;
    }
    return 0;
  }
};

// Frequencies as the table labels them, consecutive sweep points joined:
// "126 MHz", "126, 131 MHz", "126 to 141 MHz", "80, 85, 300 to 310 MHz".
std::string frequencies_text(const std::vector<double>& mhz, const Sweep& sweep) {
  std::vector<std::size_t> at;
  for (const double f : mhz) {
    for (std::size_t k = 0; k < sweep.frequencies.size(); ++k) {
      if (sweep.frequencies[k] == f) {
        at.push_back(k);
        break;
      }
    }
  }
  std::string text;
  for (std::size_t i = 0; i < at.size();) {
    std::size_t j = i;
    while (j + 1 < at.size() && at[j + 1] == at[j] + 1) {
      ++j;
    }
    auto label = [&](std::size_t n) {
      return mhz_text(sweep.frequencies[at[n]], sweep.label_decimals);
    };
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

void show_progress(const std::vector<JobProgress>& jobs, unsigned slots, double seconds) {
  std::size_t solved = 0;
  std::size_t total = 0;
  for (const JobProgress& j : jobs) {
    solved += j.solved;
    total += j.frequencies;
  }
  std::cerr << redrawn(progress_line(solved, total, seconds_left(jobs, slots, seconds), 30))
            << std::flush;
}

std::string wire_line(const WireModel& m) {
  return "Wire: " + m.wire_size + " tube or rod (radius " + figure_text(m.radius) + " in), " +
         m.wire_reason + "; --radius sets another\n";
}

std::string plot_of(const SimOptions& options, const WireModel& m,
                    const std::vector<PlotSeries>& series) {
  const auto& d = m.design;
  const std::string title = "VSWR of the disc-cone for Fmin " + mhz_text(options.fmin) + " MHz";
  const std::string wire = m.wire_size.empty() ? "" : " (" + m.wire_size + ")";
  const std::string subtitle = "Ls = Cmax " + figure(d.ls) + " in, D " + figure(d.d) +
                               " in, Cmin " + figure(d.cmin) + " in, S " + figure(d.s) +
                               " in, wire radius " + figure(m.radius) + " in" + wire +
                               "; free space, " + mhz_text(options.z0) + "-ohm line";
  return svg_plot(title, subtitle, series);
}

int run(const SimOptions& options) {
  // Models.
  ModelsOutcome built = build_wire_models(designs_of(options), options.radius, options.to);
  if (built.models.empty()) {
    const varnolt::DesignInputs refused = designs_of(options)[built.refused];
    say("cannot model " + std::to_string(refused.disc_radials) + " disc / " +
        std::to_string(refused.cone_radials) + " cone radials: " + built.rejection);
    return cannot_model;
  }
  const std::vector<WireModel>& models = built.models;
  const Sweep sweep = make_sweep(options.from, options.to, options.step);
  if (options.deck) {
    TableOutput out;
    for (const WireModel& m : models) {
      out.write(nec_deck(m, sweep.from, sweep.step, sweep.frequencies.size()));
    }
    return out.status();
  }
  if (models.front().design.ratio_too_small) {
    say("warning: Ls / Cmin is 22 or less; varnolt advises a smaller Cmin.");
  }

  // Run.
  const char* path = std::getenv("PATH");
  const std::string engine = find_on_path("nec2c", path != nullptr ? path : "");
  if (engine.empty()) {
    std::cerr << "varnolt-sim: nec2c, the NEC2 engine, is not on the PATH. Install it with:\n"
                 "  apt-get install nec2c\n";
    return no_engine;
  }
  if (!options.svg.empty()) {
    if (const int error = check_replaceable(options.svg); error != 0) {
      say("cannot write the plot to " + options.svg + ": " + std::strerror(error));
      return engine_failed;
    }
  }
  const bool on_terminal = isatty(STDERR_FILENO) == 1;
  const SimulationResult result =
      simulate(engine, models, sweep, {options.jobs, options.timeout_seconds, 2.0},
               on_terminal ? ProgressWatch(show_progress) : ProgressWatch());
  if (on_terminal) {
    std::cerr << "\n";
  }
  switch (result.end) {
    case SimulationEnd::stopped:
      say("stopped");
      return 128 + result.signal;
    case SimulationEnd::no_folder:
      say(result.error);
      return engine_failed;
    case SimulationEnd::timed_out:
    case SimulationEnd::engine_failed:
    case SimulationEnd::solved:
      break;
  }

  // Table.
  const bool complete = result.end == SimulationEnd::solved;
  const bool several = models.size() > 1;
  std::vector<PlotSeries> series;
  TableOutput out;
  // The wire chosen, if the builder gave none, heads what a builder reads:
  // the table, or with --csv the summary.
  std::string wire = models.front().wire_size.empty() ? "" : wire_line(models.front());
  bool header = true;
  for (std::size_t i = 0; i < models.size(); ++i) {
    PlotSeries s{radials_label(models[i]), {}};
    for (std::size_t k = 0; k < sweep.frequencies.size(); ++k) {
      if (const auto& z = result.impedances[i][k]) {
        s.points.push_back({sweep.frequencies[k], z->r, z->x, vswr(z->r, z->x, options.z0)});
      }
    }
    if (!s.points.empty()) {
      const std::string summary =
          complete ? summary_text(summarize(s.points), sweep.label_decimals) : "";
      const std::string label = several ? s.label + ":\n" : "";
      if (options.csv) {
        out.write(csv_text(s.points, header,
                           several ? std::optional<std::string>(
                                         std::to_string(models[i].inputs.disc_radials) + "/" +
                                         std::to_string(models[i].inputs.cone_radials))
                                   : std::nullopt));
        if (complete) {
          std::cerr << std::exchange(wire, "") << label << summary;
        }
      } else {
        out.write((header ? std::exchange(wire, "") : "\n") + label +
                  table_text(s.points, sweep.label_decimals) + (complete ? "\n" + summary : ""));
      }
      header = false;
    }
    series.push_back(std::move(s));
  }
  for (const EngineFailure& f : result.failures) {
    say("nec2c failed at " + frequencies_text(f.mhz, sweep) +
        (several ? " (" + radials_label(models[f.model]) + ")" : "") + ": " + f.what);
    for (const std::string& line : f.diagnostics) {
      std::cerr << "  " << line << "\n";
    }
  }
  if (result.end == SimulationEnd::timed_out) {
    say("stopped: the run took longer than --timeout " + exact_text(*options.timeout_seconds) +
        " s");
  }
  for (std::size_t i = 0; i < models.size(); ++i) {
    std::vector<double> unsolved;
    for (std::size_t k = 0; k < sweep.frequencies.size(); ++k) {
      if (!result.impedances[i][k]) {
        unsolved.push_back(sweep.frequencies[k]);
      }
    }
    if (!unsolved.empty()) {
      say(std::string("not solved") + (several ? " with " + radials_label(models[i]) : "") + ": " +
          frequencies_text(unsolved, sweep));
    }
  }

  // Plot.
  int status = out.status();
  if (!complete) {
    return engine_failed;
  }
  if (!options.svg.empty()) {
    if (const int error = replace_file(options.svg, plot_of(options, models.front(), series));
        error != 0) {
      say("cannot write the plot to " + options.svg + ": " + std::strerror(error));
      status = engine_failed;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  occupy_closed_standard_streams();
  // A reader of the table that goes away ends the table (EPIPE), not the
  // run, so that the plot is still written.
  signal(SIGPIPE, SIG_IGN);
  std::vector<std::string_view> args(argv + 1, argv + argc);
  const ParsedCommandLine parsed = parse_command_line(args, std::thread::hardware_concurrency());
  TableOutput out;
  switch (parsed.request) {
    case Request::help:
      out.write(usage_text());
      return out.status();
    case Request::version:
      out.write(std::string("varnolt-sim ") + VARNOLT_SIM_VERSION + "\n");
      return out.status();
    case Request::usage_error:
      std::cerr << "varnolt-sim: " << parsed.error << "\n\n" << usage_text();
      return cannot_model;
    case Request::run:
      break;
  }
  return run(parsed.options);
}
