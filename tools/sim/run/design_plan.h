// SPDX-License-Identifier: MIT
// What a design run will solve, made and checked before any engine starts:
// the design's models over its sweep, the builds of --tolerance, and the
// measured S11 it is compared with; and the warnings the model gives, told
// to the run's sink. A face that is refused here runs no engine.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "design/design.h"
#include "model/cut_tolerance.h"
#include "model/sweep.h"
#include "model/sweep_model.h"
#include "model/wire_model.h"
#include "report/touchstone.h"
#include "run/run_sink.h"

namespace varnolt::sim {

struct DesignPlan {
  Design design;
  Analyses analyses;
  std::vector<WireModel> models;         // the design's, then --compare's
  Sweep sweep;                           // sweep_of(design)
  std::vector<SweepModel> sweep_models;  // each model's bands over the sweep
  std::optional<TolerancePlan> tolerance;
  // The measured S11 and the name it was given by, once take_measured has
  // taken it.
  std::optional<MeasuredS11> measured;
  std::string measured_name;
  // Those taken after the first, in the order taken, each with its name.
  struct NamedMeasured {
    MeasuredS11 s11;
    std::string name;
  };
  std::vector<NamedMeasured> later_measured;
};

// Each model's bands over sweep, as the design asks them solved (its model
// and segments).
std::vector<SweepModel> sweep_models_of(const Design& design, const std::vector<WireModel>& models,
                                        const Sweep& sweep);

// The rules of NEC2's that each model's decks break, the clearances its
// metal breaks and, in a tube the builder gave, its radials' sag past the
// limit (model/radial_sag), a warning each ("4 disc / 8 cone radials: "
// before it when there are several models): a model that breaks one is
// still solved. The rules are told as the builder reads them
// (builder_warnings), and each rule's own line after them as a detail.
void tell_model_warnings(RunSink& sink, const std::vector<WireModel>& models,
                         const std::vector<SweepModel>& sweep_models, LengthSystem units);

// The plan of design with analyses, or, when the design cannot be run, no
// plan and why, one line: "cannot model 4 disc / 8 cone radials: ...", or
// "cannot analyse --tolerance 1 mm: ...". On the way, tells sink that Ls /
// Cmin is 22 or less, where it is, and tell_model_warnings.
struct PlannedRun {
  std::optional<DesignPlan> plan;
  std::string refusal;
};
PlannedRun plan_design_run(const Design& design, const Analyses& analyses, RunSink& sink);

// measured (read from the file named name) taken into plan (as its
// measured, or after it as one of later_measured), its points
// outside the sweep told ("NAME: 2 of 5 measured points lie outside the
// sweep ..."); or why not, when none lies inside it ("--measured NAME: none
// of its 5 points lies inside the sweep (126 to 131 MHz); give --from and
// --to around them").
std::string take_measured(DesignPlan& plan, MeasuredS11 measured, const std::string& name,
                          RunSink& sink);

}  // namespace varnolt::sim
