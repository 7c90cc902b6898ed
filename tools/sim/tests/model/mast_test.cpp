// SPDX-License-Identifier: MIT
#include "model/mast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "model/ground.h"
#include "model/sweep_model.h"
#include "model/wire_model.h"

namespace varnolt::sim {
namespace {

// The 100 MHz design with 4 disc and 8 cone radials in 1/4-inch tube, the
// full model for 400 MHz: its cone 28.038 in high, S 0.433 in.
WireModel design_100() {
  // Inputs other than fmin keep their defaults. The 400 passed to the builder is the same top
  // frequency the tests mostly pass to with_mast, so the segment limits of the wires and of the
  // mast belong to one run.
  DesignInputs inputs;
  inputs.fmin = 100;
  return build_wire_models({inputs}, std::nullopt, 400).models.front();
}

// One bare model is given a mast twice, first joined and plain, then insulated and choked. The hub
// is at z = 0 and the structure hangs below it, so depths appear as negative z: the shield runs
// from 0 to -28.038 in and the mast goes on from there.
TEST(Mast, TheShieldAndTheMastStandOnTheAxisBelowTheHub) {
  const WireModel bare = design_100();
  MastRequest request;
  request.length = 78.74;  // 2 m
  const MastOutcome joined = with_mast(bare, request, 400);
  ASSERT_TRUE(joined.model) << joined.refusal;
  const WireModel& m = *joined.model;
  // The shield and the mast are appended in that order after the bare model's wires. The checks
  // here and in the later tests find them by position, as the last wire but one and the last.
  ASSERT_EQ(m.wires.size(), bare.wires.size() + 2);
  const Wire& shield = m.wires[m.wires.size() - 2];
  const Wire& mast = m.wires.back();
  EXPECT_EQ(shield.part, WirePart::coax_shield);
  EXPECT_EQ(shield.start.z, 0.0) << "from the cone's hub, where the shield meets the cone";
  EXPECT_EQ(shield.end.z, -bare.cone_height);
  // The shield takes the fewest whole segments that keep to S: 28.038 / 0.433 is 64.75, so 65
  // segments of 0.4314 in.
  EXPECT_LE(-shield.end.z / shield.segments, bare.design.s) << "segments no longer than S";
  EXPECT_EQ(mast.start.z, -bare.cone_height) << "joined: the mast goes on from the shield";
  EXPECT_EQ(mast.radius, 0.5);
  // The mast's segments are held between two limits: at least 2 radii, 1 in here, and at most a
  // tenth of a wavelength, 2.95 in at 400 MHz. The 78.74 in mast is cut into 78 segments of 1.009
  // in, near the lower limit; 79 would fall below it.
  const double each = 78.74 / mast.segments;
  EXPECT_GE(each, 2 * mast.radius);
  EXPECT_LE(each, wavelength_inches(400) / 10);
  ASSERT_TRUE(m.mast);
  // Tags count from 1 in the order of the wires, so the last wire's tag equals the number of
  // wires. With no choke the coax current is read on the mast's first segment.
  EXPECT_EQ(coax_current_segment(m).tag, static_cast<int>(m.wires.size()));
  EXPECT_EQ(coax_current_segment(m).segment, 1);
  EXPECT_EQ(m.mast->choke_ohms, 0.0);
  EXPECT_EQ(m.total_segments, bare.total_segments + shield.segments + mast.segments);
  // The symmetric model is what is asked for, yet the description must report the full one and
  // give the reason.
  EXPECT_EQ(sweep_model(m, make_sweep(100, 400, 100), ModelRequest::symmetric, Segmentation::graded)
                .description,
            "full, since the mast and the coax stand on the axis, which the symmetric model's "
            "sectors cannot hold");

  // The request is used again, so its length carries over. No choke_below_apex is given, which
  // puts the choke at the cone's tips.
  request.insulated = true;
  request.choke_ohms = 500;
  const MastOutcome insulated = with_mast(bare, request, 400);
  ASSERT_TRUE(insulated.model);
  const WireModel& i = *insulated.model;
  // The gap is 2 x 0.5 in = 1 in, so the mast's top moves from -28.038 to -29.038 in.
  EXPECT_EQ(i.wires.back().start.z, -bare.cone_height - 1.0) << "an insulator of 2 radii";
  EXPECT_EQ(choke_segment(i).tag, static_cast<int>(i.wires.size())) << "at the tips: the mast's";
  EXPECT_EQ(choke_segment(i).segment, 1);
  // The choke takes the mast's first segment, so the reading moves one segment down from where it
  // was without a choke.
  EXPECT_EQ(coax_current_segment(i).segment, 2) << "the current just below the choke";
}

TEST(Mast, TheChokeLiesOnTheSegmentAtItsDistanceBelowTheApex) {
  const WireModel bare = design_100();
  struct Case {
    double below;
    bool on_shield;
    int segment;
    std::string_view why;
  };
  // One shield segment is 0.4314 in. A choke at 10.5 of them, 4.53 in down, has ten whole segments
  // above it and so lies in the middle of the eleventh. The last case is 0.5 in past the tips,
  // inside the mast's first segment of 1.009 in, where the numbering starts again at 1.
  const double s = 28.038 / 65;  // the shield's 65 segments
  const Case cases[] = {
      {0.1, true, 1, "just below the hub"},
      {10.5 * s, true, 11, "inside the cone"},
      {28.038 + 0.5, false, 1, "on the mast's first segment"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    MastRequest request;
    request.length = 78.74;
    request.choke_ohms = 300;
    request.choke_below_apex = c.below;
    const MastOutcome out = with_mast(bare, request, 400);
    ASSERT_TRUE(out.model) << out.refusal;
    // The table's distances rest on 65 shield segments. This stops the case if that count changes,
    // before a wrong segment number could mislead.
    ASSERT_EQ(out.model->wires[out.model->wires.size() - 2].segments, 65);
    const int shield_tag = static_cast<int>(out.model->wires.size()) - 1;
    EXPECT_EQ(choke_segment(*out.model).tag, c.on_shield ? shield_tag : shield_tag + 1);
    EXPECT_EQ(choke_segment(*out.model).segment, c.segment);
  }
}

// The tag of model's one wire of part.
int tag_of(const WireModel& model, WirePart part) {
  // The position found counts from 0 and tags from 1, hence the added one. The model must hold a
  // wire of that part: with none, the result is one past the last tag.
  const auto found = std::find_if(model.wires.begin(), model.wires.end(),
                                  [part](const Wire& w) { return w.part == part; });
  return static_cast<int>(found - model.wires.begin()) + 1;
}

// At twice the segment density the shield and the mast are wires of twice
// as many segments, at other tags (the graded radials before them are many
// wires there): the choke is on the half-segment that holds its place, the
// current read on the one just below it.
TEST(Mast, AtTwiceTheDensityTheChokeStaysAtItsPlace) {
  const WireModel bare = design_100();
  // Halved, the shield's segments are 0.2157 in and the mast's 0.505 in. So 0.1 in stays in a
  // first half, 0.35 in falls in the second half of the shield's first segment, and 0.75 in below
  // the tips falls in the second half of the mast's first. A choke exactly at h belongs to the
  // mast, not to the shield's last segment.
  const double h = bare.cone_height;  // 28.038 in: the shield's 65 segments of 0.4314 in
  struct Case {
    double below;
    WirePart on;
    int segment;
    int twice;
    std::string_view why;
  };
  const Case cases[] = {
      {0.1, WirePart::coax_shield, 1, 1, "the first half of the shield's first segment"},
      {0.35, WirePart::coax_shield, 1, 2, "its second half: not twice the segment less one"},
      {h, WirePart::mast, 1, 1, "at the tips, the mast's first segment (78 of 1.009 in)"},
      {h + 0.75, WirePart::mast, 1, 2, "the second half of the mast's first"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    MastRequest request;
    request.length = 78.74;
    request.choke_ohms = 300;
    request.choke_below_apex = c.below;
    const MastOutcome out = with_mast(bare, request, 400);
    ASSERT_TRUE(out.model) << out.refusal;
    const WireModel twice = twice_the_segments(*out.model);
    // Without this the tag checks below would prove little: a choke left at its old tag would pass
    // if the tags happened to agree at both densities.
    ASSERT_NE(tag_of(twice, c.on), tag_of(*out.model, c.on)) << "the tags move";
    const WireSegment choke = choke_segment(*out.model);
    const WireSegment choke_twice = choke_segment(twice);
    EXPECT_EQ(choke.tag, tag_of(*out.model, c.on));
    EXPECT_EQ(choke.segment, c.segment);
    EXPECT_EQ(choke_twice.tag, tag_of(twice, c.on));
    EXPECT_EQ(choke_twice.segment, c.twice);
    const WireSegment current = coax_current_segment(twice);
    EXPECT_EQ(current.tag, tag_of(twice, WirePart::mast));
    // A choke on the mast pushes the reading to the segment after it, so one on half-segment 2 is
    // read on 3. A choke up on the shield leaves the reading on the mast's first segment.
    EXPECT_EQ(current.segment, c.on == WirePart::mast ? c.twice + 1 : 1);
  }
}

TEST(Mast, AMastTheModelCannotHoldIsRefused) {
  const WireModel bare = design_100();
  struct Case {
    MastRequest request;
    double top_mhz;
    std::string_view refusal;
  };
  // Each request is shaped to meet one refusal. The 4 in mast needs segments of at least 4 in
  // where 1000 MHz allows 1.18 in. The deep choke is at 50 in while the foot is at 28.04 + 10 =
  // 38.04 in. The speck's diameter is a tenth of its length, so it is longer than 2 radii and is
  // refused for the solver's smallest length instead.
  MastRequest thick;
  thick.length = 78.74;
  thick.diameter = 4;
  MastRequest deep;
  deep.length = 10;
  deep.choke_ohms = 500;
  deep.choke_below_apex = 50;
  MastRequest endless;
  endless.length = 1e30;
  MastRequest stub;
  stub.length = 1e-9;
  stub.length_unit = "in";
  MastRequest speck;
  speck.length = 1e-13;
  speck.diameter = 1e-14;
  const Case cases[] = {
      {stub, 400,
       "a mast of 1e-09 in (--mast) is shorter than one segment of at least 2 mast radii (1 in); "
       "give a longer --mast or a thinner --mast-diameter"},
      {speck, 400,
       "a mast of 1e-13 in (--mast) is shorter than the lengths nec2c can solve (1e-12 to 1e+100 "
       "in); give a longer --mast"},
      {endless, 400,
       "with the mast it would have more than the 4000 segments a run can solve; give a "
       "shorter --mast or a lower --to"},
      {thick, 1000,
       "a mast of 4 in is too thick for segments of at most a tenth of a wavelength at 1000 MHz "
       "(1.18 in) and at least 2 mast radii; give a thinner --mast-diameter or a lower --to"},
      {deep, 400, "a choke 50 in below the apex is below the mast's foot (38.04 in below it)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    const MastOutcome out = with_mast(bare, c.request, c.top_mhz);
    EXPECT_FALSE(out.model);
    EXPECT_EQ(out.refusal, c.refusal);
  }
  // The tips are 0.75 in above the ground, so a mast standing on it has only that length, less
  // than one segment of 1 in. The diameter is given outright because a default one may be made
  // thinner to fit, as the 0.6 in mast of TheDefaultDiameterFitsTheSweepsTop is.
  PlacedOutcome placed = place_over_ground(bare, named_grounds()[3], 0.75);
  MastRequest tall;
  tall.length = 78.74;
  tall.diameter = 1.0;
  EXPECT_EQ(with_mast(*placed.model, tall, 400).refusal,
            "its mast would stand on the ground 0.75 in below the cone's tips, too near for one "
            "segment of at least 2 mast radii (1 in); give a higher --height or a thinner "
            "--mast-diameter");
}

// Over a ground a mast whose foot would reach it stands on it: the model's
// mast ends at the ground (z = 0 once GM lifts the structure by the tips'
// height and the cone's), where GE 1 joins it, and its text says it is
// grounded, with the length modelled where it is not the one given.
TEST(Mast, AMastThatReachesTheGroundStandsOnIt) {
  const WireModel bare = design_100();
  struct Case {
    double height;
    double length;
    bool insulated;
    double top_z;
    std::string_view grounded;
    std::string_view why;
  };
  // The height is that of the cone's tips above the ground, and the 1 in mast's radius of 0.5 in
  // decides the near misses. At 79.2 in the foot would hang 0.46 in up, so the mast is lengthened
  // to the ground; at 79.3 in it hangs 0.56 in up and is left alone.
  const Case cases[] = {
      {78.74, 78.74, false, 0.0, "; grounded, its foot on the ground",
       "--height 2m --mast 2m: its foot at the ground"},
      {60.0, 78.74, false, 0.0, "; grounded, its foot on the ground, modelled 60 in long",
       "longer than the tips' height: cut at the ground"},
      {60.0, 78.74, true, -1.0, "; grounded, its foot on the ground, modelled 59 in long",
       "insulated: what is below its insulator's 2 radii"},
      {79.2, 78.74, false, 0.0, "; grounded, its foot on the ground, modelled 79.2 in long",
       "a foot within a radius of the ground: lengthened to it"},
      {79.3, 78.74, false, 0.0, "", "a foot a radius and more above the ground: as given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const PlacedOutcome placed = place_over_ground(bare, named_grounds()[3], c.height);
    ASSERT_TRUE(placed.model);
    MastRequest request;
    request.length = c.length;
    request.insulated = c.insulated;
    const MastOutcome out = with_mast(*placed.model, request, 400);
    ASSERT_TRUE(out.model) << out.refusal;
    const Wire& mast = out.model->wires.back();
    ASSERT_EQ(mast.part, WirePart::mast);
    EXPECT_EQ(mast.start.z, -bare.cone_height + c.top_z);
    // Adding the lift turns the model's z into a height above the ground. An empty grounded text
    // marks the case that hangs free, whose foot is at 79.3 - 78.74 = 0.56 in; the others must end
    // at 0.
    EXPECT_EQ(mast.end.z + ground_lift(*out.model), c.grounded.empty() ? c.height - c.length : 0.0);
    EXPECT_GE(-(mast.end.z - mast.start.z) / mast.segments, 2 * mast.radius);
    EXPECT_EQ(
        out.model->mast->text,
        "78.74 in mast of 1 in, " + std::string(c.insulated ? "insulated from" : "joined to") +
            " the cone, the coax's shield down the axis inside the cone" + std::string(c.grounded));
  }
}

// The default diameter fits the run: 1 in where its segments can be both 2
// radii and a tenth of a wavelength at the sweep's top, else the thickest
// of the usual sizes that can, named in the mast's text; a diameter the
// builder gives is refused as before where it cannot.
TEST(Mast, TheDefaultDiameterFitsTheSweepsTop) {
  DesignInputs inputs;
  inputs.fmin = 146;
  const WireModel bare = build_wire_models({inputs}, std::nullopt, 1460).models.front();
  struct Case {
    double top_mhz;
    double length;
    double radius;
    std::string_view diameter;
    std::string_view why;
  };
  // A tenth of a wavelength is 1.18 in at 1000 MHz, 0.808 in at 1460 and 0.295 in at 4000, and the
  // diameter, being 2 radii, may not exceed it. In the last case the mast's own 0.6 in is the
  // tighter limit, so 1/2 in is taken rather than 3/4 in.
  const Case cases[] = {
      {1000, 78.74, 0.5, "1 in", "1000 MHz: 1 in fits, as before"},
      {1460, 78.74, 0.375,
       "0.75 in (1 in is too thick for its segments at 1460 MHz; --mast-diameter sets another)",
       "the default sweep's top for 146 MHz: 3/4 in"},
      {4000, 78.74, 0.125,
       "0.25 in (1 in is too thick for its segments at 4000 MHz; --mast-diameter sets another)",
       "a tenth of a wavelength of 0.295 in: 1/4 in"},
      {1460, 0.6, 0.25,
       "0.5 in (1 in is too thick for its segments at 1460 MHz; --mast-diameter sets another)",
       "a mast shorter than 1 in: the thickest of which it is a segment"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    MastRequest request;
    request.length = c.length;
    const MastOutcome out = with_mast(bare, request, c.top_mhz);
    ASSERT_TRUE(out.model) << out.refusal;
    EXPECT_EQ(out.model->wires.back().radius, c.radius);
    const std::string& text = out.model->mast->text;
    EXPECT_EQ(
        text.substr(0, text.find(", joined")),
        (c.length == 0.6 ? "0.6 in mast of " : "78.74 in mast of ") + std::string(c.diameter));
  }
  MastRequest given;
  // This is the same 1 in that the default starts from, but given by the builder it is not
  // replaced by 3/4 in.
  given.length = 78.74;
  given.diameter = 1.0;
  EXPECT_EQ(with_mast(bare, given, 1460).refusal,
            "a mast of 1 in is too thick for segments of at most a tenth of a wavelength at 1460 "
            "MHz (0.8084 in) and at least 2 mast radii; give a thinner --mast-diameter or a lower "
            "--to");
}

// A model whose lengths are written in millimetres (--units metric) writes
// the mast's the same way, in its text and its refusals; the mast's length
// stays as the builder gave it.
TEST(Mast, TheMastsLengthsAreInTheModelsUnits) {
  WireModel bare = design_100();
  // Only how lengths are written changes. The model and the request still hold inches, so the 2 m
  // mast is passed as 78.7402, and length_unit says how to write it back.
  bare.units = LengthSystem::metric;
  MastRequest choked;
  choked.length = 2.0 / 0.0254;
  choked.length_unit = "m";
  choked.choke_ohms = 500;
  const MastOutcome out = with_mast(bare, choked, 400);
  ASSERT_TRUE(out.model) << out.refusal;
  EXPECT_EQ(out.model->mast->text,
            "2 m (78.7402 in) mast of 25.4 mm, joined to the cone, the coax's shield down the "
            "axis inside the cone; a 500-ohm choke at the cone's tips (712.2 mm below the apex)");
  MastRequest thick;
  thick.length = 78.74;
  thick.diameter = 4;
  EXPECT_EQ(with_mast(bare, thick, 1000).refusal,
            "a mast of 101.6 mm is too thick for segments of at most a tenth of a wavelength at "
            "1000 MHz (29.98 mm) and at least 2 mast radii; give a thinner --mast-diameter or a "
            "lower --to");
  // The units are set before the model is placed and must survive the placing: the 60 in left
  // above the ground is written as 1524 mm.
  PlacedOutcome placed = place_over_ground(bare, named_grounds()[3], 60);
  const MastOutcome grounded = with_mast(*placed.model, choked, 400);
  ASSERT_TRUE(grounded.model) << grounded.refusal;
  EXPECT_EQ(grounded.model->mast->text,
            "2 m (78.7402 in) mast of 25.4 mm, joined to the cone, the coax's shield down the "
            "axis inside the cone; grounded, its foot on the ground, modelled 1524 mm long; a "
            "500-ohm choke at the cone's tips (712.2 mm below the apex)");
}

}  // namespace
}  // namespace varnolt::sim
