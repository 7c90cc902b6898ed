// SPDX-License-Identifier: MIT
#include "model/clearance_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "dimension_rules.h"

namespace varnolt::sim {
namespace {

constexpr double mm = 1.0 / 25.4;

DesignResult design_of(double fmin, int disc, int cone) {
  DesignInputs in;
  in.fmin = fmin;
  in.disc_radials = static_cast<std::int16_t>(disc);
  in.cone_radials = static_cast<std::int16_t>(cone);
  return compute_design(in);
}

TEST(ClearanceRules, TheSmallestHubHoldsItsTubesAtTheClearance) {
  // 24 tubes of 1/4 in, 1 mm apart: 7.35 mm / sin(7.5 degrees), 56.3 mm.
  EXPECT_NEAR(smallest_disc_hub(24, 0.25, mm) / mm, 56.31, 0.01);
  // Two radials stand opposite each other: one diameter and the clearance.
  EXPECT_DOUBLE_EQ(smallest_disc_hub(2, 0.25, mm), 0.25 + mm);
  EXPECT_DOUBLE_EQ(smallest_disc_hub(1, 0.25, mm), 0.25);
  for (const int n : {2, 3, 4, 7, 16, 24, 999}) {
    SCOPED_TRACE(n);
    const double hub = smallest_disc_hub(n, 0.25, mm);
    const DesignResult d = design_of(1.0, n, 4);
    const std::vector<TubeGap> at_smallest = clearance_breaks({&d, n, 4, 0.25, hub}, {});
    EXPECT_TRUE(at_smallest.empty()) << "a rounding of its own sine breaks nothing";
    const std::vector<TubeGap> smaller = clearance_breaks({&d, n, 4, 0.25, hub * 0.999}, {});
    ASSERT_EQ(smaller.size(), 1U);
    EXPECT_EQ(smaller[0].place, TubePlace::disc_radials_at_hub);
    EXPECT_NEAR(smaller[0].centres, hub * 0.999 * std::sin(std::numbers::pi / n), 1e-15);
  }
}

TEST(ClearanceRules, EachRuleWithADesignThatBreaksIt) {
  struct Case {
    double fmin;
    int disc;
    int cone;
    double tube;
    double hub;  // 0: the smallest
    ClearanceRules rules;
    std::vector<TubePlace> want;
    std::string_view why;
  };
  using enum TubePlace;
  const Case cases[] = {
      {100, 4, 8, 0.25, 0, {}, {}, "S 11.0 mm leaves 4.6 mm under the disc; 7.7 mm at the ring"},
      {430, 4, 8, mm, 0, {}, {disc_over_apex_ring}, "S 2.56 mm less a 1 mm rod: 1.56 mm"},
      {430, 4, 8, mm, 0, {1.5 * mm, mm, {}}, {}, "a builder who can insulate 1.5 mm"},
      {100, 16, 16, 0.25, 0, {}, {cone_radials_at_apex_ring}, "16 on 36.7 mm: 0.81 mm apart"},
      {100, 16, 16, 0.25, 0, {mm, 0.5 * mm, {}}, {}, "0.81 mm is enough for a 0.5 mm rule"},
      {146,
       16,
       16,
       0.25,
       0,
       {},
       {disc_over_apex_ring, cone_radials_at_apex_ring},
       "146 MHz's 25.1 mm ring: the 1/4 in tubes overlap, 1.2 mm under the disc"},
      {146,
       24,
       12,
       0.25,
       40 * mm,
       {},
       {disc_over_apex_ring, disc_radials_at_hub, cone_radials_at_apex_ring},
       "24 on a 40 mm hub overlap; 12 on the 25.1 mm ring are 0.15 mm apart"},
      {100, 999, 1, 0.1, 0, {}, {disc_radials_at_tips}, "999 disc radials crowd at their tips"},
      {100, 1, 999, 0.005, 0, {0, 0, {}}, {cone_radials_at_apex_ring}, "999 cone radials overlap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const DesignResult d = design_of(c.fmin, c.disc, c.cone);
    const double hub = c.hub > 0 ? c.hub : smallest_disc_hub(c.disc, c.tube, c.rules.min_clearance);
    std::vector<TubePlace> places;
    for (const TubeGap& g : clearance_breaks({&d, c.disc, c.cone, c.tube, hub}, c.rules)) {
      places.push_back(g.place);
      EXPECT_EQ(g.clear, g.centres - c.tube);
      EXPECT_LT(g.clear, g.least);
    }
    EXPECT_EQ(places, c.want);
  }
}

TEST(ClearanceRules, TheWarningSaysWhereHowMuchAndWhatMendsIt) {
  const DesignResult uhf = design_of(430, 4, 8);
  const BuiltMetal rod{&uhf, 4, 8, mm, smallest_disc_hub(4, mm, mm)};
  const std::vector<TubeGap> gap = clearance_breaks(rod, {});
  ASSERT_EQ(gap.size(), 1U);
  EXPECT_EQ(clearance_text(gap[0], rod, LengthSystem::metric),
            "1.56 mm of clear space under the disc, above the apex ring, less than --min-gap "
            "2 mm: too little to insulate and keep dry. A larger S (--s, --cmin) or a thinner "
            "tube (--tube) widens it.");
  const DesignResult vhf = design_of(146, 24, 12);
  const BuiltMetal crowded{&vhf, 24, 12, 0.25, 40 * mm};
  const std::vector<TubeGap> hub = clearance_breaks(crowded, {});
  ASSERT_EQ(hub.size(), 3U);
  EXPECT_EQ(clearance_text(hub[1], crowded, LengthSystem::imperial),
            "the 24 disc radials at the rim of the disc hub (1.57 in (40 mm) across) touch: "
            "their centre lines are 0.206 in (5.22 mm) apart, not more than the tube's diameter "
            "(0.25 in (6.35 mm)). A larger disc hub (--disc-hub), fewer disc radials or a thinner "
            "tube parts them.");
  const DesignResult close = design_of(100, 16, 16);
  const BuiltMetal ring{&close, 16, 16, 0.25, smallest_disc_hub(16, 0.25, mm)};
  const std::vector<TubeGap> at_ring = clearance_breaks(ring, {});
  ASSERT_EQ(at_ring.size(), 1U);
  EXPECT_EQ(clearance_text(at_ring[0], ring, LengthSystem::metric),
            "the 16 cone radials at the apex ring stand 0.805 mm apart, surface to surface, less "
            "than --min-clearance 1 mm. A larger Cmin (--cmin), fewer cone radials or a thinner "
            "tube parts them.");
}

// A point apex (Cmin 0) has no apex ring: the disc stands S above the
// cone's point, and a larger Cmin would be no point at all.
TEST(ClearanceRules, ThePointApexIsNoRing) {
  DesignResult uhf = design_of(430, 4, 8);
  uhf.cmin = 0.0;
  struct Case {
    double tube;
    std::string_view want;
    std::string_view why;
  };
  const Case cases[] = {
      {mm,
       "1.56 mm of clear space under the disc, above the cone's point, less than --min-gap 2 mm: "
       "too little to insulate and keep dry. A larger S (--s) or a thinner tube (--tube) widens "
       "it.",
       "too little clear space"},
      {uhf.s,
       "the disc's tubes touch the cone's point: their centre lines are 2.56 mm apart, not more "
       "than the tube's diameter (2.56 mm). A larger S (--s) or a thinner tube (--tube) widens "
       "it.",
       "none at all"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const BuiltMetal point{&uhf, 4, 8, c.tube, smallest_disc_hub(4, c.tube, mm)};
    const std::vector<TubeGap> gap = clearance_breaks(point, {});
    ASSERT_FALSE(gap.empty());
    EXPECT_EQ(clearance_text(gap[0], point, LengthSystem::metric), c.want);
  }
}

}  // namespace
}  // namespace varnolt::sim
