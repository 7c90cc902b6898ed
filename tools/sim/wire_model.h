// SPDX-License-Identifier: MIT
// The wire model of a disc-cone design and the NEC2 deck that describes it.
//
// Lengths are in inches, as the calculator reports them; the deck keeps them
// in inches and scales the whole structure to metres with its GS card
// (0.0254), so every figure in a GW card can be read against the report.
//
// The model, with z up:
//   - the feed: one wire of one segment on the axis from the cone's hub at
//     z = 0 to the disc's hub at z = S, carrying the voltage source;
//   - disc radials of length D/2 from the axis at z = S, equally spaced in
//     azimuth (the first along +x);
//   - cone radials, equally spaced in azimuth (the first along +x), each a
//     spoke of length Cmin/2 from the axis at z = 0, then a slant wire of
//     length Ls from the apex ring (diameter Cmin, z = 0) down and out to the
//     base ring (diameter Cmax, z = -height), so that
//     height = sqrt(Ls^2 - ((Cmax - Cmin) / 2)^2) and the half-angle is
//     asin(((Cmax - Cmin) / 2) / Ls);
//   - free space, the thin-wire kernel (no EK card), all wires of one radius.
//
// Segments: every wire is cut into the fewest equal segments no longer than
// the feed segment S, so that the segments meeting at each hub and at the
// apex ring have similar lengths. S itself must be at most a twentieth of a
// wavelength at the top of the sweep, and no segment may be shorter than two
// wire radii.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "dimension_rules.h"

namespace varnolt::sim {

struct Point {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

enum class WirePart { feed, disc_radial, cone_spoke, cone_slant };

struct Wire {
  WirePart part = WirePart::feed;
  int segments = 1;
  Point start;
  Point end;
};

struct WireModel {
  DesignInputs inputs;
  DesignResult design;  // compute_design(inputs), never recomputed here
  double radius = 0.0;  // inches
  // The common tube or rod size the radius was chosen as ("1/4 in") and why
  // ("the default", or "the thickest common size this design holds"); both
  // empty when the builder gave the radius.
  std::string wire_size;
  std::string wire_reason;
  double cone_height = 0.0;  // inches
  double half_angle = 0.0;   // degrees
  double top_mhz = 0.0;      // the frequency the segmentation is made for
  int total_segments = 0;
  // The feed first (tag 1, the source on its one segment), then the disc
  // radials, then for each cone radial its spoke and its slant wire. A wire's
  // NEC2 tag is its index plus one.
  std::vector<Wire> wires;
};

struct ModelsOutcome {
  std::vector<WireModel> models;  // one per design, in order; empty when one is refused
  std::size_t refused = 0;        // the design refused, when models is empty
  std::string rejection;          // why, naming the figures and what to change
};

// The common sizes a wire is chosen from when the builder gives none, by
// diameter from the thickest down: 1/4 in, 6 mm, 5 mm, 3/16 in, 4 mm,
// 1/8 in, 3 mm, 3/32 in, 2 mm, 1/16 in, 1.5 mm, 1 mm. 1/4-inch tubing heads
// it as the size most VHF disc-cones are built from: a builder of a larger
// antenna in thicker tube says so with --radius.
struct WireSize {
  const char* name;  // "1/4 in", "6 mm"
  double diameter;   // inches
};
const std::vector<WireSize>& common_wire_sizes();

// The models of a run's designs, segmented for top_mhz, all of one wire:
// radius as given, or, when absent, the thickest common size that every
// design holds. A design is refused, with a message that names the figures
// and what to change, when
//   - a length of it (Ls, Cmax, D, Cmin, S) is not finite, or it or the
//     wire radius is outside 1e-12 to 1e100 inches, the lengths
//     nec2c solves (the deck writes every length as it is, down to its
//     ninth significant digit, and nothing as 0 that is not);
//   - Cmin is not below Cmax;
//   - the feed segment S is longer than a twentieth of a wavelength at
//     top_mhz;
//   - the model would have more than 4000 segments;
//   - the wire does not fit: S not larger than the wire diameter (the disc
//     and cone wires would intersect), neighbouring cone radials at the apex
//     ring or disc radials at their tips no more than a wire diameter apart
//     (they touch), a segment shorter than two wire radii, or no common size
//     thin enough. Each of these names the largest radius the design holds.
ModelsOutcome build_wire_models(const std::vector<DesignInputs>& designs,
                                std::optional<double> radius, double top_mhz);

// The NEC2 deck: comments with the design's figures (lines longer than
// nec2c's 132 characters are split), the wire chosen, the cone's height and
// half-angle, then GW cards in the order of model.wires, GS, GE, the source,
// printing of currents suppressed, one FR card for count frequencies from
// first_mhz in steps of step_mhz, XQ and EN. GW figures carry nine
// significant digits; the FR card's carry every digit of first_mhz and
// step_mhz, so that nec2c solves exactly the frequencies asked for.
std::string nec_deck(const WireModel& model, double first_mhz, double step_mhz, std::size_t count);

// A wavelength in inches at a frequency in MHz, in free space.
double wavelength_inches(double mhz);

}  // namespace varnolt::sim
