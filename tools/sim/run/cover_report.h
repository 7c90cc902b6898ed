// SPDX-License-Identifier: MIT
// What varnolt-sim --cover tells the builder of a search (design_search)
// that has ended: the report, and why a band is too wide to search.
#pragma once

#include <string>

#include "cli/sim_options.h"
#include "search/design_search.h"

namespace varnolt::sim {

// A radial choice as the command line gives it: "8/16".
std::string radial_choice_text(const RadialChoice& choice);

// The bands of a request in words: "144 to 148 MHz", "144 to 148 and 430
// to 440 MHz".
std::string bands_list_text(const CoverRequest& request);

// The report of a search that ran for options.cover (its end found or none;
// too_wide has a line of its own), which took seconds: the band and what
// was searched, how many designs were simulated and in how long, then
//   - found: the proposal (Fmin, radials, tube), the answers to give
//     varnolt, the varnolt-sim command line that simulates it (and the one
//     for its band alone on the grid it was confirmed on), its model, the
//     lengths to cut, the table of its VSWR over each band on that band's
//     grid with the band's worst point, and where it is below 2:1;
//   - none: that no design covers the band, the closest and where it fails,
//     and the command that simulates it;
// then every radial choice at the highest Fmin it reached, with its worst
// VSWR over the band or where it fails, and the smaller antenna that just
// misses.
std::string cover_report(const SimOptions& options, const SearchResult& result, double seconds);

// One line: why the band is wider than any design of the search holds.
std::string too_wide_text(const CoverRequest& request, const SearchResult& result);

}  // namespace varnolt::sim
