// SPDX-License-Identifier: MIT
// The geometry checks on small hand-built models, each of which breaks one
// rule (or two that go together) and no other: a model that keeps every
// rule is the base, and each case moves one thing of it.
#include "model/geometry_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/builder_warnings.h"

namespace varnolt::sim {
namespace {

// The base: a feed of one segment 0.5 in long on the axis; two disc
// radials 5 in long at z = 0.5 in ten segments; two cone radials, each a
// spoke of one segment out to a ring of 0.5 in and a slant wire of 5 in
// in ten, 45 degrees down; everything in segments of 0.5 in, 50 radii of
// 0.01 in, solved up to 100 MHz (a twentieth of a wavelength is 5.9 in).
struct Fixture {
  double radius = 0.01;
  double top_mhz = 100.0;
  double disc_azimuths[2] = {0.0, 180.0};  // degrees
  double cone_azimuths[2] = {0.0, 180.0};
  double ring = 0.5;  // the spoke's length
  int spoke_segments = 1;
  int disc_segments = 10;
  double spoke_radius = 0.0;  // 0: the model's
  // The design's S: 0, none, so that every rule checks every wire; at least
  // 9 radii, a wire thin enough for the cut that was measured.
  double s = 0.0;
};

Point toward(double degrees, double r, double z) {
  const double a = degrees * std::numbers::pi / 180.0;
  return {r * std::cos(a), r * std::sin(a), z};
}

WireModel model_of(const Fixture& f) {
  WireModel m;
  m.radius = f.radius;
  m.top_mhz = f.top_mhz;
  m.design.s = f.s;
  m.wires.push_back({WirePart::feed, 1, {0, 0, 0}, {0, 0, 0.5}});
  for (const double a : f.disc_azimuths) {
    m.wires.push_back({WirePart::disc_radial, f.disc_segments, {0, 0, 0.5}, toward(a, 5.0, 0.5)});
  }
  const double out = 5.0 / std::numbers::sqrt2;
  for (const double a : f.cone_azimuths) {
    const Point ring = toward(a, f.ring, 0.0);
    m.wires.push_back(
        {WirePart::cone_spoke, f.spoke_segments, {0, 0, 0}, ring, 1.0, f.spoke_radius});
    m.wires.push_back({WirePart::cone_slant, 10, ring, toward(a, f.ring + out, -out)});
  }
  return m;
}

using Broken = std::vector<std::pair<GeometryRule, std::string_view>>;

TEST(GeometryRules, EachRuleIsNamedWithItsWiresAndWhere) {
  struct Case {
    Fixture fixture;
    Broken want;
    std::string_view why;
  };
  Fixture long_segments;
  long_segments.top_mhz = 3000.0;
  Fixture thick;
  thick.radius = 0.1;
  Fixture short_spokes;
  short_spokes.radius = 0.05;
  short_spokes.ring = 0.3;
  Fixture uneven;
  uneven.disc_segments = 11;
  Fixture thick_spokes;
  thick_spokes.spoke_radius = 0.02;
  Fixture close_cone;
  close_cone.cone_azimuths[1] = 4.0;
  Fixture close_disc;
  close_disc.disc_azimuths[1] = 1.0;
  Fixture measured = short_spokes;
  measured.s = 0.5;
  measured.disc_azimuths[1] = 1.0;
  const Case cases[] = {
      {{}, {}, "the base keeps every rule"},
      {long_segments,
       {{GeometryRule::segment_against_wavelength,
         "segments longer than a tenth of a wavelength at 3000 MHz, NEC2's limit: every segment "
         "of the model (0.127 wavelength). A lower --to shortens them."}},
       "0.5 in is 0.127 wavelength at 3000 MHz"},
      {thick,
       {{GeometryRule::segment_against_radius,
         "segments shorter than 8 wire radii, where the thin-wire kernel errs by more than 1 %: "
         "every segment of the model (5 radii). A thinner wire (--radius) or a larger S (--s, "
         "--cmin) lengthens them in radii."}},
       "every segment alike is said once"},
      {short_spokes,
       {{GeometryRule::segment_against_radius,
         "segments shorter than 8 wire radii, where the thin-wire kernel errs by more than 1 %: "
         "every cone spoke (tags 4 and 6, 6 radii). A thinner wire (--radius) or a larger S "
         "(--s, --cmin) lengthens them in radii."},
        {GeometryRule::source_neighbours,
         "segments beside the source unlike it (NEC2 wants them of its length and radius): the "
         "source is 0.5 in long, of radius 0.05 in; beside it every cone spoke (tags 4 and 6, 40 % "
         "shorter). The feed "
         "impedance is the less exact for it."}},
       "the hub's spokes, short in radii and beside the source"},
      {uneven,
       {{GeometryRule::source_neighbours,
         "segments beside the source unlike it (NEC2 wants them of its length and radius): the "
         "source is 0.5 in long, of radius 0.01 in; beside it segment 1 of every disc radial (tags "
         "2 and 3, 9.1 % "
         "shorter). The feed impedance is the less exact for it."}},
       "9 % is past the 5 % the rule allows"},
      {thick_spokes,
       {{GeometryRule::source_neighbours,
         "segments beside the source unlike it (NEC2 wants them of its length and radius): the "
         "source is 0.5 in long, of radius 0.01 in; beside it every cone spoke (tags 4 and 6, of "
         "radius 0.02 in). The feed impedance is the less exact for it."}},
       "as long as the source, but twice as thick"},
      {close_cone,
       {{GeometryRule::parallel_wires,
         "parallel wires closer than 4 radii, whose currents the thin-wire kernel misplaces: "
         "segment 1 of every cone slant wire (tags 5 and 7) beside its neighbours, 1 pair "
         "0.0349 in apart (3.49 radii). A thinner wire (--radius), fewer radials or a larger "
         "Cmin (--cmin) parts them."}},
       "cone radials 4 degrees apart leave the ring 3.5 radii apart; their spokes meet on the "
       "axis, and are the junction's"},
      {close_disc,
       {{GeometryRule::junction_overlap,
         "wires that overlap where they meet, an end segment's centre closer to another's axis "
         "than that wire's radius: at the disc's hub, segment 1 of every disc radial (tags 2 and "
         "3, "
         "0.004363 in from another's axis). A thinner wire (--radius), fewer radials or a "
         "larger S (--s, --cmin) parts them."}},
       "radials a degree apart on a hub: each one's first match point lies inside the other"},
      {measured,
       {{GeometryRule::source_neighbours,
         "segments beside the source unlike it (NEC2 wants them of its length and radius): the "
         "source is 0.5 in long, of radius 0.05 in; beside it every cone spoke (tags 4 and 6, 40 % "
         "shorter). The feed impedance is the less exact for it."}},
       "a wire thin enough for the measured cut (S 10 radii): its hubs' short segments and "
       "their overlaps are the model check's to judge, the source's neighbours still the rule's"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Broken got;
    const std::vector<RuleBreak> broken = broken_rules(model_of(c.fixture));
    for (const RuleBreak& b : broken) {
      got.emplace_back(b.rule, b.text);
    }
    EXPECT_EQ(got, c.want);
  }
}

// Under --units metric every length a rule's text names is in millimetres;
// the rest (radii, wavelengths, per cent) as it is.
TEST(GeometryRules, TheLengthsAreInTheModelsUnits) {
  struct Case {
    Fixture fixture;
    GeometryRule rule;
    std::string_view want;
  };
  Fixture short_spokes;
  short_spokes.radius = 0.05;
  short_spokes.ring = 0.3;
  Fixture thick_spokes;
  thick_spokes.spoke_radius = 0.02;
  Fixture close_cone;
  close_cone.cone_azimuths[1] = 4.0;
  Fixture close_disc;
  close_disc.disc_azimuths[1] = 1.0;
  const Case cases[] = {
      {short_spokes, GeometryRule::source_neighbours,
       "segments beside the source unlike it (NEC2 wants them of its length and radius): the "
       "source is 12.7 mm long, of radius 1.27 mm; beside it every cone spoke (tags 4 and 6, 40 % "
       "shorter). The feed impedance is the less exact for it."},
      {thick_spokes, GeometryRule::source_neighbours,
       "segments beside the source unlike it (NEC2 wants them of its length and radius): the "
       "source is 12.7 mm long, of radius 0.254 mm; beside it every cone spoke (tags 4 and 6, of "
       "radius 0.508 mm). The feed impedance is the less exact for it."},
      {close_cone, GeometryRule::parallel_wires,
       "parallel wires closer than 4 radii, whose currents the thin-wire kernel misplaces: "
       "segment 1 of every cone slant wire (tags 5 and 7) beside its neighbours, 1 pair "
       "0.8864 mm apart (3.49 radii). A thinner wire (--radius), fewer radials or a larger "
       "Cmin (--cmin) parts them."},
      {close_disc, GeometryRule::junction_overlap,
       "wires that overlap where they meet, an end segment's centre closer to another's axis "
       "than that wire's radius: at the disc's hub, segment 1 of every disc radial (tags 2 and "
       "3, 0.1108 mm from another's axis). A thinner wire (--radius), fewer radials or a larger "
       "S (--s, --cmin) parts them."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    WireModel m = model_of(c.fixture);
    m.units = LengthSystem::metric;
    std::string got;
    for (const RuleBreak& b : broken_rules(m)) {
      got += b.rule == c.rule ? b.text : "";
    }
    EXPECT_EQ(got, c.want);
  }
}

// The broken rules as the builder reads them: one line for each thing they
// mean to the metal, whichever rules say it, naming the parts and never a
// tag or a segment.
TEST(GeometryRules, TheBuilderReadsWhatTheRulesMeanToTheMetal) {
  struct Case {
    Fixture fixture;
    std::string_view gauge;
    std::vector<std::string_view> want;
    std::string_view why;
  };
  Fixture long_segments;
  long_segments.top_mhz = 3000.0;
  Fixture thick;
  thick.radius = 0.1;
  Fixture short_spokes;
  short_spokes.radius = 0.05;
  short_spokes.ring = 0.3;
  Fixture close_cone;
  close_cone.cone_azimuths[1] = 4.0;
  Fixture close_disc;
  close_disc.disc_azimuths[1] = 1.0;
  const Case cases[] = {
      {{}, "", {}, "a model that keeps every rule has nothing to say"},
      {long_segments,
       "",
       {"the model is cut coarsely for 3000 MHz, the top of the sweep: its figures there are "
        "the less exact; a lower --to mends it."},
       "the wavelength's rule is the sweep's, not the metal's"},
      {thick,
       "",
       {"the tube is thick for the short lengths the model cuts the feed, the disc radials, the "
        "apex ring and the cone radials into: the model there errs by more than 1 %; a thinner "
        "tube or a larger S (--s) mends it."},
       "every part's segments short in radii, said once with all of its parts"},
      {thick,
       "12 AWG",
       {"the wire is thick for the short lengths the model cuts the feed, the disc radials, the "
        "apex ring and the cone radials into: the model there errs by more than 1 %; a thinner "
        "wire or a larger S (--s) mends it."},
       "a wire named by its gauge is a wire, not a tube"},
      {short_spokes,
       "",
       {"the tube is thick for the short lengths the model cuts the apex ring into: the model "
        "there errs by more than 1 %; a thinner tube or a larger S (--s) mends it.",
        "the model's feed is cut unlike the apex ring beside it: the feed impedance is the less "
        "exact for it."},
       "two rules, two effects, the feed not named beside itself"},
      {close_cone,
       "",
       {"the tubes crowd one another where the cone radials meet: the model there errs by a few "
        "per cent; fewer radials or a thinner tube mends it."},
       "neighbours of one part side by side crowd one another"},
      {close_disc,
       "",
       {"the tube is thick for the gap S: the model near the feed errs by a few per cent; the "
        "model check (--check) says how much."},
       "an overlap at the disc's hub, which S sizes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    WireModel m = model_of(c.fixture);
    m.wire_gauge = c.gauge;
    const std::vector<std::string> got = builder_warnings(broken_rules(m), m);
    EXPECT_EQ(got, std::vector<std::string>(c.want.begin(), c.want.end()));
  }
}

// Rules that mean one thing to the metal are one line: the gap S said once
// for a parallel pair across it and an overlap at a hub, the parts of a
// thick tube's short segments joined from each deck.
TEST(GeometryRules, RulesOfOneMeaningAreOneLine) {
  RuleBreak parallel{GeometryRule::parallel_wires,
                     "parallel",
                     {{MetalEffect::thick_for_gap, {WirePart::disc_radial, WirePart::cone_spoke}}}};
  RuleBreak overlap{GeometryRule::junction_overlap,
                    "overlap",
                    {{MetalEffect::thick_for_gap, {WirePart::feed}},
                     {MetalEffect::radials_crowd, {WirePart::cone_spoke, WirePart::cone_slant}}}};
  RuleBreak radius{GeometryRule::segment_against_radius,
                   "radius",
                   {{MetalEffect::thick_for_segments, {WirePart::cone_slant}},
                    {MetalEffect::mast_thick, {WirePart::mast, WirePart::coax_shield}}}};
  const std::vector<std::string> got = builder_warnings({parallel, overlap, radius}, WireModel{});
  EXPECT_EQ(got, (std::vector<std::string>{
                     "the tube is thick for the gap S: the model near the feed errs by a few per "
                     "cent; the model check (--check) says how much.",
                     "the tube is thick for the short lengths the model cuts the cone radials "
                     "into: the model there errs by more than 1 %; a thinner tube or a larger S "
                     "(--s) mends it.",
                     "the tubes crowd one another where the apex ring and the cone radials meet: "
                     "the model there errs by a few per cent; fewer radials or a thinner tube "
                     "mends it.",
                     "the mast is thick for the model's cut of the coax: the model there errs by "
                     "more than 1 %; a thinner --mast-diameter mends it.",
                 }));
}

// A symmetric model is checked as the deck builds it, every sector turned
// into place: the feeds that stand beside one another near the axis, each
// sector's own, overlap, and the wires are named by their tags over the
// whole structure.
TEST(GeometryRules, TheSymmetricModelIsCheckedWhole) {
  WireModel sector = model_of({});
  sector.sectors = 2;
  sector.wires = {
      {WirePart::feed, 1, {0.001, 0, 0}, {0.001, 0, 0.5}},
      {WirePart::disc_radial, 10, {0.001, 0, 0.5}, {5, 0, 0.5}},
      {WirePart::cone_spoke, 1, {0.001, 0, 0}, {0.5, 0, 0}},
  };
  const std::vector<RuleBreak> broken = broken_rules(sector);
  ASSERT_EQ(broken.size(), 1U);
  EXPECT_EQ(broken[0].text,
            "wires that overlap where they meet, an end segment's centre closer to another's axis "
            "than that wire's radius: at the cone's hub, every sector's feed (tags 1 and 4, 0.002 "
            "in from "
            "another's axis). A thinner wire (--radius), fewer radials or a larger S (--s, --cmin) "
            "parts them; the sectors' feeds overlap by design (--model full has one).");
}

// A sweep's decks are each checked at their own top, and each rule said
// once, as the first deck that breaks it says it.
TEST(GeometryRules, ASweepSaysEachRuleOnce) {
  Fixture low;
  low.top_mhz = 3000.0;
  Fixture high;
  high.top_mhz = 4000.0;
  SweepModel sweep;
  sweep.bands = {{0, 1, model_of(high)}, {1, 1, model_of(low)}, {2, 1, model_of({})}};
  const std::vector<RuleBreak> broken = broken_rules(sweep);
  ASSERT_EQ(broken.size(), 1U);
  EXPECT_EQ(broken[0].rule, GeometryRule::segment_against_wavelength);
  EXPECT_NE(broken[0].text.find("at 4000 MHz"), std::string::npos) << broken[0].text;
}

}  // namespace
}  // namespace varnolt::sim
