// SPDX-License-Identifier: MIT
#include "run/design_plan.h"

#include <algorithm>
#include <utility>

#include "design/design_models.h"
#include "model/builder_warnings.h"
#include "model/geometry_rules.h"
#include "model/radial_sag.h"
#include "report/measured_report.h"
#include "report/run_text.h"
#include "text/length_units.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// Puts the radial counts before why, so a refusal among several models names the one it is about:
// "cannot model 8 disc / 16 cone radials: ...".
std::string cannot_model(const WireModel& m, const std::string& why) {
  return "cannot model " + std::to_string(m.inputs.disc_radials) + " disc / " +
         std::to_string(m.inputs.cone_radials) + " cone radials: " + why;
}

// The builds of --tolerance, or why the design does not hold them.
std::string plan_tolerance_of(DesignPlan& plan) {
  const Analyses& a = plan.analyses;
  // One flag for each sweep frequency, true where the builds are to be judged. It is tested for a
  // true flag before the plan call below, which moves it away.
  std::vector<bool> band = tolerance_band(plan.design.bands, plan.sweep);
  const std::string asked = "--tolerance " + given_length_text(*a.tolerance, a.tolerance_unit);
  if (std::none_of(band.begin(), band.end(), [](bool in) { return in; })) {
    return "cannot analyse " + asked + ": no frequency of the sweep lies inside --bands";
  }
  // Only the first model is analysed, so sweep_models must be filled, with at least one entry,
  // before this is called.
  TolerancePlan tolerance =
      plan_tolerance(plan.sweep_models.front(), *a.tolerance, std::move(band));
  if (!tolerance.refusal.empty()) {
    return "cannot analyse " + asked + ": " + tolerance.refusal + ". Give a smaller --tolerance.";
  }
  // Stored only once nothing refuses it, so a set plan.tolerance always holds builds that can be
  // run. The empty string returned means success.
  plan.tolerance = std::move(tolerance);
  return {};
}

// A tube the builder gave whose radials sag past the limit; a tube the
// model chose says its sag in the Wire: line instead.
void tell_sag_warning(RunSink& sink, const WireModel& m, const std::string& whose,
                      LengthSystem units) {
  const RadialSag sag = radial_sag_of(built_metal(m), m.clearances);
  if (m.wire_size.empty() && sags_too_far(sag, m.clearances.sag)) {
    const std::string tube = tube_name_text(2.0 * m.radius, m.wire_gauge, units);
    tell(sink, MessageKind::warning,
         whose + (m.wire_gauge.empty() ? sag_text(sag, tube, m.clearances.sag, units)
                                       : strung_wire_sag_text(sag, tube, m.clearances.sag, units)));
  }
}

}  // namespace

// Results keep the order of models, one for each: the callers pair the two lists by index.
std::vector<SweepModel> sweep_models_of(const Design& design, const std::vector<WireModel>& models,
                                        const Sweep& sweep) {
  std::vector<SweepModel> sweep_models;
  sweep_models.reserve(models.size());
  for (const WireModel& m : models) {
    sweep_models.push_back(sweep_model(m, sweep, design.model, design.segments));
  }
  return sweep_models;
}

void tell_model_warnings(RunSink& sink, const std::vector<WireModel>& models,
                         const std::vector<SweepModel>& sweep_models, LengthSystem units) {
  // With a single model the label would tell the builder nothing, so it is left out.
  const auto whose = [&](const WireModel& m) {
    return models.size() > 1 ? radials_label(m) + ": " : std::string();
  };
  for (std::size_t i = 0; i < models.size(); ++i) {
    // Broken rules are told twice: first as warnings in the builder's terms, then each rule's own
    // text as a detail.
    const std::vector<RuleBreak> broken = broken_rules(sweep_models[i]);
    for (const std::string& line : builder_warnings(broken, models[i])) {
      tell(sink, MessageKind::warning, whose(models[i]) + line);
    }
    for (const RuleBreak& b : broken) {
      tell(sink, MessageKind::detail, whose(models[i]) + b.text);
    }
  }
  for (const WireModel& m : models) {
    const BuiltMetal metal = built_metal(m);
    for (const TubeGap& gap : clearance_breaks(metal, m.clearances)) {
      tell(sink, MessageKind::warning, whose(m) + clearance_text(gap, metal, units));
    }
    tell_sag_warning(sink, m, whose(m), units);
  }
}

// Returns either a plan with an empty refusal or no plan with the reason. The steps go from models
// to sweep to sweep models, as each needs the one before.
PlannedRun plan_design_run(const Design& design, const Analyses& analyses, RunSink& sink) {
  DesignModels made = models_of(design, analyses.pattern);
  if (made.models.empty()) {
    return {std::nullopt, made.refusal};
  }
  DesignPlan plan{design, analyses, std::move(made.models), sweep_of(design), {}, {}, {}, {}, {}};
  plan.sweep_models = sweep_models_of(design, plan.models, plan.sweep);
  // Every model's size is checked before any warning is told, so a design refused here leaves no
  // warnings behind it. A tolerance refusal comes later, after them.
  for (std::size_t i = 0; i < plan.models.size(); ++i) {
    if (const std::string why = solved_size_refusal(plan.sweep_models[i]); !why.empty()) {
      return {std::nullopt, cannot_model(plan.models[i], why)};
    }
  }
  if (plan.models.front().design.ratio_too_small) {
    tell(sink, MessageKind::warning, "Ls / Cmin is 22 or less; varnolt advises a smaller Cmin.");
  }
  tell_model_warnings(sink, plan.models, plan.sweep_models, design.units);
  if (analyses.tolerance) {
    if (std::string why = plan_tolerance_of(plan); !why.empty()) {
      return {std::nullopt, std::move(why)};
    }
  }
  return {std::move(plan), {}};
}

// Returns why the measurement is refused, or an empty string once it is stored. A refusal leaves
// the plan as it was.
std::string take_measured(DesignPlan& plan, MeasuredS11 measured, const std::string& name,
                          RunSink& sink) {
  const Sweep& sweep = plan.sweep;
  const double from = sweep.frequencies.front();
  const double to = sweep.frequencies.back();
  MeasuredComparison counted;
  counted.total = measured.points.size();
  counted.outside = points_outside(measured, from, to);
  // Refused only when no point can be compared: 201 points with 201 outside stop here, while 200
  // outside give just the note below. A measurement with no points is refused too, as 0 equals 0.
  if (counted.outside == counted.total) {
    return "--measured " + name + ": none of its " + std::to_string(counted.total) +
           " points lies inside the sweep (" + mhz_text(from, sweep.label_decimals) + " to " +
           mhz_text(to, sweep.label_decimals) + " MHz); give --from and --to around them";
  }
  if (counted.outside != 0) {
    tell(sink, MessageKind::note,
         name + ": " + outside_text(counted, from, to, sweep.label_decimals));
  }
  // The order of calls matters: the first measurement accepted takes plan.measured, and each later
  // one is appended to later_measured with its name.
  if (plan.measured) {
    plan.later_measured.push_back({std::move(measured), name});
    return {};
  }
  plan.measured = std::move(measured);
  plan.measured_name = name;
  return {};
}

}  // namespace varnolt::sim
