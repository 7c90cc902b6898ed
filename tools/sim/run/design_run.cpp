// SPDX-License-Identifier: MIT
#include "run/design_run.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/simulation.h"
#include "engine/stop_signals.h"
#include "io/input_file.h"
#include "model/geometry_rules.h"
#include "model/ground.h"
#include "model/mast.h"
#include "model/model_checks.h"
#include "model/sweep.h"
#include "model/vswr.h"
#include "model/wire_model.h"
#include "nec/deck.h"
#include "report/design_text.h"
#include "report/measured_report.h"
#include "report/pattern_summary.h"
#include "report/svg/design_drawing.h"
#include "report/svg/gain_plot.h"
#include "report/svg/pattern_plot.h"
#include "report/svg/smith_chart.h"
#include "report/svg/svg_plot.h"
#include "report/touchstone.h"
#include "run/design_tables.h"
#include "run/exit_status.h"
#include "run/run_steps.h"
#include "run/tolerance_run.h"
#include "text/length_units.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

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
  return "tips " + length_text(options.height, options.height_unit) + " above " + ground;
}

bool pattern_asked(const SimOptions& options) {
  return options.pattern || !options.pattern_svg.empty() || !options.gain_svg.empty();
}

// The models of the run, where they stand and with the pattern asked for,
// or empty after saying why one cannot be made.
std::optional<std::vector<WireModel>> models_of(const SimOptions& options) {
  const std::vector<varnolt::DesignInputs> designs = designs_of(options);
  ModelsOutcome built = build_wire_models(designs, options.radius, options.to, options.given,
                                          options.clearances, options.units);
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
    placed.model->wire_gauge = options.wire_gauge;
    if (options.mast) {
      MastOutcome masted = with_mast(*placed.model, *options.mast, options.to);
      if (!masted.model) {
        refuse(m.inputs, masted.rejection);
        return std::nullopt;
      }
      placed.model = std::move(masted.model);
    }
    if (pattern_asked(options)) {
      const WireModel& p = *placed.model;
      placed.model->pattern = pattern_cut_over(
          options.ground.kind, (p.height + p.cone_height) / wavelength_inches(options.to));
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

// Each rule of NEC2's that a design's decks break, a warning line each, on
// standard error: a model that breaks one is still solved.
void say_broken_rules(const std::vector<WireModel>& models,
                      const std::vector<SweepModel>& sweep_models) {
  for (std::size_t i = 0; i < models.size(); ++i) {
    for (const RuleBreak& broken : broken_rules(sweep_models[i])) {
      say("warning: " + (models.size() > 1 ? radials_label(models[i]) + ": " : std::string()) +
          broken.text);
    }
  }
}

// Each clearance the metal of a design breaks, a warning line each, on
// standard error: the design is still solved.
void say_clearances(const std::vector<WireModel>& models, LengthSystem system) {
  for (const WireModel& m : models) {
    const BuiltMetal metal = built_metal(m);
    for (const TubeGap& gap : clearance_breaks(metal, m.clearances)) {
      say("warning: " + (models.size() > 1 ? radials_label(m) + ": " : std::string()) +
          clearance_text(gap, metal, system));
    }
  }
}

// What each model's sweep gave: its solved frequencies, with their VSWR;
// then the measured points inside the sweep, dashed, when there are any.
std::vector<PlotSeries> series_of(const SimOptions& options, const std::vector<WireModel>& models,
                                  const SimulationResult& result, const Sweep& sweep,
                                  const MeasuredS11* measured) {
  const double z0 = options.z0;
  std::vector<PlotSeries> series;
  for (std::size_t i = 0; i < models.size(); ++i) {
    series.push_back({radials_label(models[i]),
                      compared_points(options, solved_points(result.impedances[i], sweep, z0))});
  }
  if (measured != nullptr) {
    series.push_back(
        {"measured", compare_measured(*measured, series.front().points, z0).inside, true});
  }
  return series;
}

// The measured S11 of --measured, read and checked against the sweep, or
// empty after saying why it cannot be used; the points outside the sweep
// are said.
std::optional<MeasuredS11> measured_of(const SimOptions& options, const Sweep& sweep) {
  // A stop signal ends the read; the program then ends as stopped.
  const InputRead file =
      read_input_file(options.measured, most_measured_bytes, [] { return stop_signal() == 0; });
  if (file.end != InputEnd::read) {
    say(file.end == InputEnd::stopped
            ? file.why
            : "cannot read --measured " + options.measured + ": " + file.why);
    return std::nullopt;
  }
  MeasuredS11 measured = read_measured(options.measured, file.text);
  if (!measured.error.empty()) {
    say("--measured " + measured.error);
    return std::nullopt;
  }
  const double from = sweep.frequencies.front();
  const double to = sweep.frequencies.back();
  MeasuredComparison counted;
  counted.total = measured.points.size();
  counted.outside = points_outside(measured, from, to);
  if (counted.outside == counted.total) {
    say("--measured " + options.measured + ": none of its " + std::to_string(counted.total) +
        " points lies inside the sweep (" + mhz_text(from, sweep.label_decimals) + " to " +
        mhz_text(to, sweep.label_decimals) + " MHz); give --from and --to around them");
    return std::nullopt;
  }
  if (counted.outside != 0) {
    say(options.measured + ": " + outside_text(counted, from, to, sweep.label_decimals));
  }
  return measured;
}

// The simulated S11 of the first design, as a Touchstone file.
int write_s1p(const SimOptions& options, const WireModel& m, const SimulationResult& result,
              const Sweep& sweep) {
  const std::string wire = m.wire_size.empty() ? "" : " (" + m.wire_size + ")";
  const std::vector<std::string> comments{
      "varnolt-sim: S11 of the disc-cone for Fmin " + mhz_text(options.fmin) + " MHz, " +
          radials_label(m) +
          (options.at_radio ? ", at the radio's end of " + feed_line_text(options)
                            : std::string(", at its feed")),
      design_lengths_text(m.design,
                          "wire radius " + cut_length_text(m.radius, options.units) + wire,
                          options.units) +
          "; " + where_text(options)};
  const std::string text = touchstone_text(
      compared_points(options, solved_points(result.impedances.front(), sweep, options.z0)),
      options.z0, comments, sweep.label_decimals);
  return write_output_file(options.s1p, "the S11 file", text);
}

// Each engine failure with nec2c's own words, how the run ended, and what
// was not solved: the status of that end.
int report_failures(const SimOptions& options, const std::vector<WireModel>& models,
                    const SimulationResult& result, const Sweep& sweep) {
  const bool several = models.size() > 1;
  for (const EngineFailure& f : result.failures) {
    // The run's models are the designs', then their average gain tests,
    // then their twice-density sweeps (checked_models).
    const std::size_t design = f.model % models.size();
    const std::size_t check = f.model / models.size();
    const auto& own = result.impedances[design];
    if (check > 0 && std::any_of(own.begin(), own.end(), [](const auto& z) { return !z; })) {
      // The design's own failures say what went wrong, and a design not
      // solved has no summary for its checks to qualify.
      continue;
    }
    std::string whose = several ? radials_label(models[design]) : "";
    if (check > 0) {
      whose += std::string(whose.empty() ? "" : ", ") +
               (check == 1 ? "its average gain test" : "at twice the segment density");
    }
    say_failure(f, frequencies_text(f.at, sweep), whose);
  }
  const int status = say_end(result, "run", options.timeout_seconds);
  if (result.end == SimulationEnd::no_folder) {
    return status;  // nothing ran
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
  return status;
}

int write_plot(const SimOptions& options, const WireModel& m,
               const std::vector<PlotSeries>& series) {
  const std::string title = "VSWR of the disc-cone for Fmin " + mhz_text(options.fmin) + " MHz";
  const std::string wire = m.wire_size.empty() ? "" : " (" + m.wire_size + ")";
  const std::string subtitle =
      design_lengths_text(m.design, m.given,
                          "wire radius " + cut_length_text(m.radius, options.units) + wire,
                          options.units) +
      "; " + where_text(options) + ", " + mhz_text(options.z0) + "-ohm line" +
      (options.at_radio ? "; at the radio's end of " + feed_line_text(options) : std::string());
  std::vector<PlotBand> bands;
  for (const CoverBand& b : options.bands) {
    bands.push_back({b.low_mhz, b.high_mhz, 3.0});
  }
  return write_output_file(options.svg, "the plot",
                           svg_plot_bands(title, subtitle, options.fmin, series, bands));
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

// The frequencies the pattern plot shows: those of --at (which the sweep
// holds), or Fmin, 2, 4 and 10 Fmin where they lie in the sweep (else its
// first frequency), each at the sweep's nearest frequency; with the cut of
// each.
std::vector<std::pair<double, const std::vector<PatternPoint>*>> pattern_frequencies(
    const SimOptions& options, const SimulationResult& result, const Sweep& sweep) {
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
  std::vector<std::pair<double, const std::vector<PatternPoint>*>> at;
  for (const double f : asked) {
    const std::size_t k = nearest_frequency(sweep, f);
    if (std::none_of(at.begin(), at.end(),
                     [&](const auto& a) { return a.first == sweep.frequencies[k]; })) {
      at.emplace_back(sweep.frequencies[k], &*result.patterns.front()[k]);
    }
  }
  return at;
}

// The elevation patterns of the first model at pattern_frequencies.
int write_pattern_plot(const SimOptions& options, const WireModel& m,
                       const SimulationResult& result, const Sweep& sweep) {
  std::vector<PatternCurve> curves;
  for (const auto& [mhz, cut] : pattern_frequencies(options, result, sweep)) {
    const CutSummary summary = summarize_cut(*cut, options.low_angle);
    char peak[96];
    std::snprintf(peak, sizeof peak, ": peak %.1f dBi at %.1f deg", summary.peak_dbi,
                  summary.peak_elevation + 0.0);
    curves.push_back({mhz_text(mhz, sweep.label_decimals) + " MHz (" +
                          figure_text(mhz / options.fmin, 3) + " Fmin)" + peak,
                      *cut});
  }
  const auto& d = m.design;
  const std::string title =
      "Elevation pattern of the disc-cone for Fmin " + mhz_text(options.fmin) + " MHz";
  const std::string subtitle =
      std::to_string(m.inputs.disc_radials) + " disc / " + std::to_string(m.inputs.cone_radials) +
      " cone radials, Ls " + cut_length_text(d.ls, options.units) + (m.given.ls ? " (given)" : "") +
      ", wire radius " + cut_length_text(m.radius, options.units) + "; " + where_text(options);
  const std::string svg =
      pattern_plot(title, subtitle, options.ground.kind != GroundKind::free_space, curves);
  return write_output_file(options.pattern_svg, "the pattern's plot", svg);
}

// The design drawn to options.drawing, and a line naming the file (on
// standard error when standard output carries the deck); no engine is
// needed. The tube is the one the simulation would use: the radius given,
// else the size chosen for the design, else (for a design the wire model
// refuses) 1/4-inch tubing.
int write_drawing(const SimOptions& options) {
  const std::vector<varnolt::DesignInputs> designs = designs_of(options);
  double tube = common_wire_sizes().front().diameter;
  if (options.radius) {
    tube = 2.0 * *options.radius;
  } else if (const ModelsOutcome built = build_wire_models(designs, std::nullopt, options.to,
                                                           options.given, options.clearances);
             !built.models.empty()) {
    tube = 2.0 * built.models.front().radius;
  }
  const Drawing drawing =
      design_drawing(designs.front(), tube, options.given, options.units, options.clearances);
  if (drawing.svg.empty()) {
    say("cannot draw the design: " + drawing.refusal);
    return cannot_model;
  }
  if (const int status = write_output_file(options.drawing, "the drawing", drawing.svg);
      status != 0) {
    return status;
  }
  const std::string written = "Drawing written to " + options.drawing + "\n";
  if (options.deck) {
    std::cerr << written;
    return 0;
  }
  StandardOutput out{"the drawing's line"};
  write_out(out, written);
  return output_status(out);
}

// The decks alone, and with --drawing the drawing: nothing is written
// when a model cannot be made.
int print_decks_and_drawing(const SimOptions& options) {
  const std::optional<std::vector<WireModel>> models = models_of(options);
  if (!models) {
    return cannot_model;
  }
  const Sweep sweep =
      with_frequencies(make_sweep(options.from, options.to, options.step), options.pattern_at);
  if (!options.drawing.empty()) {
    if (const int status = write_drawing(options); status != 0) {
      return status;
    }
  }
  const std::vector<SweepModel> sweep_models = sweep_models_of(options, *models, sweep);
  for (std::size_t i = 0; i < models->size(); ++i) {
    // Equal segments too many to solve were never cut: there is no deck of
    // them to print.
    if (sweep_models[i].too_large > 0.0) {
      say("cannot model " + std::to_string((*models)[i].inputs.disc_radials) + " disc / " +
          std::to_string((*models)[i].inputs.cone_radials) +
          " cone radials: " + solved_size_rejection(sweep_models[i]));
      return cannot_model;
    }
  }
  say_broken_rules(*models, sweep_models);
  say_clearances(*models, options.units);
  return print_decks(sweep_models, sweep);
}

// The first design's impedance on a Smith chart.
int write_smith(const SimOptions& options, const WireModel& m, const SimulationResult& result,
                const Sweep& sweep) {
  const std::string title =
      "Impedance of the disc-cone for Fmin " + mhz_text(options.fmin) + " MHz";
  const std::string subtitle =
      radials_label(m) + ", wire radius " + cut_length_text(m.radius, options.units) + "; " +
      where_text(options) +
      (options.at_radio ? "; at the radio's end of " + feed_line_text(options) : std::string());
  const std::vector<SweepPoint> points =
      compared_points(options, solved_points(result.impedances.front(), sweep, options.z0));
  return write_output_file(options.smith, "the Smith chart",
                           smith_chart(title, subtitle, options.fmin, options.z0, points));
}

// The first design's pattern figures against frequency.
int write_gain_plot(const SimOptions& options, const WireModel& m, const SimulationResult& result,
                    const Sweep& sweep) {
  std::vector<PatternAt> patterns;
  for (std::size_t k = 0; k < sweep.frequencies.size(); ++k) {
    patterns.push_back(
        {sweep.frequencies[k], summarize_cut(*result.patterns.front()[k], options.low_angle)});
  }
  const std::string title =
      "Gain and elevation of the disc-cone for Fmin " + mhz_text(options.fmin) + " MHz";
  const std::string subtitle = radials_label(m) + ", wire radius " +
                               cut_length_text(m.radius, options.units) + "; " +
                               where_text(options);
  return write_output_file(options.gain_svg, "the gain's plot",
                           gain_plot(title, subtitle, options.fmin, options.low_angle, patterns));
}

// The plots and the S11 file of a run whose whole sweep was solved.
int write_plots(const SimOptions& options, const std::vector<WireModel>& models,
                const SimulationResult& result, const Sweep& sweep, const MeasuredS11* measured) {
  const int plot = options.svg.empty()
                       ? 0
                       : write_plot(options, models.front(),
                                    series_of(options, models, result, sweep, measured));
  const int patterns_plot =
      options.pattern_svg.empty() ? 0 : write_pattern_plot(options, models.front(), result, sweep);
  const int s1p = options.s1p.empty() ? 0 : write_s1p(options, models.front(), result, sweep);
  // The full model as it is, whatever model the run solved: one source on
  // the axial feed, the structure whole, so that any NEC2 program solves it
  // as it stands.
  const int nec =
      options.nec.empty()
          ? 0
          : write_output_file(
                options.nec, "the NEC2 deck",
                nec_deck(models.front(), frequency_runs(sweep, 0, sweep.frequencies.size())));
  const int smith = options.smith.empty() ? 0 : write_smith(options, models.front(), result, sweep);
  const int gains =
      options.gain_svg.empty() ? 0 : write_gain_plot(options, models.front(), result, sweep);
  for (const int status : {plot, patterns_plot, s1p, nec, smith, gains}) {
    if (status != 0) {
      return status;
    }
  }
  return 0;
}

// The builds of --tolerance, or empty after saying why the design does not
// hold them.
std::optional<TolerancePlan> tolerance_plan_of(const SimOptions& options, const SweepModel& nominal,
                                               const Sweep& sweep) {
  std::vector<bool> band = tolerance_band(options.bands, sweep);
  const std::string asked =
      "--tolerance " + length_text(*options.tolerance, options.tolerance_unit);
  if (std::none_of(band.begin(), band.end(), [](bool in) { return in; })) {
    say("cannot analyse " + asked + ": no frequency of the sweep lies inside --bands");
    return std::nullopt;
  }
  TolerancePlan plan = plan_tolerance(nominal, *options.tolerance, std::move(band));
  if (!plan.rejection.empty()) {
    say("cannot analyse " + asked + ": " + plan.rejection + ". Give a smaller --tolerance.");
    return std::nullopt;
  }
  return plan;
}

// The share of a run's result that is its first models' (the design's and
// its checks'), as if they had been run alone.
SimulationResult own_part(const SimulationResult& all, std::size_t models) {
  SimulationResult own;
  own.end = all.end;
  own.signal = all.signal;
  own.error = all.error;
  own.impedances.assign(all.impedances.begin(),
                        all.impedances.begin() + static_cast<std::ptrdiff_t>(models));
  own.patterns.assign(all.patterns.begin(),
                      all.patterns.begin() + static_cast<std::ptrdiff_t>(models));
  own.averages.assign(all.averages.begin(),
                      all.averages.begin() + static_cast<std::ptrdiff_t>(models));
  for (const EngineFailure& f : all.failures) {
    if (f.model < models) {
      own.failures.push_back(f);
    }
  }
  if (own.end == SimulationEnd::engine_failed && own.failures.empty()) {
    own.end = SimulationEnd::solved;
  }
  return own;
}

// What a design run with --tolerance needs after its first engine run.
struct ToleranceStep {
  const SimOptions* options = nullptr;
  const TolerancePlan* plan = nullptr;
  const SweepModel* nominal = nullptr;
  const Sweep* sweep = nullptr;
  std::string engine;
  ProgressLine* progress = nullptr;
  std::chrono::steady_clock::time_point began;
};

// The tolerance's report, after its worst corners are solved where the
// first run (all, its builds after the run's first models) was: written
// after the tables (on standard error with --csv), and its status.
int finish_tolerance(const ToleranceStep& step, const SimulationResult& all, std::size_t models,
                     StandardOutput& out) {
  const SimOptions& o = *step.options;
  const TolerancePlan& plan = *step.plan;
  std::vector<std::string> whose(models);
  const std::vector<std::string> names = build_names(plan, o.units);
  whose.insert(whose.end(), names.begin(), names.end());
  std::vector<EngineFailure> failures;
  std::copy_if(all.failures.begin(), all.failures.end(), std::back_inserter(failures),
               [models](const EngineFailure& f) { return f.model >= models; });
  say_tolerance_failures(failures, whose, *step.sweep);
  const std::vector<Impedances> build_z(
      all.impedances.begin() + static_cast<std::ptrdiff_t>(models), all.impedances.end());
  const FrameOf frame = [](const std::vector<JobProgress>& jobs, unsigned slots, double seconds) {
    return "Worst corners: " + progress_text(jobs, slots, seconds, 20);
  };
  const CornerRun corners = solve_corners(
      step.engine, plan, *step.nominal,
      {&all.impedances.front(), &build_z, all.end == SimulationEnd::solved, step.began},
      *step.sweep, {o.jobs, o.timeout_seconds, 2.0}, o.z0, o.units, *step.progress, frame);
  int status = all.end != SimulationEnd::solved ? run_failed
               : corners.ended                  ? say_end(*corners.ended, "run", o.timeout_seconds)
                                                : 0;
  const ToleranceFigures figures = tolerance_figures(
      plan, corners.plan, all.impedances.front(), build_z, corners.impedances, *step.sweep, o.z0);
  const std::string text =
      tolerance_text(figures, *step.sweep, o.bands,
                     solved_points(all.impedances.front(), *step.sweep, o.z0), o.units);
  if (o.csv) {
    std::cerr << text;
  } else {
    write_out(out, text);
  }
  if (status == 0 && !figures.unsolved.empty()) {
    status = run_failed;
  }
  return status;
}

// The run's engines, its tables, the tolerance's report with tolerance,
// and its plots: the run's status.
int solve_design(const SimOptions& options, const std::vector<WireModel>& models,
                 const std::vector<SweepModel>& sweep_models, const Sweep& sweep,
                 const std::string& engine, const TolerancePlan* tolerance,
                 const MeasuredS11* measured) {
  const auto began = std::chrono::steady_clock::now();
  const std::vector<SweepModel> run_models = checked_models(sweep_models, options.check);
  std::vector<SweepModel> pool = run_models;
  if (tolerance != nullptr) {
    pool.insert(pool.end(), tolerance->builds.begin(), tolerance->builds.end());
  }
  say_estimate(sweep_models, sweep.frequencies.size(), options.jobs,
               {pool.begin() + static_cast<std::ptrdiff_t>(sweep_models.size()), pool.end()},
               options.check, tolerance != nullptr ? tolerance->builds.size() : 0);
  ProgressLine progress = progress_line_on_stderr();
  DesignTables tables = start_tables(options, models, run_models, sweep, progress);
  tables.measured = measured;
  const auto frame = [](const std::vector<JobProgress>& jobs, unsigned slots, double seconds) {
    return progress_text(jobs, slots, seconds, 30);
  };
  const SimulationLimits limits{options.jobs, options.timeout_seconds, 2.0};
  const std::size_t own = run_models.size();
  const SimulationResult all = simulate_shown(engine, pool, sweep, limits, progress, frame,
                                              [&tables, own](const SimulationResult& so_far) {
                                                write_solved(tables, own_part(so_far, own));
                                              });
  SimulationResult result = own_part(all, own);
  if (result.end == SimulationEnd::solved && denser_asked(tables, result)) {
    say("the average gain is beyond 0.5 dB: solving the sweep again at twice the segment "
        "density, to give the band edges from both models");
    std::vector<SweepModel> denser;
    denser.reserve(sweep_models.size());
    for (const SweepModel& m : sweep_models) {
      denser.push_back(twice_the_density(m));
    }
    result = with_denser(std::move(result),
                         simulate_shown(engine, denser, sweep, limits, progress, frame));
  }
  const int table = finish_tables(tables, result);
  const int failed = report_failures(options, models, result, sweep);
  int tolerance_status = 0;
  if (tolerance != nullptr) {
    const ToleranceStep step{&options,  tolerance, &sweep_models.front(), &sweep, engine,
                             &progress, began};
    tolerance_status = finish_tolerance(step, all, own, tables.out);
  }
  if (failed != 0) {
    return failed;
  }
  const int plots = write_plots(options, models, result, sweep, measured);
  // The tolerance's lines went after the table, through the same output.
  const int written =
      tolerance != nullptr && table == 0 && !options.csv ? output_status(tables.out) : 0;
  for (const int status : {table, written, tolerance_status, plots}) {
    if (status != 0) {
      return status;
    }
  }
  return 0;
}

}  // namespace

int run_simulation(const SimOptions& options) {
  if (options.deck) {
    return print_decks_and_drawing(options);
  }
  if (!options.drawing.empty()) {
    return write_drawing(options);
  }
  const std::optional<std::vector<WireModel>> models = models_of(options);
  if (!models) {
    return cannot_model;
  }
  const Sweep sweep =
      with_frequencies(make_sweep(options.from, options.to, options.step), options.pattern_at);
  const std::vector<SweepModel> sweep_models = sweep_models_of(options, *models, sweep);
  for (std::size_t i = 0; i < models->size(); ++i) {
    if (const std::string why = solved_size_rejection(sweep_models[i]); !why.empty()) {
      say("cannot model " + std::to_string((*models)[i].inputs.disc_radials) + " disc / " +
          std::to_string((*models)[i].inputs.cone_radials) + " cone radials: " + why);
      return cannot_model;
    }
  }
  if (models->front().design.ratio_too_small) {
    say("warning: Ls / Cmin is 22 or less; varnolt advises a smaller Cmin.");
  }
  say_broken_rules(*models, sweep_models);
  say_clearances(*models, options.units);
  std::optional<TolerancePlan> tolerance;
  if (options.tolerance && !(tolerance = tolerance_plan_of(options, sweep_models.front(), sweep))) {
    return cannot_model;
  }
  std::optional<MeasuredS11> measured;
  if (!options.measured.empty() && !(measured = measured_of(options, sweep))) {
    return cannot_model;
  }
  const std::string engine = engine_or_explain();
  if (engine.empty()) {
    return no_engine;
  }
  if (!output_place_writable(options.svg, "the plot") ||
      !output_place_writable(options.pattern_svg, "the pattern's plot") ||
      !output_place_writable(options.s1p, "the S11 file") ||
      !output_place_writable(options.nec, "the NEC2 deck") ||
      !output_place_writable(options.smith, "the Smith chart") ||
      !output_place_writable(options.gain_svg, "the gain's plot")) {
    return run_failed;
  }
  return solve_design(options, *models, sweep_models, sweep, engine,
                      tolerance ? &*tolerance : nullptr, measured ? &*measured : nullptr);
}

}  // namespace varnolt::sim
