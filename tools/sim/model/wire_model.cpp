// SPDX-License-Identifier: MIT
#include "model/wire_model.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <numeric>
#include <string>
#include <utility>

#include "model/segment_grading.h"
#include "text/length_units.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

constexpr double light_metres_per_microsecond = 299.792458;

// The longest a radial's segment grows to in a model cut for top_mhz.
double longest_radial_segment(double top_mhz) {
  return wavelength_inches(top_mhz) / radial_segments_per_wavelength;
}

// A design's geometry, before its wire is known.
struct DesignCuts {
  DesignGeometry geometry;
};

// The largest radius a design holds; below: only radii smaller than it.
struct RadiusLimit {
  double radius = 0.0;
  bool below = false;
};

std::string segments_text(double count) {
  if (count >= 1e15) {
    return figure_text(count);
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.0f", count);
  return buffer;
}

// What keeps the design from being modelled whatever the wire; empty when
// nothing does, and then c is its geometry.
std::string design_refusal(const DesignInputs& inputs, const GivenLengths& given, double top_mhz,
                           LengthSystem units, DesignCuts& c) {
  GeometryOutcome built = design_geometry(inputs, given, units);
  if (!built.geometry) {
    return built.refusal;
  }
  c.geometry = *built.geometry;
  const DesignResult& d = c.geometry.design;
  const double twentieth = wavelength_inches(top_mhz) / 20.0;
  if (d.s > twentieth) {
    const auto [s, most] = compared_lengths(d.s, twentieth, units);
    return "the disc-to-cone space S (" + s + ") is longer than a twentieth of a wavelength at " +
           exact_text(top_mhz) + " MHz (" + most + "). Lower --to or use a smaller " +
           (c.geometry.given.s ? "S (--s)." : "Cmin.");
  }
  return {};
}

double count_of(const std::vector<SegmentRun>& runs) {
  double count = 0.0;
  for (const SegmentRun& run : runs) {
    count += run.count;
  }
  return count;
}

// The disc hub of c in a wire of radius.
double disc_hub_of(const DesignCuts& c, double radius, const ClearanceRules& rules) {
  return disc_hub_diameter(c.geometry.given.disc_hub, c.geometry.inputs.disc_radials, 2.0 * radius,
                           rules);
}

BuiltMetal metal_of(const DesignCuts& c, double radius, double disc_hub) {
  return {&c.geometry.design, c.geometry.inputs.disc_radials, c.geometry.inputs.cone_radials,
          2.0 * radius, disc_hub};
}

// Whether a wire of radius leaves every clearance of c.
bool leaves_clearances(const DesignCuts& c, double radius, const ClearanceRules& rules) {
  return clearance_breaks(metal_of(c, radius, disc_hub_of(c, radius, rules)), rules).empty();
}

// Why the disc hub does not fit c in a wire of radius (its radials would
// have no length, or touch at its rim); empty when it does.
std::string hub_refusal(const DesignCuts& c, double radius, const ClearanceRules& rules,
                        LengthSystem units) {
  const DesignResult& d = c.geometry.design;
  const double hub = disc_hub_of(c, radius, rules);
  if (std::string too_wide = hub_width_refusal(hub, d.d, units); !too_wide.empty()) {
    return too_wide + " Give a smaller --disc-hub, a thinner tube or fewer disc radials.";
  }
  for (const TubeGap& gap : clearance_breaks(metal_of(c, radius, hub), rules)) {
    // Side by side, touching, is how a hub of no clearance holds them.
    if (gap.place == TubePlace::disc_radials_at_hub && gap.clear < -1e-9 * gap.centres) {
      return clearance_text(gap, metal_of(c, radius, hub), units);
    }
  }
  return {};
}

// The segments of the full model of c in wire radius, cut for top_mhz, as
// a double (a count beyond an int's is refused before it is converted).
double full_model_segments(const DesignCuts& c, double radius, double top_mhz) {
  WireModel m;
  m.inputs = c.geometry.inputs;
  m.design = c.geometry.design;
  m.radius = radius;
  return segments_cut_up_to(m, longest_radial_segment(top_mhz));
}

// Why the model of c in wire radius, cut for top_mhz, has too many segments
// to solve; empty when it has not.
std::string size_refusal(const DesignCuts& c, double radius, double top_mhz) {
  const DesignInputs& inputs = c.geometry.inputs;
  const double total = full_model_segments(c, radius, top_mhz);
  // Counts that share a factor of 4 or more are solved by their like
  // sectors, each a matrix of its own share of the segments; the full model
  // of such a design is refused later, by the size of what is solved
  // (solved_size_refusal), so that a design is not refused for segments
  // only its full model would have.
  const int shared = std::gcd(inputs.disc_radials, inputs.cone_radials);
  const double sectors = shared >= symmetric_fewest_sectors ? shared : 1.0;
  if (total / sectors > most_segments) {
    return "the model would have " + segments_text(total) + " segments" +
           (sectors > 1.0 ? ", " + segments_text(std::ceil(total / sectors)) + " in each of its " +
                                std::to_string(shared) + " like sectors"
                          : std::string()) +
           ", more than " + std::to_string(most_segments) +
           " that a run can solve in reasonable time and memory. Use fewer radials or a larger "
           "Cmin.";
  }
  return {};
}

// The largest radius whose wires fit the design at all (they neither
// intersect nor touch).
RadiusLimit radius_limit(const DesignCuts& c) {
  const DesignResult& d = c.geometry.design;
  RadiusLimit limit{d.s / 2.0, true};
  auto at_most = [&limit](double radius, bool below) {
    if (radius < limit.radius || (radius == limit.radius && below)) {
      limit = {radius, below};
    }
  };
  if (c.geometry.inputs.cone_radials > 1 && d.cmin > 0.0) {
    at_most(d.gap_cone_at_cmin / 2.0, true);
  }
  if (c.geometry.inputs.disc_radials > 1) {
    at_most(d.gap_disc_at_tips / 2.0, true);
  }
  return limit;
}

// Why a wire of radius a does not fit the design; empty when it does.
std::string wire_fit_refusal(const DesignCuts& c, double a, const RadiusLimit& limit,
                             LengthSystem units) {
  const DesignResult& d = c.geometry.design;
  const int disc_radials = c.geometry.inputs.disc_radials;
  const int cone_radials = c.geometry.inputs.cone_radials;
  const double diameter = 2.0 * a;
  const std::string use = "Use a wire radius of at most " +
                          length_at_most(limit.radius, limit.below, units) + " (--radius)";
  if (d.s <= diameter) {
    const auto [s, wire] = compared_lengths(d.s, diameter, units);
    return "the disc-to-cone space S (" + s + ") is not larger than the wire diameter (" + wire +
           "): the disc and cone wires would intersect. " + use + " or a larger " +
           (c.geometry.given.s ? "S (--s)." : "Cmin (--cmin).");
  }
  if (cone_radials > 1 && d.cmin > 0.0 && d.gap_cone_at_cmin <= diameter) {
    const auto [gap, wire] = compared_lengths(d.gap_cone_at_cmin, diameter, units);
    return "the " + std::to_string(cone_radials) +
           " cone radials touch at the apex ring: their centres are " + gap +
           " apart, not more than the wire diameter (" + wire + "). " + use +
           ", fewer cone radials or a larger Cmin (--cmin).";
  }
  if (disc_radials > 1 && d.gap_disc_at_tips <= diameter) {
    const auto [gap, wire] = compared_lengths(d.gap_disc_at_tips, diameter, units);
    return "the " + std::to_string(disc_radials) +
           " disc radials touch at their tips: their centres are " + gap +
           " apart, not more than the wire diameter (" + wire + "). " + use +
           " or fewer disc radials.";
  }
  return {};
}

// The apex-ring end and the tip of the cone radial along u, on a cone of
// design d and cone_height.
struct ConeRadialEnds {
  Point apex;
  Point base;
};
ConeRadialEnds cone_radial_ends(const DesignResult& d, double cone_height, const Azimuth& u) {
  return {{d.cmin / 2.0 * u.cos, d.cmin / 2.0 * u.sin, 0.0},
          {d.cmax / 2.0 * u.cos, d.cmax / 2.0 * u.sin, -cone_height}};
}

// The tip of disc radial u.
Point disc_radial_tip(const DesignResult& d, const Azimuth& u) {
  return {d.d / 2.0 * u.cos, d.d / 2.0 * u.sin, d.s};
}

double distance_between(const Point& a, const Point& b) {
  return std::hypot(b.x - a.x, b.y - a.y, b.z - a.z);
}

Point along(const Point& a, const Point& b, double fraction) {
  return {a.x + (b.x - a.x) * fraction, a.y + (b.y - a.y) * fraction, a.z + (b.z - a.z) * fraction};
}

// The wires of the straight piece from a to b cut as runs, one for each run;
// the last ends at b exactly.
void add_runs(std::vector<Wire>& wires, WirePart part, const Point& a, const Point& b,
              const std::vector<SegmentRun>& runs) {
  const double length = distance_between(a, b);
  double done = 0.0;
  Point from = a;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    done += runs[i].length();
    const Point to = i + 1 == runs.size() ? b : along(a, b, done / length);
    wires.push_back({part, static_cast<int>(runs[i].count), from, to, runs[i].ratio});
    from = to;
  }
}

// The wires of one sector of k (the whole structure for k = 1): its feed r0
// from the axis, cut as feed; its radials graded from the feed's end segment
// up to longest. The sources' wire is the feed's middle run.
struct SectorWires {
  std::vector<Wire> wires;
  std::size_t source_wire = 0;
};
SectorWires sector_wires(const WireModel& m, const FeedSegments& feed, int k, double r0,
                         double longest) {
  const DesignResult& d = m.design;
  const int disc_radials = m.inputs.disc_radials;
  const int cone_radials = m.inputs.cone_radials;
  const Point feed_bottom{r0, 0.0, 0.0};
  const Point feed_top{r0, 0.0, d.s};
  SectorWires sector;
  add_runs(sector.wires, WirePart::feed, feed_bottom, feed_top, feed.runs);
  sector.source_wire = feed.source_run;
  for (int i = 0; i < disc_radials / k; ++i) {
    const Point tip = disc_radial_tip(d, radial_azimuth(i, disc_radials));
    add_runs(sector.wires, WirePart::disc_radial, feed_top, tip,
             radial_segments(distance_between(feed_top, tip), feed.end_segment, longest).runs);
  }
  for (int i = 0; i < cone_radials / k; ++i) {
    const ConeRadialEnds ends = cone_radial_ends(d, m.cone_height, radial_azimuth(i, cone_radials));
    if (d.cmin == 0.0) {
      // A point apex: no spokes, the slant wires graded from the feed's end.
      add_runs(sector.wires, WirePart::cone_slant, feed_bottom, ends.base,
               radial_segments(m.design.ls, feed.end_segment, longest).runs);
      continue;
    }
    const RadialSegments spoke =
        radial_segments(distance_between(feed_bottom, ends.apex), feed.end_segment, longest);
    add_runs(sector.wires, WirePart::cone_spoke, feed_bottom, ends.apex, spoke.runs);
    add_runs(sector.wires, WirePart::cone_slant, ends.apex, ends.base,
             radial_segments(m.design.ls, spoke.next, longest).runs);
  }
  return sector;
}

int segments_of(const std::vector<Wire>& wires) {
  int total = 0;
  for (const Wire& w : wires) {
    total += w.segments;
  }
  return total;
}

// m with its wires cut for sectors k, feeds r0 from the axis, radials' segments at most longest.
// A model with a mast is never cut again: sweep_model solves it as built.
WireModel cut_model(const WireModel& model, int k, double r0, double longest) {
  assert(!model.mast);
  WireModel m = model;
  const FeedSegments feed = feed_segments(m.design.s, m.radius);
  SectorWires sector = sector_wires(m, feed, k, r0, longest);
  m.sectors = k;
  m.feed_offset = r0;
  m.feed.hub_segment = feed.end_segment;
  m.longest_segment = longest;
  m.wires = std::move(sector.wires);
  m.feed.wire = sector.source_wire;
  m.feed.segment = feed.source_segment;
  m.feed.pieces = 1;
  m.total_segments = k * segments_of(m.wires);
  return m;
}

WireModel model_of(const DesignCuts& c, double radius, double top_mhz,
                   const ClearanceRules& rules) {
  const DesignGeometry& g = c.geometry;
  WireModel m;
  m.disc_hub = disc_hub_of(c, radius, rules);
  m.clearances = rules;
  m.inputs = g.inputs;
  m.design = g.design;
  m.radius = radius;
  m.top_mhz = top_mhz;
  m.cone_height = g.cone_height;
  m.half_angle = g.half_angle;
  m.given = g.given;
  return cut_model(m, 1, 0.0, longest_radial_segment(top_mhz));
}

// The ends of w's segments, from its start: segments + 1 points.
std::vector<Point> segment_ends(const Wire& w) {
  std::vector<Point> ends{w.start};
  const double n = static_cast<double>(w.segments);
  // A graded wire's k-th end lies where the sum of its first k segments
  // ends: (r^k - 1) / (r^n - 1) of its length.
  const double whole = w.ratio == 1.0 ? n : std::pow(w.ratio, n) - 1.0;
  for (int i = 1; i < w.segments; ++i) {
    const double k = static_cast<double>(i);
    ends.push_back(
        along(w.start, w.end, (w.ratio == 1.0 ? k : std::pow(w.ratio, k) - 1.0) / whole));
  }
  ends.push_back(w.end);
  return ends;
}

// The lengths of w's first and last segments.
std::pair<double, double> end_segments(const Wire& w) {
  const double length = distance_between(w.start, w.end);
  if (w.ratio == 1.0) {
    return {length / w.segments, length / w.segments};
  }
  const double first = length * (w.ratio - 1.0) / (std::pow(w.ratio, w.segments) - 1.0);
  return {first, first * std::pow(w.ratio, w.segments - 1)};
}

Point turned(const Point& p, double cos_a, double sin_a) {
  return {p.x * cos_a - p.y * sin_a, p.x * sin_a + p.y * cos_a, p.z};
}

// model cut as cut_model cuts it, its feeds r0 from the axis or farther, up
// to symmetric_feed_offset_most_in_radii, where that keeps its sectors
// symmetric_feeds_apart junction tolerances apart (sector_junction). The
// margin grows with r0 in proportion where the nearest pair is two sectors'
// feeds; the spokes, which start at the feeds, move with r0, so it is
// settled in turns. A model of one sector is cut_model's.
WireModel spaced_cut(const WireModel& model, int k, double r0, double longest) {
  const double most = symmetric_feed_offset_most_in_radii * model.radius;
  WireModel m = cut_model(model, k, r0, longest);
  for (int turn = 0; turn < 4 && r0 < most; ++turn) {
    const SectorJunction near = sector_junction(m);
    if (near.margin >= symmetric_feeds_apart) {
      break;
    }
    // A part in a million beyond the margin asked, so that rounding leaves it there.
    r0 = std::min(most, r0 * symmetric_feeds_apart / near.margin * (1.0 + 1e-6));
    m = cut_model(model, k, r0, longest);
  }
  return m;
}

// The wire of a run: its radius and the common size it is, if one was
// chosen, and why; or why none fits, and which design refused it.
struct WireChoice {
  double radius = 0.0;
  const WireSize* size = nullptr;
  std::string reason;
  std::size_t refused = 0;
  std::string refusal;
};

WireChoice given_wire(double radius, const std::vector<DesignCuts>& cuts,
                      const std::vector<RadiusLimit>& limits, LengthSystem units) {
  WireChoice choice{radius, nullptr, "", 0, radius_refusal(radius, units)};
  for (std::size_t i = 0; i < cuts.size() && choice.refusal.empty(); ++i) {
    choice.refused = i;
    choice.refusal = wire_fit_refusal(cuts[i], radius, limits[i], units);
  }
  return choice;
}

// The largest radius whose model passes for every design: S /
// passing_gap_in_radii of the smallest S.
double passing_radius(const std::vector<DesignCuts>& cuts) {
  double passing = HUGE_VAL;
  for (const DesignCuts& c : cuts) {
    passing = std::min(passing, c.geometry.design.s / passing_gap_in_radii);
  }
  return passing;
}

// The thickest common size within every design's limit and S /
// passing_gap_in_radii; the thinnest that fits when none is that thin.
WireChoice wire_for_model(const std::vector<DesignCuts>& cuts,
                          const std::vector<RadiusLimit>& limits, LengthSystem units) {
  std::size_t tightest = 0;
  for (std::size_t i = 0; i < limits.size(); ++i) {
    if (limits[i].radius < limits[tightest].radius) {
      tightest = i;
    }
  }
  const double passing = passing_radius(cuts);
  const RadiusLimit& limit = limits[tightest];
  const WireSize* fits = nullptr;  // the thinnest that fits
  for (const WireSize& size : common_wire_sizes()) {
    const double r = size.diameter / 2.0;
    if (r < limit.radius || (r == limit.radius && !limit.below)) {
      fits = &size;
      if (r <= passing) {
        const bool first = &size == &common_wire_sizes().front();
        return {r, &size,
                first                    ? "the default"
                : limit.radius < passing ? "the thickest common size this design holds"
                                         : "the thickest common size whose model passes",
                0, ""};
      }
    }
  }
  if (fits != nullptr) {
    return {fits->diameter / 2.0, fits,
            "the thinnest common size: none is thin enough for a model that passes", 0, ""};
  }
  return {0.0, nullptr, "", tightest,
          std::string("no common tube or rod size fits: the thinnest, ") +
              common_wire_sizes().back().name +
              ", is thicker than this design holds. Use a wire radius of at most " +
              length_at_most(limit.radius, limit.below, units) + " (--radius)."};
}

// wire_for_model's choice where it leaves every design's clearances, else
// the thickest common size thinner than it that passes and does, else
// wire_for_model's still (the outputs warn of its clearances).
WireChoice common_wire(const std::vector<DesignCuts>& cuts, const std::vector<RadiusLimit>& limits,
                       const ClearanceRules& rules, LengthSystem units) {
  WireChoice for_model = wire_for_model(cuts, limits, units);
  auto clear_everywhere = [&](double r) {
    return std::all_of(cuts.begin(), cuts.end(),
                       [&](const DesignCuts& c) { return leaves_clearances(c, r, rules); });
  };
  if (for_model.size == nullptr || clear_everywhere(for_model.radius)) {
    return for_model;
  }
  const double passing = passing_radius(cuts);
  for (const WireSize& size : common_wire_sizes()) {
    const double r = size.diameter / 2.0;
    if (r < for_model.radius && r <= passing && clear_everywhere(r)) {
      return {r, &size,
              "the thickest common size whose model passes and that leaves the clearances", 0, ""};
    }
  }
  return for_model;
}

}  // namespace

const std::vector<WireSize>& common_wire_sizes() {
  static const std::vector<WireSize> sizes{
      {"1/4 in", 0.25},        {"6 mm", 6.0 / 25.4},    {"5 mm", 5.0 / 25.4},
      {"3/16 in", 3.0 / 16.0}, {"4 mm", 4.0 / 25.4},    {"1/8 in", 0.125},
      {"3 mm", 3.0 / 25.4},    {"3/32 in", 3.0 / 32.0}, {"2 mm", 2.0 / 25.4},
      {"1/16 in", 1.0 / 16.0}, {"1.5 mm", 1.5 / 25.4},  {"1 mm", 1.0 / 25.4},
  };
  return sizes;
}

BuiltMetal built_metal(const WireModel& model) {
  return {&model.design, model.inputs.disc_radials, model.inputs.cone_radials, 2.0 * model.radius,
          model.disc_hub};
}

double ground_lift(const WireModel& model) {
  return model.ground.kind == GroundKind::free_space ? 0.0 : model.height + model.cone_height;
}

double wavelength_inches(double mhz) {
  return light_metres_per_microsecond / mhz / metres_per_inch;
}

ModelsOutcome build_wire_models(const std::vector<DesignInputs>& designs,
                                std::optional<double> radius, double top_mhz,
                                const GivenLengths& given, const ClearanceRules& rules,
                                LengthSystem units) {
  ModelsOutcome outcome;
  std::vector<DesignCuts> cuts(designs.size());
  for (std::size_t i = 0; i < designs.size(); ++i) {
    outcome.refusal = design_refusal(designs[i], given, top_mhz, units, cuts[i]);
    if (!outcome.refusal.empty()) {
      outcome.refused = i;
      return outcome;
    }
  }
  std::vector<RadiusLimit> limits;
  limits.reserve(cuts.size());
  for (const DesignCuts& c : cuts) {
    limits.push_back(radius_limit(c));
  }
  const WireChoice wire =
      radius ? given_wire(*radius, cuts, limits, units) : common_wire(cuts, limits, rules, units);
  if (!wire.refusal.empty()) {
    outcome.refused = wire.refused;
    outcome.refusal = wire.refusal;
    return outcome;
  }
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    outcome.refusal = hub_refusal(cuts[i], wire.radius, rules, units);
    if (outcome.refusal.empty()) {
      outcome.refusal = size_refusal(cuts[i], wire.radius, top_mhz);
    }
    if (!outcome.refusal.empty()) {
      outcome.refused = i;
      return outcome;
    }
  }
  for (const DesignCuts& c : cuts) {
    WireModel m = model_of(c, wire.radius, top_mhz, rules);
    m.units = units;
    if (wire.size != nullptr) {
      m.wire_size = wire.size->name;
      m.wire_reason = wire.reason;
    }
    outcome.models.push_back(std::move(m));
  }
  return outcome;
}

SymmetricOutcome symmetric_model(const WireModel& full) {
  SymmetricOutcome outcome;
  const int disc_radials = full.inputs.disc_radials;
  const int cone_radials = full.inputs.cone_radials;
  const int k = std::gcd(disc_radials, cone_radials);
  if (k < symmetric_fewest_sectors) {
    outcome.refusal =
        radials_text(disc_radials, "disc") + " and " + radials_text(cone_radials, "cone") +
        (k == 1 ? " make no like sectors" : " make only " + std::to_string(k) + " like sectors") +
        ", and it takes " + std::to_string(symmetric_fewest_sectors) +
        " or more to picture the hub";
    return outcome;
  }
  if (full.design.cmin == 0.0) {
    outcome.refusal =
        "its cone's radials meet at a point (--cmin 0), a hub the sectors' feeds, each off the "
        "axis, have not been measured against";
    return outcome;
  }
  WireModel m =
      spaced_cut(full, k, symmetric_feed_offset_in_radii * full.radius, full.longest_segment);
  if (const SectorJunction near = sector_junction(m); near.margin < symmetric_feeds_apart) {
    const auto [apart, segment] = compared_lengths(near.distance, near.segment, full.units);
    outcome.refusal = "the feeds of its " + std::to_string(k) + " sectors would stand " + apart +
                      " apart even half a wire radius from the axis, " +
                      figure_text(near.margin, 2) +
                      " of nec2c's junction tolerances (a thousandth of the " + segment +
                      " segments that end there), fewer than the " +
                      figure_text(symmetric_feeds_apart) + " that keep nec2c from joining them";
    return outcome;
  }
  outcome.model = std::move(m);
  return outcome;
}

SectorJunction sector_junction(const WireModel& model) {
  if (model.sectors == 1) {
    return {HUGE_VAL, 0.0, 0.0};
  }
  std::vector<Point> ends;
  for (const Wire& w : model.wires) {
    const std::vector<Point> own = segment_ends(w);
    ends.insert(ends.end(), own.begin(), own.end());
  }
  const double step = 2.0 * std::numbers::pi / static_cast<double>(model.sectors);
  std::vector<Point> neighbours;
  neighbours.reserve(2 * ends.size());
  for (const double angle : {step, -step}) {
    for (const Point& p : ends) {
      neighbours.push_back(turned(p, std::cos(angle), std::sin(angle)));
    }
  }
  SectorJunction nearest{HUGE_VAL, 0.0, 0.0};
  const auto judge = [&](const Point& end, double segment) {
    for (const Point& q : neighbours) {
      const double distance = distance_between(end, q);
      const double margin = distance / (nec_junction_tolerance * segment);
      if (margin < nearest.margin) {
        nearest = {margin, distance, segment};
      }
    }
  };
  for (const Wire& w : model.wires) {
    const auto [first, last] = end_segments(w);
    judge(w.start, first);
    judge(w.end, last);
  }
  return nearest;
}

WireModel model_for_band(const WireModel& model, double top_mhz) {
  WireModel m =
      spaced_cut(model, model.sectors, model.feed_offset, longest_radial_segment(top_mhz));
  m.top_mhz = top_mhz;
  return m;
}

double segments_cut_up_to(const WireModel& model, double longest) {
  const DesignResult& d = model.design;
  const FeedSegments feed = feed_segments(d.s, model.radius);
  const RadialSegments disc = radial_segments(d.d / 2.0, feed.end_segment, longest);
  if (d.cmin == 0.0) {
    const RadialSegments slant = radial_segments(d.ls, feed.end_segment, longest);
    return count_of(feed.runs) * model.sectors + model.inputs.disc_radials * count_of(disc.runs) +
           model.inputs.cone_radials * count_of(slant.runs);
  }
  const RadialSegments spoke = radial_segments(d.cmin / 2.0, feed.end_segment, longest);
  const RadialSegments slant = radial_segments(d.ls, spoke.next, longest);
  return count_of(feed.runs) * model.sectors + model.inputs.disc_radials * count_of(disc.runs) +
         model.inputs.cone_radials * (count_of(spoke.runs) + count_of(slant.runs));
}

WireModel model_of_equal_segments(const WireModel& model) {
  assert(segments_cut_up_to(model, model.design.s) / model.sectors <= most_segments);
  return spaced_cut(model, model.sectors, model.feed_offset, model.design.s);
}

std::vector<FeedSource> feed_sources(const WireModel& model) {
  assert(model.feed.wire < model.wires.size() && model.feed.pieces >= 1);
  const int wires = static_cast<int>(model.wires.size());
  const int segments = segments_of(model.wires);
  int before = 0;  // a sector's segments before the source's wire
  for (std::size_t i = 0; i < model.feed.wire; ++i) {
    before += model.wires[i].segments;
  }
  const int tag = static_cast<int>(model.feed.wire) + 1;
  const double volts = 1.0 / model.feed.pieces;
  std::vector<FeedSource> sources;
  sources.reserve(static_cast<std::size_t>(model.sectors) *
                  static_cast<std::size_t>(model.feed.pieces));
  for (int j = 0; j < model.sectors; ++j) {
    for (int p = 0; p < model.feed.pieces; ++p) {
      const int within = model.feed.segment + p;
      sources.push_back({tag + j * wires, j * segments + before + within, within, volts});
    }
  }
  return sources;
}

WireModel twice_the_segments(const WireModel& model) {
  WireModel m = model;
  m.wires.clear();
  for (std::size_t i = 0; i < model.wires.size(); ++i) {
    const Wire& w = model.wires[i];
    const bool source = i == model.feed.wire;
    if (source) {
      m.feed.wire = m.wires.size();
    }
    if (w.ratio == 1.0) {
      m.wires.push_back({w.part, 2 * w.segments, w.start, w.end, 1.0, w.radius});
      if (source) {
        m.feed.segment = 2 * model.feed.segment - 1;
      }
      continue;
    }
    // A graded wire: each of its segments a wire of two equal halves.
    const double length = distance_between(w.start, w.end);
    double segment = length * (w.ratio - 1.0) / (std::pow(w.ratio, w.segments) - 1.0);
    double done = 0.0;
    Point from = w.start;
    for (int k = 0; k < w.segments; ++k, segment *= w.ratio) {
      done += segment;
      const Point to = k + 1 == w.segments ? w.end : along(w.start, w.end, done / length);
      m.wires.push_back({w.part, 2, from, to, 1.0, w.radius});
      from = to;
    }
    if (source) {
      m.feed.wire += static_cast<std::size_t>(model.feed.segment - 1);
      m.feed.segment = 1;
    }
  }
  m.feed.pieces = 2 * model.feed.pieces;
  m.total_segments = 2 * model.total_segments;
  return m;
}

// The coefficients fit nec2c's own times (tools/sim/bench/engine_cost.py):
// one frequency of the full 16/16 model 0.99 s for 1,349 graded segments,
// 2.5 s for 1,749 equal ones; of the symmetric one (16 sectors) 0.022 s for
// 1,424 segments, 0.085 s for 32 sectors of 3,648; 0.0023 s for a 4-fold
// one of 232. A deck's start, with the program's own work on the process,
// 0.004 s for a few hundred segments to 0.025 s for 3,648 (about a third
// of a frequency of the symmetric 16/16 model, a few hundredths of the full
// one's). Over ground (the symmetric 16/16 model of 1,424 segments and the
// full 4/8 one of 757): the fill 1.3 times as long over a perfect ground
// and 3.2 times over a real one, with a table of 0.002 s and 0.017 s a
// frequency; a cut 3.5e-8 s a direction and segment in free space, 6.5e-8
// s over a ground. A matrix larger than the processor's last cache (32 MiB
// here; 16 bytes an entry, N^2 / k of them) is factorised at the memory's
// pace: 1.25 times as long at 49 MB (1,749 segments), 1.6 times from 80 MB
// on (2,229 and 2,621 segments).
double frequency_seconds(const WireModel& model) {
  const double n = model.total_segments;
  const double k = model.sectors;
  constexpr double cache_bytes = 32.0 * 1024 * 1024;
  const double matrix_bytes = 16.0 * n * n / k;
  const double memory_pace =
      1.0 + 0.6 * std::clamp((matrix_bytes - cache_bytes) / (1.5 * cache_bytes), 0.0, 1.0);
  double fill = 1.5e-7;
  double per_direction = 3.5e-8;
  double ground_table = 0.0;
  if (model.ground.kind == GroundKind::perfect) {
    fill *= 1.3;
    per_direction = 6.5e-8;
    ground_table = 0.002;
  } else if (model.ground.kind == GroundKind::real) {
    fill *= 3.2;
    per_direction = 6.5e-8;
    ground_table = 0.017;
  }
  const double pattern =
      model.pattern ? per_direction * n * model.pattern->count * model.pattern->phi_count : 0.0;
  return fill * n * n / k + 3.0e-10 * n * n * n / (k * k) * memory_pace + pattern + ground_table +
         0.00015;
}

double setup_seconds(const WireModel& model) {
  const double n = model.total_segments;
  return 2.0e-9 * n * n + 0.004;
}

PlacedOutcome place_over_ground(const WireModel& model, const Ground& ground, double height) {
  PlacedOutcome outcome;
  WireModel m = model;
  m.ground = ground;
  if (ground.kind == GroundKind::free_space) {
    m.height = 0.0;
    outcome.model = std::move(m);
    return outcome;
  }
  if (!(height > m.radius)) {
    const auto [h, r] = compared_lengths(height, m.radius, m.units);
    outcome.refusal = "its cone's tips at a height of " + h +
                      " would touch the ground: the wire's radius is " + r +
                      ". Give a --height above it.";
    return outcome;
  }
  if (!representable_length(height + m.cone_height + m.design.s)) {
    outcome.refusal = "at a height of " + message_length_text(height, m.units) +
                      " its top is beyond the lengths nec2c can solve " +
                      representable_range_text(m.units) + ".";
    return outcome;
  }
  m.height = height;
  outcome.model = std::move(m);
  return outcome;
}

}  // namespace varnolt::sim
