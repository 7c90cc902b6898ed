// SPDX-License-Identifier: MIT
// The search for the design that covers one band or several: which Fmin and
// radial counts make a disc-cone whose VSWR stays below each band's limit
// all through each band (LOW, the lowest band's bottom, to HIGH, the highest
// band's top, with anything between two bands), preferring the smallest
// antenna (the highest Fmin), then the fewest radials. It knows nothing of
// the engine: what a design's VSWR is comes from an evaluate function, so
// that the search runs as well on a stand-in as on nec2c.
//
// The search, for each radial choice at once (one round of designs after
// another, each round one call of evaluate):
//   - Fmin is bracketed from below by the lowest Fmin of the search, the
//     larger of LOW / 1.5 and HIGH / 10 (no design is asked to cover more
//     than its 10:1 range, the calculator's Ten Times Fmin), and from above
//     by LOW / 0.888158, where LOW would be the design's cutoff frequency
//     (never simulated: below its cutoff the cone is less than a quarter
//     wave long).
//   - The first round simulates the lowest Fmin. A choice whose VSWR is not
//     below the lowest band's limit at LOW there is out: even its largest
//     antenna of the search does not start its band by LOW.
//   - Then Fmin is bisected between the highest Fmin known whose VSWR is
//     below the limit at LOW and the lowest known whose is not: the lower
//     edge of the band (where the VSWR falls below the limit) moves up
//     smoothly with Fmin, at about the same multiple of it. Each trial is
//     the roundest figure (fewest significant digits) in the middle fifth of
//     the bracket on a logarithmic scale, so that the answer is a figure a
//     builder types; the bisection stops when the bracket is within 0.5 %.
//   - Rounds are simulated on the coarse grids: each band in equal steps of
//     at most a tenth of the lowest Fmin of the search (as full_grid_step
//     chooses them, a figure of four significant digits where it can), its
//     ends included.
//   - A choice's result is the highest Fmin whose VSWR is below the limit
//     at LOW; it covers the bands when its VSWR is below each band's limit
//     at every point of the band's coarse grid. A lower Fmin is taken not to
//     cover what that one does not: its band would start higher above the
//     lower edge and reach the further into the bumps above it, where few
//     radials break down.
//   - The choices that cover are ranked: the highest Fmin first, where an
//     Fmin within 1 % of the highest counts as as small an antenna (less
//     than the simulation's own accuracy at the band's edges), and among
//     those the fewest radials (disc and cone together), then the fewest
//     cone radials (the longer ones), then the higher Fmin.
//   - The first of the ranking is confirmed on the full grids: each band
//     from its bottom to its top in steps of at most Fmin / 20 (the default
//     step of the design's own sweep), a tenth of the band and 1 MHz, so
//     that a narrow band is met at a dozen points, not two. It holds when
//     each band's worst VSWR there, raised by the largest difference of the
//     VSWR at twice the segment density (denser_percent, the model's own
//     error), stays below the band's limit. One that fails there gives way
//     to the next of the ranking, and so on.
//   - The choices that failed for the margin alone are searched again, once,
//     below limits lowered by the largest difference their confirmations
//     found: all of them when none held, else those ranked before the one
//     that held, which one of them then replaces only if it still ranks
//     before it (a smaller antenna at a slightly lower Fmin, rather than
//     the next choice, much larger).
//   - The proposal, once the search is over, is solved on one more grid,
//     for the plot, from 0.8 Fmin to 10 Fmin in steps of Fmin / 20.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dimension_rules.h"
#include "model/cover_band.h"
#include "model/radial_choice.h"
#include "model/sweep.h"
#include "model/vswr.h"

namespace varnolt::sim {

// The choices a builder makes from 4 to 24 radials, each solved fast by the
// symmetric model: disc and cone counts sharing a factor of 4 or more, and at
// most 16 cone radials (from about 20 on they stand so close on the apex
// ring that the thickest tube between them leaves the disc-to-cone space S more than 4
// tube radii, where only the slow full model holds the design), in the order
// of preference:
// 4/4, 4/8, 6/6, 8/8, 6/12, 8/16, 12/12, 16/16, 24/12, 24/16.
const std::vector<RadialChoice>& builder_radial_choices();

struct CoverRequest {
  // The lowest band's bottom and the highest band's top; the limit of a band
  // that gives none of its own.
  double low_mhz = 0.0;   // > 0
  double high_mhz = 0.0;  // >= low_mhz
  double max_vswr = 3.0;  // > 1: the VSWR must stay below it
  std::vector<RadialChoice> choices;
  // The bands, rising and apart, from low_mhz to high_mhz; between two of
  // them the VSWR may be anything. Empty for the one band low_mhz to
  // high_mhz below max_vswr.
  std::vector<CoverBand> bands;
  // Choices of the list that were not searched, and why, as the table of
  // choices says it: "ruled out: 24 disc radials, more than --max-radials
  // 16".
  struct RuledOut {
    RadialChoice radials;
    std::string why;
  };
  std::vector<RuledOut> ruled_out;
};

// The bands of a request: its bands, or the one from low_mhz to high_mhz.
std::vector<CoverBand> bands_of(const CoverRequest& request);

struct Trial {
  double fmin = 0.0;
  RadialChoice radials;
};

// What evaluate made of a trial.
struct TrialOutcome {
  Trial trial;
  // Why the wire model cannot hold the design; empty when it was simulated.
  std::string refusal;
  // The design as simulated: the trial's Fmin and radials, and its Cmin
  // (0 for the calculated one).
  DesignInputs inputs;
  double radius = 0.0;            // inches
  std::string wire_size;          // the common size chosen ("5 mm"), empty when given
  double disc_hub = 0.0;          // its diameter, inches
  std::string model_description;  // "16-fold symmetric, graded segments"
  // One point per frequency of the grids it was asked on, one grid after
  // another, when simulated.
  std::vector<SweepPoint> points;
  // As many as points, or none: for each, where it was interpolated from
  // the solved ones around it rather than solved, the estimate's likely
  // error in VSWR, as a fraction of it.
  std::vector<std::optional<double>> estimated;
  // On the full grids (a confirmation): the largest difference of the VSWR
  // at twice the segment density from points over the bands' grids, per
  // cent of points' (0 and less, finite or infinite), and where.
  double denser_percent = 0.0;
  double denser_mhz = 0.0;
};

// Which grids an evaluation is on: the coarse ones of the search's rounds
// (one for each band); the full ones of a confirmation (one for each band,
// each also at twice the segment density, for its margin); the plot's of a
// confirmation that held (one).
enum class Grids { coarse, full, plot };

// The outcome of each trial on the grids of kind, in the order of the
// trials; empty when the search must stop (the engine failed, the time ran
// out, a signal came), which the caller then reports.
using Evaluate = std::function<std::optional<std::vector<TrialOutcome>>(
    const std::vector<Trial>& trials, const std::vector<Sweep>& grids, Grids kind)>;

struct WorstPoint {
  double vswr = 0.0;
  double mhz = 0.0;
};

// Where a choice's search ended.
struct ChoiceResult {
  RadialChoice radials;
  // Its highest Fmin whose VSWR is below the limit at LOW, on the coarse
  // grid; empty when even the search's lowest Fmin is not (then first holds
  // that trial).
  std::optional<TrialOutcome> best;
  bool covers = false;  // best is below the limit all through the band
  // Its lowest Fmin above best that was simulated and is not below the limit
  // at LOW: a smaller antenna that just misses.
  std::optional<TrialOutcome> just_misses;
  std::optional<TrialOutcome> first;  // the trial of the first round
  // Its lowest Fmin that was refused (evaluate's refusal: the wire model
  // cannot hold it, or its metal breaks a clearance), if any.
  std::optional<TrialOutcome> lowest_refused;
  // The full grids' outcome, when best was confirmed (or failed to be), and
  // its worst point over each band.
  std::optional<TrialOutcome> confirmed;
  std::vector<WorstPoint> worst_confirmed;
  bool failed_confirmation = false;
  // It failed for the margin alone: below each band's limit on the full
  // grids, not once raised by confirmed's denser_percent.
  bool failed_margin = false;
};

enum class SearchEnd {
  found,     // chosen is set: confirmed on the full grid
  none,      // no design of the search covers the band
  too_wide,  // the band is wider than any design of the search holds; nothing simulated
  stopped,   // evaluate asked to stop
};

struct SearchResult {
  SearchEnd end = SearchEnd::none;
  double lowest_fmin = 0.0;           // of the search: a trial
  double highest_fmin = 0.0;          // of the search: the bracket's top, never simulated
  std::vector<Sweep> coarse;          // one grid for each band
  std::vector<ChoiceResult> choices;  // in the request's order
  std::optional<std::size_t> chosen;  // found: the proposal, an index into choices
  // The full grids of the proposal (or of the last design tried on them),
  // one for each band, and the plot's: the proposal's confirmed outcome has
  // its points after those of the bands (one that failed, none).
  std::vector<Sweep> full;
  Sweep plot;
  // none: the design that comes closest, an index into choices, whose best
  // (or first) trial has the lowest highest VSWR over the band (of two as
  // close, the one with fewer radials).
  std::optional<std::size_t> closest;
  std::size_t designs_simulated = 0;  // every trial evaluated and not refused
};

// Where the search looks: its lowest Fmin (the first round's trial) and its
// highest (the bracket's top, never simulated), and the coarse grids, one
// for each band, which are empty when the lowest is not below the highest:
// the bands are wider than any design of the search holds.
struct SearchSpace {
  double lowest_fmin = 0.0;
  double highest_fmin = 0.0;
  std::vector<Sweep> coarse;
};
SearchSpace search_space(const CoverRequest& request);

// Told, before the choices that failed for the margin alone are searched
// again, how many they are and the largest difference (per cent) their
// confirmations found, by which the limits are lowered.
using SearchingAgain = std::function<void(std::size_t choices, double percent)>;

// A search again below lowered limits, for what the search's rounds do not
// see: request with each band's limit (the request's own too) lowered so
// that a VSWR raised by that error stays below the limit as asked. By the
// model's own error, a factor (1 + percent / 100) that scales every VSWR:
// each limit divided by it. By how far a worst build rose over a band's
// limit (worst[b] for the bands of asked, the limits as asked): the limit of
// each band whose worst is not below it less that excess and a hundredth
// more (at the limit is not below it), the others as they are. A limit may
// fall to 1 or below, where no design meets it (limits_above_one).
CoverRequest limits_divided(const CoverRequest& request, double factor);
CoverRequest limits_less_excess(const CoverRequest& request, const std::vector<CoverBand>& asked,
                                const std::vector<double>& worst);
bool limits_above_one(const CoverRequest& request);

// The search above, for request's choices; evaluate is called once a round,
// once for each confirmation and once for the proposal's plot. too_wide, with nothing evaluated,
// when the lowest Fmin of the search is not below its highest.
SearchResult search_designs(const CoverRequest& request, const Evaluate& evaluate,
                            const SearchingAgain& searching_again = {});

// The figure with the fewest significant digits from lo to hi (0 < lo <=
// hi), the lowest of them: 120 for 117.5 to 131.6, 137.5 for 137.41 to 137.58.
double roundest_between(double lo, double hi);

// A band's full grid is model/sweep's full_grid_step, which a design's
// --bands are solved on too.

// Where each grid's points start among an outcome's points, the grids one
// after another.
std::vector<std::size_t> grid_starts(const std::vector<Sweep>& grids);

// The highest VSWR of points [first, first + count), the lowest frequency
// of the highest, and where.
WorstPoint worst_point(const std::vector<SweepPoint>& points, std::size_t first, std::size_t count);

// Whether a radial choice is preferred to another at the same size: fewer
// radials, then fewer cone radials.
bool fewer_radials(const RadialChoice& a, const RadialChoice& b);

}  // namespace varnolt::sim
