// SPDX-License-Identifier: MIT
#include "run/cover_run.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/simulation.h"
#include "model/model_checks.h"
#include "model/sweep_model.h"
#include "model/vswr.h"
#include "report/design_text.h"
#include "report/model_check.h"
#include "report/svg/svg_plot.h"
#include "run/cover_design.h"
#include "run/cover_report.h"
#include "run/exit_status.h"
#include "run/run_steps.h"
#include "run/tolerance_run.h"
#include "search/design_search.h"
#include "text/length_units.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// The highest frequency of grids, whose wavelength the segments must suit.
double top_of(const std::vector<Sweep>& grids) {
  double top = 0.0;
  for (const Sweep& g : grids) {
    top = std::max(top, g.frequencies.back());
  }
  return top;
}

// The decks of the first round: one design of each choice at the search's
// lowest Fmin, on the coarse grid.
int print_first_decks(const SimOptions& options, const SearchSpace& space) {
  std::vector<WireModel> designs;
  for (const RadialChoice& c : options.cover->choices) {
    const CoverDesign design =
        cover_design({space.lowest_fmin, c}, options.radius, top_of(space.coarse),
                     options.clearances, options.units);
    if (!design.refusal.empty()) {
      say("cannot model " + radial_choice_text(c) + " radials at Fmin " +
          exact_text(space.lowest_fmin) + ": " + design.refusal);
      continue;
    }
    designs.push_back(design.model);
  }
  for (const Sweep& grid : space.coarse) {
    std::vector<SweepModel> models;
    models.reserve(designs.size());
    for (const WireModel& design : designs) {
      models.push_back(sweep_model(design, grid, ModelRequest::symmetric, Segmentation::graded));
    }
    const int status = print_decks(models, grid);
    if (status != 0) {
      return status;
    }
  }
  return 0;
}

// What a search is expected to take: its first round (each choice at the
// lowest Fmin, the largest antennas of the search) on the coarse grids, as
// many times as the bisection of the bracket to 0.5 % takes rounds, and one
// of those designs, the costliest, on full grids; said first when that is
// more than long_run_seconds.
void say_search_estimate(const SimOptions& options, const SearchSpace& space) {
  std::vector<WireModel> designs;
  for (const RadialChoice& c : options.cover->choices) {
    const CoverDesign design =
        cover_design({space.lowest_fmin, c}, options.radius, top_of(space.coarse),
                     options.clearances, options.units);
    if (design.refusal.empty()) {
      designs.push_back(design.model);
    }
  }
  double round = 0.0;
  double costliest = 0.0;
  std::vector<SweepModel> all;
  for (const Sweep& grid : space.coarse) {
    std::vector<SweepModel> models;
    for (const WireModel& d : designs) {
      models.push_back(sweep_model(d, grid, ModelRequest::symmetric, Segmentation::graded));
      costliest = std::max(costliest, planned_seconds({models.back()}, 1));
    }
    round += planned_seconds(models, options.jobs);
    all.insert(all.end(), models.begin(), models.end());
  }
  // The bracket shrinks to 0.6 of itself, on a log scale, each round.
  const double rounds =
      1.0 + std::ceil(std::log(std::log(space.highest_fmin / space.lowest_fmin) / std::log(1.005)) /
                      std::log(1.0 / 0.6));
  // A full grid is about twenty times the coarse one's points.
  const double seconds = rounds * round + 20.0 * costliest / options.jobs;
  if (designs.empty() || !(seconds > long_run_seconds)) {
    return;
  }
  say("the search is expected to take " + duration_text(seconds) + ": about " +
      figure_text(rounds) + " rounds of up to " + std::to_string(designs.size()) +
      " designs, the largest " + largest_model_text(all) + ", then its confirmation, on " +
      std::to_string(options.jobs) + " nec2c process" + (options.jobs == 1 ? "" : "es") +
      " at once");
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
// the designs of those the wire model holds, with the index of each one's
// trial.
struct RoundModels {
  std::vector<TrialOutcome> outcomes;
  std::vector<WireModel> designs;
  std::vector<std::size_t> of;
};

RoundModels round_models(const SimOptions& options, const std::vector<Trial>& trials,
                         const std::vector<Sweep>& grids) {
  RoundModels round;
  round.outcomes.resize(trials.size());
  for (std::size_t i = 0; i < trials.size(); ++i) {
    TrialOutcome& o = round.outcomes[i];
    o.trial = trials[i];
    o.inputs.fmin = trials[i].fmin;
    o.inputs.disc_radials = trials[i].radials.disc_radials;
    o.inputs.cone_radials = trials[i].radials.cone_radials;
    CoverDesign design =
        cover_design(trials[i], options.radius, top_of(grids), options.clearances, options.units);
    if (!design.refusal.empty()) {
      o.refusal = design.refusal;
      continue;
    }
    o.inputs = design.model.inputs;
    o.radius = design.model.radius;
    o.wire_size = design.model.wire_size;
    o.disc_hub = design.model.disc_hub;
    const SweepModel solved =
        sweep_model(design.model, grids.front(), ModelRequest::symmetric, Segmentation::graded);
    if (std::string why = solved_size_rejection(solved); !why.empty()) {
      o.refusal = std::move(why);
      continue;
    }
    o.model_description = solved.description;
    round.designs.push_back(design.model);
    round.of.push_back(i);
  }
  return round;
}

// Each engine failure of a round, with where it failed and the design's
// Fmin and radials.
void say_round_failures(const SimulationResult& ran, const RoundModels& round, const Sweep& grid) {
  for (const EngineFailure& f : ran.failures) {
    // After the designs, the same at twice the segment density.
    const std::size_t design = f.model % round.designs.size();
    const TrialOutcome& o = round.outcomes[round.of[design]];
    say_failure(f, frequencies_text(f.at, grid),
                "Fmin " + exact_text(o.inputs.fmin) + " MHz, " +
                    radial_choice_text(o.trial.radials) + " radials" +
                    (f.model >= round.designs.size() ? ", at twice the segment density" : ""));
  }
}

// The designs of a round simulated on one of its grids, their points added
// to their outcomes; false after saying why the search stops. With denser
// (a band's full grid), each also at twice the segment density, in the same
// run, and its outcome's denser_percent raised to the difference found.
bool simulate_grid(CoverSearch& search, RoundModels& round, const Sweep& grid, bool confirming,
                   bool denser) {
  const SimOptions& options = *search.options;
  std::vector<SweepModel> models;
  for (const WireModel& design : round.designs) {
    models.push_back(sweep_model(design, grid, ModelRequest::symmetric, Segmentation::graded));
  }
  const std::size_t designs = models.size();
  for (std::size_t j = 0; denser && j < designs; ++j) {
    models.push_back(twice_the_density(models[j]));
  }
  std::optional<double> left;
  if (options.timeout_seconds) {
    left = std::max(*options.timeout_seconds - elapsed(search), 1e-3);
  }
  const FrameOf frame = [&](const std::vector<JobProgress>& jobs, unsigned slots, double seconds) {
    return (confirming ? "Confirming on the full grids, "
                       : "Search round " + std::to_string(search.round) + ", ") +
           std::to_string(search.designs) +
           " designs so far: " + progress_text(jobs, slots, seconds, 20);
  };
  const SimulationResult ran = simulate_shown(search.engine, models, grid,
                                              {options.jobs, left, 2.0}, search.progress, frame);
  if (ran.end != SimulationEnd::solved) {
    say_round_failures(ran, round, grid);
    search.stop_status = say_end(ran, "search", options.timeout_seconds);
    return false;
  }
  for (std::size_t j = 0; j < designs; ++j) {
    TrialOutcome& outcome = round.outcomes[round.of[j]];
    const std::vector<SweepPoint> solved = solved_points(ran.impedances[j], grid, options.z0);
    outcome.points.insert(outcome.points.end(), solved.begin(), solved.end());
    if (denser) {
      const ConvergenceCheck check =
          check_convergence(solved, solved_points(ran.impedances[designs + j], grid, options.z0));
      if (check.largest_percent > outcome.denser_percent || outcome.denser_mhz == 0.0) {
        outcome.denser_percent = check.largest_percent;
        outcome.denser_mhz = check.at_mhz;
      }
    }
  }
  return true;
}

// One round of the search: its designs simulated on each of grids, or empty
// after saying why the search stops.
std::optional<std::vector<TrialOutcome>> evaluate_round(CoverSearch& search,
                                                        const std::vector<Trial>& trials,
                                                        const std::vector<Sweep>& grids) {
  ++search.round;
  RoundModels round = round_models(*search.options, trials, grids);
  if (round.designs.empty()) {
    return round.outcomes;
  }
  // The confirmation adds the plot's grid to the bands' own.
  const std::size_t bands = bands_of(*search.options->cover).size();
  const bool confirming = grids.size() > bands;
  for (std::size_t g = 0; g < grids.size(); ++g) {
    if (!simulate_grid(search, round, grids[g], confirming, confirming && g < bands)) {
      return std::nullopt;
    }
  }
  search.designs += round.designs.size();
  return round.outcomes;
}

// The proposal's VSWR over its full grids, the bands marked, to options.svg.
int write_proposal_plot(const SimOptions& options, const SearchResult& result) {
  const CoverRequest& request = *options.cover;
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
  const DesignResult d = compute_design(o.inputs);
  const std::string title = "VSWR of the disc-cone proposed for " + bands_list_text(request);
  const std::string tube = o.wire_size.empty()
                               ? "wire radius " + message_length_text(o.radius, options.units)
                               : o.wire_size + " tube";
  const std::string subtitle = "Fmin " + exact_text(o.inputs.fmin) +
                               " MHz: " + design_lengths_text(d, tube, options.units) +
                               "; free space, " + mhz_text(options.z0) + "-ohm line";
  const PlotSeries series{std::to_string(o.inputs.disc_radials) + " disc / " +
                              std::to_string(o.inputs.cone_radials) + " cone radials",
                          points};
  return write_output_file(options.svg, "the plot",
                           svg_plot_bands(title, subtitle, o.inputs.fmin, {series}, bands));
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

// How many times, at most, the search is run again below limits lowered
// by the excess of the proposal's worst build within --tolerance.
constexpr int tolerance_searches = 3;

// The proposal's worst build within --tolerance over each band's full grid,
// from the last search's result: the figures and the report's lines, or
// empty after saying why it stopped (status).
struct ProposalTolerance {
  std::vector<double> worst;  // for each band
  std::string text;
};
std::optional<ProposalTolerance> proposal_tolerance(CoverSearch& search, const SearchResult& result,
                                                    const std::vector<CoverBand>& bands) {
  const SimOptions& options = *search.options;
  const TrialOutcome& o = *result.choices[*result.chosen].confirmed;
  const std::vector<Sweep> grids(result.full.begin(),
                                 result.full.begin() + static_cast<std::ptrdiff_t>(bands.size()));
  Sweep sweep = grids.front();
  for (std::size_t g = 1; g < grids.size(); ++g) {
    sweep = with_frequencies(sweep, grids[g].frequencies);
  }
  // Cut for the top of every grid it was confirmed on, the plot's too.
  const CoverDesign design =
      cover_design(o.trial, options.radius, top_of(result.full), options.clearances, options.units);
  const SweepModel nominal =
      sweep_model(design.model, sweep, ModelRequest::symmetric, Segmentation::graded);
  const TolerancePlan plan = plan_tolerance(nominal, *options.tolerance,
                                            std::vector<bool>(sweep.frequencies.size(), true));
  if (!plan.rejection.empty()) {
    say("cannot analyse --tolerance " + length_text(*options.tolerance, options.tolerance_unit) +
        " on the proposal: " + plan.rejection + ". Give a smaller --tolerance.");
    search.stop_status = cannot_model;
    return std::nullopt;
  }
  std::optional<double> left;
  if (options.timeout_seconds) {
    left = std::max(*options.timeout_seconds - elapsed(search), 1e-3);
  }
  const ToleranceRun run =
      run_tolerance(search.engine, nominal, plan, sweep, {options.jobs, left, 2.0}, options.z0,
                    options.units, search.progress, "The proposal's tolerance: ");
  if (run.ended.end != SimulationEnd::solved || !run.figures.unsolved.empty()) {
    write_beside(search.progress, [&] {
      std::cerr << tolerance_text(run.figures, sweep, bands, run.nominal, options.units);
    });
    search.stop_status = say_end(run.ended, "search", options.timeout_seconds);
    search.stop_status = search.stop_status == 0 ? run_failed : search.stop_status;
    return std::nullopt;
  }
  ProposalTolerance t;
  t.text = tolerance_text(run.figures, sweep, bands, run.nominal, options.units);
  for (const CoverBand& b : bands) {
    double worst = 0.0;
    for (std::size_t k = 0; k < sweep.frequencies.size(); ++k) {
      if (sweep.frequencies[k] >= b.low_mhz && sweep.frequencies[k] <= b.high_mhz &&
          run.figures.worst_at[k]) {
        worst = std::max(worst, run.figures.worst_at[k]->vswr);
      }
    }
    t.worst.push_back(worst);
  }
  return t;
}

// Whether a band's worst build is not below its limit as asked.
bool breaks_limits(const std::vector<CoverBand>& asked, const std::vector<double>& worst) {
  for (std::size_t b = 0; b < asked.size(); ++b) {
    if (!(worst[b] < asked[b].max_vswr)) {
      return true;
    }
  }
  return false;
}

// request with the limit of each band whose worst build is not below its
// limit as asked lowered by that excess, and a hundredth more (at the limit
// is not below it); a limit may fall to 1 or below, where no design meets
// it.
CoverRequest lowered_limits(const CoverRequest& request, const std::vector<CoverBand>& asked,
                            const std::vector<double>& worst) {
  CoverRequest lower = request;
  lower.bands = bands_of(request);
  for (std::size_t b = 0; b < asked.size(); ++b) {
    if (!(worst[b] < asked[b].max_vswr)) {
      lower.bands[b].max_vswr -= worst[b] - asked[b].max_vswr + 0.01;
    }
  }
  lower.max_vswr = lower.bands.front().max_vswr;
  return lower;
}

bool limits_above_one(const CoverRequest& request) {
  const std::vector<CoverBand> bands = bands_of(request);
  return std::all_of(bands.begin(), bands.end(),
                     [](const CoverBand& b) { return b.max_vswr > 1.0; });
}

// The limits of request's bands as a message lists them: "2.71, 2.9".
std::string limits_text(const CoverRequest& request) {
  std::string text;
  for (const CoverBand& b : bands_of(request)) {
    text += (text.empty() ? "" : ", ") + figure_text(b.max_vswr, 3);
  }
  return text;
}

// The search with --tolerance: the proposal analysed, and while its worst
// build rises to a band's limit, the search again below limits lowered by
// the excess, tolerance_searches times at most; then the report of the last
// search, its proposal's tolerance, and the status.
int search_within_tolerance(CoverSearch& search, SearchResult result, const Evaluate& evaluate,
                            const SearchingAgain& again) {
  const SimOptions& options = *search.options;
  const std::vector<CoverBand> asked = bands_of(*options.cover);
  SimOptions shown = options;
  const std::string within = "within +-" + message_length_text(*options.tolerance, options.units);
  for (int searches = 0; result.end == SearchEnd::found; ++searches) {
    const std::optional<ProposalTolerance> t = proposal_tolerance(search, result, asked);
    if (!t) {
      return search.stop_status;
    }
    // The worst builds raised by the model's own error, as the proposal's
    // margin raises its worst VSWR.
    const double denser = result.choices[*result.chosen].confirmed->denser_percent;
    const double raise = 1.0 + std::max(denser, 0.0) / 100.0;
    std::vector<double> raised;
    for (const double w : t->worst) {
      raised.push_back(w * raise);
    }
    const bool over = breaks_limits(asked, raised);
    const CoverRequest lower = lowered_limits(*shown.cover, asked, raised);
    std::string worst;
    std::string worst_raised;
    for (std::size_t b = 0; b < raised.size(); ++b) {
      worst += (worst.empty() ? "" : ", ") + figure_text(t->worst[b], 3);
      worst_raised += (worst_raised.empty() ? "" : ", ") + figure_text(raised[b], 3);
    }
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.1f", std::max(denser, 0.0));
    worst += " (with the margin of twice the segment density, " + std::string(percent) +
             " %: " + worst_raised + ")";
    if (!over) {
      const int status = report_search(shown, result, elapsed(search));
      StandardOutput out{"the report"};
      std::string held = "Every build of the proposal " + within + " stays below the limits (";
      held.append(limits_text(*options.cover)).append("): at worst ").append(worst);
      write_out(out, held.append("\n").append(t->text));
      return status != 0 ? status : output_status(out);
    }
    if (searches == tolerance_searches || !limits_above_one(lower)) {
      break;
    }
    write_beside(search.progress, [&] {
      std::string again_below = "the proposal's worst build " + within;
      again_below.append(" reaches ")
          .append(worst)
          .append(" against the limits ")
          .append(limits_text(*options.cover));
      say(again_below.append(": searching again below ").append(limits_text(lower)));
    });
    shown.cover = lower;
    result = search_designs(lower, evaluate, again);
    if (result.end == SearchEnd::stopped) {
      return search.stop_status;
    }
  }
  const int status = report_search(shown, result, elapsed(search));
  StandardOutput out{"the report"};
  write_out(
      out, "No proposal found whose every build " + within + " stays below the limits (" +
               limits_text(*options.cover) + ")" +
               (result.end == SearchEnd::found ? ": the last one proposed above breaks them" : "") +
               "\n");
  const int written = output_status(out);
  return status != 0 && status != no_design ? status : written != 0 ? written : no_design;
}

}  // namespace

int run_cover(const SimOptions& options) {
  const CoverRequest& request = *options.cover;
  const SearchSpace space = search_space(request);
  if (space.coarse.empty()) {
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
  say_search_estimate(options, space);
  search.progress = progress_line_on_stderr();
  // The second search is not in the estimate said first: it is said when it
  // starts, with what it may take.
  const auto searching_again = [&search](std::size_t choices, double percent) {
    write_beside(search.progress, [&] {
      say(std::to_string(choices) +
          (choices == 1 ? " radial choice meets" : " radial choices meet") +
          " the limits but not with the margin of twice the segment density (up to " +
          figure_text(percent, 2) + " %): searching " + (choices == 1 ? "it" : "them") +
          " again below limits lowered by that, for about as long as the search so far (" +
          duration_text(elapsed(search)) + ")");
    });
  };
  const Evaluate evaluate = [&search](const std::vector<Trial>& trials,
                                      const std::vector<Sweep>& grids) {
    return evaluate_round(search, trials, grids);
  };
  const SearchResult result = search_designs(request, evaluate, searching_again);
  if (options.tolerance && result.end == SearchEnd::found) {
    return search_within_tolerance(search, result, evaluate, searching_again);
  }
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
