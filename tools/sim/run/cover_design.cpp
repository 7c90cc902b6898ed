// SPDX-License-Identifier: MIT
#include "run/cover_design.h"

#include <utility>

namespace varnolt::sim {

CoverDesign cover_design(const Trial& trial, std::optional<double> radius, double top_mhz) {
  DesignInputs inputs;
  inputs.fmin = trial.fmin;
  inputs.disc_radials = trial.radials.disc_radials;
  inputs.cone_radials = trial.radials.cone_radials;
  ModelsOutcome built = build_wire_models({inputs}, radius, top_mhz);
  if (built.models.empty()) {
    return {built.rejection, {}};
  }
  return {{}, std::move(built.models.front())};
}

}  // namespace varnolt::sim
