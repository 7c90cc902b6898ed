// SPDX-License-Identifier: MIT
// The design that a trial of varnolt-sim --cover stands for, built as the
// rest of the program builds a design: the wire model with the tube given
// or chosen for it, the symmetric model with graded segments where it
// holds.
#pragma once

#include <optional>
#include <string>

#include "model/wire_model.h"
#include "search/design_search.h"

namespace varnolt::sim {

// The design a trial stands for, as `varnolt-sim --fmin F --disc D --cone
// C` (with --radius when given) builds it, except where only the slow full
// model would hold it although its counts share a factor of 4 or more:
//   - when its disc-to-cone space S is more than symmetric_longest_gap_in_radii tube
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

}  // namespace varnolt::sim
