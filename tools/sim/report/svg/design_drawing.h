// SPDX-License-Identifier: MIT
// A drawing of one disc-cone design for the builder who cuts it, as a
// stand-alone SVG document: no scripts or external files, so any browser
// opens it.
//
// The drawing holds, from top to bottom:
//   - a side view of the antenna to scale (S drawn larger when it would be
//     too thin to see, and said so) with D, Lv, Ls and Cmax marked, and view
//     A, the apex enlarged to scale with the tubes at their width, S and Cmin
//     marked and the feed point;
//   - three views along the axis: the disc, the cone and the apex ring, each
//     with its radials at their count, its circumference and the gap between
//     neighbouring radials;
//   - what to cut that the report does not print: the disc hub, the disc
//     radial from the hub's rim (D/2 less half the hub), the cone radial
//     from the apex ring (Ls), the tube for all the radials, the height the
//     cone stands at; and the places where the metal breaks the clearance
//     rules (model/clearance_rules), and the radials' sag under their own
//     weight when it is past the rules' limit (model/radial_sag), whoever
//     chose the tube;
//   - the report's own lines for every length, as varnolt prints them.
// Every length stands with its figure exactly as the report prints it
// (format_figure, three decimals, inches) and with its millimetres; in the
// metric system the millimetres come first, as cut_length_text writes
// them (metres from 10 m on), and the report's inches after them.
// All lengths run between the centre lines of the tubes, as in the wire model.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dimension_rules.h"
#include "model/clearance_rules.h"
#include "model/geometry.h"
#include "text/length_units.h"

namespace varnolt::sim {

// The millimetres of an inch figure as the report prints it ("28.340"): the
// printed decimal times 25.4, to 0.1 mm, computed exactly on its digits, a
// tie going away from zero as the report's own figures do ("0.250", 6.35 mm,
// gives "6.4"; the double nearest 6.35 lies below it). A leading '-' is kept.
// figure: an optional '-', digits, '.', three digits.
std::string millimetres(std::string_view figure);

struct Drawing {
  std::string svg;      // empty when refused
  std::string refusal;  // why the design cannot be drawn, when svg is empty
  // The places where the metal drawn breaks the clearance rules, a line each
  // as the drawing says them (the cut list's breaches).
  std::vector<std::string> breaches;
};

// The drawing of the design for inputs (compute_design's, radial counts from
// 1 to 999) in tubes of diameter tube_diameter (inches, above zero), its
// cone as design_geometry builds it. Refused, in the wire model's words,
// what the model cannot represent: design_geometry's refusal (a length not
// finite or not representable, Cmin not below Cmax), else the wire radius's
// (radius_refusal of half the diameter). A tube that does not fit the
// design is drawn, with the places where the tubes come too close. The
// lengths given are drawn in the place of the calculator's and named in the
// cut list; a point apex (Cmin 0) is drawn as one, with no apex ring and no
// note on the cone radials meeting there. The disc hub is given.disc_hub,
// else the smallest for the tube under rules; a hub not smaller than D is
// refused. The lengths are written first in system (the report's lines at
// the foot stay as the report prints them), the refusals' in system.
// What to cut is cut_list_of's (report/cut_list), the radials cut from wire
// where wire is set (a gauge named it), else from tube.
Drawing design_drawing(const DesignInputs& inputs, double tube_diameter,
                       const GivenLengths& given = {}, LengthSystem system = LengthSystem::imperial,
                       const ClearanceRules& rules = {}, bool wire = false);

}  // namespace varnolt::sim
