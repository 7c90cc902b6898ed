// SPDX-License-Identifier: MIT
// varnolt-sim --cover: the search for the design that covers a band
// (design_search), run with nec2c, and what the builder is told. Each round
// of the search is one run of the engine processes (simulate) for all its
// designs at once, each built as the rest of the program builds a design:
// the wire model with the tube given or chosen for it, the symmetric model
// with graded segments where it holds.
#pragma once

#include <string>

#include "cli/sim_options.h"
#include "search/design_search.h"

namespace varnolt::sim {

// The design a trial stands for, as `varnolt-sim --fmin F --disc D --cone
// C` (with --radius when given) builds it, except where only the slow full
// model would hold it although its counts share a factor of 4 or more:
//   - when its feed gap S is more than symmetric_longest_gap_in_radii tube
//     radii, the largest Cmin of three decimals that brings S to that many
//     radii of the same tube, if the design holds the tube with it and the
//     symmetric model then stands for it (a smaller Cmin narrows the band in
//     simulation, so none smaller is tried: 16/16 radials at 100 MHz in
//     3/16-inch tube have their worst VSWR inside the band 2.42 with Cmin
//     1.2 in, 2.59 with 1.0 in);
//   - else, when the tube is chosen, the thickest thinner common size with
//     which the symmetric model stands for it (24/12 radials at 144 MHz,
//     whose spokes are too short for 1/4-inch tube in the sector, get 6 mm
//     tube, as from 144.4 MHz on the design does of itself).
struct CoverDesign {
  std::string refusal;  // why the wire model cannot hold it; empty when it can
  WireModel model;
  // Whether varnolt-sim chooses the same tube for the design by itself
  // (false: its command line must name the radius).
  bool tube_chosen_alike = true;
};
CoverDesign cover_design(const Trial& trial, std::optional<double> radius, double top_mhz);

// The report of a search that ran for options.cover (its end found or none;
// too_wide has a line of its own), which took seconds: the band and what
// was searched, how many designs were simulated and in how long, then
//   - found: the proposal (Fmin, radials, tube), the answers to give
//     varnolt, the varnolt-sim command line that simulates it (and the one
//     for its band alone on the grid it was confirmed on), its model, the
//     lengths to cut, the table of its VSWR from LOW to HIGH on that grid
//     with the worst point and where it is below 2:1;
//   - none: that no design covers the band, the closest and where it fails,
//     and the command that simulates it;
// then every radial choice at the highest Fmin it reached, with its worst
// VSWR over the band or where it fails, and the smaller antenna that just
// misses.
std::string cover_report(const SimOptions& options, const SearchResult& result, double seconds);

// One line: why the band is wider than any design of the search holds.
std::string too_wide_text(const CoverRequest& request, const SearchResult& result);

// Runs the search of options.cover with nec2c and writes its report to
// standard output, and the proposal's plot to options.svg when asked; with
// options.deck it prints the decks of the first round instead and runs
// nothing. Exit status: 0 a design covers the band; 1 nec2c failed, the
// search took longer than --timeout, or an output could not be written; 3
// nec2c is not on the PATH; 4 no design covers the band; 128 + the signal's
// number when stopped by one.
int run_cover(const SimOptions& options);

}  // namespace varnolt::sim
