// SPDX-License-Identifier: MIT
#include "run/cover_design.h"

#include <utility>

namespace varnolt::sim {

CoverDesign cover_design(const Trial& trial, std::optional<double> radius, double top_mhz,
                         const ClearanceRules& rules, LengthSystem system) {
  DesignInputs inputs;
  inputs.fmin = trial.fmin;
  inputs.disc_radials = trial.radials.disc_radials;
  inputs.cone_radials = trial.radials.cone_radials;
  ModelsOutcome built = build_wire_models({inputs}, radius, top_mhz, {}, rules, system);
  if (built.models.empty()) {
    return {built.rejection, {}};
  }
  const BuiltMetal metal = built_metal(built.models.front());
  if (const std::vector<TubeGap> breaks = clearance_breaks(metal, rules); !breaks.empty()) {
    return {"ruled out: " + clearance_finding(breaks.front(), metal, system), {}};
  }
  return {{}, std::move(built.models.front())};
}

}  // namespace varnolt::sim
