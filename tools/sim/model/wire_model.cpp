// SPDX-License-Identifier: MIT
#include "model/wire_model.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <numeric>
#include <string>

#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

constexpr double light_metres_per_microsecond = 299.792458;
// nec2c joins wire ends closer than a thousandth of a segment's length; the
// feeds of neighbouring sectors stay this many such tolerances apart.
constexpr double junction_tolerance = 1e-3;
constexpr double feeds_apart = 5.0;

// One of each kind of wire of a design, with the number of segments that
// cut it into pieces no longer than S, before it is known to fit in an int.
struct Cut {
  WirePart part = WirePart::feed;
  double length = 0.0;
  double segments = 1.0;
  double segment() const { return length / segments; }
};

// A design's geometry and how its wires are cut.
struct DesignCuts {
  DesignGeometry geometry;
  std::vector<Cut> cuts;  // feed, disc radial, cone spoke, cone slant
  double total_segments = 0.0;
};

// The largest radius a design holds; below: only radii smaller than it.
struct RadiusLimit {
  double radius = 0.0;
  bool below = false;
};

const char* part_name(WirePart part) {
  switch (part) {
    case WirePart::feed:
      return "feed wire";
    case WirePart::disc_radial:
      return "disc radials";
    case WirePart::cone_spoke:
      return "cone spokes";
    case WirePart::cone_slant:
      return "cone slant wires";
  }
  return "";
}

std::string segments_text(double count) {
  if (count >= 1e15) {
    return figure_text(count);
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.0f", count);
  return buffer;
}

// What keeps the design from being modelled whatever the wire; empty when
// nothing does, and then c is its geometry and its cuts.
std::string design_rejection(const DesignInputs& inputs, double top_mhz, DesignCuts& c) {
  GeometryOutcome built = design_geometry(inputs);
  if (!built.geometry) {
    return built.rejection;
  }
  c.geometry = *built.geometry;
  const DesignResult& d = c.geometry.design;
  const double twentieth = wavelength_inches(top_mhz) / 20.0;
  if (d.s > twentieth) {
    const auto [s, most] = compared_figures(d.s, twentieth);
    return "the disc-to-cone space S (" + s +
           " in) is longer than a twentieth of a wavelength at " + exact_text(top_mhz) + " MHz (" +
           most + " in). Lower --to or use a smaller Cmin.";
  }
  c.cuts = {{WirePart::feed, d.s, 1.0},
            {WirePart::disc_radial, d.d / 2.0, 0.0},
            {WirePart::cone_spoke, d.cmin / 2.0, 0.0},
            {WirePart::cone_slant, d.ls, 0.0}};
  for (Cut& cut : c.cuts) {
    cut.segments = std::max(1.0, std::ceil(cut.length / d.s * (1.0 - 1e-12)));
  }
  c.total_segments = 1.0 + inputs.disc_radials * c.cuts[1].segments +
                     inputs.cone_radials * (c.cuts[2].segments + c.cuts[3].segments);
  // Counts that share a factor of 4 or more are solved by their like
  // sectors, each a matrix of its own share of the segments; the full model
  // of such a design is refused later, by the size of what is solved
  // (solved_size_rejection), so that a smaller Cmin, which brings S within
  // the symmetric model's reach, is not refused for segments it never solves.
  const int shared = std::gcd(inputs.disc_radials, inputs.cone_radials);
  const double sectors = shared >= symmetric_fewest_sectors ? shared : 1.0;
  if (c.total_segments / sectors > most_segments) {
    return "the model would have " + segments_text(c.total_segments) + " segments" +
           (sectors > 1.0 ? ", " + segments_text(std::ceil(c.total_segments / sectors)) +
                                " in each of its " + std::to_string(shared) + " like sectors"
                          : std::string()) +
           ", more than " + std::to_string(most_segments) +
           " that a run can solve in reasonable time and memory. Use fewer radials or a larger "
           "Cmin.";
  }
  return {};
}

RadiusLimit radius_limit(const DesignCuts& c) {
  const DesignResult& d = c.geometry.design;
  RadiusLimit limit{d.s / 2.0, true};
  auto at_most = [&limit](double radius, bool below) {
    if (radius < limit.radius || (radius == limit.radius && below)) {
      limit = {radius, below};
    }
  };
  if (c.geometry.inputs.cone_radials > 1) {
    at_most(d.gap_cone_at_cmin / 2.0, true);
  }
  if (c.geometry.inputs.disc_radials > 1) {
    at_most(d.gap_disc_at_tips / 2.0, true);
  }
  for (const Cut& cut : c.cuts) {
    at_most(cut.segment() / 2.0, false);
  }
  return limit;
}

// Why a wire of radius a does not fit the design; empty when it does.
std::string wire_fit_rejection(const DesignCuts& c, double a, const RadiusLimit& limit) {
  const DesignResult& d = c.geometry.design;
  const int disc_radials = c.geometry.inputs.disc_radials;
  const int cone_radials = c.geometry.inputs.cone_radials;
  const double diameter = 2.0 * a;
  const std::string use = "Use a wire radius of at most " +
                          figure_at_most(limit.radius, limit.below) + " in (--radius)";
  if (d.s <= diameter) {
    const auto [s, wire] = compared_figures(d.s, diameter);
    return "the disc-to-cone space S (" + s + " in) is not larger than the wire diameter (" + wire +
           " in): the disc and cone wires would intersect. " + use + " or a larger Cmin (--cmin).";
  }
  if (cone_radials > 1 && d.gap_cone_at_cmin <= diameter) {
    const auto [gap, wire] = compared_figures(d.gap_cone_at_cmin, diameter);
    return "the " + std::to_string(cone_radials) +
           " cone radials touch at the apex ring: their centres are " + gap +
           " in apart, not more than the wire diameter (" + wire + " in). " + use +
           ", fewer cone radials or a larger Cmin (--cmin).";
  }
  if (disc_radials > 1 && d.gap_disc_at_tips <= diameter) {
    const auto [gap, wire] = compared_figures(d.gap_disc_at_tips, diameter);
    return "the " + std::to_string(disc_radials) +
           " disc radials touch at their tips: their centres are " + gap +
           " in apart, not more than the wire diameter (" + wire + " in). " + use +
           " or fewer disc radials.";
  }
  const auto short_cut = std::find_if(c.cuts.begin(), c.cuts.end(), [diameter](const Cut& cut) {
    return cut.segment() < diameter;
  });
  if (short_cut != c.cuts.end()) {
    const auto [segment, two_radii] = compared_figures(short_cut->segment(), diameter);
    return std::string("the ") + part_name(short_cut->part) + " would have segments of " + segment +
           " in, shorter than two wire radii (" + two_radii + " in). " + use + ".";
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

WireModel model_of(const DesignCuts& c, double radius, double top_mhz) {
  const DesignGeometry& g = c.geometry;
  const DesignResult& d = g.design;
  WireModel m;
  m.inputs = g.inputs;
  m.design = d;
  m.radius = radius;
  m.top_mhz = top_mhz;
  m.cone_height = g.cone_height;
  m.half_angle = g.half_angle;
  auto add = [&m](const Cut& cut, Point start, Point end) {
    const int n = static_cast<int>(cut.segments);
    m.wires.push_back({cut.part, n, start, end});
    m.total_segments += n;
  };
  add(c.cuts[0], {0.0, 0.0, 0.0}, {0.0, 0.0, d.s});
  for (int i = 0; i < g.inputs.disc_radials; ++i) {
    add(c.cuts[1], {0.0, 0.0, d.s}, disc_radial_tip(d, radial_azimuth(i, g.inputs.disc_radials)));
  }
  for (int i = 0; i < g.inputs.cone_radials; ++i) {
    const ConeRadialEnds ends =
        cone_radial_ends(d, g.cone_height, radial_azimuth(i, g.inputs.cone_radials));
    add(c.cuts[2], {0.0, 0.0, 0.0}, ends.apex);
    add(c.cuts[3], ends.apex, ends.base);
  }
  return m;
}

double distance_between(const Point& a, const Point& b) {
  return std::hypot(b.x - a.x, b.y - a.y, b.z - a.z);
}

Point along(const Point& a, const Point& b, double fraction) {
  return {a.x + (b.x - a.x) * fraction, a.y + (b.y - a.y) * fraction, a.z + (b.z - a.z) * fraction};
}

int equal_segments(double length, double longest) {
  return static_cast<int>(std::max(1.0, std::ceil(length / longest * (1.0 - 1e-12))));
}

// How the radials of a sector are cut: equal segments no longer than s
// (for a cap of 0), or graded by ratio from s up to cap.
struct Cutting {
  double s = 0.0;
  double cap = 0.0;
  double ratio = 1.0;
};

// The length of m graded segments, the first s long.
double graded_length(int m, const Cutting& c) {
  return c.s * (std::pow(c.ratio, m) - 1.0) / (c.ratio - 1.0);
}

// The wire from a to b in equal segments no longer than s, or, with cap
// above s, graded from s at a while the segments are at most cap and then
// in equal ones no longer than cap and no shorter than s: whichever has
// fewer segments.
void add_cut_wire(std::vector<Wire>& wires, WirePart part, const Point& a, const Point& b,
                  const Cutting& c) {
  const double length = distance_between(a, b);
  const double s = c.s;
  const double cap = c.cap;
  const int equal = equal_segments(length, s);
  int most = 1;
  while (c.ratio > 1.0 && most < 1000 && s * std::pow(c.ratio, most) <= cap) {
    ++most;
  }
  for (int m = most; m >= 2; --m) {
    const double graded = graded_length(m, c);
    if (graded > length) {
      continue;
    }
    const double rest = length - graded;
    if (rest <= 1e-9 * length) {
      if (m < equal) {
        wires.push_back({part, m, a, b, c.ratio});
        return;
      }
      break;
    }
    const int rest_segments = equal_segments(rest, cap);
    if (rest / rest_segments < s * (1.0 - 1e-9)) {
      continue;
    }
    if (m + rest_segments >= equal) {
      break;
    }
    const Point joint = along(a, b, graded / length);
    wires.push_back({part, m, a, joint, c.ratio});
    wires.push_back({part, rest_segments, joint, b, 1.0});
    return;
  }
  wires.push_back({part, equal, a, b, 1.0});
}

// One sector of the symmetric model of full in k sectors, its feed r0 from
// the axis, its radials cut as radials says.
std::vector<Wire> sector_wires(const WireModel& full, int k, double r0, const Cutting& radials) {
  const DesignResult& d = full.design;
  const int disc_radials = full.inputs.disc_radials;
  const int cone_radials = full.inputs.cone_radials;
  const Point feed_bottom{r0, 0.0, 0.0};
  const Point feed_top{r0, 0.0, d.s};
  std::vector<Wire> wires{{WirePart::feed, 1, feed_bottom, feed_top, 1.0}};
  for (int i = 0; i < disc_radials / k; ++i) {
    add_cut_wire(wires, WirePart::disc_radial, feed_top,
                 disc_radial_tip(d, radial_azimuth(i, disc_radials)), radials);
  }
  for (int i = 0; i < cone_radials / k; ++i) {
    const ConeRadialEnds ends =
        cone_radial_ends(d, full.cone_height, radial_azimuth(i, cone_radials));
    add_cut_wire(wires, WirePart::cone_spoke, feed_bottom, ends.apex, {d.s, 0.0, 1.0});
    add_cut_wire(wires, WirePart::cone_slant, ends.apex, ends.base, radials);
  }
  return wires;
}

double shortest_segment(const std::vector<Wire>& wires) {
  double shortest = HUGE_VAL;
  for (const Wire& w : wires) {
    // A graded wire's first segment is its shortest.
    const double first = w.ratio == 1.0 ? distance_between(w.start, w.end) / w.segments
                                        : distance_between(w.start, w.end) * (w.ratio - 1.0) /
                                              (std::pow(w.ratio, w.segments) - 1.0);
    shortest = std::min(shortest, first);
  }
  return shortest;
}

int segments_of(const std::vector<Wire>& wires) {
  int total = 0;
  for (const Wire& w : wires) {
    total += w.segments;
  }
  return total;
}

// r0 that keeps the feeds of neighbouring sectors, 2 r0 sin(pi / k) apart,
// feeds_apart junction tolerances apart for wires whose shortest segment is
// shortest.
double feed_offset_for(double shortest, int k) {
  return feeds_apart * junction_tolerance * shortest /
         (2.0 * std::sin(std::numbers::pi / static_cast<double>(k)));
}

// The wire of a run: its radius and the common size it is, if one was
// chosen; or why none fits, and which design refused it.
struct WireChoice {
  double radius = 0.0;
  const WireSize* size = nullptr;
  std::size_t refused = 0;
  std::string rejection;
};

WireChoice given_wire(double radius, const std::vector<DesignCuts>& cuts,
                      const std::vector<RadiusLimit>& limits) {
  WireChoice choice{radius, nullptr, 0, radius_rejection(radius)};
  for (std::size_t i = 0; i < cuts.size() && choice.rejection.empty(); ++i) {
    choice.refused = i;
    choice.rejection = wire_fit_rejection(cuts[i], radius, limits[i]);
  }
  return choice;
}

WireChoice common_wire(const std::vector<RadiusLimit>& limits) {
  std::size_t tightest = 0;
  for (std::size_t i = 1; i < limits.size(); ++i) {
    if (limits[i].radius < limits[tightest].radius) {
      tightest = i;
    }
  }
  const RadiusLimit& limit = limits[tightest];
  for (const WireSize& size : common_wire_sizes()) {
    const double r = size.diameter / 2.0;
    if (r < limit.radius || (r == limit.radius && !limit.below)) {
      return {r, &size, 0, ""};
    }
  }
  return {0.0, nullptr, tightest,
          std::string("no common tube or rod size fits: the thinnest, ") +
              common_wire_sizes().back().name +
              ", is thicker than this design holds. Use a wire radius of at most " +
              figure_at_most(limit.radius, limit.below) + " in (--radius)."};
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

double ground_lift(const WireModel& model) {
  return model.ground.kind == GroundKind::free_space ? 0.0 : model.height + model.cone_height;
}

double wavelength_inches(double mhz) {
  return light_metres_per_microsecond / mhz / metres_per_inch;
}

ModelsOutcome build_wire_models(const std::vector<DesignInputs>& designs,
                                std::optional<double> radius, double top_mhz) {
  ModelsOutcome outcome;
  std::vector<DesignCuts> cuts(designs.size());
  for (std::size_t i = 0; i < designs.size(); ++i) {
    outcome.rejection = design_rejection(designs[i], top_mhz, cuts[i]);
    if (!outcome.rejection.empty()) {
      outcome.refused = i;
      return outcome;
    }
  }
  std::vector<RadiusLimit> limits;
  limits.reserve(cuts.size());
  for (const DesignCuts& c : cuts) {
    limits.push_back(radius_limit(c));
  }
  const WireChoice wire = radius ? given_wire(*radius, cuts, limits) : common_wire(limits);
  if (!wire.rejection.empty()) {
    outcome.refused = wire.refused;
    outcome.rejection = wire.rejection;
    return outcome;
  }
  for (const DesignCuts& c : cuts) {
    WireModel m = model_of(c, wire.radius, top_mhz);
    if (wire.size != nullptr) {
      m.wire_size = wire.size->name;
      m.wire_reason = wire.size == &common_wire_sizes().front()
                          ? "the default"
                          : "the thickest common size this design holds";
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
    outcome.why_not =
        radials_text(disc_radials, "disc") + " and " + radials_text(cone_radials, "cone") +
        (k == 1 ? " make no like sectors" : " make only " + std::to_string(k) + " like sectors") +
        ", and it takes " + std::to_string(symmetric_fewest_sectors) +
        " or more to picture the hub";
    return outcome;
  }
  if (full.design.s > symmetric_longest_gap_in_radii * full.radius) {
    outcome.why_not = "its disc-to-cone space S (" + figure_text(full.design.s) + " in) is " +
                      figure_text(full.design.s / full.radius, 3) +
                      " wire radii, more than the 4 up to which the symmetric model agrees with "
                      "the full one";
    return outcome;
  }
  // The feeds' offset depends on the shortest segment, which depends a
  // little on the offset (the spokes start at the feeds): settled in turns.
  double r0 = 0.0;
  std::vector<Wire> wires;
  for (int turn = 0; turn < 3; ++turn) {
    wires = sector_wires(full, k, r0, {full.design.s, 0.0, 1.0});
    r0 = std::max(r0, feed_offset_for(shortest_segment(wires), k));
  }
  wires = sector_wires(full, k, r0, {full.design.s, 0.0, 1.0});
  // The farther the feeds stand from the axis, the less they are the one
  // axial feed: at a tenth of the wire radius the VSWR is 1-2 % further off
  // than at a hundredth. S at most 4 radii keeps them closer: the cone
  // radials, which must not touch on the apex ring (pi Cmin / cone > 2a,
  // with S = 0.3 Cmin), number fewer than 5.24 S / a <= 21, and the shortest
  // segment is at most S, so r0 <= 0.005 S / (2 sin(pi / 21)) < 0.07 a.
  assert(r0 < 0.1 * full.radius);
  for (const Wire& w : wires) {
    const double segment = distance_between(w.start, w.end) / w.segments;
    if (segment < 2.0 * full.radius) {
      outcome.why_not =
          std::string("its sector's ") + part_name(w.part) + " would have segments of " +
          compared_figures(segment, 2.0 * full.radius).first + " in, shorter than two wire radii";
      return outcome;
    }
  }
  WireModel m = full;
  m.sectors = k;
  m.feed_offset = r0;
  m.wires = std::move(wires);
  m.total_segments = k * segments_of(m.wires);
  outcome.model = std::move(m);
  return outcome;
}

WireModel graded_model(const WireModel& symmetric, double top_mhz, double ratio) {
  WireModel m = symmetric;
  m.top_mhz = top_mhz;
  m.wires = sector_wires(symmetric, symmetric.sectors, symmetric.feed_offset,
                         {symmetric.design.s, wavelength_inches(top_mhz) / 20.0, ratio});
  m.graded =
      std::any_of(m.wires.begin(), m.wires.end(), [](const Wire& w) { return w.ratio != 1.0; });
  m.total_segments = m.sectors * segments_of(m.wires);
  return m;
}

std::vector<FeedSource> feed_sources(const WireModel& model) {
  assert(model.source_wire < model.wires.size() && model.source_pieces >= 1);
  const int wires = static_cast<int>(model.wires.size());
  const int segments = segments_of(model.wires);
  int before = 0;  // a sector's segments before the source's wire
  for (std::size_t i = 0; i < model.source_wire; ++i) {
    before += model.wires[i].segments;
  }
  const int tag = static_cast<int>(model.source_wire) + 1;
  const double volts = 1.0 / model.source_pieces;
  std::vector<FeedSource> sources;
  sources.reserve(static_cast<std::size_t>(model.sectors * model.source_pieces));
  for (int j = 0; j < model.sectors; ++j) {
    for (int p = 0; p < model.source_pieces; ++p) {
      const int within = model.source_segment + p;
      sources.push_back({tag + j * wires, j * segments + before + within, within, volts});
    }
  }
  return sources;
}

WireModel twice_the_segments(const WireModel& model) {
  WireModel m = model;
  for (Wire& w : m.wires) {
    w.segments *= 2;
    w.ratio = std::sqrt(w.ratio);
  }
  m.source_segment = 2 * model.source_segment - 1;
  m.source_pieces = 2 * model.source_pieces;
  m.total_segments = 2 * model.total_segments;
  return m;
}

// The coefficients fit nec2c's own times: 3.4 s a frequency for the full
// 16/16 model (1,633 segments, a fifth of it filling), 0.06 s for the
// symmetric one (16 sectors, 1,648 segments), 0.013 s for 640 graded ones;
// a deck's start 0.05 s for 1,648 segments, 0.02 s for 1,248.
// Over ground (measured on the symmetric 16/16 model of 1,648 segments and
// the full 4/8 one of 713): the fill 1.8 times as long over a perfect
// ground and 3.7 times over a real one, the Sommerfeld table 0.03 s a
// frequency, a cut of 181 directions 0.016 s in free space, 0.04-0.07 s
// over a ground.
double frequency_seconds(const WireModel& model) {
  const double n = model.total_segments;
  const double k = model.sectors;
  double fill = 3.15e-7;
  double per_direction = 5.4e-8;
  double ground_table = 0.0;
  if (model.ground.kind == GroundKind::perfect) {
    fill *= 2.0;
    per_direction *= 2.5;
  } else if (model.ground.kind == GroundKind::real) {
    fill *= 3.5;
    per_direction *= 2.5;
    ground_table = 0.03;
  }
  const double pattern =
      model.pattern ? per_direction * n * model.pattern->count * model.pattern->phi_count : 0.0;
  return fill * n * n / k + 5.9e-10 * n * n * n / (k * k) + pattern + ground_table + 0.003;
}

double setup_seconds(const WireModel& model) {
  const double n = model.total_segments;
  return 1.9e-8 * n * n + 0.005;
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
    const auto [h, r] = compared_figures(height, m.radius);
    outcome.rejection = "its cone's tips at a height of " + h +
                        " in would touch the ground: the wire's radius is " + r +
                        " in. Give a --height above it.";
    return outcome;
  }
  if (!representable_length(height + m.cone_height + m.design.s)) {
    outcome.rejection = "at a height of " + figure_text(height) +
                        " in its top is beyond the lengths nec2c can solve " +
                        representable_range_text() + ".";
    return outcome;
  }
  m.height = height;
  outcome.model = std::move(m);
  return outcome;
}

}  // namespace varnolt::sim
