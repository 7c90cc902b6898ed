// SPDX-License-Identifier: MIT
#include "run/design_run.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/process_pool.h"
#include "engine/progress_bar.h"
#include "engine/simulation.h"
#include "io/output_file.h"
#include "model/ground.h"
#include "model/sweep.h"
#include "model/vswr.h"
#include "model/wire_model.h"
#include "nec/deck.h"
#include "report/pattern_summary.h"
#include "report/svg/design_drawing.h"
#include "report/svg/pattern_plot.h"
#include "report/svg/svg_plot.h"
#include "report/vswr_table.h"
#include "run/program_run.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

std::string radials_label(const WireModel& m) {
  return std::to_string(m.inputs.disc_radials) + " disc / " +
         std::to_string(m.inputs.cone_radials) + " cone radials";
}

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
      return run_failed;
    }
    return 0;
  }
};

// Frequencies as the table labels them, given by their indices in the
// sweep, rising; consecutive sweep points joined: "126 MHz", "126, 131 MHz",
// "126 to 141 MHz", "80, 85, 300 to 310 MHz".
std::string frequencies_text(const std::vector<std::size_t>& at, const Sweep& sweep) {
  auto label = [&](std::size_t i) {
    return mhz_text(sweep.frequencies[at[i]], sweep.label_decimals);
  };
  std::string text;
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

// After the model's name: where it stands, when not in free space (", over
// average ground (...), its cone's tips 10 ft (120 in) above it"), and the
// line's break.
std::string where_line(const SimOptions& options) {
  if (options.ground.kind == GroundKind::free_space) {
    return "\n";
  }
  return "; over " + ground_text(options.ground) + ", its cone's tips " +
         height_text(options.height, options.height_unit) + " above it\n";
}

// Where the plots say the antenna stands, in short: "tips 10 ft (120 in)
// above average ground", "... above a ground of 10, 0.01 S/m".
std::string where_text(const SimOptions& options) {
  const Ground& g = options.ground;
  if (g.kind == GroundKind::free_space) {
    return "free space";
  }
  const std::string ground = g.kind == GroundKind::perfect ? std::string("perfect ground")
                             : g.name.empty() ? "a ground of " + figure_text(g.permittivity, 6) +
                                                    ", " + figure_text(g.conductivity, 6) + " S/m"
                                              : g.name + " ground";
  return "tips " + height_text(options.height, options.height_unit) + " above " + ground;
}

std::string wire_line(const WireModel& m) {
  return "Wire: " + m.wire_size + " tube or rod (radius " + figure_text(m.radius) + " in), " +
         m.wire_reason + "; --radius sets another\n";
}

bool pattern_asked(const SimOptions& options) {
  return options.pattern || !options.pattern_svg.empty();
}

// The models of the run, where they stand and with the pattern asked for,
// or empty after saying why one cannot be made.
std::optional<std::vector<WireModel>> models_of(const SimOptions& options) {
  const std::vector<varnolt::DesignInputs> designs = designs_of(options);
  ModelsOutcome built = build_wire_models(designs, options.radius, options.to);
  auto refuse = [](const varnolt::DesignInputs& refused, const std::string& why) {
    say("cannot model " + std::to_string(refused.disc_radials) + " disc / " +
        std::to_string(refused.cone_radials) + " cone radials: " + why);
  };
  if (built.models.empty()) {
    refuse(designs[built.refused], built.rejection);
    return std::nullopt;
  }
  std::vector<WireModel> models;
  for (const WireModel& m : built.models) {
    PlacedOutcome placed = place_over_ground(m, options.ground, options.height);
    if (!placed.model) {
      refuse(m.inputs, placed.rejection);
      return std::nullopt;
    }
    if (pattern_asked(options)) {
      placed.model->pattern = pattern_cut(options.ground.kind);
    }
    models.push_back(std::move(*placed.model));
  }
  return models;
}

// Each design's model over the sweep: its bands, each on a deck.
std::vector<SweepModel> sweep_models_of(const SimOptions& options,
                                        const std::vector<WireModel>& models, const Sweep& sweep) {
  std::vector<SweepModel> sweep_models;
  sweep_models.reserve(models.size());
  for (const WireModel& m : models) {
    sweep_models.push_back(sweep_model(m, sweep, options.model, options.segments));
  }
  return sweep_models;
}

int print_decks(const std::vector<SweepModel>& models, const Sweep& sweep) {
  TableOutput out;
  for (const SweepModel& m : models) {
    for (const ModelBand& band : m.bands) {
      out.write(band_deck(band, sweep, band.first, band.count));
    }
  }
  return out.status();
}

// What each model's sweep gave: its solved frequencies, with their VSWR.
std::vector<PlotSeries> series_of(const std::vector<WireModel>& models,
                                  const SimulationResult& result, const Sweep& sweep, double z0) {
  std::vector<PlotSeries> series;
  for (std::size_t i = 0; i < models.size(); ++i) {
    PlotSeries s{radials_label(models[i]), {}};
    for (std::size_t k = 0; k < sweep.frequencies.size(); ++k) {
      if (const auto& z = result.impedances[i][k]) {
        s.points.push_back({sweep.frequencies[k], z->r, z->x, vswr(z->r, z->x, z0)});
      }
    }
    series.push_back(std::move(s));
  }
  return series;
}

// Each model's patterns summed up, for the frequencies it solved, in the
// order of its series' points; empty where no pattern was asked for.
std::vector<std::vector<PatternAt>> patterns_of(const SimOptions& options,
                                                const SimulationResult& result,
                                                const Sweep& sweep) {
  std::vector<std::vector<PatternAt>> patterns(result.patterns.size());
  if (!pattern_asked(options)) {
    return patterns;
  }
  for (std::size_t i = 0; i < result.patterns.size(); ++i) {
    for (std::size_t k = 0; k < sweep.frequencies.size(); ++k) {
      if (const auto& cut = result.patterns[i][k]) {
        patterns[i].push_back({sweep.frequencies[k], summarize_cut(*cut, options.low_angle)});
      }
    }
  }
  return patterns;
}

// The table of every model (with --csv, one CSV), each with its summary
// when the whole sweep was solved, with --pattern the pattern's columns and
// summary too; the wire chosen, if the builder gave none, and the model
// head what a builder reads: the table, or with --csv the summary.
int print_tables(const SimOptions& options, const std::vector<WireModel>& models,
                 const std::vector<SweepModel>& sweep_models, const std::vector<PlotSeries>& series,
                 const std::vector<std::vector<PatternAt>>& patterns, const Sweep& sweep,
                 bool complete) {
  const bool several = models.size() > 1;
  std::string wire = models.front().wire_size.empty() ? "" : wire_line(models.front());
  TableOutput out;
  bool first = true;
  for (std::size_t i = 0; i < models.size(); ++i) {
    const PlotSeries& s = series[i];
    if (s.points.empty()) {
      continue;
    }
    MoreColumns table_columns;
    MoreColumns csv_columns;
    std::string summary = complete ? summary_text(summarize(s.points), sweep.label_decimals) : "";
    if (options.pattern) {
      table_columns.heading = pattern_heading(options.low_angle);
      csv_columns.heading = pattern_csv_heading();
      for (const PatternAt& p : patterns[i]) {
        table_columns.rows.push_back(pattern_row(p.cut));
        csv_columns.rows.push_back(pattern_csv_row(p.cut, options.low_angle));
      }
      if (complete) {
        summary += pattern_summary_text(patterns[i], options.fmin, options.low_angle,
                                        sweep.label_decimals);
      }
    }
    const std::string label = (several ? s.label + ":\n" : "") +
                              "Model: " + sweep_models[i].description + where_line(options);
    if (options.csv) {
      const std::string radials = std::to_string(models[i].inputs.disc_radials) + "/" +
                                  std::to_string(models[i].inputs.cone_radials);
      out.write(
          csv_text(s.points, first, several ? std::optional(radials) : std::nullopt, csv_columns));
      if (complete) {
        std::cerr << std::exchange(wire, "") << label << summary;
      }
    } else {
      out.write((first ? std::exchange(wire, "") : "\n") + label +
                table_text(s.points, sweep.label_decimals, table_columns) +
                (complete ? "\n" + summary : ""));
    }
    first = false;
  }
  return out.status();
}

// Each engine failure with nec2c's own words, a timeout, and what was not
// solved.
void report_failures(const SimOptions& options, const std::vector<WireModel>& models,
                     const SimulationResult& result, const Sweep& sweep) {
  const bool several = models.size() > 1;
  for (const EngineFailure& f : result.failures) {
    say("nec2c failed at " + frequencies_text(f.at, sweep) +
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
    std::vector<std::size_t> unsolved;
    for (std::size_t k = 0; k < sweep.frequencies.size(); ++k) {
      if (!result.impedances[i][k]) {
        unsolved.push_back(k);
      }
    }
    if (!unsolved.empty()) {
      say(std::string("not solved") + (several ? " with " + radials_label(models[i]) : "") + ": " +
          frequencies_text(unsolved, sweep));
    }
  }
}

int write_plot(const SimOptions& options, const WireModel& m,
               const std::vector<PlotSeries>& series) {
  const auto& d = m.design;
  const std::string title = "VSWR of the disc-cone for Fmin " + mhz_text(options.fmin) + " MHz";
  const std::string wire = m.wire_size.empty() ? "" : " (" + m.wire_size + ")";
  const std::string subtitle = "Ls = Cmax " + report_figure(d.ls) + " in, D " + report_figure(d.d) +
                               " in, Cmin " + report_figure(d.cmin) + " in, S " +
                               report_figure(d.s) + " in, wire radius " + report_figure(m.radius) +
                               " in" + wire + "; " + where_text(options) + ", " +
                               mhz_text(options.z0) + "-ohm line";
  if (const int error = replace_file(options.svg, svg_plot(title, subtitle, options.fmin, series));
      error != 0) {
    say("cannot write the plot to " + options.svg + ": " + std::strerror(error));
    return run_failed;
  }
  return 0;
}

// The sweep's frequency nearest to mhz, by index.
std::size_t nearest_frequency(const Sweep& sweep, double mhz) {
  std::size_t best = 0;
  for (std::size_t k = 1; k < sweep.frequencies.size(); ++k) {
    if (std::abs(sweep.frequencies[k] - mhz) < std::abs(sweep.frequencies[best] - mhz)) {
      best = k;
    }
  }
  return best;
}

// The elevation patterns of the first model at the frequencies of --at, or
// at Fmin, 2, 4 and 10 Fmin where they lie in the sweep (else its first
// frequency): each the sweep's frequency nearest to it.
int write_pattern_plot(const SimOptions& options, const WireModel& m,
                       const SimulationResult& result, const Sweep& sweep) {
  std::vector<std::size_t> at;
  std::vector<double> asked = options.pattern_at;
  if (asked.empty()) {
    for (const double multiple : {1.0, 2.0, 4.0, 10.0}) {
      const double f = multiple * options.fmin;
      if (f >= sweep.frequencies.front() * (1.0 - 1e-9) &&
          f <= sweep.frequencies.back() * (1.0 + 1e-9)) {
        asked.push_back(f);
      }
    }
    if (asked.empty()) {
      asked.push_back(sweep.frequencies.front());
    }
  }
  for (const double f : asked) {
    const std::size_t k = nearest_frequency(sweep, f);
    if (std::find(at.begin(), at.end(), k) == at.end()) {
      at.push_back(k);
    }
  }
  std::vector<PatternCurve> curves;
  for (const std::size_t k : at) {
    const std::vector<PatternPoint>& cut = *result.patterns.front()[k];
    const CutSummary summary = summarize_cut(cut, options.low_angle);
    const double mhz = sweep.frequencies[k];
    char peak[96];
    std::snprintf(peak, sizeof peak, ": peak %.1f dBi at %.1f deg", summary.peak_dbi,
                  summary.peak_elevation + 0.0);
    curves.push_back({mhz_text(mhz, sweep.label_decimals) + " MHz (" +
                          figure_text(mhz / options.fmin, 3) + " Fmin)" + peak,
                      cut});
  }
  const auto& d = m.design;
  const std::string title =
      "Elevation pattern of the disc-cone for Fmin " + mhz_text(options.fmin) + " MHz";
  const std::string subtitle = std::to_string(m.inputs.disc_radials) + " disc / " +
                               std::to_string(m.inputs.cone_radials) + " cone radials, Ls " +
                               report_figure(d.ls) + " in, wire radius " + report_figure(m.radius) +
                               " in; " + where_text(options);
  const std::string svg =
      pattern_plot(title, subtitle, options.ground.kind != GroundKind::free_space, curves);
  if (const int error = replace_file(options.pattern_svg, svg); error != 0) {
    say("cannot write the pattern's plot to " + options.pattern_svg + ": " + std::strerror(error));
    return run_failed;
  }
  return 0;
}

// The design drawn to options.drawing; no engine is needed. The tube is the
// one the simulation would use: the radius given, else the size chosen for
// the design, else (for a design the wire model refuses) 1/4-inch tubing.
int write_drawing(const SimOptions& options) {
  const std::vector<varnolt::DesignInputs> designs = designs_of(options);
  double tube = common_wire_sizes().front().diameter;
  if (options.radius) {
    tube = 2.0 * *options.radius;
  } else if (const ModelsOutcome built = build_wire_models(designs, std::nullopt, options.to);
             !built.models.empty()) {
    tube = 2.0 * built.models.front().radius;
  }
  const Drawing drawing = design_drawing(designs.front(), tube);
  if (drawing.svg.empty()) {
    say("cannot draw the design: " + drawing.refusal);
    return cannot_model;
  }
  if (const int error = replace_file(options.drawing, drawing.svg); error != 0) {
    say("cannot write the drawing to " + options.drawing + ": " + std::strerror(error));
    return run_failed;
  }
  return 0;
}

}  // namespace

int run_simulation(const SimOptions& options) {
  if (!options.drawing.empty()) {
    if (const int status = write_drawing(options); status != 0 || !options.deck) {
      return status;
    }
  }
  const std::optional<std::vector<WireModel>> models = models_of(options);
  if (!models) {
    return cannot_model;
  }
  const Sweep sweep = make_sweep(options.from, options.to, options.step);
  const std::vector<SweepModel> sweep_models = sweep_models_of(options, *models, sweep);
  if (options.deck) {
    return print_decks(sweep_models, sweep);
  }
  if (models->front().design.ratio_too_small) {
    say("warning: Ls / Cmin is 22 or less; varnolt advises a smaller Cmin.");
  }

  const std::string engine = engine_or_explain();
  if (engine.empty()) {
    return no_engine;
  }
  if (!output_place_writable(options.svg, "the plot") ||
      !output_place_writable(options.pattern_svg, "the pattern's plot")) {
    return run_failed;
  }
  const bool on_terminal = isatty(STDERR_FILENO) == 1;
  const SimulationResult result =
      simulate(engine, sweep_models, sweep, {options.jobs, options.timeout_seconds, 2.0},
               on_terminal ? ProgressWatch(show_progress) : ProgressWatch());
  if (on_terminal) {
    std::cerr << "\n";
  }
  if (result.end == SimulationEnd::stopped) {
    say("stopped");
    return 128 + result.signal;
  }
  if (result.end == SimulationEnd::no_folder) {
    say(result.error);
    return run_failed;
  }

  const bool complete = result.end == SimulationEnd::solved;
  const std::vector<PlotSeries> series = series_of(*models, result, sweep, options.z0);
  const std::vector<std::vector<PatternAt>> patterns = patterns_of(options, result, sweep);
  const int table = print_tables(options, *models, sweep_models, series, patterns, sweep, complete);
  report_failures(options, *models, result, sweep);
  if (!complete) {
    return run_failed;
  }
  const int plot = options.svg.empty() ? 0 : write_plot(options, models->front(), series);
  const int patterns_plot =
      options.pattern_svg.empty() ? 0 : write_pattern_plot(options, models->front(), result, sweep);
  return table != 0 ? table : plot != 0 ? plot : patterns_plot;
}

}  // namespace varnolt::sim
