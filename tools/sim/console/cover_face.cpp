// SPDX-License-Identifier: MIT
#include "console/cover_face.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/design_of.h"
#include "cli/proposed_command.h"
#include "console/console_out.h"
#include "console/console_sink.h"
#include "console/exit_status.h"
#include "design/design_models.h"
#include "engine/process_pool.h"
#include "report/captions.h"
#include "report/cover_report.h"
#include "report/svg/svg_plot.h"
#include "report/tolerance_report.h"
#include "run/cover_run.h"
#include "text/length_units.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// The decks of the first round: one design of each choice at the search's
// lowest Fmin, on the coarse grid.
int print_first_decks(const CoverRequest& request, const Design& design, const SearchSpace& space) {
  std::vector<WireModel> designs;
  for (const RadialChoice& c : request.choices) {
    const CoverDesign made = cover_design({space.lowest_fmin, c}, design, top_of(space.coarse));
    if (!made.refusal.empty()) {
      say("cannot model " + radial_choice_text(c) + " radials at Fmin " +
          exact_text(space.lowest_fmin) + ": " + made.refusal);
      continue;
    }
    designs.push_back(made.model);
  }
  for (const Sweep& grid : space.coarse) {
    std::vector<SweepModel> models;
    models.reserve(designs.size());
    for (const WireModel& d : designs) {
      models.push_back(sweep_model(d, grid, ModelRequest::symmetric, Segmentation::graded));
    }
    const int status = print_decks(models, grid);
    if (status != 0) {
      return status;
    }
  }
  return 0;
}

// The proposal's VSWR over its full grids, the bands marked, to options.svg.
int write_proposal_plot(const RawOptions& options, const Design& design,
                        const CoverRequest& request, const SearchResult& result) {
  const TrialOutcome& o = *result.choices[*result.chosen].confirmed;
  std::vector<SweepPoint> points = o.points;
  std::stable_sort(points.begin(), points.end(),
                   [](const SweepPoint& a, const SweepPoint& b) { return a.mhz < b.mhz; });
  points.erase(std::unique(points.begin(), points.end(),
                           [](const SweepPoint& a, const SweepPoint& b) { return a.mhz == b.mhz; }),
               points.end());
  std::vector<PlotBand> bands;
  for (const CoverBand& b : bands_of(request)) {
    bands.push_back({b.low_mhz, b.high_mhz, b.max_vswr});
  }
  const Caption c = proposal_caption(design, request, o);
  const PlotSeries series{std::to_string(o.inputs.disc_radials) + " disc / " +
                              std::to_string(o.inputs.cone_radials) + " cone radials",
                          points};
  return write_output_file(options.svg, "the plot",
                           svg_plot_bands(c.title, c.subtitle, o.inputs.fmin, {series}, bands));
}

// What an ended search writes: the report, and the proposal's plot; its
// status, no_design where none was found.
int report_search(const RawOptions& options, const Design& design, const CoverRunResult& run,
                  ConsoleSink& sink) {
  const CoverReportInput in{
      &run.searched, &design, options.jobs,
      [&options](const TrialOutcome& o) { return proposed_command(options, o); }};
  sink.write_report(cover_report(in, run.search, run.seconds, run.lobes), false);
  const int status = sink.status();
  if (run.search.end == SearchEnd::none) {
    return status != 0 ? status : no_design;
  }
  const int plot =
      options.svg.empty() ? 0 : write_proposal_plot(options, design, run.searched, run.search);
  return plot != 0 ? plot : status;
}

// The report of a search with --tolerance, and its status.
int report_within_tolerance(const RawOptions& options, const Design& design,
                            const CoverRunResult& run, ConsoleSink& sink) {
  const CoverRequest& asked = *options.cover;
  const std::string within = "within +-" + message_length_text(*options.tolerance, design.units);
  const int status = report_search(options, design, run, sink);
  if (run.end == CoverEnd::found) {
    const ProposalTolerance& t = *run.tolerance;
    sink.write_report(
        "Every build of the proposal " + within + " stays below the limits (" + limits_text(asked) +
            "): at worst " + worst_builds_text(t.worst, t.raised, t.denser_percent) + "\n" +
            tolerance_text(t.figures, t.sweep, bands_of(asked), t.nominal, design.units),
        false);
    return status != 0 ? status : sink.status();
  }
  sink.write_report(
      "No proposal found whose every build " + within + " stays below the limits (" +
          limits_text(asked) + ")" +
          (run.search.end == SearchEnd::found ? ": the last one proposed above breaks them" : "") +
          "\n",
      false);
  const int written = sink.status();
  return status != 0 && status != no_design ? status : written != 0 ? written : no_design;
}

}  // namespace

int run_cover_face(const RawOptions& options) {
  const Design design = design_of(options);
  const CoverRequest request = floored_for_sag(*options.cover, design.antenna);
  const SearchSpace space = search_space(request);
  if (space.coarse.empty()) {
    SearchResult result;
    result.lowest_fmin = space.lowest_fmin;
    result.highest_fmin = space.highest_fmin;
    say(too_wide_text(request, result));
    return no_design;
  }
  if (options.deck) {
    return print_first_decks(request, design, space);
  }
  const std::string engine = engine_or_explain();
  if (engine.empty()) {
    return no_engine;
  }
  if (!output_place_writable(options.svg, "the plot")) {
    return run_failed;
  }
  ConsoleSink sink("the report");
  const Analyses analyses = analyses_of(options);
  const CoverRunResult run =
      run_cover(request, design, analyses, {engine, run_jobs}, limits_of(options), sink);
  switch (run.end) {
    case CoverEnd::too_wide:
      say(too_wide_text(request, run.search));
      return no_design;
    case CoverEnd::refused:
      say(run.refusal);
      return cannot_model;
    case CoverEnd::stopped:
      if (run.tolerance) {
        sink.write_report(tolerance_text(run.tolerance->figures, run.tolerance->sweep,
                                         bands_of(request), run.tolerance->nominal, design.units),
                          true);
        tell_end(sink, *run.tolerance_end, "search", options.timeout_seconds);
      }
      return status_of(run.engines);
    case CoverEnd::found:
    case CoverEnd::none:
      break;
  }
  if (analyses.tolerance && run.tolerance) {
    return report_within_tolerance(options, design, run, sink);
  }
  return report_search(options, design, run, sink);
}

}  // namespace varnolt::sim
