// SPDX-License-Identifier: MIT
// The mast under the antenna and the coax that feeds it, which the bare
// model leaves out: they carry common-mode current, which radiates, tilts
// the pattern and moves the match, most near Fmin.
//
// On the full model, on the axis, z up:
//   - the coax's shield from the cone's hub (z = 0, where the shield meets
//     the cone) down the axis inside the cone to the plane of its tips (z =
//     -cone height), of the model's wire radius, in the fewest equal
//     segments no longer than S;
//   - the mast below, on the axis, of its own radius: joined, it goes on
//     from the shield's lower end (the coax inside it, its outer surface the
//     mast's, one conductor); insulated, it starts an insulator's gap of 2
//     mast radii below that end, and the shield's outside ends there. Its
//     segments are as near S as they can be, at least 2 mast radii and at
//     most a tenth of a wavelength at the top of the sweep;
//   - a choke, if any: a series resistance (a ferrite choke is mostly
//     resistive at VHF) on the segment of the shield or mast at its
//     distance below the apex, by default the mast's first segment, just
//     below the cone's tips.
// The coax's common-mode current is read on the first segment of the mast,
// or just below the choke when there is one (on the choke's own segment
// when that is the mast's last).
#pragma once

#include <optional>
#include <string>

#include "model/wire_model.h"

namespace varnolt::sim {

// The diameters a mast's default is the thickest of that fits the run
// (inches): 1 in, or where its segments cannot be both 2 radii and a tenth
// of a wavelength at the sweep's top, the thickest of 3/4, 1/2, 3/8, 1/4,
// 3/16, 1/8 and 1/16 in whose segments can (1 in, refused, where none can).
inline constexpr double mast_diameters[] = {1.0, 0.75, 0.5, 0.375, 0.25, 0.1875, 0.125, 0.0625};

struct MastRequest {
  double length = 0.0;             // inches, above 0
  std::optional<double> diameter;  // inches, above 0; none: mast_diameters
  bool insulated = false;
  std::optional<double> choke_ohms;        // above 0
  std::optional<double> choke_below_apex;  // inches; default the cone's tips
  std::string length_unit;                 // as given: "", "in", "ft" or "m"
};

struct MastOutcome {
  std::optional<WireModel> model;
  std::string refusal;  // when there is none: why, naming the figures
};

// full (a full model, one sector) with the mast, the shield and the choke,
// for frequencies up to top_mhz. Over a ground, a mast whose foot would
// reach the ground (come within a mast radius of it, or go below it)
// stands on it: the model's mast ends at the ground (z = 0 once GM has
// lifted the structure), where the deck's GE 1 joins it to the ground, and
// its text says so after the shield's clause ("; grounded, its foot on the
// ground", and ", modelled 60 in long" where that is not the length given).
// Refused, naming the figures, when the mast is too short for one segment
// of 2 mast radii ("a mast of 1e-09 in (--mast) is shorter than one segment
// of at least 2 mast radii (1 in); give a longer --mast or a thinner
// --mast-diameter"; for a grounded one, "its mast would stand on the ground
// 0.75 in below the cone's tips, too near for one segment of at least 2
// mast radii (1 in); give a higher --height or a thinner --mast-diameter")
// or than the lengths nec2c can solve, the mast's segments cannot be both 2
// radii and a tenth of a wavelength long (it is too thick: a diameter the
// builder gave, or none of mast_diameters fits), the choke lies below the
// mast's foot, or the model would exceed 4000 segments. A default diameter
// other than 1 in is named in the text ("mast of 0.75 in (1 in is too thick
// for its segments at 1460 MHz; --mast-diameter sets another)"). The
// refusals and the mast's text write the lengths in full.units (the mast's
// length as the builder gave it).
MastOutcome with_mast(const WireModel& full, const MastRequest& mast, double top_mhz);

// A segment as a deck names it: the NEC2 tag of its wire (the wire's index
// plus one: a model with a mast is one sector) and its place along the wire
// from 1.
struct WireSegment {
  int tag = 0;
  int segment = 0;
};

// The segments of model (of with_mast, or made from one by cutting its
// segments again: twice_the_segments, average_gain_model) that its deck
// names, found on its own wires by what they are (its one coax_shield and
// its one mast wire, each of equal segments down the axis), never by a
// number kept from another cut of them:
//   - choke_segment (model.mast with a choke): the segment whose span holds
//     the choke's place, choke_below_apex below the apex, each span from its
//     top down to, not including, its bottom (the choke at the cone's tips
//     is on the mast's first segment); on the mast's first segment when the
//     choke is in an insulated mast's gap, on its last at its foot;
//   - coax_current_segment (model.mast): where the coax's common-mode
//     current is read, the mast's first segment, or with a choke on the mast
//     the segment just below the choke's (the choke's own when that is the
//     mast's last).
WireSegment choke_segment(const WireModel& model);
WireSegment coax_current_segment(const WireModel& model);

// model (with a choke: model.mast's choke_ohms above 0) without it, for a
// deck that must have no loss of the choke's (NEC's average gain test):
// the same wires, no LD card, the coax's current read on the mast's first
// segment, and the mast's text, which its deck's comments carry, saying so
// after the choke's clause ("...; a 500-ohm choke at the cone's tips (19.2
// in below the apex), left out of this deck, whose structure is to be
// lossless").
WireModel without_choke(const WireModel& model);

}  // namespace varnolt::sim
