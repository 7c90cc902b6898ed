// SPDX-License-Identifier: MIT
#include "cli/design_of.h"

#include "cli/output_table.h"

namespace varnolt::sim {

Design design_of(const RawOptions& options) {
  Design design;
  Antenna& a = design.antenna;
  a.inputs.fmin = options.fmin;
  a.inputs.cmin_entered = options.cmin_entered;
  a.inputs.disc_radials = options.disc_radials;
  a.inputs.cone_radials = options.cone_radials;
  a.given = options.given;
  a.radius = options.radius;
  a.wire_gauge = options.wire_gauge;
  a.wire_given = options.wire_option.empty() ? "" : options.wire_option + " " + options.wire_typed;
  a.clearances = options.clearances;
  if (options.compare_disc_radials && options.compare_cone_radials) {
    design.compare = RadialChoice{*options.compare_disc_radials, *options.compare_cone_radials};
  }
  design.site = {options.ground, options.height, options.height_unit, options.mast};
  design.feed = {options.z0, options.feed_line, options.feed_line_unit, options.at_radio};
  design.sweep = {options.from, options.to, options.step, options.pattern_at, options.solve_every};
  design.bands = options.bands;
  design.units = options.units;
  design.model = options.model;
  design.segments = options.segments;
  return design;
}

Analyses analyses_of(const RawOptions& options) {
  Analyses analyses;
  analyses.check = options.check;
  analyses.pattern_columns = options.pattern;
  analyses.pattern = options.pattern || outputs_need_pattern(options);
  analyses.low_angle = options.low_angle;
  analyses.tolerance = options.tolerance;
  analyses.tolerance_unit = options.tolerance_unit;
  analyses.fit = options.fit;
  analyses.trim = options.trim;
  return analyses;
}

RunLimits limits_of(const RawOptions& options) { return {options.jobs, options.timeout_seconds}; }

}  // namespace varnolt::sim
