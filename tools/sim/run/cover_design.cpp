// SPDX-License-Identifier: MIT
#include "run/cover_design.h"

#include <cmath>
#include <numeric>
#include <utility>

#include "model/sweep_model.h"

namespace varnolt::sim {

CoverDesign cover_design(const Trial& trial, std::optional<double> radius, double top_mhz) {
  DesignInputs inputs;
  inputs.fmin = trial.fmin;
  inputs.disc_radials = trial.radials.disc_radials;
  inputs.cone_radials = trial.radials.cone_radials;
  ModelsOutcome built = build_wire_models({inputs}, radius, top_mhz);
  if (built.models.empty()) {
    return {built.rejection, {}, true};
  }
  CoverDesign design{{}, std::move(built.models.front()), true};
  WireModel& m = design.model;
  if (std::gcd(inputs.disc_radials, inputs.cone_radials) < symmetric_fewest_sectors ||
      symmetric_model(m).model) {
    return design;
  }
  const double longest_gap = symmetric_longest_gap_in_radii * m.radius;
  if (m.design.s > longest_gap) {
    // S is the calculator's fixed part of Cmin; Cmin in thousandths of an
    // inch, as the report writes it, rounded down to keep S within.
    inputs.cmin_entered = std::floor(longest_gap * (m.design.cmin / m.design.s) * 1000.0) / 1000.0;
    ModelsOutcome smaller = build_wire_models({inputs}, m.radius, top_mhz);
    if (!smaller.models.empty() && symmetric_model(smaller.models.front()).model) {
      smaller.models.front().wire_size = m.wire_size;
      smaller.models.front().wire_reason = m.wire_reason;
      m = std::move(smaller.models.front());
    }
    return design;
  }
  if (radius) {
    return design;
  }
  for (const WireSize& size : common_wire_sizes()) {
    if (size.diameter / 2.0 >= m.radius) {
      continue;
    }
    ModelsOutcome thinner = build_wire_models({inputs}, size.diameter / 2.0, top_mhz);
    if (!thinner.models.empty() && symmetric_model(thinner.models.front()).model) {
      thinner.models.front().wire_size = size.name;
      thinner.models.front().wire_reason =
          "the thickest common size the symmetric model holds for this design";
      m = std::move(thinner.models.front());
      design.tube_chosen_alike = false;
      break;
    }
  }
  return design;
}

}  // namespace varnolt::sim
