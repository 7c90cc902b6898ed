// SPDX-License-Identifier: MIT
// What a builder cuts for a design, as one record that every face of it
// writes: the drawing's "What to cut" (report/svg/design_drawing) with the
// report's figures, and --cut-list on the console, each cut rounded to what
// a builder measures. One function makes it, so that the two never differ.
//
// Lengths are in inches, between the centre lines of the tubes, as in the
// wire model.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dimension_rules.h"
#include "model/clearance_rules.h"
#include "model/cut_tolerance.h"
#include "model/geometry.h"
#include "text/length_units.h"

namespace varnolt::sim {

// One kind of piece: how many, each how long (a hub: across), whether the
// builder gave its length, and, once a tolerance run has judged it, how
// exact it must be: the most it may be off, inches, either way.
struct CutPiece {
  int count = 1;
  double inches = 0.0;
  bool given = false;
  std::optional<double> within;
};

struct CutList {
  DesignResult design;   // with the lengths given in the place of the calculator's
  GivenLengths given;    // the lengths the builder gave
  CutPiece disc_hub;     // one, across: a plate or ring for the disc radials
  CutPiece disc_radial;  // (D - hub) / 2, from the hub's rim to its tip
  CutPiece cone_radial;  // Ls, from the apex ring (or the point) to its tip
  // The cone's radials meet at a point on the axis (Cmin 0): no apex ring.
  bool point = false;
  // "wire" for a wire named by its gauge (--wire), else "tube": what the
  // radials are cut from.
  std::string stock = "tube";
  double stock_diameter = 0.0;
  // Of stock for all the radials: their count times their cut, summed.
  double total = 0.0;
  // From the apex down to the plane of the cone's tips, built so.
  double cone_height = 0.0;
  // The places where the metal breaks the clearance rules, each a line
  // (clearance_text), in the order of TubePlace; the metal is still cut so.
  std::vector<std::string> breaches;
};

// The cut list of the design for inputs (compute_design's, radial counts
// from 1 to 999) in tubes of stock_diameter inches (above zero), its cone
// as design_geometry builds it, or why it cannot be made, in the wire
// model's words: design_geometry's refusal, else the wire radius's
// (radius_refusal of half the diameter), else a disc hub (given.disc_hub,
// else the smallest for the tube under rules) not smaller than D
// (hub_width_refusal). Refusals' lengths in system. wire: the stock is a
// gauge's wire.
struct CutListOutcome {
  std::optional<CutList> list;
  std::optional<DesignGeometry> geometry;  // with list
  std::string refusal;
};
CutListOutcome cut_list_of(const DesignInputs& inputs, double stock_diameter,
                           const GivenLengths& given, LengthSystem system,
                           const ClearanceRules& rules, bool wire);

// list with each cut judged by a tolerance run of tolerance inches, whose
// cuts (cuts, each a Cut) moved the VSWR by ranked's figures per mm
// (reported_sensitivities): each piece may be off by the length that
// alone moves the VSWR as much as the average of the cuts' effects at
// +-tolerance, tolerance times their mean magnitude over its own, so that
// the cuts each at its limit move it as much as every cut at +-tolerance
// would; at most ten times tolerance. The cone radial is judged by Ls, the
// disc radial by its own, the hub by half the disc radial's (a hub 1 mm
// wider moves D by 1 mm). A cut whose figure is not resolved, or is 0,
// keeps tolerance; with no figure resolved, every piece does.
CutList judged_cuts(CutList list, const std::vector<Cut>& cuts,
                    const std::vector<CutSensitivity>& ranked, double tolerance);

// A length as a builder measures it: metric, to the millimetre ("556 mm");
// imperial, to the sixteenth of an inch, as a mixed fraction in lowest
// terms ("23-5/8 in", "5/8 in", "24 in", "0 in"). Halfway cases go away
// from zero; inches is 0 or more. A length of 10^15 units or more, which no
// tape measures, is cut_length_text's.
std::string measured_length_text(double inches, LengthSystem system);

// The cut list for the workshop, a line each, lengths measured_length_text's
// (the 146 MHz design in 1/16 in tube):
//   What to cut: 4 disc and 8 cone radials of tube 0.063 in across
//     1 disc hub      1/8 in across, a plate or ring for the 4 disc radials around its rim
//     4 disc radials  7-9/16 in each, from the hub's rim to the tip
//     8 cone radials  21-7/8 in each, from the apex ring to the tip
//     tube in all     17 ft 1-1/4 in (205-1/4 in) for the radials, plus what goes into ...
//   Built so, the cone stands 19-3/16 in from the apex ring down to the plane of its tips.
// "1 disc radial" for one; "from the point where they meet" and "from its
// point" on a point apex; "(given)" after a length the builder gave; the
// stock's diameter as cut_length_text writes it. A cut that carries how
// exact it must be ends "; cut to +- 1/8 in", never looser than it must
// be: in sixteenths below the figure, or under a sixteenth in 64ths ("+-
// 3/64 in"); metric "+- 2 mm", under a millimetre in tenths ("+- 0.4 mm").
// The tube in all is the rounded cuts summed: imperial from 10 ft on in
// feet and inches with the inches after them, else in inches; metric in
// millimetres, from 1 m on in metres to the millimetre ("5.212 m"); where a
// cut is past measuring, the exact total as bought_length_text writes it.
// The breaches are not in it: the console warns of them.
std::string cut_list_text(const CutList& list, LengthSystem system);

}  // namespace varnolt::sim
