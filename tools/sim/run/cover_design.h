// SPDX-License-Identifier: MIT
// The design that a trial of varnolt-sim --cover stands for, built as the
// rest of the program builds a design: the wire model with the tube given
// or chosen for it.
#pragma once

#include <optional>
#include <string>

#include "model/wire_model.h"
#include "search/design_search.h"

namespace varnolt::sim {

// The design a trial stands for, as `varnolt-sim --fmin F --disc D --cone
// C` (with --radius when given) builds it: the symmetric model stands for
// every design whose counts share a factor of 4 or more, so no trial needs
// another Cmin or tube than the design's own. A design whose metal breaks a
// clearance of rules is refused too ("ruled out: " and the first rule it
// breaks, as clearance_finding says it in system), so that no proposal is
// one the drawing warns of; every refusal writes its lengths in system.
struct CoverDesign {
  std::string refusal;  // why it cannot be proposed; empty when it can
  WireModel model;
};
CoverDesign cover_design(const Trial& trial, std::optional<double> radius, double top_mhz,
                         const ClearanceRules& rules = {},
                         LengthSystem system = LengthSystem::imperial);

}  // namespace varnolt::sim
