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
#include "sim_options.h"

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
  DesignResult design;  // from compute_design, never recomputed here
  double fmin = 0.0;    // MHz
  int disc = 0;
  int cone = 0;
  double radius = 0.0;       // inches
  double cone_height = 0.0;  // inches
  double half_angle = 0.0;   // degrees
  double top_mhz = 0.0;      // the frequency the segmentation is made for
  int total_segments = 0;
  // The feed first (tag 1, the source on its one segment), then the disc
  // radials, then for each cone radial its spoke and its slant wire. A wire's
  // NEC2 tag is its index plus one.
  std::vector<Wire> wires;
};

struct ModelOutcome {
  std::optional<WireModel> model;
  std::string rejection;  // why the design cannot be modelled, when model is empty
};

// The model of the design for options.fmin and options.cmin with the given
// radial counts, segmented for options.to. Rejected, with a message that
// names the figures and what to change: S smaller than the wire diameter
// (the disc and cone wires would intersect); cone radials whose centres are
// no more than a wire diameter apart on the apex ring; Cmin not below Cmax;
// a feed segment longer than a twentieth of a wavelength at options.to; a
// segment shorter than two wire radii; more than 4000 segments in all.
ModelOutcome build_wire_model(const SimOptions& options, int disc, int cone);

// The NEC2 deck: comments with the design's figures, the cone's height and
// half-angle, then GW cards in the order of model.wires, GS, GE, the source,
// printing of currents suppressed, one FR card for count frequencies from
// first_mhz in steps of step_mhz, XQ and EN. Numbers carry nine significant
// digits.
std::string nec_deck(const WireModel& model, double first_mhz, double step_mhz, std::size_t count);

// A wavelength in inches at a frequency in MHz, in free space.
double wavelength_inches(double mhz);

}  // namespace varnolt::sim
