// SPDX-License-Identifier: MIT
// A built model with one of its lengths cut wrong: the same wires, with the
// same segment counts and ratios, their points moved to where the wrong cut
// puts them. A model built afresh from the wrong length could cut its wires
// into other segments, and that noise (tenths of a per cent of the VSWR) is
// as large as a millimetre's effect; moving the points leaves only the
// length's own.
//
// Lengths in inches. With the model's coordinates (model/wire_model.h: the
// apex ring in z = 0, the disc S above it, each feed r0 = feed_offset off
// the axis), an error of e on
//   - S: every point with z >= 0 has its z scaled by (S + e) / S: the feeds
//     stretch, the disc rises, the cone stays;
//   - D (the disc's diameter): every point of a disc radial moves out along
//     its radial from the feed's top, (r0, 0, S), by the factor (D + e) / D,
//     so that the radials' roots stay joined to the feed;
//   - Cmin: the apex ring's radius changes by e / 2 (each spoke's points
//     stretched along it from the feed's bottom, (r0, 0, 0), to the new ring
//     point), and each slant wire is laid again from its new ring point to
//     its tip on the same tip circle (Cmax kept), Ls long: the tips rise or
//     fall to the new cone height, sqrt(Ls^2 - rim^2), rim = (Cmax - Cmin -
//     e) / 2;
//   - Ls: each slant wire is laid again, Ls + e long, from the same ring
//     point to the same tip circle: the tips move to the new cone height.
// A wire laid again keeps each of its points at the same fraction of its
// radial's length, so that its segments keep their counts and ratios, and
// a point at a junction moves to the same place in both its wires, bit for
// bit. Nothing else moves. The model's design (the length and the figures
// that follow from it, model/geometry's with_following_figures), its
// cone_height and half_angle follow, so that the deck's comments and the
// geometry checks read the model as cut; over a ground, the cone's tips
// stay at the model's height above it.
#pragma once

#include <optional>
#include <string>

#include "model/sweep_model.h"
#include "model/wire_model.h"

namespace varnolt::sim {

enum class CutLength { ls, d, cmin, s };

struct CutError {
  CutLength length = CutLength::s;
  double inches = 0.0;  // the wrong cut's excess: negative for one cut short
};

struct CutOutcome {
  std::optional<WireModel> model;
  std::string refusal;  // when there is none: why, naming the length
};

// model (full or symmetric, of any band, with no mast: its coax's wires on
// the axis are not moved) with error in its cut, or why the design does not
// hold it, naming the length, the error in inches and the figure as cut:
// S not larger than the wire diameter ("S cut 0.5 in short (-0.06685 in)
// is not larger than the wire diameter (0.09375 in)"), D not above 0, Cmin
// not between 0 and Cmax, Ls no longer than the cone's rim ("Ls cut 11.42
// in short leaves Ls (10.43 in) no longer than the cone's rim (10.43 in)");
// a Cmin error on a point apex (Cmin 0), which has no ring to cut.
CutOutcome with_cut_error(const WireModel& model, const CutError& error);

// The same for every band of model: its bands' frequencies and description
// as model's; the refusal of the first band that refuses it.
struct CutSweepOutcome {
  std::optional<SweepModel> model;
  std::string refusal;
};
CutSweepOutcome with_cut_error(const SweepModel& model, const CutError& error);

}  // namespace varnolt::sim
