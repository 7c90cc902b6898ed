// SPDX-License-Identifier: MIT
#include "model/geometry_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/geometry.h"
#include "text/length_units.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

constexpr std::size_t part_count = 6;

std::size_t part_index(WirePart part) { return static_cast<std::size_t>(part); }

// One segment of the structure as the deck builds it.
struct Segment {
  WirePart part = WirePart::feed;
  int member = 0;  // the radial's number (the sector's, for a feed), from 1
  int along = 0;   // from the member's start, the hub or the apex ring, from 1
  int tag = 0;
  Point a;
  Point b;
  double radius = 0.0;
  bool source = false;
};

// One wire of the structure: a GW card, turned into its sector's place.
struct Piece {
  WirePart part = WirePart::feed;
  int member = 0;
  int tag = 0;
  Point a;
  Point b;
  double radius = 0.0;
  std::size_t first = 0;  // its first segment, in Structure::segments
  int segments = 0;
};

struct Structure {
  std::vector<Segment> segments;
  std::vector<Piece> wires;
  std::array<int, part_count> members{};  // of each part
  // Each member's segments, by part and member: how far along it reaches.
  std::map<std::pair<std::size_t, int>, int> member_segments;
  double radius = 0.0;
  bool symmetric = false;
};

Point operator-(const Point& a, const Point& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point operator+(const Point& a, const Point& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point scaled(const Point& a, double f) { return {a.x * f, a.y * f, a.z * f}; }
double dot(const Point& a, const Point& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double norm(const Point& a) { return std::sqrt(dot(a, a)); }
double length_of(const Segment& s) { return norm(s.b - s.a); }
Point centre_of(const Segment& s) { return scaled(s.a + s.b, 0.5); }

Point turned(const Point& p, const Azimuth& u) {
  return {p.x * u.cos - p.y * u.sin, p.x * u.sin + p.y * u.cos, p.z};
}

// The distance from p to the segment from a to b.
double distance_to(const Point& p, const Point& a, const Point& b) {
  const Point ab = b - a;
  const double span = dot(ab, ab);
  const double t = span > 0.0 ? std::clamp(dot(p - a, ab) / span, 0.0, 1.0) : 0.0;
  return norm(p - (a + scaled(ab, t)));
}

// The closest two points of the segments p0-p1 and q0-q1 come, as a
// distance (the usual clamped solution of the two lines' parameters).
double closest_approach(const Point& p0, const Point& p1, const Point& q0, const Point& q1) {
  const Point u = p1 - p0;
  const Point v = q1 - q0;
  const Point w = p0 - q0;
  const double a = dot(u, u);
  const double b = dot(u, v);
  const double c = dot(v, v);
  const double d = dot(u, w);
  const double e = dot(v, w);
  const double denominator = a * c - b * b;
  double s =
      denominator > 1e-12 * a * c ? std::clamp((b * e - c * d) / denominator, 0.0, 1.0) : 0.0;
  double t = (b * s + e) / c;
  if (t < 0.0 || t > 1.0) {
    t = std::clamp(t, 0.0, 1.0);
    s = std::clamp((b * t - d) / a, 0.0, 1.0);
  }
  return norm((p0 + scaled(u, s)) - (q0 + scaled(v, t)));
}

// Where segment i of n of w ends, as a fraction of the wire from its start.
double fraction_at(const Wire& w, int i) {
  if (w.ratio == 1.0) {
    return static_cast<double>(i) / w.segments;
  }
  return (std::pow(w.ratio, i) - 1.0) / (std::pow(w.ratio, w.segments) - 1.0);
}

bool same_point(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Each wire of one sector: its member's number in the sector and the first
// segment's place along it. A radial graded part of the way is two wires
// that continue one another.
struct SectorPlace {
  int member = 0;
  int first_along = 1;
};
std::vector<SectorPlace> sector_places(const std::vector<Wire>& wires,
                                       std::array<int, part_count>& per_sector) {
  std::vector<SectorPlace> places;
  std::array<int, part_count> along{};
  for (std::size_t i = 0; i < wires.size(); ++i) {
    const Wire& w = wires[i];
    const std::size_t p = part_index(w.part);
    const bool continues =
        i > 0 && wires[i - 1].part == w.part && same_point(wires[i - 1].end, w.start);
    if (!continues) {
      ++per_sector[p];
      along[p] = 0;
    }
    places.push_back({per_sector[p], along[p] + 1});
    along[p] += w.segments;
  }
  return places;
}

Structure structure_of(const WireModel& m) {
  Structure s;
  s.radius = m.radius;
  s.symmetric = m.sectors > 1;
  std::array<int, part_count> per_sector{};
  const std::vector<SectorPlace> places = sector_places(m.wires, per_sector);
  const std::vector<FeedSource> sources = feed_sources(m);
  const int wires = static_cast<int>(m.wires.size());
  int number = 0;  // each segment's number over the whole structure, from 1
  for (int j = 0; j < m.sectors; ++j) {
    const Azimuth u = radial_azimuth(j, m.sectors);
    for (int i = 0; i < wires; ++i) {
      const Wire& w = m.wires[static_cast<std::size_t>(i)];
      const SectorPlace& place = places[static_cast<std::size_t>(i)];
      const std::size_t p = part_index(w.part);
      const double radius = w.radius == 0.0 ? m.radius : w.radius;
      Piece piece{w.part,
                  j * per_sector[p] + place.member,
                  j * wires + i + 1,
                  turned(w.start, u),
                  turned(w.end, u),
                  radius,
                  s.segments.size(),
                  w.segments};
      for (int k = 0; k < w.segments; ++k) {
        ++number;
        const bool source = std::any_of(sources.begin(), sources.end(), [&](const FeedSource& f) {
          return f.tag == piece.tag && f.segment == number;
        });
        const Point from = piece.a + scaled(piece.b - piece.a, fraction_at(w, k));
        const Point to = piece.a + scaled(piece.b - piece.a, fraction_at(w, k + 1));
        s.segments.push_back(
            {w.part, piece.member, place.first_along + k, piece.tag, from, to, radius, source});
        int& reach = s.member_segments[{p, piece.member}];
        reach = std::max(reach, place.first_along + k);
      }
      s.wires.push_back(piece);
    }
  }
  for (std::size_t p = 0; p < part_count; ++p) {
    s.members[p] = per_sector[p] * m.sectors;
  }
  return s;
}

// A segment that breaks a rule, and the figure that breaks it.
struct Hit {
  std::size_t segment = 0;
  double figure = 0.0;
};

// A rule's finding: its line, empty when the model keeps the rule, and its
// effects.
struct Found {
  std::string text;
  std::vector<RuleEffect> effects;
};

bool mast_or_coax(WirePart part) { return part == WirePart::mast || part == WirePart::coax_shield; }

// effect on part added to effects, its parts joined with those of the same
// effect already there.
void add_effect(std::vector<RuleEffect>& effects, MetalEffect effect, WirePart part) {
  auto same = std::find_if(effects.begin(), effects.end(),
                           [effect](const RuleEffect& e) { return e.effect == effect; });
  if (same == effects.end()) {
    effects.push_back({effect, {}, 0.0});
    same = effects.end() - 1;
  }
  same->parts.insert(part);
}

// The effect of segments that break a rule on the antenna's own metal
// (antenna), or on the mast's and the coax's.
void add_hit_effects(std::vector<RuleEffect>& effects, const Structure& s,
                     const std::vector<Hit>& hits, MetalEffect antenna) {
  for (const Hit& h : hits) {
    const WirePart part = s.segments[h.segment].part;
    add_effect(effects, mast_or_coax(part) ? MetalEffect::mast_thick : antenna, part);
  }
}

const char* part_singular(WirePart part) {
  switch (part) {
    case WirePart::feed:
      return "feed";
    case WirePart::disc_radial:
      return "disc radial";
    case WirePart::cone_spoke:
      return "cone spoke";
    case WirePart::cone_slant:
      return "cone slant wire";
    case WirePart::coax_shield:
      return "coax shield";
    case WirePart::mast:
      return "mast";
  }
  return "";
}

// Numbers in order, runs of them as runs: "1 to 16", "1, 3 and 5", "1 to 12
// and 14", "2"; past three runs the first two, "..." and the last: "2, 8,
// ..., 92".
std::string numbers_text(const std::vector<int>& numbers) {
  std::vector<std::string> runs;
  for (std::size_t i = 0; i < numbers.size();) {
    std::size_t last = i;
    while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1) {
      ++last;
    }
    runs.push_back(std::to_string(numbers[i]));
    if (last > i + 1) {
      runs.back() += " to " + std::to_string(numbers[last]);
    } else if (last == i + 1) {
      runs.push_back(std::to_string(numbers[last]));
    }
    i = last + 1;
  }
  if (runs.size() > 3) {
    return runs[0] + ", " + runs[1] + ", ..., " + runs.back();
  }
  std::string text;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == runs.size() ? " and " : ", ") + runs[i];
  }
  return text;
}

std::string tags_text(const std::set<int>& tags) {
  const std::vector<int> all(tags.begin(), tags.end());
  return (all.size() == 1 ? "tag " : "tags ") + numbers_text(all);
}

// The members of a part that hits fall on, and where along them:
// "segment 1 of every disc radial", "every cone spoke", "segments 1 to 3
// of disc radials 1 and 5", "the feed", "every sector's feed".
std::string members_text(const Structure& s, WirePart part, const std::set<int>& members,
                         const std::set<int>& alongs, bool whole) {
  const int all = s.members[part_index(part)];
  const std::string name = part_singular(part);
  std::string who;
  if (all == 1) {
    who = "the " + name;
  } else if (static_cast<int>(members.size()) == all) {
    who = part == WirePart::feed ? "every sector's feed" : "every " + name;
  } else if (members.size() <= 3) {
    const std::vector<int> listed(members.begin(), members.end());
    who = part == WirePart::feed
              ? "the feed of sector" + std::string(listed.size() > 1 ? "s " : " ")
              : name + (listed.size() > 1 ? "s " : " ");
    who += numbers_text(listed);
  } else {
    who = std::to_string(members.size()) + " of the " + std::to_string(all) + " " + name + "s";
  }
  if (whole) {
    return who;
  }
  const std::vector<int> along(alongs.begin(), alongs.end());
  return (along.size() == 1 ? "segment " : "segments ") + numbers_text(along) + " of " + who;
}

// The places hits fall on, each part's once with its tags and its worst
// figure (figure_of the least, or the greatest where greatest):
// "segment 1 of every disc radial (tags 2 to 17, 3.47 radii), ...". Every
// segment of the model, when each breaks the rule, is said so.
template <class FigureText>
std::string places_text(const Structure& s, const std::vector<Hit>& hits, bool greatest,
                        FigureText figure_of) {
  const auto worse = [greatest](double a, double b) { return greatest ? a > b : a < b; };
  if (hits.size() == s.segments.size()) {
    double least = hits.front().figure;
    double most = least;
    for (const Hit& h : hits) {
      least = std::min(least, h.figure);
      most = std::max(most, h.figure);
    }
    const std::string low = figure_of(least);
    const std::string high = figure_of(most);
    // "2.89 to 3.47 radii": the unit once.
    const std::string unit = low.substr(std::min(low.find(' '), low.size()));
    const bool one_unit = !unit.empty() && high.ends_with(unit);
    return "every segment of the model (" +
           (low == high
                ? low
                : (one_unit ? low.substr(0, low.size() - unit.size()) : low) + " to " + high) +
           ")";
  }
  std::string text;
  for (const WirePart part : {WirePart::feed, WirePart::disc_radial, WirePart::cone_spoke,
                              WirePart::cone_slant, WirePart::coax_shield, WirePart::mast}) {
    std::map<int, std::set<int>> along_of_member;
    std::set<int> tags;
    double worst = 0.0;
    bool any = false;
    for (const Hit& h : hits) {
      const Segment& g = s.segments[h.segment];
      if (g.part != part) {
        continue;
      }
      along_of_member[g.member].insert(g.along);
      tags.insert(g.tag);
      worst = !any || worse(h.figure, worst) ? h.figure : worst;
      any = true;
    }
    if (!any) {
      continue;
    }
    std::set<int> members;
    std::set<int> alongs;
    bool whole = true;
    for (const auto& [member, along] : along_of_member) {
      members.insert(member);
      alongs.insert(along.begin(), along.end());
      whole = whole &&
              static_cast<int>(along.size()) == s.member_segments.at({part_index(part), member});
    }
    const std::string figure = figure_of(worst);
    text += (text.empty() ? "" : ", ") + members_text(s, part, members, alongs, whole) + " (" +
            tags_text(tags) + (figure.empty() ? "" : ", " + figure) + ")";
  }
  return text;
}

std::string radii_text(double radii) { return figure_text(radii, 3) + " radii"; }

Found wavelength_rule(const WireModel& m, const Structure& s) {
  const double wavelength = wavelength_inches(m.top_mhz);
  std::vector<Hit> hits;
  for (std::size_t i = 0; i < s.segments.size(); ++i) {
    const double fraction = length_of(s.segments[i]) / wavelength;
    if (fraction > longest_segment_in_wavelengths * (1.0 + 1e-9)) {
      hits.push_back({i, fraction});
    }
  }
  if (hits.empty()) {
    return {};
  }
  std::vector<RuleEffect> effects{{MetalEffect::coarse_at_top, {}, m.top_mhz}};
  for (const Hit& h : hits) {
    effects.front().parts.insert(s.segments[h.segment].part);
  }
  return {
      "segments longer than a tenth of a wavelength at " + mhz_text(m.top_mhz) +
          " MHz, NEC2's limit: " +
          places_text(s, hits, true, [](double f) { return figure_text(f, 3) + " wavelength"; }) +
          ". A lower --to shortens them.",
      std::move(effects)};
}

// Whether the segment's wire is cut as measured: the antenna's own wires
// (not a mast's or a shield's) in a model whose wire is within the range
// where the cut passes NEC's tests, its hubs' short segments and junctions
// included (model/segment_grading).
bool cut_as_measured(const WireModel& m, WirePart part) {
  const bool antenna = part == WirePart::feed || part == WirePart::disc_radial ||
                       part == WirePart::cone_spoke || part == WirePart::cone_slant;
  return antenna && m.radius * passing_gap_in_radii <= m.design.s * (1.0 + 1e-9);
}

Found radius_rule(const WireModel& m, const Structure& s) {
  std::vector<Hit> hits;
  for (std::size_t i = 0; i < s.segments.size(); ++i) {
    const double radii = length_of(s.segments[i]) / s.segments[i].radius;
    if (radii < shortest_segment_in_radii && !cut_as_measured(m, s.segments[i].part)) {
      hits.push_back({i, radii});
    }
  }
  if (hits.empty()) {
    return {};
  }
  std::vector<RuleEffect> effects;
  add_hit_effects(effects, s, hits, MetalEffect::thick_for_segments);
  return {
      "segments shorter than 8 wire radii, where the thin-wire kernel errs by more than 1 %: " +
          places_text(s, hits, false, radii_text) +
          ". A thinner wire (--radius) or a larger S (--s, --cmin) lengthens them in radii" +
          (std::any_of(hits.begin(), hits.end(),
                       [&s](const Hit& h) { return s.segments[h.segment].part == WirePart::mast; })
               ? "; the mast's, a thinner --mast-diameter"
               : "") +
          ".",
      std::move(effects)};
}

// Whether the ends of two segments touch: closer than a wire radius.
bool touch(const Point& a, const Point& b, double radius) { return norm(a - b) < radius; }

Found neighbours_rule(const Structure& s, LengthSystem units) {
  std::vector<Hit> shorter;
  std::vector<Hit> longer;
  std::vector<Hit> other_radius;  // as long as the source, within the tolerance
  const Segment* first_source = nullptr;
  for (const Segment& source : s.segments) {
    if (!source.source) {
      continue;
    }
    first_source = first_source == nullptr ? &source : first_source;
    for (std::size_t i = 0; i < s.segments.size(); ++i) {
      const Segment& g = s.segments[i];
      const bool beside = touch(g.a, source.a, g.radius) || touch(g.a, source.b, g.radius) ||
                          touch(g.b, source.a, g.radius) || touch(g.b, source.b, g.radius);
      if (&g == &source || g.source || !beside) {
        continue;
      }
      const double ratio = length_of(g) / length_of(source);
      if (std::abs(ratio - 1.0) > source_neighbour_tolerance) {
        (ratio < 1.0 ? shorter : longer).push_back({i, ratio});
      } else if (g.radius != source.radius) {
        other_radius.push_back({i, g.radius});
      }
    }
  }
  if (shorter.empty() && longer.empty() && other_radius.empty()) {
    return {};
  }
  const auto off = [](double ratio) {
    const double percent = std::abs(ratio - 1.0) * 100.0;
    return figure_text(percent, 2) + " % " + (ratio < 1.0 ? "shorter" : "longer");
  };
  std::string places;
  const auto add = [&places](const std::string& more) {
    places += (places.empty() ? "" : ", ") + more;
  };
  if (!shorter.empty()) {
    add(places_text(s, shorter, false, off));
  }
  if (!longer.empty()) {
    add(places_text(s, longer, true, off));
  }
  if (!other_radius.empty()) {
    add(places_text(s, other_radius, true,
                    [units](double r) { return "of radius " + message_length_text(r, units); }));
  }
  std::vector<RuleEffect> effects;
  for (const std::vector<Hit>* hits : {&shorter, &longer, &other_radius}) {
    add_hit_effects(effects, s, *hits, MetalEffect::feed_cut);
  }
  return {
      "segments beside the source unlike it (NEC2 wants them of its length and radius): the "
      "source is " +
          message_length_text(length_of(*first_source), units) + " long, of radius " +
          message_length_text(first_source->radius, units) + "; beside it " + places +
          ". The feed impedance is the less exact for it.",
      std::move(effects)};
}

}  // namespace
namespace {

// The ends of the wires that touch, gathered into junctions: each wire's
// start and end junction, by number.
struct Junctions {
  std::vector<int> start;
  std::vector<int> end;
  int count = 0;
};
Junctions junctions_of(const Structure& s) {
  Junctions j;
  j.start.assign(s.wires.size(), -1);
  j.end.assign(s.wires.size(), -1);
  std::vector<Point> places;  // the first end of each junction
  auto junction_at = [&](const Point& p, double radius) {
    for (std::size_t k = 0; k < places.size(); ++k) {
      if (touch(p, places[k], radius)) {
        return static_cast<int>(k);
      }
    }
    places.push_back(p);
    return static_cast<int>(places.size() - 1);
  };
  for (std::size_t i = 0; i < s.wires.size(); ++i) {
    j.start[i] = junction_at(s.wires[i].a, s.wires[i].radius);
    j.end[i] = junction_at(s.wires[i].b, s.wires[i].radius);
  }
  j.count = static_cast<int>(places.size());
  return j;
}

bool meet(const Junctions& j, std::size_t a, std::size_t b) {
  return j.start[a] == j.start[b] || j.start[a] == j.end[b] || j.end[a] == j.start[b] ||
         j.end[a] == j.end[b];
}

Point direction_of(const Piece& w) { return scaled(w.b - w.a, 1.0 / norm(w.b - w.a)); }

// The segment of w closest to the other wire o.
std::size_t closest_segment(const Structure& s, const Piece& w, const Piece& o) {
  std::size_t best = w.first;
  double nearest = HUGE_VAL;
  for (std::size_t k = w.first; k < w.first + static_cast<std::size_t>(w.segments); ++k) {
    const double d = closest_approach(s.segments[k].a, s.segments[k].b, o.a, o.b);
    if (d < nearest) {
      nearest = d;
      best = k;
    }
  }
  return best;
}

// Two wires side by side: the segment of each that comes closest to the
// other, and how close.
struct SideBySide {
  std::size_t first = 0;
  std::size_t second = 0;
  double apart = 0.0;
  double radius = 0.0;  // the thicker wire's
};

// How far q runs alongside p: the length of p that q's ends, projected on
// p's line, span. Two radials leaving a hub in opposite directions are
// parallel but run alongside each other nowhere.
double alongside(const Piece& p, const Piece& q) {
  const Point u = direction_of(p);
  const double from = dot(q.a - p.a, u);
  const double to = dot(q.b - p.a, u);
  return std::min(std::max(from, to), norm(p.b - p.a)) - std::max(std::min(from, to), 0.0);
}

std::vector<SideBySide> side_by_side_pairs(const Structure& s, const Junctions& j) {
  const double side_by_side = std::cos(side_by_side_degrees * std::numbers::pi / 180.0);
  std::vector<SideBySide> pairs;
  for (std::size_t a = 0; a < s.wires.size(); ++a) {
    for (std::size_t b = a + 1; b < s.wires.size(); ++b) {
      const Piece& p = s.wires[a];
      const Piece& q = s.wires[b];
      if (meet(j, a, b) || std::abs(dot(direction_of(p), direction_of(q))) < side_by_side ||
          alongside(p, q) <= p.radius) {
        continue;
      }
      const double apart = closest_approach(p.a, p.b, q.a, q.b);
      if (apart < closest_wires_in_radii * std::max(p.radius, q.radius)) {
        pairs.push_back({closest_segment(s, p, q), closest_segment(s, q, p), apart,
                         std::max(p.radius, q.radius)});
      }
    }
  }
  return pairs;
}

Found parallel_rule(const Structure& s, const Junctions& j, LengthSystem units) {
  // The pairs by the parts they are of, the first wire's part first.
  std::map<std::pair<WirePart, WirePart>, std::vector<SideBySide>> by_parts;
  for (SideBySide pair : side_by_side_pairs(s, j)) {
    if (s.segments[pair.second].part < s.segments[pair.first].part) {
      std::swap(pair.first, pair.second);
    }
    by_parts[{s.segments[pair.first].part, s.segments[pair.second].part}].push_back(pair);
  }
  if (by_parts.empty()) {
    return {};
  }
  const auto none = [](double) { return std::string(); };
  std::string places;
  std::vector<RuleEffect> effects;
  for (const auto& [parts, pairs] : by_parts) {
    // Wires of one part beside one another are said once, both sides.
    const bool alike = parts.first == parts.second;
    // Apart from the mast's, wires of two parts that do not meet stand
    // either side of the gap S (the disc's beside the cone's).
    const MetalEffect effect = mast_or_coax(parts.first) || mast_or_coax(parts.second)
                                   ? MetalEffect::mast_thick
                               : alike ? MetalEffect::radials_crowd
                                       : MetalEffect::thick_for_gap;
    add_effect(effects, effect, parts.first);
    add_effect(effects, effect, parts.second);
    std::vector<Hit> first;
    std::vector<Hit> second;
    double closest = HUGE_VAL;
    double radii = HUGE_VAL;
    for (const SideBySide& pair : pairs) {
      first.push_back({pair.first, pair.apart});
      (alike ? first : second).push_back({pair.second, pair.apart});
      closest = std::min(closest, pair.apart);
      radii = std::min(radii, pair.apart / pair.radius);
    }
    places += (places.empty() ? "" : "; ") + places_text(s, first, false, none) +
              (alike ? std::string(" beside its neighbours")
                     : " beside " + places_text(s, second, false, none)) +
              ", " + std::to_string(pairs.size()) + (pairs.size() == 1 ? " pair " : " pairs ") +
              message_length_text(closest, units) + " apart (" + radii_text(radii) + ")";
  }
  return {"parallel wires closer than 4 radii, whose currents the thin-wire kernel misplaces: " +
              places +
              ". A thinner wire (--radius), fewer radials or a larger Cmin (--cmin) parts them.",
          std::move(effects)};
}

// A junction as the builder knows the place, and what an overlap there
// means to the metal: at the hubs and the point, sized by S, the tube is
// thick for the gap; at the apex ring or a joint the tubes crowd.
struct JunctionPlace {
  const char* name;
  MetalEffect effect;
};
JunctionPlace junction_place(const std::set<WirePart>& parts) {
  const bool feed = parts.count(WirePart::feed) != 0;
  if (feed && parts.count(WirePart::disc_radial) != 0) {
    return {"the disc's hub", MetalEffect::thick_for_gap};
  }
  if (feed && parts.count(WirePart::cone_spoke) != 0) {
    return {"the cone's hub", MetalEffect::thick_for_gap};
  }
  if (feed && parts.count(WirePart::cone_slant) != 0) {
    return {"the cone's point", MetalEffect::thick_for_gap};
  }
  if (parts.count(WirePart::cone_spoke) != 0 && parts.count(WirePart::cone_slant) != 0) {
    return {"the apex ring", MetalEffect::radials_crowd};
  }
  if (parts.count(WirePart::coax_shield) != 0 || parts.count(WirePart::mast) != 0) {
    return {"the coax's end on the mast", MetalEffect::mast_thick};
  }
  return {"a joint along a wire", MetalEffect::radials_crowd};
}

// The end segments of wires at junction k whose centres, where NEC2
// matches the field, lie inside another wire there.
std::vector<Hit> overlaps_at(const Structure& s, const Junctions& j, int k) {
  std::vector<std::size_t> ends;  // an end segment of each wire at k
  std::vector<std::size_t> wires;
  for (std::size_t i = 0; i < s.wires.size(); ++i) {
    const Piece& w = s.wires[i];
    if (j.start[i] == k) {
      ends.push_back(w.first);
      wires.push_back(i);
    }
    if (j.end[i] == k) {
      ends.push_back(w.first + static_cast<std::size_t>(w.segments) - 1);
      wires.push_back(i);
    }
  }
  std::vector<Hit> hits;
  for (std::size_t x = 0; x < ends.size(); ++x) {
    const Point centre = centre_of(s.segments[ends[x]]);
    double deepest = HUGE_VAL;
    for (std::size_t y = 0; y < ends.size(); ++y) {
      const Piece& other = s.wires[wires[y]];
      if (wires[y] != wires[x]) {
        const double d = distance_to(centre, other.a, other.b);
        deepest = d < other.radius ? std::min(deepest, d) : deepest;
      }
    }
    if (deepest != HUGE_VAL) {
      hits.push_back({ends[x], deepest});
    }
  }
  return hits;
}

Found junction_rule(const WireModel& m, const Structure& s, const Junctions& j) {
  std::string places;
  bool feeds = false;
  std::vector<std::pair<std::string, std::vector<Hit>>> by_place;
  std::map<std::string, std::set<WirePart>> met;  // the parts that meet at each place
  std::map<std::string, MetalEffect> effect_at;
  std::set<std::size_t> said;  // a wire of one segment overlaps at both ends: said once
  for (int k = 0; k < j.count; ++k) {
    std::vector<Hit> hits;
    for (const Hit& h : overlaps_at(s, j, k)) {
      if (!cut_as_measured(m, s.segments[h.segment].part) && said.insert(h.segment).second) {
        hits.push_back(h);
      }
    }
    if (hits.empty()) {
      continue;
    }
    std::set<WirePart> parts;
    for (std::size_t i = 0; i < s.wires.size(); ++i) {
      if (j.start[i] == k || j.end[i] == k) {
        parts.insert(s.wires[i].part);
      }
    }
    const JunctionPlace place = junction_place(parts);
    const std::string name = place.name;
    met[name].insert(parts.begin(), parts.end());
    effect_at[name] = place.effect;
    auto same = std::find_if(by_place.begin(), by_place.end(),
                             [&name](const auto& p) { return p.first == name; });
    if (same == by_place.end()) {
      by_place.push_back({name, {}});
      same = by_place.end() - 1;
    }
    same->second.insert(same->second.end(), hits.begin(), hits.end());
    for (const Hit& h : hits) {
      feeds = feeds || s.segments[h.segment].part == WirePart::feed;
    }
  }
  if (by_place.empty()) {
    return {};
  }
  std::vector<RuleEffect> effects;
  for (const auto& [name, hits] : by_place) {
    // Tubes that crowd a place crowd all that meet there; elsewhere the
    // effect falls on the wires that overlap.
    const MetalEffect effect = effect_at[name];
    for (const Hit& h : hits) {
      add_effect(effects, effect, s.segments[h.segment].part);
    }
    for (const WirePart part :
         effect == MetalEffect::radials_crowd ? met[name] : std::set<WirePart>{}) {
      add_effect(effects, effect, part);
    }
  }
  for (const auto& [name, hits] : by_place) {
    places += (places.empty() ? "at " : "; at ") + name + ", " +
              places_text(s, hits, false, [&m](double d) {
                return message_length_text(d, m.units) + " from another's axis";
              });
  }
  return {
      "wires that overlap where they meet, an end segment's centre closer to another's "
      "axis than that wire's radius: " +
          places +
          ". A thinner wire (--radius), fewer radials or a larger S (--s, --cmin) parts them" +
          (feeds && s.symmetric ? "; the sectors' feeds overlap by design (--model full has one)"
                                : "") +
          ".",
      std::move(effects)};
}

}  // namespace

std::vector<RuleBreak> broken_rules(const WireModel& model) {
  const Structure s = structure_of(model);
  const Junctions j = junctions_of(s);
  std::pair<GeometryRule, Found> checked[] = {
      {GeometryRule::segment_against_wavelength, wavelength_rule(model, s)},
      {GeometryRule::segment_against_radius, radius_rule(model, s)},
      {GeometryRule::source_neighbours, neighbours_rule(s, model.units)},
      {GeometryRule::parallel_wires, parallel_rule(s, j, model.units)},
      {GeometryRule::junction_overlap, junction_rule(model, s, j)},
  };
  std::vector<RuleBreak> broken;
  for (auto& [rule, found] : checked) {
    if (!found.text.empty()) {
      std::sort(found.effects.begin(), found.effects.end(),
                [](const RuleEffect& a, const RuleEffect& b) { return a.effect < b.effect; });
      broken.push_back({rule, std::move(found.text), std::move(found.effects)});
    }
  }
  return broken;
}

std::vector<RuleBreak> broken_rules(const SweepModel& model) {
  std::vector<RuleBreak> broken;
  for (const ModelBand& band : model.bands) {
    for (RuleBreak& b : broken_rules(band.model)) {
      if (std::none_of(broken.begin(), broken.end(),
                       [&b](const RuleBreak& known) { return known.rule == b.rule; })) {
        broken.push_back(std::move(b));
      }
    }
  }
  std::sort(broken.begin(), broken.end(),
            [](const RuleBreak& a, const RuleBreak& b) { return a.rule < b.rule; });
  return broken;
}

}  // namespace varnolt::sim
