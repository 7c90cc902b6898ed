// varnolt-sim: the VSWR of a varnolt design, simulated with nec2c before any
// metal is cut. Exit status: 0 done, 1 nec2c failed or a file could not be
// written, 2 bad options or a design the wire model cannot hold, 3 nec2c is
// not on the PATH, 130 stopped by the user.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "atomic_file.h"
#include "design_drawing.h"
#include "design_report.h"
#include "nec_runner.h"
#include "sim_options.h"
#include "svg_plot.h"
#include "vswr_summary.h"
#include "wire_model.h"

namespace {

using namespace varnolt::sim;

std::string radials_label(const WireModel& m) {
  return std::to_string(m.disc) + " disc / " + std::to_string(m.cone) + " cone radials";
}

// A figure as varnolt's report writes it.
std::string figure(double value) { return std::string(varnolt::format_figure(value).view()); }

// The design drawn to options.drawing; no engine is needed.
int write_drawing(const SimOptions& options) {
  varnolt::DesignInputs inputs;
  inputs.fmin = options.fmin;
  inputs.cmin_entered = options.cmin;
  inputs.disc_radials = static_cast<std::int16_t>(options.disc);
  inputs.cone_radials = static_cast<std::int16_t>(options.cone);
  const Drawing drawing = design_drawing(inputs, 2.0 * options.radius);
  if (drawing.svg.empty()) {
    std::cerr << "varnolt-sim: cannot draw the design: " << drawing.refusal << "\n";
    return 2;
  }
  if (const std::string error = write_file_atomically(options.drawing, drawing.svg);
      !error.empty()) {
    std::cerr << "varnolt-sim: " << error << "\n";
    return 1;
  }
  return 0;
}

int run(const SimOptions& options) {
  if (!options.drawing.empty()) {
    if (const int status = write_drawing(options); status != 0 || !options.deck) {
      return status;
    }
  }
  std::vector<WireModel> models;
  std::vector<std::pair<int, int>> counts{{options.disc, options.cone}};
  if (options.compare_disc && options.compare_cone) {
    counts.emplace_back(*options.compare_disc, *options.compare_cone);
  }
  for (const auto& [disc, cone] : counts) {
    ModelOutcome outcome = build_wire_model(options, disc, cone);
    if (!outcome.model) {
      std::cerr << "varnolt-sim: cannot model " << disc << " disc / " << cone
                << " cone radials: " << outcome.rejection << "\n";
      return 2;
    }
    models.push_back(std::move(*outcome.model));
  }

  const std::vector<double> frequencies = sweep_frequencies(options);
  if (options.deck) {
    for (const WireModel& m : models) {
      std::cout << nec_deck(m, options.from, options.step, frequencies.size());
    }
    return 0;
  }
  if (models.front().design.ratio_too_small) {
    std::cerr << "varnolt-sim: warning: Ls / Cmin is 22 or less; varnolt advises a smaller "
                 "Cmin.\n";
  }

  const char* path = std::getenv("PATH");
  const std::string engine = find_on_path("nec2c", path != nullptr ? path : "");
  if (engine.empty()) {
    std::cerr << "varnolt-sim: nec2c, the NEC2 engine, is not on the PATH. Install it with:\n"
                 "  apt-get install nec2c\n";
    return 3;
  }

  std::ofstream svg_file;
  if (!options.svg.empty()) {
    svg_file.open(options.svg, std::ios::binary | std::ios::trunc);
    if (!svg_file) {
      std::cerr << "varnolt-sim: cannot write " << options.svg << "\n";
      return 1;
    }
  }

  std::vector<DeckRun> decks;
  const std::vector<Chunk> chunks = split_sweep(frequencies.size(), options.jobs);
  for (const WireModel& m : models) {
    for (const Chunk& c : chunks) {
      decks.push_back({nec_deck(m, frequencies[c.first], options.step, c.count), c.count});
    }
  }
  const std::size_t total = frequencies.size() * models.size();
  const bool show_progress = isatty(STDERR_FILENO) == 1;
  const auto start = std::chrono::steady_clock::now();
  std::function<void(std::size_t)> progress;
  if (show_progress) {
    progress = [&](std::size_t done) {
      const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
      std::cerr << "\r" << progress_line(done, total, elapsed.count(), 30) << "   " << std::flush;
    };
    progress(0);
  }
  const RunResult result = run_decks(engine, decks, options.jobs, progress);
  if (show_progress) {
    std::cerr << "\n";
  }
  if (result.status == RunStatus::interrupted) {
    std::cerr << "varnolt-sim: stopped\n";
    return 130;
  }
  if (result.status == RunStatus::engine_failed) {
    std::cerr << "varnolt-sim: " << result.message << "\n";
    return 1;
  }

  std::vector<PlotSeries> series;
  std::size_t deck = 0;
  for (std::size_t i = 0; i < models.size(); ++i) {
    PlotSeries s{radials_label(models[i]), {}};
    for (std::size_t c = 0; c < chunks.size(); ++c, ++deck) {
      for (std::size_t k = 0; k < chunks[c].count; ++k) {
        const FeedImpedance& z = result.impedances[deck][k];
        s.points.push_back(
            {frequencies[chunks[c].first + k], z.r, z.x, vswr(z.r, z.x, options.z0)});
      }
    }
    series.push_back(std::move(s));
  }

  const bool several = series.size() > 1;
  for (std::size_t i = 0; i < series.size(); ++i) {
    const std::string summary = summary_text(summarize(series[i].points));
    if (options.csv) {
      std::cout << csv_text(series[i].points, i == 0,
                            several
                                ? std::optional<std::string>(std::to_string(models[i].disc) + "/" +
                                                             std::to_string(models[i].cone))
                                : std::nullopt);
      std::cerr << (several ? series[i].label + ":\n" : "") << summary;
    } else {
      std::cout << (i > 0 ? "\n" : "") << (several ? series[i].label + ":\n" : "")
                << table_text(series[i].points) << "\n"
                << summary;
    }
  }

  if (svg_file.is_open()) {
    const auto& d = models.front().design;
    std::string title = "VSWR of the disc-cone for Fmin " + mhz_text(options.fmin) + " MHz";
    std::string subtitle = "Ls = Cmax " + figure(d.ls) + " in, D " + figure(d.d) + " in, Cmin " +
                           figure(d.cmin) + " in, S " + figure(d.s) + " in, wire radius " +
                           figure(options.radius) + " in; free space, " + mhz_text(options.z0) +
                           "-ohm line";
    svg_file << svg_plot(title, subtitle, options.fmin, series);
    svg_file.close();
    if (!svg_file) {
      std::cerr << "varnolt-sim: cannot write " << options.svg << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  const ParsedCommandLine parsed = parse_command_line(args, std::thread::hardware_concurrency());
  switch (parsed.request) {
    case Request::help:
      std::cout << usage_text();
      return 0;
    case Request::version:
      std::cout << "varnolt-sim " << VARNOLT_SIM_VERSION << "\n";
      return 0;
    case Request::usage_error:
      std::cerr << "varnolt-sim: " << parsed.error << "\n\n" << usage_text();
      return 2;
    case Request::run:
      break;
  }
  return run(parsed.options);
}
