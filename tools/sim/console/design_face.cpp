// SPDX-License-Identifier: MIT
#include "console/design_face.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/design_of.h"
#include "cli/output_table.h"
#include "cli/run_asked.h"
#include "console/console_out.h"
#include "console/console_sink.h"
#include "console/cut_list_face.h"
#include "console/exit_status.h"
#include "console/fit_face.h"
#include "design/design_models.h"
#include "engine/process_pool.h"
#include "engine/stop_signals.h"
#include "io/input_file.h"
#include "report/run_text.h"
#include "report/svg/design_drawing.h"
#include "report/tolerance_report.h"
#include "report/touchstone.h"
#include "run/design_plan.h"
#include "run/design_run.h"

namespace varnolt::sim {
namespace {

// The measured S11 of --measured, read and taken into plan; false after
// saying why it cannot be used.
bool take_measured_file(const std::string& name, DesignPlan& plan, RunSink& sink) {
  // A stop signal ends the read; the program then ends as stopped.
  const InputRead file =
      read_input_file(name, most_measured_bytes, [] { return stop_signal() == 0; });
  if (file.end != InputEnd::read) {
    say(file.end == InputEnd::stopped ? file.why
                                      : "cannot read --measured " + name + ": " + file.why);
    return false;
  }
  MeasuredS11 measured = read_measured(name, file.text);
  if (!measured.error.empty()) {
    say("--measured " + measured.error);
    return false;
  }
  if (const std::string why = take_measured(plan, std::move(measured), name, sink); !why.empty()) {
    say(why);
    return false;
  }
  return true;
}

// The design drawn to options.drawing, and a line naming the file (on
// standard error when standard output carries the deck), after a warning
// for each clearance its metal breaks when warn is set (the decks' warnings
// hold them); no engine is needed.
int write_drawing(const RawOptions& options, const Design& design, bool warn) {
  const Drawing drawing =
      design_drawing(designs_of(design).front(), drawn_tube_diameter(design), design.antenna.given,
                     design.units, design.antenna.clearances, !design.antenna.wire_gauge.empty());
  if (drawing.svg.empty()) {
    say("cannot draw the design: " + drawing.refusal);
    return cannot_model;
  }
  for (const std::string& breach : warn ? drawing.breaches : std::vector<std::string>{}) {
    say("warning: " + breach);
  }
  if (const int status = write_output_file(options.drawing, "the drawing", drawing.svg);
      status != 0) {
    return status;
  }
  const std::string written = given_wire_line(design.antenna, design.units) +
                              "Drawing written to " + options.drawing + "\n";
  if (options.deck) {
    std::cerr << written;
    return 0;
  }
  StandardOutput out{"the drawing's line"};
  write_out(out, written);
  return output_status(out);
}

// The cut list of --cut-list, after the clearances its metal breaks when
// warn is set (the drawing warns of them too), on standard output or with
// to_stderr standard error.
int list_cuts(const Design& design, bool warn, bool to_stderr) {
  const std::optional<CutList> list = design_cut_list(design);
  if (!list) {
    return cannot_model;
  }
  if (warn) {
    warn_of_breaches(*list);
  }
  return print_cut_list(*list, design, to_stderr);
}

// The drawing of --drawing and the cut list of --cut-list, whichever are
// asked for, in that order; no engine is needed.
int draw_and_list(const RawOptions& options, const Design& design) {
  if (!options.drawing.empty()) {
    if (const int status = write_drawing(options, design, true); status != 0) {
      return status;
    }
  }
  return options.cut_list ? list_cuts(design, options.drawing.empty(), false) : 0;
}

// The decks alone, and with --drawing the drawing, with --cut-list the cut
// list on standard error after the model's warnings (the clearances among
// them): nothing is written when a model cannot be made.
int print_decks_and_drawing(const RawOptions& options, const Design& design,
                            const Analyses& analyses) {
  const DesignModels made = models_of(design, analyses.pattern);
  if (made.models.empty()) {
    say(made.refusal);
    return cannot_model;
  }
  const Sweep sweep = sweep_of(design);
  if (!options.drawing.empty()) {
    if (const int status = write_drawing(options, design, false); status != 0) {
      return status;
    }
  }
  const std::vector<SweepModel> sweep_models = sweep_models_of(design, made.models, sweep);
  for (std::size_t i = 0; i < made.models.size(); ++i) {
    // Equal segments too many to solve were never cut: there is no deck of
    // them to print.
    if (sweep_models[i].too_large > 0.0) {
      say("cannot model " + std::to_string(made.models[i].inputs.disc_radials) + " disc / " +
          std::to_string(made.models[i].inputs.cone_radials) +
          " cone radials: " + solved_size_refusal(sweep_models[i]));
      return cannot_model;
    }
  }
  ConsoleSink sink;
  sink.show_details(options.verbose);
  tell_model_warnings(sink, made.models, sweep_models, design.units);
  if (options.cut_list) {
    if (const int status = list_cuts(design, false, true); status != 0) {
      return status;
    }
  }
  return print_decks(sweep_models, sweep);
}

// The files of a run whose whole sweep was solved, in the table's order:
// the first status that is not 0, or 0.
int write_outputs(const RawOptions& options, const DesignPlan& plan,
                  const DesignRunResult& result) {
  int first = 0;
  for (const OutputRow& row : output_table()) {
    const std::string& file = options.*row.file;
    if (file.empty()) {
      continue;
    }
    const int status = write_output_file(file, std::string(row.what), row.write(plan, result));
    first = first != 0 ? first : status;
  }
  return first;
}

// The tolerance's report, after the tables (on standard error with --csv),
// and its status.
int report_tolerance(const DesignPlan& plan, const ToleranceOutcome& t, bool csv,
                     ConsoleSink& sink) {
  sink.write_report(
      tolerance_text(t.figures, plan.sweep, plan.design.bands, t.nominal, plan.design.units), csv);
  const int status = status_of(t.end);
  return status == 0 && !t.figures.unsolved.empty() ? run_failed : status;
}

// The cut list of --cut-list in a run, after the tables and the
// tolerance's report (on standard error with --csv), each cut judged by
// the tolerance's figures where the run has them.
int list_cuts_of_run(const DesignPlan& plan, const DesignRunResult& result, bool csv) {
  const std::optional<CutList> list = design_cut_list(plan.design);
  if (!list) {
    return cannot_model;
  }
  if (!result.tolerance) {
    return print_cut_list(*list, plan.design, csv);
  }
  const ToleranceOutcome& t = *result.tolerance;
  const std::vector<CutSensitivity> ranked =
      reported_sensitivities(t.figures, plan.sweep, !plan.design.bands.empty(), t.nominal);
  return print_cut_list(judged_cuts(*list, t.figures.cuts, ranked, t.figures.tolerance),
                        plan.design, csv);
}

}  // namespace

int run_design_face(const RawOptions& options) {
  const Design design = design_of(options);
  const Analyses analyses = analyses_of(options);
  if (options.deck) {
    return print_decks_and_drawing(options, design, analyses);
  }
  if (!options.drawing.empty() || (options.cut_list && !run_asked(options))) {
    return draw_and_list(options, design);
  }
  ConsoleSink sink;
  sink.show_details(options.verbose);
  PlannedRun planned = plan_design_run(design, analyses, sink);
  if (!planned.plan) {
    say(planned.refusal);
    return cannot_model;
  }
  DesignPlan& plan = *planned.plan;
  if (!options.measured.empty() && !take_measured_file(options.measured, plan, sink)) {
    return cannot_model;
  }
  for (const std::string& later : options.later_measured) {
    if (!take_measured_file(later, plan, sink)) {
      return cannot_model;
    }
  }
  const std::string engine = engine_or_explain();
  if (engine.empty()) {
    return no_engine;
  }
  if (analyses.fit) {
    return run_fit_face(plan, {engine, run_jobs}, limits_of(options), sink);
  }
  for (const OutputRow& row : output_table()) {
    if (!output_place_writable(options.*row.file, std::string(row.what))) {
      return run_failed;
    }
  }
  sink.show_tables(plan, options.csv);
  const DesignRunResult result = run_design(plan, {engine, run_jobs}, limits_of(options), sink);
  const int table = sink.status();
  const int failed = status_of(end_of(result.solved));
  const int tolerance =
      result.tolerance ? report_tolerance(plan, *result.tolerance, options.csv, sink) : 0;
  const int cuts = options.cut_list ? list_cuts_of_run(plan, result, options.csv) : 0;
  if (failed != 0) {
    return failed;
  }
  const int files = write_outputs(options, plan, result);
  // The tolerance's lines went after the table, through the same streams.
  const int written = result.tolerance && table == 0 ? sink.status() : 0;
  for (const int status : {table, written, tolerance, cuts, files}) {
    if (status != 0) {
      return status;
    }
  }
  return 0;
}

}  // namespace varnolt::sim
