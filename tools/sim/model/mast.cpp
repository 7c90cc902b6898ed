// SPDX-License-Identifier: MIT
#include "model/mast.h"

#include <algorithm>
#include <cmath>

#include "model/ground.h"
#include "text/length_units.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// Extends a copy of a full model with two axial wires, the shield and the mast, and records where
// the choke sits and where the current is read. Segment counts are settled first, since the wires,
// the total and the choke's place all rest on them. Each refusal returns before the outcome's
// model is set, so a caller gets either a model or a rejection. Depths are measured downwards from
// the apex at z = 0.
int segments_of(const std::vector<Wire>& wires) {
  int total = 0;
  for (const Wire& w : wires) {
    total += w.segments;
  }
  return total;
}

// The segment of an axial wire from z_top down to z_bottom in segments
// equal ones that holds the point depth below z_top, from 1.
int segment_at(double z_top, double z_bottom, int segments, double depth) {
  const double each = (z_top - z_bottom) / segments;
  // A point on a boundary belongs to the segment below it, and the clamp keeps the wire's very end
  // in the last one: with 5 segments over 10 inches, depth 4 gives 3, and depth 10 gives 6, cut to
  // 5.
  return std::clamp(static_cast<int>(std::floor(depth / each)) + 1, 1, segments);
}

std::string mast_text(const MastRequest& mast, double cone_height, double choke_depth,
                      LengthSystem units) {
  std::string text = length_text(mast.length, mast.length_unit) + " mast of " +
                     message_length_text(mast.diameter, units) + ", " +
                     (mast.insulated ? "insulated from the cone" : "joined to the cone") +
                     ", the coax's shield down the axis inside the cone";
  if (mast.choke_ohms) {
    text +=
        "; a " + figure_text(*mast.choke_ohms) + "-ohm choke " +
        (mast.choke_below_apex ? message_length_text(choke_depth, units) + " below the apex"
                               : "at the cone's tips (" + message_length_text(cone_height, units) +
                                     " below the apex)");
  }
  return text;
}

}  // namespace

MastOutcome with_mast(const WireModel& full, const MastRequest& mast, double top_mhz) {
  MastOutcome outcome;
  const LengthSystem units = full.units;
  const double radius = mast.diameter / 2.0;
  const double h = full.cone_height;
  const double s = full.design.s;
  const double gap = mast.insulated ? 2.0 * radius : 0.0;
  const double longest = wavelength_inches(top_mhz) / 10.0;
  // Counts beyond what a model may hold are cut there before they become
  // integers.
  const auto count = [](double segments) {
    // The cut is one above the limit, so a clipped count still fails the check on the total below.
    return static_cast<int>(std::min(segments, most_segments + 1.0));
  };
  const int fewest = count(std::ceil(mast.length / longest));
  const int most = count(std::floor(mast.length / (2.0 * radius)));
  // Whole segments must fit both limits: 12 inches of mast 8 inches thick, with 10 the longest
  // allowed, needs 2 segments but has room for 1.
  if (fewest > most) {
    outcome.rejection = "a mast of " + message_length_text(mast.diameter, units) +
                        " is too thick for segments of at most a tenth of a wavelength at " +
                        figure_text(top_mhz) + " MHz (" + message_length_text(longest, units) +
                        ") and at least 2 mast radii; give a thinner --mast-diameter or a "
                        "lower --to";
    return outcome;
  }
  // The refusal above keeps the lower bound from exceeding the upper for a mast of positive
  // length, which std::clamp requires.
  const int mast_segments =
      std::clamp(count(std::ceil(mast.length / s)), std::max(fewest, 1), most);
  const int shield_segments = count(std::ceil(h / s));
  const double depth = mast.choke_below_apex.value_or(h);
  if (mast.choke_ohms && depth > h + gap + mast.length) {
    outcome.rejection = "a choke " + message_length_text(depth, units) +
                        " below the apex is below the mast's foot (" +
                        message_length_text(h + gap + mast.length, units) + " below it)";
    return outcome;
  }
  WireModel m = full;
  // Tags are taken as positions in the wire list counted from 1, so the shield must be appended
  // before the mast.
  const int shield_tag = static_cast<int>(m.wires.size()) + 1;
  const int mast_tag = shield_tag + 1;
  m.wires.push_back({WirePart::coax_shield, shield_segments, {0, 0, 0}, {0, 0, -h}, 1.0, 0.0});
  m.wires.push_back({WirePart::mast,
                     mast_segments,
                     {0, 0, -h - gap},
                     {0, 0, -h - gap - mast.length},
                     1.0,
                     radius});
  m.total_segments = segments_of(m.wires);
  if (m.total_segments > most_segments) {
    outcome.rejection = "with the mast it would have more than the " +
                        std::to_string(most_segments) +
                        " segments a run can solve; give a shorter --mast or a lower --to";
    return outcome;
  }
  // The extra radius keeps the foot more than a mast radius above the ground: 120 inches joined,
  // of radius 0.5, needs a height over 120.5. Equality is refused too.
  if (full.ground.kind != GroundKind::free_space && !(full.height > gap + mast.length + radius)) {
    outcome.rejection = "its mast's foot, " + message_length_text(gap + mast.length, units) +
                        " below the cone's tips, would reach the ground " +
                        message_length_text(full.height, units) +
                        " below them; give a higher --height";
    return outcome;
  }
  MastPlace place;
  place.text = mast_text(mast, h, depth, units);
  place.current_tag = mast_tag;
  place.current_segment = 1;
  if (mast.choke_ohms) {
    place.choke_ohms = *mast.choke_ohms;
    // A depth equal to the cone height counts as the mast's, which is how the default lands on its
    // first segment. A depth inside the insulator's gap would come out negative along the mast, so
    // it is raised to 0 and lands there as well.
    const bool on_shield = depth < h;
    place.choke_tag = on_shield ? shield_tag : mast_tag;
    place.choke_segment = on_shield ? segment_at(0, -h, shield_segments, depth)
                                    : segment_at(-h - gap, -h - gap - mast.length, mast_segments,
                                                 std::max(0.0, depth - h - gap));
    if (!on_shield) {
      place.current_segment = std::min(place.choke_segment + 1, mast_segments);
    }
  }
  m.mast = place;
  outcome.model = std::move(m);
  return outcome;
}

}  // namespace varnolt::sim
