// SPDX-License-Identifier: MIT
// The checks NEC modellers run on a wire model before they believe it, as
// NEC2's user's guide states them, on the structure a deck builds (every
// sector of a symmetric model turned into place):
//   - a segment at most a tenth of a wavelength at the top frequency the
//     deck is solved at, NEC2's limit (the model's own radials are cut to a
//     fifteenth, give or take the few per cent that fill a wire exactly);
//   - a segment at least 8 wire radii long, where the thin-wire kernel errs
//     by about 1 %;
//   - the segments beside a source as long as it (within 5 %) and of its
//     radius;
//   - no two wires that do not meet closer than 4 radii between their
//     centre lines while running side by side (within 20 degrees of
//     parallel);
//   - no wire whose end segment's centre, where NEC2 matches the field,
//     lies inside another wire that meets it at a junction (radials at a
//     small angle to each other on a hub, the symmetric model's feeds).
// The antenna's own wires, cut as model/segment_grading cuts them, keep
// their hubs' segments of about 2 radii and the junctions where they
// overlap wherever the wire is thin enough for that cut to pass NEC's
// average gain test and converge (a radius of at most S /
// passing_gap_in_radii): the model check measures those, and neither the
// radius rule nor the junction rule holds them against it. A thicker wire
// given, and a mast, are checked by every rule.
// Wire ends closer than a wire radius meet: the metal touches there,
// whether or not nec2c joins them. A model that breaks a rule is still
// solved; the builder is told which and where.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "model/sweep_model.h"
#include "model/wire_model.h"

namespace varnolt::sim {

enum class GeometryRule {
  segment_against_wavelength,
  segment_against_radius,
  source_neighbours,
  parallel_wires,
  junction_overlap,
};

// The rule's limits, as the checks apply them.
inline constexpr double longest_segment_in_wavelengths = 0.1;
inline constexpr double shortest_segment_in_radii = 8.0;
inline constexpr double source_neighbour_tolerance = 0.05;
inline constexpr double closest_wires_in_radii = 4.0;
inline constexpr double side_by_side_degrees = 20.0;

// What a broken rule means to the builder, by the metal it falls on
// (model/builder_warnings words each):
enum class MetalEffect {
  coarse_at_top,       // segments long for the wavelength at the top frequency
  thick_for_gap,       // tubes near the feed closer than their thickness allows: across S, at a hub
  thick_for_segments,  // the antenna's segments short for its tube's radius
  radials_crowd,       // tubes of one part beside one another, or at the apex ring
  feed_cut,            // the source's neighbours cut unlike it
  mast_thick,          // the mast's or the coax's segments, or their neighbours
};

// One effect of a broken rule: the parts of the antenna it falls on, and for
// coarse_at_top the frequency (MHz) it is judged at.
struct RuleEffect {
  MetalEffect effect = MetalEffect::coarse_at_top;
  std::set<WirePart> parts;
  double mhz = 0.0;
};

// A rule the model breaks, and where, as one line without its break: the
// rule, each place with its wire (what it is and its tag: "segment 1 of
// every disc radial (tags 2 to 17)", "the feed (tag 1)"), the figure that
// breaks it, and what would mend it. Places the rule finds alike on many
// wires are said once for all of them. Its effects, at least one, each
// once, in the order of MetalEffect.
struct RuleBreak {
  GeometryRule rule = GeometryRule::segment_against_wavelength;
  std::string text;
  std::vector<RuleEffect> effects;
};

// The rules model breaks, solved up to model.top_mhz, in the order of
// GeometryRule, each at most once; their lengths in model.units
// (message_length_text: "4 pairs 11 mm apart").
std::vector<RuleBreak> broken_rules(const WireModel& model);

// The rules the decks of a sweep break, each deck at its own top
// frequency: each rule once, as the first deck (the top band's) that breaks
// it says it.
std::vector<RuleBreak> broken_rules(const SweepModel& model);

}  // namespace varnolt::sim
