// SPDX-License-Identifier: MIT
#include "run/cover_run.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "design/design_models.h"
#include "model/model_checks.h"
#include "model/sweep_model.h"
#include "report/cover_report.h"
#include "report/model_check.h"
#include "report/pattern_summary.h"
#include "report/sweep_text.h"
#include "run/design_sampling.h"
#include "run/sampled_run.h"
#include "run/tolerance_run.h"
#include "text/length_units.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// What a search is expected to take: its first round (each choice at the
// lowest Fmin, the largest antennas of the search) on the coarse grids, as
// many times as the bisection of the bracket to 0.5 % takes rounds, and one
// of those designs, the costliest, on full grids; told first when that is
// more than long_run_seconds.
void tell_search_estimate(RunSink& sink, const CoverRequest& request, const Design& design,
                          const SearchSpace& space, unsigned jobs) {
  std::vector<WireModel> designs;
  for (const RadialChoice& c : request.choices) {
    const CoverDesign made = cover_design({space.lowest_fmin, c}, design, top_of(space.coarse));
    if (made.refusal.empty()) {
      designs.push_back(made.model);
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
    round += planned_seconds(models, jobs);
    all.insert(all.end(), models.begin(), models.end());
  }
  // The bracket shrinks to 0.6 of itself, on a log scale, each round.
  const double rounds =
      1.0 + std::ceil(std::log(std::log(space.highest_fmin / space.lowest_fmin) / std::log(1.005)) /
                      std::log(1.0 / 0.6));
  // A full grid is about twenty times the coarse one's points.
  const double seconds = rounds * round + 20.0 * costliest / jobs;
  if (designs.empty() || !(seconds > long_run_seconds)) {
    return;
  }
  tell(sink, MessageKind::note,
       "the search is expected to take " + duration_text(seconds) + ": about " +
           figure_text(rounds) + " rounds of up to " + std::to_string(designs.size()) +
           " designs, the largest " + largest_model_text(all) + ", then its confirmation, on " +
           std::to_string(jobs) + " nec2c process" + (jobs == 1 ? "" : "es") + " at once");
}

// A search under way: what its rounds share, and why it stopped, when it
// did.
struct CoverSearch {
  const CoverRequest* request = nullptr;
  const Design* design = nullptr;
  const Engine* engine = nullptr;
  RunLimits limits;
  RunSink* sink = nullptr;
  std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();
  std::size_t round = 0;
  std::size_t designs = 0;  // simulated so far
  RunEnd stopped;
};

double elapsed(const CoverSearch& search) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - search.began).count();
}

SimulationLimits limits_now(const CoverSearch& search) {
  return limits_left({search.limits.jobs, search.limits.timeout_seconds, 2.0}, elapsed(search));
}

// A round's trials: each one's outcome, filled in but for its points, and
// the designs of those the wire model holds, with the index of each one's
// trial.
struct RoundModels {
  std::vector<TrialOutcome> outcomes;
  std::vector<WireModel> designs;
  std::vector<std::size_t> of;
};

RoundModels round_models(const Design& design, const std::vector<Trial>& trials,
                         const std::vector<Sweep>& grids) {
  RoundModels round;
  round.outcomes.resize(trials.size());
  for (std::size_t i = 0; i < trials.size(); ++i) {
    TrialOutcome& o = round.outcomes[i];
    o.trial = trials[i];
    o.inputs.fmin = trials[i].fmin;
    o.inputs.disc_radials = trials[i].radials.disc_radials;
    o.inputs.cone_radials = trials[i].radials.cone_radials;
    CoverDesign made = cover_design(trials[i], design, top_of(grids));
    if (!made.refusal.empty()) {
      o.refusal = made.refusal;
      continue;
    }
    o.inputs = made.model.inputs;
    o.design = made.model.design;
    o.radius = made.model.radius;
    o.wire_size = made.model.wire_size;
    o.disc_hub = made.model.disc_hub;
    const SweepModel solved =
        sweep_model(made.model, grids.front(), ModelRequest::symmetric, Segmentation::graded);
    if (std::string why = solved_size_refusal(solved); !why.empty()) {
      o.refusal = std::move(why);
      continue;
    }
    o.model_description = solved.description;
    round.designs.push_back(made.model);
    round.of.push_back(i);
  }
  return round;
}

// Each engine failure of a round, with where it failed and the design's
// Fmin and radials.
void tell_round_failures(RunSink& sink, const SimulationResult& ran, const RoundModels& round,
                         const Sweep& grid) {
  for (const EngineFailure& f : ran.failures) {
    // After the designs, the same at twice the segment density.
    const std::size_t design = f.model % round.designs.size();
    const TrialOutcome& o = round.outcomes[round.of[design]];
    tell_failure(sink, f, frequencies_text(f.at, grid),
                 "Fmin " + exact_text(o.inputs.fmin) + " MHz, " +
                     radial_choice_text(o.trial.radials) + " radials" +
                     (f.model >= round.designs.size() ? ", at twice the segment density" : ""));
  }
}

// The designs of a round simulated on one of its grids, their points added
// to their outcomes; false after telling why the search stops. With denser
// (a band's full grid), each also at twice the segment density, in the same
// run, and its outcome's denser_percent raised to the difference found.
bool simulate_grid(CoverSearch& search, RoundModels& round, const Sweep& grid, bool confirming,
                   bool denser) {
  std::vector<SweepModel> models;
  for (const WireModel& design : round.designs) {
    models.push_back(sweep_model(design, grid, ModelRequest::symmetric, Segmentation::graded));
  }
  const std::size_t designs = models.size();
  for (std::size_t j = 0; denser && j < designs; ++j) {
    models.push_back(twice_the_density(models[j]));
  }
  const std::string stage = (confirming ? "Confirming on the full grids, "
                                        : "Search round " + std::to_string(search.round) + ", ") +
                            std::to_string(search.designs) + " designs so far: ";
  // Each trial solved where its curve needs it and at its highest VSWR, the
  // search's judge; its twice-density sweep at its frequencies.
  SamplingRequest sampling = sampling_of(models.size(), search.design->sweep.solve_every, false, {},
                                         grid, search.design->feed.z0);
  if (denser && sampling.reported) {
    const double z0 = search.design->feed.z0;
    for (std::size_t j = 0; j < designs; ++j) {
      sampling.follows[designs + j] = j;
    }
    // And where each differs most from its twice-density sweep, which the
    // margin is kept against.
    sampling.reported = [highest = sampling.reported, designs, &grid,
                         z0](const SimulationResult& so_far) {
      std::vector<ModelFrequency> worst = highest(so_far);
      for (std::size_t j = 0; j < designs; ++j) {
        if (const std::optional<std::size_t> k = largest_difference_at(
                so_far.impedances[j], so_far.impedances[designs + j], grid, z0)) {
          worst.emplace_back(j, *k);
          worst.emplace_back(designs + j, *k);
        }
      }
      return worst;
    };
  }
  const SimulationResult ran = simulate_sampled(*search.engine, models, grid, limits_now(search),
                                                *search.sink, stage, sampling);
  if (ran.end != SimulationEnd::solved) {
    tell_round_failures(*search.sink, ran, round, grid);
    tell_end(*search.sink, ran, "search", search.limits.timeout_seconds);
    search.stopped = end_of(ran);
    return false;
  }
  const double z0 = search.design->feed.z0;
  for (std::size_t j = 0; j < designs; ++j) {
    TrialOutcome& outcome = round.outcomes[round.of[j]];
    // Judged where the builder asked: at the radio's end with --at-radio.
    const std::vector<SweepPoint> solved =
        compared_points(search.design->feed, solved_points(ran.impedances[j], grid, z0));
    const bool marked = j < ran.estimated.size() && !ran.estimated[j].empty();
    if (marked || !outcome.estimated.empty()) {
      outcome.estimated.resize(outcome.points.size());
      if (marked) {
        outcome.estimated.insert(outcome.estimated.end(), ran.estimated[j].begin(),
                                 ran.estimated[j].end());
      } else {
        outcome.estimated.resize(outcome.points.size() + solved.size());
      }
    }
    outcome.points.insert(outcome.points.end(), solved.begin(), solved.end());
    if (denser) {
      const ConvergenceCheck check = check_convergence(
          solved, compared_points(search.design->feed,
                                  solved_points(ran.impedances[designs + j], grid, z0)));
      if (check.largest_percent > outcome.denser_percent || outcome.denser_mhz == 0.0) {
        outcome.denser_percent = check.largest_percent;
        outcome.denser_mhz = check.at_mhz;
      }
    }
  }
  return true;
}

// One round of the search: its designs simulated on each of grids, or empty
// after telling why the search stops.
std::optional<std::vector<TrialOutcome>> evaluate_round(CoverSearch& search,
                                                        const std::vector<Trial>& trials,
                                                        const std::vector<Sweep>& grids,
                                                        Grids kind) {
  if (kind != Grids::plot) {
    ++search.round;
  }
  RoundModels round = round_models(*search.design, trials, grids);
  if (round.designs.empty()) {
    return round.outcomes;
  }
  const bool confirming = kind != Grids::coarse;
  for (const Sweep& grid : grids) {
    if (!simulate_grid(search, round, grid, confirming, kind == Grids::full)) {
      return std::nullopt;
    }
  }
  if (kind != Grids::plot) {
    search.designs += round.designs.size();  // the proposal's plot is of one counted
  }
  return round.outcomes;
}

// How many times, at most, the search is run again below limits lowered
// by the excess of the proposal's worst build within --tolerance.
constexpr int tolerance_searches = 3;

// The proposal's worst build within --tolerance over each band's full grid,
// from the last search's result; or none, with how the run ends set in
// ended (refused, or stopped with the partial figures and the end untold).
std::optional<ProposalTolerance> proposal_tolerance(CoverSearch& search, const SearchResult& result,
                                                    const Analyses& analyses,
                                                    CoverRunResult& ended) {
  const Design& design = *search.design;
  const std::vector<CoverBand> bands = bands_of(*search.request);
  const TrialOutcome& o = *result.choices[*result.chosen].confirmed;
  const std::vector<Sweep> grids(result.full.begin(),
                                 result.full.begin() + static_cast<std::ptrdiff_t>(bands.size()));
  Sweep sweep = grids.front();
  for (std::size_t g = 1; g < grids.size(); ++g) {
    sweep = with_frequencies(sweep, grids[g].frequencies);
  }
  // Cut for the top of every grid it was confirmed on, the plot's too.
  const CoverDesign made = cover_design(o.trial, design, top_of(result.full));
  const SweepModel nominal =
      sweep_model(made.model, sweep, ModelRequest::symmetric, Segmentation::graded);
  const TolerancePlan plan = plan_tolerance(nominal, *analyses.tolerance,
                                            std::vector<bool>(sweep.frequencies.size(), true));
  if (!plan.refusal.empty()) {
    ended.end = CoverEnd::refused;
    ended.refusal = "cannot analyse --tolerance " +
                    given_length_text(*analyses.tolerance, analyses.tolerance_unit) +
                    " on the proposal: " + plan.refusal + ". Give a smaller --tolerance.";
    return std::nullopt;
  }
  ToleranceRun run = run_tolerance(*search.engine, nominal, plan, sweep, limits_now(search),
                                   design.feed.z0, design.units, *search.sink,
                                   "The proposal's tolerance: ", {design.sweep.solve_every, bands});
  ProposalTolerance t{std::move(run.figures), sweep, std::move(run.nominal), {}, {}, 0.0};
  if (run.ended.end != SimulationEnd::solved || !t.figures.unsolved.empty()) {
    ended.end = CoverEnd::stopped;
    ended.engines = end_of(run.ended);
    if (ended.engines.end == SimulationEnd::solved) {
      ended.engines.end = SimulationEnd::engine_failed;  // some build was not solved
    }
    ended.tolerance = std::move(t);
    ended.tolerance_end = std::move(run.ended);
    return std::nullopt;
  }
  // The worst builds raised by the model's own error, as the proposal's
  // margin raises its worst VSWR.
  t.denser_percent = std::max(o.denser_percent, 0.0);
  const double raise = 1.0 + t.denser_percent / 100.0;
  for (const CoverBand& b : bands) {
    double worst = 0.0;
    for (std::size_t k = 0; k < sweep.frequencies.size(); ++k) {
      if (sweep.frequencies[k] >= b.low_mhz && sweep.frequencies[k] <= b.high_mhz &&
          t.figures.worst_at[k]) {
        worst = std::max(worst, t.figures.worst_at[k]->vswr);
      }
    }
    t.worst.push_back(worst);
    t.raised.push_back(worst * raise);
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

// The search with --tolerance: the proposal analysed, and while its worst
// build rises to a band's limit, the search again below limits lowered by
// the excess, tolerance_searches times at most.
void search_within_tolerance(CoverSearch& search, const Analyses& analyses,
                             const Evaluate& evaluate, const SearchingAgain& again,
                             CoverRunResult& run) {
  const CoverRequest& request = *search.request;
  const std::vector<CoverBand> asked = bands_of(request);
  const std::string within =
      "within +-" + message_length_text(*analyses.tolerance, search.design->units);
  for (int searches = 0; run.search.end == SearchEnd::found; ++searches) {
    std::optional<ProposalTolerance> t = proposal_tolerance(search, run.search, analyses, run);
    if (!t) {
      return;
    }
    const bool over = breaks_limits(asked, t->raised);
    const CoverRequest lower = limits_less_excess(run.searched, asked, t->raised);
    run.tolerance = std::move(t);
    if (!over) {
      run.end = CoverEnd::found;
      return;
    }
    if (searches == tolerance_searches || !limits_above_one(lower)) {
      break;
    }
    const ProposalTolerance& held = *run.tolerance;
    std::string note = "the proposal's worst build " + within;
    note.append(" reaches ")
        .append(worst_builds_text(held.worst, held.raised, held.denser_percent));
    note.append(" against the limits ").append(limits_text(request));
    tell(*search.sink, MessageKind::note,
         note.append(": searching again below ").append(limits_text(lower)));
    run.searched = lower;
    run.search = search_designs(lower, evaluate, again);
    if (run.search.end == SearchEnd::stopped) {
      run.end = CoverEnd::stopped;
      run.engines = search.stopped;
      return;
    }
  }
  run.end = CoverEnd::none;
}

// Over a ground, the proposal's pattern at each band's middle, solved once
// the search is over, read as the pattern summary reads it (its peak and its
// lowest lobe); none when it
// stopped (stopped set) or the pattern was not solved.
std::vector<BandLobes> proposal_lobes(CoverSearch& search, const SearchResult& result,
                                      double low_angle) {
  const Design& design = *search.design;
  const TrialOutcome& o = *result.choices[*result.chosen].confirmed;
  std::vector<double> middles;
  for (const CoverBand& b : bands_of(*search.request)) {
    middles.push_back((b.low_mhz + b.high_mhz) / 2.0);
  }
  const Sweep sweep = with_frequencies(make_sweep(middles.front(), middles.front(), 1.0), middles);
  const CoverDesign made = cover_design(o.trial, design, top_of(result.full), true);
  if (!made.refusal.empty()) {
    return {};
  }
  const SweepModel model =
      sweep_model(made.model, sweep, ModelRequest::symmetric, Segmentation::graded);
  const SimulationResult ran = simulate_sampled(*search.engine, {model}, sweep, limits_now(search),
                                                *search.sink, "The proposal's pattern: ", {});
  if (ran.end != SimulationEnd::solved) {
    tell_end(*search.sink, ran, "search", search.limits.timeout_seconds);
    search.stopped = end_of(ran);
    return {};
  }
  std::vector<BandLobes> lobes;
  for (const double mhz : middles) {
    const auto at = std::find_if(sweep.frequencies.begin(), sweep.frequencies.end(),
                                 [mhz](double f) { return std::abs(f - mhz) <= 1e-9 * mhz; });
    const auto k = static_cast<std::size_t>(at - sweep.frequencies.begin());
    if (at == sweep.frequencies.end() || !ran.patterns[0][k]) {
      return {};
    }
    const PatternSummary p = summarize_pattern(*ran.patterns[0][k], low_angle);
    BandLobes band{mhz, p.peak_dbi, p.peak_elevation, std::nullopt, std::nullopt};
    if (p.low_lobe) {
      band.low_lobe_dbi = p.low_lobe->dbi;
      band.low_lobe_elevation = p.low_lobe->elevation;
    }
    lobes.push_back(band);
  }
  return lobes;
}

}  // namespace

double top_of(const std::vector<Sweep>& grids) {
  double top = 0.0;
  for (const Sweep& g : grids) {
    top = std::max(top, g.frequencies.back());
  }
  return top;
}

CoverRunResult run_cover(const CoverRequest& request, const Design& design,
                         const Analyses& analyses, const Engine& engine, const RunLimits& limits,
                         RunSink& sink) {
  CoverRunResult run;
  const CoverRequest floored = floored_for_sag(request, design.antenna);
  run.searched = floored;
  const SearchSpace space = search_space(floored);
  if (space.coarse.empty()) {
    run.end = CoverEnd::too_wide;
    run.search.end = SearchEnd::too_wide;
    run.search.lowest_fmin = space.lowest_fmin;
    run.search.highest_fmin = space.highest_fmin;
    return run;
  }
  CoverSearch search;
  search.request = &floored;
  search.design = &design;
  search.engine = &engine;
  search.limits = limits;
  search.sink = &sink;
  tell_search_estimate(sink, floored, design, space, limits.jobs);
  // The second search is not in the estimate told first: it is told when it
  // starts, with what it may take.
  const auto searching_again = [&search](std::size_t choices, double percent) {
    tell(*search.sink, MessageKind::note,
         std::to_string(choices) +
             (choices == 1 ? " radial choice meets" : " radial choices meet") +
             " the limits but not with the margin of twice the segment density (up to " +
             figure_text(percent, 2) + " %): searching " + (choices == 1 ? "it" : "them") +
             " again below limits lowered by that, for about as long as the search so far (" +
             duration_text(elapsed(search)) + ")");
  };
  const Evaluate evaluate = [&search](const std::vector<Trial>& trials,
                                      const std::vector<Sweep>& grids, Grids kind) {
    return evaluate_round(search, trials, grids, kind);
  };
  run.search = search_designs(floored, evaluate, searching_again);
  switch (run.search.end) {
    case SearchEnd::stopped:
      run.end = CoverEnd::stopped;
      run.engines = search.stopped;
      break;
    case SearchEnd::too_wide:
      run.end = CoverEnd::too_wide;
      break;
    case SearchEnd::found:
      run.end = CoverEnd::found;
      if (analyses.tolerance) {
        search_within_tolerance(search, analyses, evaluate, searching_again, run);
      }
      if (run.end == CoverEnd::found && design.site.ground.kind != GroundKind::free_space) {
        run.lobes = proposal_lobes(search, run.search, analyses.low_angle);
        if (run.lobes.empty() && search.stopped.end != SimulationEnd::solved) {
          run.end = CoverEnd::stopped;
          run.engines = search.stopped;
        }
      }
      break;
    case SearchEnd::none:
      run.end = CoverEnd::none;
      break;
  }
  run.seconds = elapsed(search);
  return run;
}

}  // namespace varnolt::sim
