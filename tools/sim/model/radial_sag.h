// SPDX-License-Identifier: MIT
// How far a design's radials sag under their own weight, judged beside the
// clearances (model/clearance_rules): a radial that droops is not the
// antenna that was modelled, and a builder needs one that holds its shape.
//
// Each radial is a cantilever of round rod (diameter d), fixed at its root
// and loaded by its own weight along its length; its tip deflects, across
// the rod, by
//   delta = w_n L^4 / (8 E I),  w_n = rho g A sin(lean),
//   A = pi d^2 / 4,  I = pi d^4 / 64,  so  delta = 2 rho g sin(lean) L^4 / (E d^2),
// lean being the rod's angle from the vertical: only the weight's share
// across the rod bends it. The disc radials are horizontal (lean 90
// degrees), (D - disc hub) / 2 long from the hub's rim; the cone radials
// lean out at the cone's half-angle, sin(lean) = (Cmax - Cmin) / (2 Ls), Ls
// long from the apex ring. The weight's share along a cone radial pulls it
// straight, which this leaves out: the figure errs on the side of more sag.
// A tube of outside diameter D and bore b = D - 2 wall (--wall) has
//   A = pi (D^2 - b^2) / 4,  I = pi (D^4 - b^4) / 64,
// so it sags D^2 / (D^2 + b^2) as far as rod of its diameter, a thin-walled
// one about half as far; without --wall a tube is taken as solid rod, which
// errs on the side of more sag. The formula holds for small deflections:
// past a tenth of the length the messages give no figure, only that.
//
// delta / L grows as rho L^3 / (E d^2): a rod twice as long sags eight times
// as far for its length, so thin rod that is fine at UHF droops at VHF.
//
// Lengths are in inches.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dimension_rules.h"
#include "text/length_units.h"

namespace varnolt::sim {

enum class Metal { aluminium, copper, brass, steel, stainless };

struct MetalProperties {
  Metal metal = Metal::aluminium;
  const char* name = "";        // as --metal takes it and the messages write it: "aluminium"
  double youngs_modulus = 0.0;  // E, pascals
  double density = 0.0;         // rho, kilograms per cubic metre
};

// Every metal --metal takes, aluminium first, in the order of Metal.
const std::vector<MetalProperties>& metals();
const MetalProperties& metal_properties(Metal metal);

// The metal a builder names, exactly as metals() writes it; none for
// anything else.
std::optional<Metal> metal_named(std::string_view name);

// 5 mm at the tip: about what a builder sees by eye against a straight
// edge, and under a degree of droop for radials from 30 cm up; 1/4 in
// aluminium tube, as most disc-cones are built, stays within it down to
// 100 MHz (its cone radials of Ls 810 mm sag 3.9 mm), and 1/16 in rod does
// not from about 190 MHz down (Ls 430 mm).
inline constexpr double default_max_sag = 5.0 / 25.4;

// What a design's radials are judged by: --metal, --max-sag (above 0) and
// --wall (the tube's wall, inches; 0 for solid rod, and a wall of half the
// diameter or more is rod too).
struct SagRule {
  Metal metal = Metal::aluminium;
  double max_sag = default_max_sag;
  double wall = 0.0;
};

// The tip deflection of a rod of diameter (above 0) and length (0 or more)
// in metal, its lean degrees from the vertical (90 for horizontal), by the
// formula above, hollow when wall is above 0 and below half the diameter;
// inches.
double cantilever_sag(double length, double diameter, double lean_degrees, Metal metal,
                      double wall = 0.0);

enum class RadialKind { disc, cone };

// The radials that sag the more, disc or cone, of a design with the disc
// hub (its diameter) and tube (outside diameter, above 0): their length as
// a cantilever, their lean and their sag at the tip in rule's metal and
// wall, and the wall when the tube is hollow (0 for rod). The disc radials
// win a tie.
struct RadialSag {
  RadialKind kind = RadialKind::disc;
  double length = 0.0;
  double lean_degrees = 90.0;
  double sag = 0.0;
  double wall = 0.0;
};
RadialSag worst_radial_sag(const DesignResult& d, double disc_hub, double tube_diameter,
                           const SagRule& rule);

// Whether the sag is past rule's limit.
bool sags_too_far(const RadialSag& sag, const SagRule& rule);

// The sag in a builder's words, one clause, lengths in system (imperial:
// inches with the millimetres beside them), tube as the builder knows it
// ("1/16 in", "12 AWG", "3 mm"): "the 617 mm cone radials of 1/16 in
// aluminium rod sag about 44 mm at their tips under their own weight, more
// than --max-sag 5 mm"; a hollow one "of 6 mm aluminium tube (wall 1 mm)". The sag to two
// significant digits, more where they would read as the limit; past a tenth of the radials' length,
// beyond the formula's small deflections, "more than a tenth of their length (579 mm)" instead of a
// figure.
std::string sag_finding(const RadialSag& sag, std::string_view tube, const SagRule& rule,
                        LengthSystem system);

// A tube as the sag's messages name it: named (its common size or gauge,
// "1/16 in", "12 AWG") when not empty, else its diameter to three
// significant digits in system ("6.35 mm", "0.25 in").
std::string tube_name_text(double diameter, std::string_view named, LengthSystem system);

// sag_finding and what would mend it: "...: use a thicker tube (--tube)".
std::string sag_text(const RadialSag& sag, std::string_view tube, const SagRule& rule,
                     LengthSystem system);

// The same for wire of a gauge (--wire), which a builder strings rather than
// stands on its own, as wire disc-cones are built: "...: wire to string, its
// tips held by cord, or a thicker tube (--tube) for radials that stand on
// their own".
std::string strung_wire_sag_text(const RadialSag& sag, std::string_view wire, const SagRule& rule,
                                 LengthSystem system);

// What a tube the model chose means for strength, for the Wire: line: "As
// aluminium rod, its 617 mm cone radials sag about 44 mm under their own
// weight", and past the limit ", more than --max-sag 5 mm: use it as a
// model, or give the tube you will build with (--tube)".
std::string chosen_wire_sag_text(const RadialSag& sag, const SagRule& rule, LengthSystem system);

}  // namespace varnolt::sim
