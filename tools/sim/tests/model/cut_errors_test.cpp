// SPDX-License-Identifier: MIT
// A built model with one cut wrong: its wires moved, checked point by point
// against the geometry the wrong cut makes, on the full model and on the
// symmetric one whose feeds stand r0 off the axis.
#include "model/cut_errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/design_of.h"
#include "design/design_models.h"
#include "model/geometry.h"

namespace varnolt::sim {
namespace {

// The 146 MHz design with 4 disc and 8 cone radials, cut for 400 MHz, so
// that its radials are each a graded wire and a wire of equal segments:
// the wrong cuts must move the joint between the two as well.
WireModel full_model() {
  const ParsedCommandLine p = parse_command_line({"--fmin", "146"}, 1);
  const ModelsOutcome built =
      build_wire_models(designs_of(design_of(p.options)), std::nullopt, 1460.0);
  return model_for_band(built.models.front(), 400.0);
}

WireModel symmetric_of(const WireModel& full) {
  WireModel m = *symmetric_model(full).model;
  EXPECT_GT(m.feed_offset, 0.0);
  return m;
}

double distance(const Point& a, const Point& b) {
  return std::hypot(b.x - a.x, b.y - a.y, b.z - a.z);
}

bool same(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// A radial or the feed: consecutive wires of one kind, each from where the
// one before ends.
struct Chain {
  WirePart kind;
  std::size_t first;
  std::size_t last;
};
std::vector<Chain> chains_of(const std::vector<Wire>& wires) {
  std::vector<Chain> chains;
  for (std::size_t i = 0; i < wires.size(); ++i) {
    if (!chains.empty() && chains.back().kind == wires[i].part &&
        same(wires[chains.back().last].end, wires[i].start)) {
      chains.back().last = i;
    } else {
      chains.push_back({wires[i].part, i, i});
    }
  }
  return chains;
}

double horizontal(const Point& p) { return std::hypot(p.x, p.y); }

struct Case {
  CutLength length;
  double inches;
  const char* why;
};
const Case cases[] = {
    {CutLength::s, 0.03937, "S a millimetre long: the disc rises"},
    {CutLength::s, -0.1, "S short"},
    {CutLength::d, 2 * 0.03937, "each disc radial a millimetre long"},
    {CutLength::d, -0.5, "D short"},
    {CutLength::cmin, 0.03937, "the apex ring wider: the slant wires reach less far down"},
    {CutLength::cmin, -0.2, "the apex ring narrower"},
    {CutLength::ls, 0.1181, "the slant wires 3 mm long: the tips lower"},
    {CutLength::ls, -0.1181, "the slant wires short"},
};

// Whether a point of a wire of kind may move under a wrong cut of length.
bool may_move(CutLength length, WirePart kind, const Point& before) {
  switch (length) {
    case CutLength::s:
      return before.z > 0.0;
    case CutLength::d:
      return kind == WirePart::disc_radial;
    case CutLength::cmin:
      return kind == WirePart::cone_spoke || kind == WirePart::cone_slant;
    case CutLength::ls:
      return kind == WirePart::cone_slant;
  }
  return true;
}

// The same wires, segments and ratios; only the points the cut reaches
// moved, and every junction still joined, bit for bit.
void check_wires(const WireModel& m, const WireModel& got, const Case& c) {
  ASSERT_EQ(got.wires.size(), m.wires.size());
  EXPECT_EQ(got.total_segments, m.total_segments);
  for (std::size_t i = 0; i < m.wires.size(); ++i) {
    SCOPED_TRACE("wire " + std::to_string(i + 1));
    const Wire& a = m.wires[i];
    const Wire& b = got.wires[i];
    EXPECT_EQ(b.part, a.part);
    EXPECT_EQ(b.segments, a.segments);
    EXPECT_EQ(b.ratio, a.ratio);
    EXPECT_EQ(b.radius, a.radius);
    for (const auto& [p, q] : {std::pair{a.start, b.start}, std::pair{a.end, b.end}}) {
      if (!may_move(c.length, a.part, p)) {
        EXPECT_TRUE(same(p, q)) << "a point the cut does not reach moved";
      }
    }
  }
  for (std::size_t i = 0; i < m.wires.size(); ++i) {
    for (std::size_t j = 0; j < m.wires.size(); ++j) {
      const Point* before[] = {&m.wires[i].start, &m.wires[i].end};
      const Point* other[] = {&m.wires[j].start, &m.wires[j].end};
      const Point* after[] = {&got.wires[i].start, &got.wires[i].end};
      const Point* other_after[] = {&got.wires[j].start, &got.wires[j].end};
      for (int s = 0; s < 2; ++s) {
        for (int t = 0; t < 2; ++t) {
          if (same(*before[s], *other[t])) {
            EXPECT_TRUE(same(*after[s], *other_after[t]))
                << "wires " << i + 1 << " and " << j + 1 << " came apart";
          }
        }
      }
    }
  }
}

// The lengths after a cut of e in c's length.
struct CutLengths {
  double s, d, cmin, ls, height;
};
CutLengths lengths_after(const DesignResult& d, const Case& c) {
  const double e = c.inches;
  const double s2 = d.s + (c.length == CutLength::s ? e : 0.0);
  const double d2 = d.d + (c.length == CutLength::d ? e : 0.0);
  const double cmin2 = d.cmin + (c.length == CutLength::cmin ? e : 0.0);
  const double ls2 = d.ls + (c.length == CutLength::ls ? e : 0.0);
  const double rim2 = (d.cmax - cmin2) / 2.0;
  return {s2, d2, cmin2, ls2, std::sqrt(ls2 * ls2 - rim2 * rim2)};
}

// The design's figures and the cone as cut.
void check_design(const WireModel& m, const WireModel& got, const CutLengths& cut) {
  const DesignResult& d = m.design;
  const auto [s2, d2, cmin2, ls2, height2] = cut;
  const double rim2 = (d.cmax - cmin2) / 2.0;
  EXPECT_EQ(got.design.s, s2);
  EXPECT_EQ(got.design.d, d2);
  EXPECT_EQ(got.design.cmin, cmin2);
  EXPECT_EQ(got.design.ls, ls2);
  EXPECT_EQ(got.design.cmax, d.cmax);
  EXPECT_NEAR(got.cone_height, height2, 1e-12 * height2);
  EXPECT_NEAR(got.half_angle, std::asin(rim2 / ls2) * 180.0 / std::acos(-1.0), 1e-10);
  // The figures that follow, as the geometry works them out for lengths
  // given so.
  // (A Cmin given is the calculator's own answer.)
  GivenLengths given;
  given.d = GivenLength{d2, ""};
  DesignInputs inputs = m.inputs;
  inputs.cmin_entered = cmin2;
  const DesignGeometry g = *design_geometry(inputs, given).geometry;
  EXPECT_EQ(got.design.circ_d, g.design.circ_d);
  EXPECT_EQ(got.design.gap_disc_at_tips, g.design.gap_disc_at_tips);
  EXPECT_EQ(got.design.circ_cmin, g.design.circ_cmin);
  EXPECT_EQ(got.design.gap_cone_at_cmin, g.design.gap_cone_at_cmin);
}

// Each radial and the feed as long as the cut makes them, their joints at
// the same fractions of them.
void check_chains(const WireModel& m, const WireModel& got, const CutLengths& cut) {
  const DesignResult& d = m.design;
  const auto [s2, d2, cmin2, ls2, height2] = cut;
  const Point top{m.feed_offset, 0.0, d.s};
  for (const Chain& ch : chains_of(m.wires)) {
    SCOPED_TRACE("the chain from wire " + std::to_string(ch.first + 1));
    const Point& from = m.wires[ch.first].start;
    const Point& to = m.wires[ch.last].end;
    const Point& from2 = got.wires[ch.first].start;
    const Point& to2 = got.wires[ch.last].end;
    const double length = distance(from, to);
    const double length2 = distance(from2, to2);
    // Each joint within a radial stays at its fraction of the radial's length.
    for (std::size_t i = ch.first; i < ch.last; ++i) {
      EXPECT_NEAR(distance(from2, got.wires[i].end) / length2,
                  distance(from, m.wires[i].end) / length, 1e-12);
    }
    switch (ch.kind) {
      case WirePart::feed:
        EXPECT_NEAR(length2, s2, 1e-12 * s2);
        EXPECT_EQ(horizontal(from2), horizontal(from));
        break;
      case WirePart::disc_radial:
        EXPECT_TRUE(same(from2, {top.x, top.y, s2})) << "the radial's root left the feed's top";
        EXPECT_NEAR(length2, length * d2 / d.d, 1e-12 * length);
        if (m.feed_offset == 0.0) {
          EXPECT_NEAR(length2, d2 / 2.0, 1e-12 * d2);
        }
        EXPECT_NEAR(to2.z, s2, 1e-12 * s2);
        break;
      case WirePart::cone_spoke:
        EXPECT_NEAR(horizontal(to2), cmin2 / 2.0, 1e-12 * cmin2);
        EXPECT_EQ(to2.z, 0.0);
        break;
      case WirePart::cone_slant:
        EXPECT_NEAR(length2, ls2, 1e-12 * ls2);
        EXPECT_NEAR(horizontal(from2), cmin2 / 2.0, 1e-12 * cmin2);
        EXPECT_NEAR(horizontal(to2), d.cmax / 2.0, 1e-12 * d.cmax) << "Cmax is kept";
        EXPECT_NEAR(to2.z, -got.cone_height, 1e-12 * height2);
        break;
      default:
        ADD_FAILURE() << "no mast in this model";
    }
  }
}

void check_moved(const WireModel& m, const Case& c) {
  const CutOutcome cut = with_cut_error(m, {c.length, c.inches});
  ASSERT_TRUE(cut.model) << cut.refusal;
  const CutLengths lengths = lengths_after(m.design, c);
  check_wires(m, *cut.model, c);
  check_design(m, *cut.model, lengths);
  check_chains(m, *cut.model, lengths);
}

TEST(CutErrors, TheFullModelsWiresMoveAsTheWrongCutPutsThem) {
  const WireModel full = full_model();
  ASSERT_EQ(full.feed_offset, 0.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    check_moved(full, c);
  }
}

TEST(CutErrors, TheSymmetricModelsToo) {
  const WireModel symmetric = symmetric_of(full_model());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    check_moved(symmetric, c);
  }
}

TEST(CutErrors, TwoWrongCutsOneAfterTheOther) {
  // The corner of a tolerance: every cut off at once, each moving the
  // model the one before it left.
  const WireModel m = symmetric_of(full_model());
  WireModel got = m;
  for (const CutError e : {CutError{CutLength::ls, -0.1}, CutError{CutLength::d, 0.2},
                           CutError{CutLength::cmin, 0.05}, CutError{CutLength::s, -0.03}}) {
    got = *with_cut_error(got, e).model;
  }
  const Point top{m.feed_offset, 0.0, m.design.s - 0.03};
  for (const Wire& w : got.wires) {
    if (w.part == WirePart::disc_radial && w.start.x == top.x && w.start.y == top.y) {
      EXPECT_EQ(w.start.z, top.z) << "the disc sits on the shortened feed";
    }
    if (w.part == WirePart::cone_slant &&
        std::abs(horizontal(w.end) - m.design.cmax / 2.0) < 1e-9) {
      const double rim = (m.design.cmax - m.design.cmin - 0.05) / 2.0;
      const double height = std::sqrt((m.design.ls - 0.1) * (m.design.ls - 0.1) - rim * rim);
      EXPECT_NEAR(w.end.z, -height, 1e-12 * height);
    }
  }
}

TEST(CutErrors, WrongCutsTheDesignDoesNotHold) {
  const WireModel full = full_model();
  const double wire = 2.0 * full.radius;
  const double s = full.design.s;
  const double rim = (full.design.cmax - full.design.cmin) / 2.0;
  struct Refused {
    CutError error;
    std::string want;
  };
  const Refused refused[] = {
      {{CutLength::s, wire - s},
       "S cut 0.2342 in short (0.0625 in) is not larger than the wire diameter (0.0625 in)"},
      {{CutLength::ls, rim - full.design.ls},
       "Ls cut 11.42 in short leaves Ls (10.43 in) no longer than the cone's rim (10.43 in)"},
      {{CutLength::cmin, -full.design.cmin},
       "Cmin cut 0.9889 in short (0 in) is not between 0 and Cmax"},
      {{CutLength::d, -full.design.d}, "D cut 15.3 in short is no length"},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.want);
    const CutOutcome cut = with_cut_error(full, r.error);
    EXPECT_FALSE(cut.model);
    EXPECT_EQ(cut.refusal, r.want);
  }
  const ParsedCommandLine p = parse_command_line({"--fmin", "146", "--cmin", "0"}, 1);
  const WireModel point =
      build_wire_models(designs_of(design_of(p.options)), std::nullopt, 1460.0, p.options.given)
          .models.front();
  EXPECT_EQ(with_cut_error(point, {CutLength::cmin, 0.01}).refusal,
            "a cone whose radials meet at a point (Cmin 0) has no apex ring to cut");
  EXPECT_TRUE(with_cut_error(point, {CutLength::ls, 0.01}).model)
      << "the point's slant wires are laid from the axis";
}

}  // namespace
}  // namespace varnolt::sim
