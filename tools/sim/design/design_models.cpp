// SPDX-License-Identifier: MIT
#include "design/design_models.h"

#include <cmath>
#include <utility>

#include "model/apex_ring.h"
#include "model/pattern_grid.h"
#include "model/radial_sag.h"

namespace varnolt::sim {
namespace {

std::string cannot_model(const DesignInputs& refused, const std::string& why) {
  return "cannot model " + std::to_string(refused.disc_radials) + " disc / " +
         std::to_string(refused.cone_radials) + " cone radials: " + why;
}

// m over the site's ground, with its mast, asking for the pattern when
// pattern holds; or why it cannot stand there.
PlacedOutcome on_site(const WireModel& m, const Design& design, double top, bool pattern) {
  PlacedOutcome placed = place_over_ground(m, design.site.ground, design.site.height);
  if (!placed.model) {
    return placed;
  }
  placed.model->wire_gauge = design.antenna.wire_gauge;
  if (design.site.mast) {
    MastOutcome masted = with_mast(*placed.model, *design.site.mast, top);
    if (!masted.model) {
      return {std::nullopt, masted.refusal};
    }
    placed.model = std::move(masted.model);
  }
  if (pattern) {
    const WireModel& p = *placed.model;
    placed.model->pattern = pattern_grid_over(design.site.ground.kind,
                                              (p.height + p.cone_height) / wavelength_inches(top));
  }
  return placed;
}

// The trial's design of inputs with the given lengths, or why it cannot be
// proposed (with the model built, when the refusal is its metal's, for its
// tube).
CoverDesign trial_design(const DesignInputs& inputs, const Design& design,
                         const GivenLengths& given, double top_mhz) {
  const Antenna& antenna = design.antenna;
  const ClearanceRules& rules = antenna.clearances;
  ModelsOutcome built =
      build_wire_models({inputs}, antenna.radius, top_mhz, given, rules, design.units);
  if (built.models.empty()) {
    return {built.refusal, {}};
  }
  const BuiltMetal metal = built_metal(built.models.front());
  if (const std::vector<TubeGap> breaks = clearance_breaks(metal, rules); !breaks.empty()) {
    return {"ruled out: " + clearance_finding(breaks.front(), metal, design.units),
            std::move(built.models.front())};
  }
  // Only tube the builder chose is ruled out for its sag: a tube the model
  // chose is one to model with, and the proposal says how far it sags; wire
  // of a gauge is strung, held by its ends.
  if (const RadialSag sag = radial_sag_of(metal, rules);
      antenna.radius && antenna.wire_gauge.empty() && sags_too_far(sag, rules.sag)) {
    const std::string tube = tube_name_text(metal.tube_diameter, antenna.wire_gauge, design.units);
    return {"ruled out: " + sag_finding(sag, tube, rules.sag, design.units), {}};
  }
  return {{}, std::move(built.models.front())};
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
    PlacedOutcome placed = on_site(m, design, top, pattern);
    if (!placed.model) {
      return {{}, cannot_model(m.inputs, placed.refusal)};
    }
    made.models.push_back(std::move(*placed.model));
  }
  return made;
}

CoverDesign cover_design(const Trial& trial, const Design& design, double top_mhz, bool pattern) {
  const Antenna& antenna = design.antenna;
  DesignInputs inputs;
  inputs.fmin = trial.fmin;
  inputs.cmin_entered = antenna.inputs.cmin_entered;
  inputs.disc_radials = trial.radials.disc_radials;
  inputs.cone_radials = trial.radials.cone_radials;
  // Only --cmin and --s go with --cover: the search sizes the rest.
  GivenLengths given;
  given.cmin = antenna.given.cmin;
  given.s = antenna.given.s;
  CoverDesign made = trial_design(inputs, design, given, top_mhz);
  // A tube to size the rings by: the one given, else the one chosen for the
  // calculated Cmin's metal (none when the wire model refused it).
  if (!made.refusal.empty() && !given.cmin && (antenna.radius || made.model.radius > 0.0)) {
    const double diameter = antenna.radius ? 2.0 * *antenna.radius : 2.0 * made.model.radius;
    for (const double ring : apex_ring_trials(compute_design(inputs), inputs.cone_radials, diameter,
                                              antenna.clearances, given.s.has_value())) {
      DesignInputs larger = inputs;
      larger.cmin_entered = ring;
      given.cmin = GivenLength{ring, ""};
      CoverDesign tried = trial_design(larger, design, given, top_mhz);
      if (tried.refusal.empty()) {
        made = std::move(tried);
        break;
      }
    }
  }
  if (!made.refusal.empty()) {
    return made;
  }
  PlacedOutcome placed = on_site(made.model, design, top_mhz, pattern);
  if (!placed.model) {
    return {placed.refusal, {}};
  }
  return {{}, std::move(*placed.model)};
}

double least_fmin_within_sag(const Antenna& antenna, const std::vector<RadialChoice>& choices,
                             double lowest, double highest) {
  if (!antenna.radius || !antenna.wire_gauge.empty()) {
    return 0.0;
  }
  const ClearanceRules& rules = antenna.clearances;
  const double tube = 2.0 * *antenna.radius;
  const auto holds = [&](double fmin) {
    for (const RadialChoice& c : choices) {
      DesignInputs inputs;
      inputs.fmin = fmin;
      inputs.disc_radials = c.disc_radials;
      inputs.cone_radials = c.cone_radials;
      const DesignResult d = compute_design(inputs);
      const double hub = disc_hub_diameter(std::nullopt, c.disc_radials, tube, rules);
      if (sags_too_far(worst_radial_sag(d, hub, tube, rules.sag), rules.sag)) {
        return false;
      }
    }
    return true;
  };
  if (holds(lowest)) {
    return lowest;
  }
  if (!holds(highest)) {
    return highest;
  }
  double below = lowest;   // sags too far
  double above = highest;  // holds
  while (above / below > 1.000001) {
    const double middle = std::sqrt(below * above);
    (holds(middle) ? above : below) = middle;
  }
  return above;
}

CoverRequest floored_for_sag(const CoverRequest& request, const Antenna& antenna) {
  CoverRequest floored = request;
  const SearchSpace space = search_space(request);
  floored.least_fmin =
      least_fmin_within_sag(antenna, request.choices, space.lowest_fmin, space.highest_fmin);
  return floored;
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
