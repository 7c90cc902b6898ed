// SPDX-License-Identifier: MIT
#include "search/design_search.h"

#include <algorithm>
#include <cmath>

#include "model/geometry.h"

namespace varnolt::sim {
namespace {

// The lowest Fmin of the search puts LOW at 1.5 Fmin at most: inside the
// first run below the limit of every builder's choice (for the 100 MHz
// design, below 3:1 from 1.26 to 3.42 Fmin with 4/8 radials, 1.11 to 3.53
// with 8/8, from 1.02 on with 16/16; below 2:1 from 1.40 to 1.60 with 4/8).
constexpr double band_start_in_fmin = 1.5;
// The bisection stops once the bracket is this narrow: 0.7 MHz at 140 MHz,
// less than a step of the full grid moves the lower edge.
constexpr double resolution = 1.005;
// An Fmin within 1 % of the highest is as small an antenna: the band edges
// are good to a few per cent only.
constexpr double same_size = 1.01;
// Each trial lies in the middle fifth of the bracket, on a log scale: the
// bracket shrinks to at most 0.6 of itself a round.
constexpr double window_low = 0.4;
constexpr double window_high = 0.6;
// The coarse grid's steps are at most this part of the lowest Fmin, the
// full grid's of the design's own Fmin (its sweep's default step).
constexpr double coarse_steps_per_fmin = 10.0;
constexpr double full_steps_per_fmin = 20.0;
// The full grid reaches down and up on its steps to about the design's own
// default sweep, for the plot.
constexpr double sweep_start_in_fmin = 0.8;

bool below_limit(const TrialOutcome& o, std::size_t first, std::size_t count, double limit) {
  if (!o.refusal.empty() || o.points.size() < first + count) {
    return false;
  }
  return std::all_of(o.points.begin() + static_cast<std::ptrdiff_t>(first),
                     o.points.begin() + static_cast<std::ptrdiff_t>(first + count),
                     [limit](const SweepPoint& p) { return p.vswr < limit; });
}

// Whether o is below each band's limit all through its grid, the grids of
// the bands first among o's points.
bool below_limits(const TrialOutcome& o, const std::vector<CoverBand>& bands,
                  const std::vector<Sweep>& grids) {
  const std::vector<std::size_t> starts = grid_starts(grids);
  for (std::size_t b = 0; b < bands.size(); ++b) {
    if (!below_limit(o, starts[b], grids[b].frequencies.size(), bands[b].max_vswr)) {
      return false;
    }
  }
  return true;
}

// Whether each band's worst point, raised by the VSWR's difference at twice
// the segment density, stays below the band's limit: the model's error is
// kept as a margin.
bool within_margin(const TrialOutcome& o, const std::vector<WorstPoint>& worst,
                   const std::vector<CoverBand>& bands) {
  for (std::size_t b = 0; b < bands.size(); ++b) {
    if (!(worst[b].vswr * (1.0 + o.denser_percent / 100.0) < bands[b].max_vswr)) {
      return false;
    }
  }
  return true;
}

// The choice to confirm next among the candidates: the highest Fmin, or
// one within 1 % of it with fewer radials.
std::size_t first_ranked(const std::vector<std::size_t>& candidates,
                         const std::vector<ChoiceResult>& choices) {
  double top = 0.0;
  for (const std::size_t i : candidates) {
    top = std::max(top, choices[i].best->trial.fmin);
  }
  std::optional<std::size_t> first;
  for (const std::size_t i : candidates) {
    const ChoiceResult& c = choices[i];
    if (c.best->trial.fmin * same_size < top) {
      continue;
    }
    if (!first) {
      first = i;
      continue;
    }
    const ChoiceResult& f = choices[*first];
    if (fewer_radials(c.radials, f.radials) ||
        (!fewer_radials(f.radials, c.radials) && c.best->trial.fmin > f.best->trial.fmin)) {
      first = i;
    }
  }
  return *first;
}

std::vector<Sweep> coarse_grids(const std::vector<CoverBand>& bands, double lowest_fmin) {
  std::vector<Sweep> grids;
  grids.reserve(bands.size());
  for (const CoverBand& b : bands) {
    grids.push_back(
        make_sweep(b.low_mhz, b.high_mhz,
                   equal_step(b.high_mhz - b.low_mhz, lowest_fmin / coarse_steps_per_fmin)));
  }
  return grids;
}

// Each choice's bracket: the highest Fmin below the limit at LOW, the
// lowest not; its next trial, while it has one.
struct Bracket {
  double good = 0.0;
  double bad = 0.0;
  std::optional<double> next;
};

// What a round's outcome o of a trial of choice makes of its bracket b.
void take_outcome(const TrialOutcome& o, bool first_round, double limit, ChoiceResult& choice,
                  Bracket& b) {
  if (first_round) {
    choice.first = o;
  }
  if (!o.refusal.empty() &&
      (!choice.lowest_refused || o.trial.fmin < choice.lowest_refused->trial.fmin)) {
    choice.lowest_refused = o;
  }
  if (below_limit(o, 0, 1, limit)) {
    choice.best = o;
    b.good = o.trial.fmin;
  } else {
    b.bad = o.trial.fmin;
    if (o.refusal.empty()) {
      choice.just_misses = o;
    }
  }
  b.next.reset();
  if (b.good > 0.0 && b.bad / b.good > resolution) {
    const double ratio = b.bad / b.good;
    b.next = roundest_between(b.good * std::pow(ratio, window_low),
                              b.good * std::pow(ratio, window_high));
  }
}

// Where a choice's bisection starts when its Fmin is known to lie below
// upper: its first trial at first, and from the search's lowest Fmin as
// usual should that miss.
struct Start {
  double upper = 0.0;
  double first = 0.0;
};

// The rounds of the bisection on the coarse grid, every choice at once,
// until no bracket has a next trial; false when evaluate asked to stop.
// starts, where given, holds each choice's start.
bool bisect(const CoverRequest& request, const Evaluate& evaluate, SearchResult& result,
            const std::vector<Start>& starts = {}) {
  std::vector<Bracket> brackets(request.choices.size(),
                                {0.0, result.highest_fmin, result.lowest_fmin});
  for (std::size_t i = 0; i < starts.size() && i < brackets.size(); ++i) {
    if (starts[i].first > result.lowest_fmin && starts[i].first < starts[i].upper) {
      brackets[i] = {0.0, starts[i].upper, starts[i].first};
    }
  }
  for (bool first_round = true;; first_round = false) {
    std::vector<Trial> trials;
    std::vector<std::size_t> of;
    for (std::size_t i = 0; i < brackets.size(); ++i) {
      if (brackets[i].next) {
        trials.push_back({*brackets[i].next, request.choices[i]});
        of.push_back(i);
      }
    }
    if (trials.empty()) {
      return true;
    }
    const std::optional<std::vector<TrialOutcome>> outcomes =
        evaluate(trials, result.coarse, Grids::coarse);
    if (!outcomes) {
      return false;
    }
    for (std::size_t t = 0; t < trials.size(); ++t) {
      const TrialOutcome& o = (*outcomes)[t];
      result.designs_simulated += o.refusal.empty() ? 1U : 0U;
      Bracket& b = brackets[of[t]];
      take_outcome(o, first_round, bands_of(request).front().max_vswr, result.choices[of[t]], b);
      if (first_round && b.good == 0.0 && o.trial.fmin > result.lowest_fmin) {
        b.next = result.lowest_fmin;  // a start that missed: the whole range, as usual
      }
    }
  }
}

// The full grids for a design of Fmin, into result: each band's, and the
// plot's from about 0.8 Fmin to Ten Times Fmin (to HIGH, when that is
// higher) on the design's default steps.
void set_full_grids(const std::vector<CoverBand>& bands, double fmin, SearchResult& result) {
  result.full.clear();
  for (const CoverBand& b : bands) {
    result.full.push_back(band_grid(b.low_mhz, b.high_mhz, fmin));
  }
  const double step = fmin / full_steps_per_fmin;
  const double top = std::max(design_per_mhz().ten_fmin * fmin, bands.back().high_mhz);
  result.plot = make_sweep(sweep_start_in_fmin * fmin, top, step);
}

// The candidates confirmed on the full grid in the order of the ranking,
// until one holds: found (and chosen set), none, or stopped.
SearchEnd confirm(const CoverRequest& request, const Evaluate& evaluate,
                  std::vector<std::size_t> candidates, SearchResult& result) {
  while (!candidates.empty()) {
    const std::size_t pick = first_ranked(candidates, result.choices);
    ChoiceResult& c = result.choices[pick];
    const std::vector<CoverBand> bands = bands_of(request);
    set_full_grids(bands, c.best->trial.fmin, result);
    const std::optional<std::vector<TrialOutcome>> outcomes =
        evaluate({c.best->trial}, result.full, Grids::full);
    if (!outcomes) {
      return SearchEnd::stopped;
    }
    c.confirmed = outcomes->front();
    c.worst_confirmed.clear();
    const std::vector<std::size_t> starts = grid_starts(result.full);
    for (std::size_t b = 0; b < bands.size(); ++b) {
      c.worst_confirmed.push_back(
          worst_point(c.confirmed->points, starts[b], result.full[b].frequencies.size()));
    }
    result.designs_simulated += c.confirmed->refusal.empty() ? 1U : 0U;
    if (below_limits(*c.confirmed, bands, result.full)) {
      if (within_margin(*c.confirmed, c.worst_confirmed, bands)) {
        result.chosen = pick;
        return SearchEnd::found;
      }
      c.failed_margin = true;
    }
    c.failed_confirmation = true;
    candidates.erase(std::find(candidates.begin(), candidates.end(), pick));
  }
  return SearchEnd::none;
}

// The choice whose best (or first) trial has the lowest highest VSWR over
// the coarse grid (of two as close, the one with fewer radials); none when
// no trial was simulated.
std::optional<std::size_t> closest_choice(const SearchResult& result) {
  std::optional<std::size_t> closest;
  double closest_vswr = 0.0;
  for (std::size_t i = 0; i < result.choices.size(); ++i) {
    const ChoiceResult& c = result.choices[i];
    const std::optional<TrialOutcome>& o = c.best ? c.best : c.first;
    if (!o || !o->refusal.empty()) {
      continue;
    }
    const double worst = worst_point(o->points, 0, o->points.size()).vswr;
    if (!closest || worst < closest_vswr ||
        (worst == closest_vswr && fewer_radials(c.radials, result.choices[*closest].radials))) {
      closest = i;
      closest_vswr = worst;
    }
  }
  return closest;
}

}  // namespace

const std::vector<RadialChoice>& builder_radial_choices() {
  static const std::vector<RadialChoice> choices{{4, 4},  {4, 8},   {6, 6},   {8, 8},   {6, 12},
                                                 {8, 16}, {12, 12}, {16, 16}, {24, 12}, {24, 16}};
  return choices;
}

bool fewer_radials(const RadialChoice& a, const RadialChoice& b) {
  const int total_a = a.disc_radials + a.cone_radials;
  const int total_b = b.disc_radials + b.cone_radials;
  return total_a != total_b ? total_a < total_b : a.cone_radials < b.cone_radials;
}

double roundest_between(double lo, double hi) {
  const int top_digit = static_cast<int>(std::floor(std::log10(hi)));
  for (int digits = 1; digits <= 17; ++digits) {
    const int e = top_digit - digits + 1;
    // Whole powers of ten are exact up to 1e22; a figure with decimals is a
    // whole number divided by one, which rounds to the double a reader
    // of the decimal gets.
    const double power = std::pow(10.0, std::abs(e));
    const double figure = e >= 0 ? std::ceil(lo / power) * power : std::ceil(lo * power) / power;
    if (figure >= lo && figure <= hi) {
      return figure;
    }
  }
  return lo;
}

std::vector<std::size_t> grid_starts(const std::vector<Sweep>& grids) {
  std::vector<std::size_t> starts;
  std::size_t next = 0;
  for (const Sweep& g : grids) {
    starts.push_back(next);
    next += g.frequencies.size();
  }
  return starts;
}

std::vector<CoverBand> bands_of(const CoverRequest& request) {
  if (!request.bands.empty()) {
    return request.bands;
  }
  return {{request.low_mhz, request.high_mhz, request.max_vswr}};
}

WorstPoint worst_point(const std::vector<SweepPoint>& points, std::size_t first,
                       std::size_t count) {
  WorstPoint worst{-1.0, 0.0};
  for (std::size_t k = first; k < first + count && k < points.size(); ++k) {
    if (points[k].vswr > worst.vswr) {
      worst = {points[k].vswr, points[k].mhz};
    }
  }
  return worst;
}

SearchSpace search_space(const CoverRequest& request) {
  const double low = request.low_mhz;
  const double high = request.high_mhz;
  const double lowest = std::max(low / band_start_in_fmin, high / design_per_mhz().ten_fmin);
  SearchSpace space;
  space.lowest_fmin = roundest_between(lowest, lowest * std::sqrt(resolution));
  space.highest_fmin = low / design_per_mhz().fc;
  if (space.lowest_fmin < space.highest_fmin) {
    space.coarse = coarse_grids(bands_of(request), space.lowest_fmin);
  }
  return space;
}

// The bisection of request's choices on the coarse grid, then the
// confirmation of those that cover, against limits' bands.
SearchEnd bisect_and_confirm(const CoverRequest& request, const CoverRequest& limits,
                             const Evaluate& evaluate, SearchResult& result,
                             const std::vector<Start>& starts = {}) {
  if (!bisect(request, evaluate, result, starts)) {
    return SearchEnd::stopped;
  }
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < result.choices.size(); ++i) {
    ChoiceResult& c = result.choices[i];
    c.covers = c.best && below_limits(*c.best, bands_of(request), result.coarse);
    if (c.covers) {
      candidates.push_back(i);
    }
  }
  return confirm(limits, evaluate, candidates, result);
}

// The choices that failed for the margin alone searched again, once, on
// limits lowered by the largest difference their confirmations found, so
// that their Fmin leaves room for it; each is confirmed against the limits
// themselves, with its own margin. When one holds, their results take the
// place of the first ones'; else the first ones' stand, each saying that it
// failed for the margin.
//
// With a proposal found already (found), only those ranked before it are
// searched again, and their results take its place only when one holds
// that still ranks before it: a smaller antenna whose margin a slightly
// larger Fmin leaves room for, rather than the next choice, much larger.
SearchEnd search_with_margin(const CoverRequest& request, const Evaluate& evaluate,
                             const SearchingAgain& searching_again, SearchResult& result,
                             const std::optional<std::size_t>& found = std::nullopt) {
  std::vector<std::size_t> again;
  double most = 0.0;
  for (std::size_t i = 0; i < result.choices.size(); ++i) {
    if (result.choices[i].failed_margin &&
        (!found || first_ranked({i, *found}, result.choices) == i)) {
      again.push_back(i);
      most = std::max(most, result.choices[i].confirmed->denser_percent);
    }
  }
  if (again.empty() || !std::isfinite(most)) {
    return SearchEnd::none;
  }
  if (searching_again) {
    searching_again(again.size(), most);
  }
  CoverRequest lowered = limits_divided(request, 1.0 + most / 100.0);
  lowered.choices.clear();
  for (const std::size_t i : again) {
    lowered.choices.push_back(result.choices[i].radials);
  }
  SearchResult second = result;
  second.choices.clear();
  for (const RadialChoice& c : lowered.choices) {
    second.choices.push_back({c, {}, false, {}, {}, {}, {}, {}, false, false});
  }
  second.designs_simulated = 0;
  // Each one's Fmin lies below the one whose margin failed, by about the
  // margin: the bisection starts there, below it by three times as much.
  std::vector<Start> starts;
  for (const std::size_t i : again) {
    const double upper = result.choices[i].confirmed->trial.fmin;
    starts.push_back({upper, roundest_between(upper / (1.0 + 3.5 * most / 100.0),
                                              upper / (1.0 + 3.0 * most / 100.0))});
  }
  const SearchEnd end = limits_above_one(lowered)
                            ? bisect_and_confirm(lowered, request, evaluate, second, starts)
                            : SearchEnd::none;
  result.designs_simulated += second.designs_simulated;
  if (end == SearchEnd::found && found) {
    std::vector<ChoiceResult> both{result.choices[*found], second.choices[*second.chosen]};
    if (first_ranked({0, 1}, both) == 0) {
      return SearchEnd::found;  // the first proposal stands, and its grids
    }
  }
  if (end == SearchEnd::found) {
    for (std::size_t j = 0; j < again.size(); ++j) {
      if (second.choices[j].best || second.choices[j].first) {
        result.choices[again[j]] = second.choices[j];
      }
    }
    result.chosen = again[*second.chosen];
    result.full = second.full;
    result.plot = second.plot;
  }
  return end;
}

CoverRequest limits_divided(const CoverRequest& request, double factor) {
  CoverRequest lowered = request;
  lowered.max_vswr /= factor;
  for (CoverBand& b : lowered.bands) {
    b.max_vswr /= factor;
  }
  return lowered;
}

CoverRequest limits_less_excess(const CoverRequest& request, const std::vector<CoverBand>& asked,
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
  return request.max_vswr > 1.0 && std::all_of(bands.begin(), bands.end(),
                                               [](const CoverBand& b) { return b.max_vswr > 1.0; });
}

SearchResult search_designs(const CoverRequest& request, const Evaluate& evaluate,
                            const SearchingAgain& searching_again) {
  SearchResult result;
  for (const RadialChoice& c : request.choices) {
    result.choices.push_back({c, {}, false, {}, {}, {}, {}, {}, false, false});
  }
  const SearchSpace space = search_space(request);
  result.lowest_fmin = space.lowest_fmin;
  result.highest_fmin = space.highest_fmin;
  result.coarse = space.coarse;
  if (space.coarse.empty()) {
    result.end = SearchEnd::too_wide;
    return result;
  }
  result.end = bisect_and_confirm(request, request, evaluate, result);
  if (result.end == SearchEnd::none) {
    result.end = search_with_margin(request, evaluate, searching_again, result);
  } else if (result.end == SearchEnd::found) {
    const std::size_t found = *result.chosen;
    if (search_with_margin(request, evaluate, searching_again, result, found) ==
        SearchEnd::stopped) {
      result.end = SearchEnd::stopped;
    }
  }
  if (result.end == SearchEnd::none) {
    result.closest = closest_choice(result);
  }
  if (result.end == SearchEnd::found) {
    // Only the proposal is drawn: its plot's grid is solved once the search
    // is over, not for each design that fails or gives way to another.
    ChoiceResult& c = result.choices[*result.chosen];
    const std::optional<std::vector<TrialOutcome>> plotted =
        evaluate({c.confirmed->trial}, {result.plot}, Grids::plot);
    if (!plotted) {
      result.end = SearchEnd::stopped;
      return result;
    }
    const TrialOutcome& p = plotted->front();
    TrialOutcome& o = *c.confirmed;
    if (!o.estimated.empty() || !p.estimated.empty()) {
      o.estimated.resize(o.points.size());
      o.estimated.insert(o.estimated.end(), p.estimated.begin(), p.estimated.end());
      o.estimated.resize(o.points.size() + p.points.size());
    }
    o.points.insert(o.points.end(), p.points.begin(), p.points.end());
  }
  return result;
}

}  // namespace varnolt::sim
