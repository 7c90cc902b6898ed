// SPDX-License-Identifier: MIT
// The clearances the metal of a design is held to, as it is built: the
// disc's radials fixed around a disc hub (a plate or ring at the top of the
// feed), the cone's around the apex ring (Cmin), the disc S above the apex
// ring. The drawing, the design run and --cover all judge a design by these
// rules, so that none of them proposes or draws what another warns of.
//
// Tubes that touch or overlap are refused by the wire model (model/
// wire_model); these rules warn of the places where the metal is closer
// than a builder can keep apart:
//   - the clear space under the disc, between the disc's tubes and the
//     apex ring's (S less one tube diameter), below min_gap: too little to
//     insulate and keep dry;
//   - neighbouring tubes on a hub (the disc radials at the disc hub's rim,
//     the cone radials at the apex ring) or at their tips less than
//     min_clearance apart, surface to surface.
// Lengths are in inches.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dimension_rules.h"
#include "model/geometry.h"
#include "model/radial_sag.h"
#include "text/length_units.h"

namespace varnolt::sim {

// 2 mm under the disc: room for an insulating spacer that a film of water
// does not bridge; 1 mm between neighbouring tubes: what a builder's file
// and a feeler gauge can keep.
inline constexpr double default_min_gap = 2.0 / 25.4;
inline constexpr double default_min_clearance = 1.0 / 25.4;

struct ClearanceRules {
  double min_gap = default_min_gap;              // --min-gap, 0 or more
  double min_clearance = default_min_clearance;  // --min-clearance, 0 or more
  // How far the radials may sag under their own weight (--metal,
  // --max-sag, --wall): judged beside the clearances wherever they are.
  SagRule sag;
};

// The smallest disc hub that holds disc_radials tubes of tube_diameter side
// by side around its rim, min_clearance apart where their centre lines meet
// it: (tube_diameter + min_clearance) / sin(pi / disc_radials), so that the
// chord between neighbouring centres is one diameter and the clearance; one
// tube diameter for a single radial. About 56 mm for 24 radials of 1/4 in.
double smallest_disc_hub(int disc_radials, double tube_diameter, double min_clearance);

// The disc hub a design is built with: given, else the smallest for its
// tubes (smallest_disc_hub).
double disc_hub_diameter(const std::optional<GivenLength>& given, int disc_radials,
                         double tube_diameter, const ClearanceRules& rules);

// Why a hub of that diameter leaves the disc's radials no length: "the disc
// hub (20 in across) is not smaller than the disc, D (15.3 in): its radials
// would have no length.", lengths in system; empty when it is smaller.
std::string hub_width_refusal(double disc_hub, double d, LengthSystem system);

enum class TubePlace {
  disc_over_apex_ring,
  disc_radials_at_hub,
  cone_radials_at_apex_ring,
  cone_radials_at_tips,
  disc_radials_at_tips,
};

// Neighbouring tubes where they are closest: the clear space between their
// surfaces (negative when they overlap) and the rule's least.
struct TubeGap {
  TubePlace place = TubePlace::disc_over_apex_ring;
  double centres = 0.0;  // between the centre lines
  double clear = 0.0;    // centres minus one tube diameter
  double least = 0.0;    // min_gap or min_clearance
};

// The metal of a design as built: its lengths, counts, tube and disc hub.
struct BuiltMetal {
  const DesignResult* design = nullptr;
  int disc_radials = 1;
  int cone_radials = 1;
  double tube_diameter = 0.0;
  double disc_hub = 0.0;  // its diameter
};

// Every place where neighbouring tubes of metal stand, in the order of
// TubePlace, with its clear space and the rule's least (below).
std::vector<TubeGap> tube_gaps(const BuiltMetal& metal, const ClearanceRules& rules);

// The places where metal breaks rules, in the order of TubePlace: the disc
// S above the apex ring; the disc radials at the hub's rim (neighbours
// disc_hub sin(pi/N) apart), the cone radials at the apex ring and at their
// tips (Cmin sin(pi/N), Cmax sin(pi/N), unless they meet at a point, Cmin
// 0, by design), the disc radials at their tips (D sin(pi/N)); a single
// radial has no neighbour. A place is broken when its clear space is below
// the rule's least by more than a billionth of an inch, so that the
// smallest hub itself is never below its own clearance.
std::vector<TubeGap> clearance_breaks(const BuiltMetal& metal, const ClearanceRules& rules);

// Where the tubes of a place stand, as a clause: "under the disc, above the
// apex ring", "the disc radials at the disc hub's rim", "the cone radials
// at the apex ring", "the cone radials at their tips", "the disc radials at
// their tips".
std::string tube_place_text(TubePlace place);

// One broken rule as a line without its break, lengths in system (imperial:
// inches with the millimetres beside them): "1.56 mm of clear space under
// the disc, above the apex ring, less than --min-gap 2 mm: too little to
// insulate and keep dry. A larger S (--s, --cmin) or a thinner tube (--tube)
// widens it."; an overlap says that the tubes touch. A clear space just
// short of its least has the digits that tell them apart ("1.9996 mm").
std::string clearance_text(const TubeGap& gap, const BuiltMetal& metal, LengthSystem system);

// A clearance as the messages write it: metric "1.56 mm", imperial
// "0.0614 in (1.56 mm)"; three significant digits unless told more.
std::string clearance_length_text(double inches, LengthSystem system, int digits = 3);

// The finding of clearance_text alone, without what would mend it: "1.56 mm
// of clear space under the disc, above the apex ring, less than --min-gap 2
// mm: too little to insulate and keep dry".
std::string clearance_finding(const TubeGap& gap, const BuiltMetal& metal, LengthSystem system);

// The radials of metal that sag the more, in rules.sag's metal
// (model/radial_sag's worst_radial_sag).
RadialSag radial_sag_of(const BuiltMetal& metal, const ClearanceRules& rules);

}  // namespace varnolt::sim
