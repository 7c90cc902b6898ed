// SPDX-License-Identifier: MIT
#include "run/cover_run.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/simulation.h"
#include "model/sweep_model.h"
#include "model/vswr.h"
#include "report/design_text.h"
#include "report/svg/svg_plot.h"
#include "run/cover_design.h"
#include "run/cover_report.h"
#include "run/exit_status.h"
#include "run/run_steps.h"
#include "search/design_search.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// The decks of the first round: one design of each choice at the search's
// lowest Fmin, on the coarse grid.
int print_first_decks(const SimOptions& options, const SearchSpace& space) {
  std::vector<SweepModel> models;
  for (const RadialChoice& c : options.cover->choices) {
    const CoverDesign design =
        cover_design({space.lowest_fmin, c}, options.radius, space.coarse.frequencies.back());
    if (!design.refusal.empty()) {
      say("cannot model " + radial_choice_text(c) + " radials at Fmin " +
          exact_text(space.lowest_fmin) + ": " + design.refusal);
      continue;
    }
    models.push_back(
        sweep_model(design.model, space.coarse, ModelRequest::symmetric, Segmentation::graded));
  }
  return print_decks(models, space.coarse);
}

// A search under way: what its rounds share, and why it stopped, when it
// did.
struct CoverSearch {
  const SimOptions* options = nullptr;
  std::string engine;
  ProgressLine progress;
  std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();
  std::size_t round = 0;
  std::size_t designs = 0;  // simulated so far
  int stop_status = 0;
};

double elapsed(const CoverSearch& search) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - search.began).count();
}

// A round's trials: each one's outcome, filled in but for its points, and
// the models of those the wire model holds, with the index of each one's
// trial.
struct RoundModels {
  std::vector<TrialOutcome> outcomes;
  std::vector<SweepModel> models;
  std::vector<std::size_t> of;
};

RoundModels round_models(const SimOptions& options, const std::vector<Trial>& trials,
                         const Sweep& grid) {
  RoundModels round;
  round.outcomes.resize(trials.size());
  for (std::size_t i = 0; i < trials.size(); ++i) {
    TrialOutcome& o = round.outcomes[i];
    o.trial = trials[i];
    o.inputs.fmin = trials[i].fmin;
    o.inputs.disc_radials = trials[i].radials.disc_radials;
    o.inputs.cone_radials = trials[i].radials.cone_radials;
    CoverDesign design = cover_design(trials[i], options.radius, grid.frequencies.back());
    if (!design.refusal.empty()) {
      o.refusal = design.refusal;
      continue;
    }
    o.inputs = design.model.inputs;
    o.radius = design.model.radius;
    o.wire_size = design.model.wire_size;
    o.tube_chosen_alike = design.tube_chosen_alike;
    round.models.push_back(
        sweep_model(design.model, grid, ModelRequest::symmetric, Segmentation::graded));
    o.model_description = round.models.back().description;
    round.of.push_back(i);
  }
  return round;
}

// Each engine failure of a round, with where it failed and the design's
// Fmin and radials.
void say_round_failures(const SimulationResult& ran, const RoundModels& round, const Sweep& grid) {
  for (const EngineFailure& f : ran.failures) {
    const TrialOutcome& o = round.outcomes[round.of[f.model]];
    say_failure(f, frequencies_text(f.at, grid),
                "Fmin " + exact_text(o.inputs.fmin) + " MHz, " +
                    radial_choice_text(o.trial.radials) + " radials");
  }
}

// One round of the search: its designs simulated on grid, or empty after
// saying why the search stops.
std::optional<std::vector<TrialOutcome>> evaluate_round(CoverSearch& search,
                                                        const std::vector<Trial>& trials,
                                                        const Sweep& grid) {
  const SimOptions& options = *search.options;
  ++search.round;
  RoundModels round = round_models(options, trials, grid);
  if (round.models.empty()) {
    return round.outcomes;
  }
  std::optional<double> left;
  if (options.timeout_seconds) {
    left = std::max(*options.timeout_seconds - elapsed(search), 1e-3);
  }
  const bool confirming = grid.from < options.cover->low_mhz;
  const FrameOf frame = [&](const std::vector<JobProgress>& jobs, unsigned slots, double seconds) {
    return (confirming ? "Confirming on the full grid, "
                       : "Search round " + std::to_string(search.round) + ", ") +
           std::to_string(search.designs) +
           " designs so far: " + progress_text(jobs, slots, seconds, 20);
  };
  const SimulationResult ran = simulate_shown(search.engine, round.models, grid,
                                              {options.jobs, left, 2.0}, search.progress, frame);
  if (ran.end != SimulationEnd::solved) {
    say_round_failures(ran, round, grid);
    search.stop_status = say_end(ran, "search", options.timeout_seconds);
    return std::nullopt;
  }
  for (std::size_t j = 0; j < round.models.size(); ++j) {
    round.outcomes[round.of[j]].points = solved_points(ran.impedances[j], grid, options.z0);
    ++search.designs;
  }
  return round.outcomes;
}

// The proposal's VSWR over its full grid, the band marked, to options.svg.
int write_proposal_plot(const SimOptions& options, const SearchResult& result) {
  const CoverRequest& request = *options.cover;
  const TrialOutcome& o = *result.choices[*result.chosen].confirmed;
  const DesignResult d = compute_design(o.inputs);
  const std::string title = "VSWR of the disc-cone proposed for " + mhz_text(request.low_mhz) +
                            " to " + mhz_text(request.high_mhz) + " MHz";
  const std::string tube =
      o.wire_size.empty() ? "wire radius " + figure_text(o.radius) + " in" : o.wire_size + " tube";
  const std::string subtitle = "Fmin " + exact_text(o.inputs.fmin) +
                               " MHz: " + design_lengths_text(d, tube) + "; free space, " +
                               mhz_text(options.z0) + "-ohm line";
  const PlotSeries series{std::to_string(o.inputs.disc_radials) + " disc / " +
                              std::to_string(o.inputs.cone_radials) + " cone radials",
                          o.points};
  return write_output_file(options.svg, "the plot",
                           svg_plot(title, subtitle, o.inputs.fmin, {series},
                                    PlotBand{request.low_mhz, request.high_mhz, request.max_vswr}));
}

// What an ended search writes: the report, and the proposal's plot.
int report_search(const SimOptions& options, const SearchResult& result, double seconds) {
  StandardOutput out{"the report"};
  write_out(out, cover_report(options, result, seconds));
  const int status = output_status(out);
  if (result.end == SearchEnd::none) {
    return status != 0 ? status : no_design;
  }
  const int plot = options.svg.empty() ? 0 : write_proposal_plot(options, result);
  return plot != 0 ? plot : status;
}

}  // namespace

int run_cover(const SimOptions& options) {
  const CoverRequest& request = *options.cover;
  const SearchSpace space = search_space(request);
  if (space.coarse.frequencies.empty()) {
    SearchResult result;
    result.lowest_fmin = space.lowest_fmin;
    result.highest_fmin = space.highest_fmin;
    say(too_wide_text(request, result));
    return no_design;
  }
  if (options.deck) {
    return print_first_decks(options, space);
  }
  CoverSearch search;
  search.options = &options;
  search.engine = engine_or_explain();
  if (search.engine.empty()) {
    return no_engine;
  }
  if (!output_place_writable(options.svg, "the plot")) {
    return run_failed;
  }
  search.progress = progress_line_on_stderr();
  const SearchResult result =
      search_designs(request, [&search](const std::vector<Trial>& trials, const Sweep& grid) {
        return evaluate_round(search, trials, grid);
      });
  switch (result.end) {
    case SearchEnd::stopped:
      return search.stop_status;
    case SearchEnd::too_wide:
      say(too_wide_text(request, result));
      return no_design;
    case SearchEnd::found:
    case SearchEnd::none:
      break;
  }
  return report_search(options, result, elapsed(search));
}

}  // namespace varnolt::sim
