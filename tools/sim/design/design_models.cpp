// SPDX-License-Identifier: MIT
#include "design/design_models.h"

#include <utility>

#include "model/pattern_grid.h"

namespace varnolt::sim {
namespace {

std::string cannot_model(const DesignInputs& refused, const std::string& why) {
  return "cannot model " + std::to_string(refused.disc_radials) + " disc / " +
         std::to_string(refused.cone_radials) + " cone radials: " + why;
}

}  // namespace

std::vector<DesignInputs> designs_of(const Design& design) {
  DesignInputs inputs = design.antenna.inputs;
  std::vector<DesignInputs> designs{inputs};
  if (design.compare) {
    inputs.disc_radials = design.compare->disc_radials;
    inputs.cone_radials = design.compare->cone_radials;
    designs.push_back(inputs);
  }
  return designs;
}

Sweep sweep_of(const Design& design) {
  const SweepPlan& plan = design.sweep;
  std::vector<double> extra = plan.at;
  for (const CoverBand& b : design.bands) {
    const Sweep grid = band_grid(b.low_mhz, b.high_mhz, design.antenna.inputs.fmin);
    for (const double f : grid.frequencies) {
      // The sweep's models are cut for its top: a band beyond it is judged
      // where the sweep reaches.
      if (f >= plan.from * (1.0 - 1e-9) && f <= plan.to * (1.0 + 1e-9)) {
        extra.push_back(f);
      }
    }
  }
  return with_frequencies(make_sweep(plan.from, plan.to, plan.step), extra);
}

DesignModels models_of(const Design& design, bool pattern) {
  const std::vector<DesignInputs> designs = designs_of(design);
  const Antenna& a = design.antenna;
  const double top = design.sweep.to;
  ModelsOutcome built =
      build_wire_models(designs, a.radius, top, a.given, a.clearances, design.units);
  if (built.models.empty()) {
    return {{}, cannot_model(designs[built.refused], built.refusal)};
  }
  DesignModels made;
  for (const WireModel& m : built.models) {
    PlacedOutcome placed = place_over_ground(m, design.site.ground, design.site.height);
    if (!placed.model) {
      return {{}, cannot_model(m.inputs, placed.refusal)};
    }
    placed.model->wire_gauge = a.wire_gauge;
    if (design.site.mast) {
      MastOutcome masted = with_mast(*placed.model, *design.site.mast, top);
      if (!masted.model) {
        return {{}, cannot_model(m.inputs, masted.refusal)};
      }
      placed.model = std::move(masted.model);
    }
    if (pattern) {
      const WireModel& p = *placed.model;
      placed.model->pattern = pattern_grid_over(
          design.site.ground.kind, (p.height + p.cone_height) / wavelength_inches(top));
    }
    made.models.push_back(std::move(*placed.model));
  }
  return made;
}

CoverDesign cover_design(const Trial& trial, const Antenna& antenna, double top_mhz,
                         LengthSystem units) {
  DesignInputs inputs;
  inputs.fmin = trial.fmin;
  inputs.disc_radials = trial.radials.disc_radials;
  inputs.cone_radials = trial.radials.cone_radials;
  const ClearanceRules& rules = antenna.clearances;
  ModelsOutcome built = build_wire_models({inputs}, antenna.radius, top_mhz, {}, rules, units);
  if (built.models.empty()) {
    return {built.refusal, {}};
  }
  const BuiltMetal metal = built_metal(built.models.front());
  if (const std::vector<TubeGap> breaks = clearance_breaks(metal, rules); !breaks.empty()) {
    return {"ruled out: " + clearance_finding(breaks.front(), metal, units), {}};
  }
  return {{}, std::move(built.models.front())};
}

std::vector<SweepPoint> compared_points(const FeedSide& feed,
                                        const std::vector<SweepPoint>& at_feed) {
  return feed.at_radio ? at_radio_end(*feed.line, at_feed, feed.z0) : at_feed;
}

double drawn_tube_diameter(const Design& design) {
  const Antenna& a = design.antenna;
  if (a.radius) {
    return 2.0 * *a.radius;
  }
  const ModelsOutcome built =
      build_wire_models(designs_of(design), std::nullopt, design.sweep.to, a.given, a.clearances);
  return built.models.empty() ? common_wire_sizes().front().diameter
                              : 2.0 * built.models.front().radius;
}

}  // namespace varnolt::sim
