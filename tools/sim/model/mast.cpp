// SPDX-License-Identifier: MIT
#include "model/mast.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <optional>

#include "model/geometry.h"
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

// The index of model's one wire of part, a wire of equal segments down the
// axis.
std::size_t wire_of(const WireModel& model, WirePart part) {
  const auto is = [part](const Wire& w) { return w.part == part; };
  const auto found = std::find_if(model.wires.begin(), model.wires.end(), is);
  assert(found != model.wires.end() &&
         std::count_if(model.wires.begin(), model.wires.end(), is) == 1);
  assert(found->ratio == 1.0 && found->start.z > found->end.z);
  return static_cast<std::size_t>(found - model.wires.begin());
}

// The segment of w, an axial wire of equal segments from its top down, whose
// span holds the point depth below the apex (z = -depth), from 1; its first
// above it and its last below it.
int segment_holding(const Wire& w, double depth) {
  const double each = (w.start.z - w.end.z) / w.segments;
  const double below_top = depth + w.start.z;
  return std::clamp(static_cast<int>(std::floor(below_top / each)) + 1, 1, w.segments);
}

// Counts beyond what a model may hold are cut there before they become
// integers.
int segment_count(double segments) {
  return static_cast<int>(std::min(segments, most_segments + 1.0));
}

// Where a mast of some diameter stands: its radius, its insulator's gap,
// whether it stands on the ground and the length of it the model holds.
struct MastLayout {
  double radius = 0.0;
  double gap = 0.0;
  bool grounded = false;
  double length = 0.0;
};

// Where a mast of diameter stands over full's ground, if any. A mast whose
// foot would reach the ground (within a radius) stands on it: the model's
// mast ends at the ground, where GE 1 joins it.
MastLayout layout_of(const WireModel& full, const MastRequest& mast, double diameter) {
  MastLayout l;
  l.radius = diameter / 2.0;
  l.gap = mast.insulated ? diameter : 0.0;
  l.grounded =
      full.ground.kind != GroundKind::free_space && !(full.height > l.gap + mast.length + l.radius);
  l.length = l.grounded ? full.height - l.gap : mast.length;
  return l;
}

// The thickest of mast_diameters whose segments can be both 2 radii and at
// most longest; where none can, 1 in, refused as a diameter given would be.
double default_diameter(const WireModel& full, const MastRequest& mast, double longest) {
  const auto fits = [&](double diameter) {
    const MastLayout l = layout_of(full, mast, diameter);
    return l.length >= diameter && segment_count(std::ceil(l.length / longest)) <=
                                       segment_count(std::floor(l.length / diameter));
  };
  const double* thickest = std::find_if(std::begin(mast_diameters), std::end(mast_diameters), fits);
  return thickest == std::end(mast_diameters) ? mast_diameters[0] : *thickest;
}

// The choke's clause comes last: without_choke's words go on from it.
// grounded: the length of a mast that stands on the ground, as modelled.
std::string mast_text(const MastRequest& mast, double diameter, double top_mhz,
                      std::optional<double> grounded, double cone_height, double choke_depth,
                      LengthSystem units) {
  std::string text = given_length_text(mast.length, mast.length_unit) + " mast of " +
                     message_length_text(diameter, units) +
                     (mast.diameter || diameter == mast_diameters[0]
                          ? ""
                          : " (1 in is too thick for its segments at " + figure_text(top_mhz) +
                                " MHz; --mast-diameter sets another)") +
                     ", " + (mast.insulated ? "insulated from the cone" : "joined to the cone") +
                     ", the coax's shield down the axis inside the cone";
  if (grounded) {
    text += "; grounded, its foot on the ground";
    if (*grounded != mast.length) {
      text += ", modelled " + message_length_text(*grounded, units) + " long";
    }
  }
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
  const double h = full.cone_height;
  const double s = full.design.s;
  const double longest = wavelength_inches(top_mhz) / 10.0;
  if (mast.length < shortest_length) {
    outcome.refusal = "a mast of " + given_length_text(mast.length, mast.length_unit) +
                      " (--mast) is shorter than the lengths nec2c can solve " +
                      representable_range_text(units) + "; give a longer --mast";
    return outcome;
  }
  const double diameter = mast.diameter.value_or(default_diameter(full, mast, longest));
  const auto [radius, gap, grounded, length] = layout_of(full, mast, diameter);
  if (grounded && !(length >= 2.0 * radius)) {
    outcome.refusal = "its mast would stand on the ground " +
                      message_length_text(full.height, units) +
                      " below the cone's tips, too near for one segment of at least 2 mast "
                      "radii (" +
                      message_length_text(2.0 * radius, units) +
                      "); give a higher --height or a thinner --mast-diameter";
    return outcome;
  }
  if (!(length >= 2.0 * radius)) {
    outcome.refusal = "a mast of " + given_length_text(mast.length, mast.length_unit) +
                      " (--mast) is shorter than one segment of at least 2 mast radii (" +
                      message_length_text(2.0 * radius, units) +
                      "); give a longer --mast or a thinner --mast-diameter";
    return outcome;
  }
  const int fewest = segment_count(std::ceil(length / longest));
  const int most = segment_count(std::floor(length / (2.0 * radius)));
  if (fewest > most) {
    outcome.refusal = "a mast of " + message_length_text(diameter, units) +
                      " is too thick for segments of at most a tenth of a wavelength at " +
                      figure_text(top_mhz) + " MHz (" + message_length_text(longest, units) +
                      ") and at least 2 mast radii; give a thinner --mast-diameter or a "
                      "lower --to";
    return outcome;
  }
  const int mast_segments =
      std::clamp(segment_count(std::ceil(length / s)), std::max(fewest, 1), most);
  const int shield_segments = segment_count(std::ceil(h / s));
  const double depth = mast.choke_below_apex.value_or(h);
  if (mast.choke_ohms && depth > h + gap + length) {
    outcome.refusal = "a choke " + message_length_text(depth, units) +
                      " below the apex is below the mast's foot (" +
                      message_length_text(h + gap + length, units) + " below it)";
    return outcome;
  }
  WireModel m = full;
  m.wires.push_back({WirePart::coax_shield, shield_segments, {0, 0, 0}, {0, 0, -h}, 1.0, 0.0});
  // A grounded mast's foot at the plane that GM lifts to z = 0 (ground_lift).
  const double foot = grounded ? -(full.height + h) : -h - gap - length;
  m.wires.push_back({WirePart::mast, mast_segments, {0, 0, -h - gap}, {0, 0, foot}, 1.0, radius});
  m.total_segments = segments_of(m.wires);
  if (m.total_segments > most_segments) {
    outcome.refusal = "with the mast it would have more than the " + std::to_string(most_segments) +
                      " segments a run can solve; give a shorter --mast or a lower --to";
    return outcome;
  }
  MastPlace place;
  place.text = mast_text(mast, diameter, top_mhz, grounded ? std::optional(length) : std::nullopt,
                         h, depth, units);
  if (mast.choke_ohms) {
    place.choke_ohms = *mast.choke_ohms;
    place.choke_below_apex = depth;
  }
  m.mast = place;
  outcome.model = std::move(m);
  return outcome;
}

WireSegment choke_segment(const WireModel& model) {
  assert(model.mast && model.mast->choke_ohms != 0.0 && model.sectors == 1);
  const std::size_t shield = wire_of(model, WirePart::coax_shield);
  const std::size_t mast = wire_of(model, WirePart::mast);
  const double depth = model.mast->choke_below_apex;
  // Above the cone's tips, where the shield ends, the choke is on the shield.
  const std::size_t on = depth < -model.wires[shield].end.z ? shield : mast;
  return {static_cast<int>(on) + 1, segment_holding(model.wires[on], depth)};
}

WireSegment coax_current_segment(const WireModel& model) {
  assert(model.mast && model.sectors == 1);
  const std::size_t mast = wire_of(model, WirePart::mast);
  const WireSegment first{static_cast<int>(mast) + 1, 1};
  if (model.mast->choke_ohms == 0.0) {
    return first;
  }
  const WireSegment choke = choke_segment(model);
  if (choke.tag != first.tag) {
    return first;
  }
  return {choke.tag, std::min(choke.segment + 1, model.wires[mast].segments)};
}

WireModel without_choke(const WireModel& model) {
  assert(model.mast && model.mast->choke_ohms != 0.0);
  WireModel lossless = model;
  lossless.mast->text += ", left out of this deck, whose structure is to be lossless";
  lossless.mast->choke_ohms = 0.0;
  lossless.mast->choke_below_apex = 0.0;
  return lossless;
}

}  // namespace varnolt::sim
