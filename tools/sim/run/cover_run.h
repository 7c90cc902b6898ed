// SPDX-License-Identifier: MIT
// varnolt-sim --cover: the search for the design that covers a band
// (search/design_search), run with the engine. Each round of the search is
// one run of the engine processes for all its designs at once, each built
// by cover_design from the design (its antenna's wire, clearance rules,
// --cmin and --s, its site and mast), its VSWR judged where the design's
// feed side says (at the radio's end with --at-radio); over a ground the
// proposal's pattern is solved at each band's middle;
// with --tolerance, the proposal's every build within the tolerance is
// solved too, and while its worst build rises to a band's limit the search
// runs again below limits lowered by the excess. The report is
// report/cover_report's, written by the face from the record returned.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "design/design.h"
#include "engine/simulation.h"
#include "model/cut_tolerance.h"
#include "model/sweep.h"
#include "model/vswr.h"
#include "report/cover_report.h"
#include "run/run_sink.h"
#include "run/run_steps.h"
#include "search/design_search.h"

namespace varnolt::sim {

// The proposal's worst build within --tolerance over each band's full
// grid: the figures over the bands' grids joined (sweep), the nominal's
// points there, each band's worst build, and that raised by the model's
// own error (the confirmation's denser_percent, at least 0).
struct ProposalTolerance {
  ToleranceFigures figures;
  Sweep sweep;
  std::vector<SweepPoint> nominal;
  std::vector<double> worst;   // for each band
  std::vector<double> raised;  // for each band
  double denser_percent = 0.0;
};

enum class CoverEnd {
  found,     // search.chosen is the proposal, its tolerance held where asked
  none,      // no design of the search covers the band (or holds --tolerance's builds)
  too_wide,  // wider than any design of the search holds; nothing simulated
  stopped,   // the engines failed, the time ran out, or a signal came: engines
  refused,   // the proposal does not hold --tolerance's builds: refusal
};

struct CoverRunResult {
  CoverEnd end = CoverEnd::none;
  RunEnd engines;       // stopped: how the engine run that stopped it ended
  std::string refusal;  // refused: why, one line
  // The last search, of the request searched (the request itself, or its
  // limits lowered by --tolerance), and the seconds since the run began.
  SearchResult search;
  CoverRequest searched;
  double seconds = 0.0;
  // With --tolerance: the last proposal's analysis, when it was solved
  // (partial when its engines stopped: then the end of that run is told
  // only once its figures are written, by tolerance_end).
  std::optional<ProposalTolerance> tolerance;
  std::optional<SimulationResult> tolerance_end;
  // Over a ground, of a proposal found: its pattern at each band's middle.
  std::vector<BandLobes> lobes;
};

// The search of request with engine within limits, its designs built from
// design (its antenna's wire and clearances, its line's z0, its units),
// from no lower an Fmin than its radials hold their shape at in a tube the
// builder gave (floored_for_sag; searched is that request), with
// the proposal's --tolerance of analyses; telling sink the estimate of a
// long search, the searches again and why, and each engine failure with the
// design it was of ("Fmin 120 MHz, 4/8 radials, at twice the segment
// density").
CoverRunResult run_cover(const CoverRequest& request, const Design& design,
                         const Analyses& analyses, const Engine& engine, const RunLimits& limits,
                         RunSink& sink);

// The highest frequency of grids, whose wavelength the segments must suit.
double top_of(const std::vector<Sweep>& grids);

}  // namespace varnolt::sim
