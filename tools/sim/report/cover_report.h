// SPDX-License-Identifier: MIT
// What varnolt-sim --cover tells the builder of a search (design_search)
// that has ended: the report, and why a band is too wide to search.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "design/design.h"
#include "search/design_search.h"

namespace varnolt::sim {

// The bands of a request in words: "144 to 148 MHz", "144 to 148 and 430
// to 440 MHz".
std::string bands_list_text(const CoverRequest& request);

// The proposal's pattern over a ground in a band, at the band's middle, as
// nec2c gives it (no average gain test adjusts it): its peak (dBi, and its
// elevation, degrees) and its lowest lobe (the gain and take-off angle of
// the lobe nearest the horizon), which is written only when it was found.
struct BandLobes {
  double mhz = 0.0;
  double peak_dbi = 0.0;
  double peak_elevation = 0.0;
  std::optional<double> low_lobe_dbi;
  std::optional<double> low_lobe_elevation;
};

// What the report is of: the request searched, the design whose antenna
// (its wire and clearance rules), line and units the search built its
// designs with, the engine processes it ran at once, and the command line
// that simulates a design of the search as the builder would type it
// (cli/proposed_command's).
struct CoverReportInput {
  const CoverRequest* request = nullptr;
  const Design* design = nullptr;
  unsigned jobs = 1;
  std::function<std::string(const TrialOutcome&)> command;
};

// The report of a search that ran for in.request (its end found or none;
// too_wide has a line of its own), which took seconds: the band and what
// was searched, how many designs were simulated and in how long, then
//   - found: the proposal (Fmin, radials, tube), the answers to give
//     varnolt, the varnolt-sim command line that simulates it (and the one
//     for its band alone on the grid it was confirmed on), its model, the
//     lengths to cut, the calculator's warning when its Ls / Cmin is 22
//     or less, over a ground its lobes band by band, the table of its VSWR over each band on that
//     band's grid with the band's worst point, and where it is below 2:1;
//   - none: that no design covers the band, the closest and where it fails,
//     and the command that simulates it;
// then every radial choice at the highest Fmin it reached, with its worst
// VSWR over the band or where it fails, and the smaller antenna that just
// misses.
// Over a ground, the proposal's lobes (one for each band) follow its
// clearances.
std::string cover_report(const CoverReportInput& in, const SearchResult& result, double seconds);
std::string cover_report(const CoverReportInput& in, const SearchResult& result, double seconds,
                         const std::vector<BandLobes>& lobes);

// The limits of request's bands as a message lists them: "2.71, 2.9".
std::string limits_text(const CoverRequest& request);

// The worst builds of --tolerance in each band, and the same raised by the
// model's own error (per cent, that of twice the segment density): "2.89,
// 1.81 (with the margin of twice the segment density, 1.7 %: 2.93, 1.84)".
std::string worst_builds_text(const std::vector<double>& worst, const std::vector<double>& raised,
                              double denser_percent);

// One line: why the band is wider than any design of the search holds.
std::string too_wide_text(const CoverRequest& request, const SearchResult& result);

}  // namespace varnolt::sim
