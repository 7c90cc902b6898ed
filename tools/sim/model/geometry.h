// SPDX-License-Identifier: MIT
// The geometry of a disc-cone design as it is built, decided once: which
// lengths the program can represent, the cone as it stands when built to Ls
// and Cmax on a ring of Cmin, and where each radial points. The wire model,
// the deck and the drawing all read it, so that none of them computes a
// figure of the antenna its own way.
//
// With z up, the apex ring (diameter Cmin) in the plane z = 0 and the disc
// S above it: a cone radial runs Ls from the apex ring down and out to the
// base ring (diameter Cmax), rim = (Cmax - Cmin) / 2 out and cone_height
// down, so that
//   cone_height = sqrt(Ls^2 - rim^2), half_angle = asin(rim / Ls).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dimension_rules.h"
#include "text/length_units.h"

namespace varnolt::sim {

inline constexpr double metres_per_inch = 0.0254;

// The lengths the program represents, in inches: finite and from
// shortest_length to longest_length. nec2c solves a structure scaled from
// about 1e-18 m (below, it reports a "SEGMENT DATA ERROR") to about 1e154 m
// (above, it never ends); these keep well inside, and keep every figure the
// drawing derives from them (squares of lengths, ratios of two) finite.
inline constexpr double shortest_length = 1e-12;
inline constexpr double longest_length = 1e100;

// Whether inches is a length the program represents; false for NaN.
bool representable_length(double inches);

// The range as messages give it, in units: "(1e-12 to 1e+100 in)", metric
// "(2.54e-11 mm to 2.54e+98 m)".
std::string representable_range_text(LengthSystem units = LengthSystem::imperial);

// The wire radius's refusal when it is not a representable length:
// "the wire radius (1e-13 in) is outside the lengths nec2c can solve (1e-12
// to 1e+100 in)."; empty when it is. Its lengths in units
// (message_length_text).
std::string radius_refusal(double radius, LengthSystem units = LengthSystem::imperial);

// A length the builder gives instead of the calculator's: inches, and the
// unit it was given in ("" for none, "in", "ft", "m", "cm", "mm"), so that
// the outputs show it as given.
struct GivenLength {
  double inches = 0.0;
  std::string unit;
};

// The lengths a builder cut otherwise (--ls, --cmax, --d, --cmin, --s); an
// absent one is the calculator's, worked out from Fmin as varnolt does.
// A given length changes no other: Cmax stays 3190.874 / Fmin when Ls is
// given, and the calculated Cmin Ls / 22.1 of the calculator's Ls. A Cmin
// above 0 is the calculator's own answer (DesignInputs::cmin_entered, which
// the program sets from it), so S follows it as 0.3 Cmin unless S is given
// too; a Cmin of 0 is a cone whose radials meet at one point on the axis,
// and S is then the calculated design's unless given.
struct GivenLengths {
  std::optional<GivenLength> ls;
  std::optional<GivenLength> cmax;
  std::optional<GivenLength> d;
  std::optional<GivenLength> cmin;
  std::optional<GivenLength> s;
  // The disc hub's diameter (--disc-hub); absent for the smallest that
  // holds the disc's tubes (model/clearance_rules). The disc's diameter D
  // stays what it is: each disc radial is cut from the hub's rim.
  std::optional<GivenLength> disc_hub;
};

// Whether the cone's radials meet at a point: Cmin given as 0.
bool point_apex(const GivenLengths& given);

struct DesignGeometry {
  DesignInputs inputs;
  // compute_design(inputs) with the given lengths in the place of the
  // calculator's, and the figures that follow from them (the
  // circumferences, the gaps between neighbouring radials, Ls / Cmin)
  // worked out again as the calculator works them out.
  DesignResult design;
  GivenLengths given;
  double rim = 0.0;          // (Cmax - Cmin) / 2: how far out a cone radial reaches, inches
  double cone_height = 0.0;  // from the apex ring down to the plane of the tips, inches
  double half_angle = 0.0;   // of the cone, degrees
};

struct GeometryOutcome {
  std::optional<DesignGeometry> geometry;
  std::string refusal;  // when there is none: why, naming the figure
};

// The geometry of the design for inputs, or why the program cannot represent
// it, the first of these in this order:
//   - a length (Ls, Cmax, D, Cmin, S) that is not finite: "its slant height
//     Ls (inf in) is not a finite length.";
//   - a length outside the representable ones: "its slant height Ls
//     (3.191e+163 in) is outside the lengths nec2c can solve (1e-12 to
//     1e+100 in).";
//   - Cmin not below Cmax: "Cmin (40 in) is not smaller than Cmax (31.91
//     in): the cone would not open downwards.";
//   - given lengths that make no cone: "Ls (10 in) is shorter than the
//     cone's rim, (Cmax - Cmin) / 2 (15.95 in): its radials cannot reach
//     from the apex to Cmax. Give a longer --ls or a smaller --cmax." (a
//     cone radial of Ls and a rim of as much would lie flat: refused
//     too).
// A point apex (Cmin 0) is the one length allowed below the representable
// ones. The lengths are named as the calculator names them (the
// disc-to-cone space S), their figures in units as message_length_text and
// compared_lengths write them ("Ls (254 mm) is shorter than the cone's rim,
// (Cmax - Cmin) / 2 (386.9 mm): ...").
GeometryOutcome design_geometry(const DesignInputs& inputs, const GivenLengths& given = {},
                                LengthSystem units = LengthSystem::imperial);

// d with the figures that follow from its lengths (the circumferences, the
// gaps between neighbouring radials, Ls / Cmin of a specified Cmin) worked
// out again as the calculator works them out, as design_geometry does for
// given lengths: a design whose lengths were changed after it was made
// (model/cut_errors) keeps them in step.
DesignResult with_following_figures(DesignResult d, const DesignInputs& inputs);

// Where radial i of n (0 <= i <= n, n >= 1) points: its azimuth from +x,
// counter-clockwise seen from above, and the direction's cosine and sine,
// exactly along an axis at every quarter turn, so that what is zero is
// written as zero. i = n is the whole turn, 2 pi, along +x.
struct Azimuth {
  double radians = 0.0;
  double cos = 1.0;
  double sin = 0.0;
};
Azimuth radial_azimuth(int i, int n);

// How far apart the centre lines of neighbouring radials are, of n >= 2 on
// a circle of diameter across: the chord between them, across sin(pi / n).
// (The calculator's gaps, gap_cone_at_cmin and the like, run along the
// circle, and are a little longer.)
double neighbour_centres(double across, int n);

// The Fmin = 1 MHz design: its figures in MHz (Fc, Four and Ten Times Fmin)
// are the multiples of Fmin that every design's are.
const DesignResult& design_per_mhz();

}  // namespace varnolt::sim
