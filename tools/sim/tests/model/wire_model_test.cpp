// SPDX-License-Identifier: MIT
// What the wire model holds and refuses, and the wire it chooses; the wires
// themselves are read back from the deck in nec/deck_test.cpp.
#include "model/wire_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/design_of.h"
#include "design/design_models.h"
#include "model/ground.h"

namespace varnolt::sim {
namespace {

TEST(WireModel, RejectsWhatNec2CannotModel) {
  struct Case {
    std::vector<std::string_view> args;
    std::string_view want;
    std::string_view why;
  };
  const Case cases[] = {
      {{"--fmin", "100", "--radius", "0.25"},
       "the disc-to-cone space S (0.4332 in) is not larger than the wire diameter (0.5 in): the "
       "disc and cone wires would intersect. Use a wire radius of at most 0.2165 in (--radius) "
       "or a larger Cmin (--cmin).",
       "S smaller than the wire's diameter"},
      {{"--fmin", "100", "--cone", "32", "--radius", "0.125"},
       "the 32 cone radials touch at the apex ring: their centres are 0.1417 in apart, not more "
       "than the wire diameter (0.25 in). Use a wire radius of at most 0.07087 in (--radius), "
       "fewer cone radials or a larger Cmin (--cmin).",
       "radials crowded on the apex ring"},
      {{"--fmin", "100", "--cmin", "14", "--to", "140", "--disc", "999", "--radius", "0.125"},
       "the 999 disc radials touch at their tips: their centres are 0.07024 in apart, not more "
       "than the wire diameter (0.25 in). Use a wire radius of at most 0.03512 in (--radius) or "
       "fewer disc radials.",
       "disc tubes that overlap along their whole length"},
      {{"--fmin", "100", "--cmin", "40"},
       "Cmin (40 in) is not smaller than Cmax (31.91 in): the cone would not open downwards.",
       "an apex wider than the base"},
      {{"--fmin", "100", "--cmin", "3"},
       "the disc-to-cone space S (0.9 in) is longer than a twentieth of a wavelength at 1000 MHz "
       "(0.5901 in). Lower --to or use a smaller Cmin.",
       "a feed too long for the top of the sweep"},
      {{"--fmin", "100", "--disc", "600", "--cone", "1"},
       "the model would have 12052 segments, more than 4000 that a run can solve in reasonable "
       "time and memory. Use fewer radials or a larger Cmin.",
       "a matrix too large to solve on one core per process"},
      {{"--fmin", "100", "--cmin", "1e-20", "--radius", "1e-22"},
       "its apex diameter Cmin (1e-20 in) is outside the lengths nec2c can solve (1e-12 to "
       "1e+100 in).",
       "an apex too small for nec2c"},
      {{"--fmin", "1", "--cmin", "1e-9", "--radius", "1e-12", "--to", "1e9", "--step", "1e8"},
       "the model would have 38119025385 segments, 9529756347 in each of its 4 like sectors, "
       "more than 4000 that a run can solve in reasonable time and memory. Use fewer radials or "
       "a larger Cmin.",
       "a count far beyond an int's range is refused, never converted"},
      {{"--fmin", "100", "--radius", "1e-13"},
       "the wire radius (1e-13 in) is outside the lengths nec2c can solve (1e-12 to 1e+100 in).",
       "a wire too thin for nec2c"},
      {{"--fmin", "1e-98", "--deck"},
       "its slant height Ls (3.191e+101 in) is outside the lengths nec2c can solve (1e-12 to "
       "1e+100 in).",
       "a structure too large"},
      {{"--fmin", "1e-306", "--deck"},
       "its slant height Ls (inf in) is not a finite length.",
       "a structure beyond the largest number"},
      {{"--fmin", "2000"},
       "no common tube or rod size fits: the thinnest, 1 mm, is thicker than this design holds. "
       "Use a wire radius of at most 0.01082 in (--radius).",
       "no wire given, none of the common sizes thin enough"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedCommandLine p = parse_command_line(c.args, 1);
    ASSERT_EQ(p.request, Request::run) << p.error;
    const ModelsOutcome outcome =
        build_wire_models(designs_of(design_of(p.options)), p.options.radius, p.options.to);
    EXPECT_TRUE(outcome.models.empty());
    EXPECT_EQ(outcome.refusal, c.want);
  }
}

// With no wire given, the thickest common size that every design of the run
// holds and whose model passes (a radius of at most S / 9), 1/4-inch tubing
// at most. The VHF designs got 1/4-inch tube and 6 or 2 mm rod before the
// model's own test decided it: no cut of the feed passes at S = 2.5 to 3.5
// radii.
TEST(WireModel, TheWireIsChosenFromTheDesigns) {
  struct Case {
    std::vector<std::string_view> args;
    std::string_view size;
    std::string_view reason;
    double diameter;
    std::string_view why;
  };
  const Case cases[] = {
      {{"--fmin", "100"},
       "3/32 in",
       "the thickest common size whose model passes",
       3.0 / 32,
       "S is 9.2 of its radii; 2 mm would be thinner still"},
      {{"--fmin", "7.1"}, "1/4 in", "the default", 0.25, "HF: S is 49 radii of the thickest"},
      {{"--fmin", "144"},
       "1/16 in",
       "the thickest common size whose model passes",
       1.0 / 16,
       "3/32 in would be S / 6.4"},
      {{"--fmin", "146"},
       "1/16 in",
       "the thickest common size whose model passes",
       1.0 / 16,
       "2 m"},
      {{"--fmin", "430"},
       "1 mm",
       "the thinnest common size: none is thin enough for a model that passes",
       1 / 25.4,
       "70 cm: S / 9 is thinner than every common size, and the thinnest that fits is taken"},
      {{"--fmin", "100", "--compare", "4/64"},
       "1/16 in",
       "the thickest common size this design holds",
       1.0 / 16,
       "64 cone radials crowd the apex ring below S / 9: both designs get the thinner wire"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedCommandLine p = parse_command_line(c.args, 1);
    ASSERT_EQ(p.request, Request::run) << p.error;
    const ModelsOutcome outcome =
        build_wire_models(designs_of(design_of(p.options)), std::nullopt, p.options.to);
    ASSERT_FALSE(outcome.models.empty()) << outcome.refusal;
    for (const WireModel& m : outcome.models) {
      EXPECT_EQ(m.wire_size, c.size);
      EXPECT_EQ(m.wire_reason, c.reason);
      EXPECT_EQ(m.radius, c.diameter / 2);
      if (c.reason != "the thinnest common size: none is thin enough for a model that passes") {
        EXPECT_LE(passing_gap_in_radii * m.radius, m.design.s) << "the model passes";
      }
    }
  }
  const std::vector<WireSize>& sizes = common_wire_sizes();
  EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end(), [](const WireSize& a, const WireSize& b) {
    return a.diameter > b.diameter;
  })) << "the thickest first";
  const ParsedCommandLine given = parse_command_line({"--fmin", "100", "--radius", "0.1"}, 1);
  const ModelsOutcome outcome = build_wire_models(designs_of(design_of(given.options)),
                                                  given.options.radius, given.options.to);
  ASSERT_FALSE(outcome.models.empty());
  EXPECT_EQ(outcome.models[0].wire_size, "") << "nothing chosen when the builder gave it";
  // A wire too thick for a model that passes, and segments at the hub
  // shorter than two of its radii, are modelled all the same: the figures
  // are flagged, not refused.
  const ParsedCommandLine thick =
      parse_command_line({"--fmin", "100", "--cmin", "1", "--radius", "0.14"}, 1);
  const ModelsOutcome built = build_wire_models(designs_of(design_of(thick.options)),
                                                thick.options.radius, thick.options.to);
  ASSERT_EQ(built.models.size(), 1U) << built.refusal;
  EXPECT_EQ(built.models[0].feed.hub_segment, built.models[0].design.s / 3) << "0.71 radii";
}

// The symmetric model stands in for the full one wherever the hub has four
// like sectors or more, thin wires included (its feeds a twentieth of a
// radius from the axis are the full model's within 0.1 %): the reasons it
// does not, as the builder reads them.
TEST(WireModel, WhereTheSymmetricModelCannotStand) {
  struct Case {
    std::vector<std::string_view> args;
    std::string_view refusal;
    std::string_view why;
  };
  const Case cases[] = {
      {{"--fmin", "100", "--disc", "3", "--cone", "6"},
       "3 disc radials and 6 cone radials make only 3 like sectors, and it takes 4 or more to "
       "picture the hub",
       "three sectors are 3-5 % off the full model"},
      {{"--fmin", "100", "--disc", "5", "--cone", "8"},
       "5 disc radials and 8 cone radials make no like sectors, and it takes 4 or more to "
       "picture the hub",
       "no common factor"},
      {{"--fmin", "100", "--disc", "1", "--cone", "1"},
       "1 disc radial and 1 cone radial make no like sectors, and it takes 4 or more to picture "
       "the hub",
       "a single radial each"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedCommandLine p = parse_command_line(c.args, 1);
    ASSERT_EQ(p.request, Request::run) << p.error;
    const ModelsOutcome outcome =
        build_wire_models(designs_of(design_of(p.options)), p.options.radius, p.options.to);
    ASSERT_FALSE(outcome.models.empty()) << outcome.refusal;
    const SymmetricOutcome symmetric = symmetric_model(outcome.models.front());
    EXPECT_FALSE(symmetric.model);
    EXPECT_EQ(symmetric.refusal, c.refusal);
  }
}

// The whole structure that a symmetric model's GR card builds, joined as
// nec2c joins wire ends (found on nec2c's segmentation table: a wire's end
// segment joins any segment end within a thousandth of its own length, by
// |dx| + |dy| + |dz|), every sector turned into place: the fewest of those
// tolerances between a wire end of one sector and a segment end of another.
// Independent of sector_junction: every pair of sectors, not the two
// neighbours, and nec2c's own distance, not the straight one.
double fewest_tolerances_between_sectors(const WireModel& m) {
  struct End {
    Point at;
    int sector;
  };
  struct WireEnd {
    Point at;
    double segment;
    int sector;
  };
  std::vector<End> ends;
  std::vector<WireEnd> wire_ends;
  for (int j = 0; j < m.sectors; ++j) {
    const double a = 2.0 * std::numbers::pi * j / m.sectors;
    const auto turn = [&](const Point& p) {
      return Point{p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a),
                   p.z};
    };
    for (const Wire& w : m.wires) {
      const double length =
          std::hypot(w.end.x - w.start.x, w.end.y - w.start.y, w.end.z - w.start.z);
      std::vector<double> segments(static_cast<std::size_t>(w.segments));
      double sum = 0.0;
      for (std::size_t i = 0; i < segments.size(); ++i) {
        segments[i] = std::pow(w.ratio, static_cast<double>(i));
        sum += segments[i];
      }
      double done = 0.0;
      for (std::size_t i = 0; i <= segments.size(); ++i) {
        const double f = done / sum;
        ends.push_back(
            {turn({w.start.x + (w.end.x - w.start.x) * f, w.start.y + (w.end.y - w.start.y) * f,
                   w.start.z + (w.end.z - w.start.z) * f}),
             j});
        if (i < segments.size()) {
          done += segments[i];
        }
      }
      wire_ends.push_back({turn(w.start), length * segments.front() / sum, j});
      wire_ends.push_back({turn(w.end), length * segments.back() / sum, j});
    }
  }
  double fewest = HUGE_VAL;
  for (const WireEnd& w : wire_ends) {
    for (const End& e : ends) {
      if (e.sector != w.sector) {
        const double taxicab =
            std::abs(w.at.x - e.at.x) + std::abs(w.at.y - e.at.y) + std::abs(w.at.z - e.at.z);
        fewest = std::min(fewest, taxicab / (1e-3 * w.segment));
      }
    }
  }
  return fewest;
}

// nec2c's tolerance is each end segment's own: on a long feed the middle
// segments that end on the feed's joints are many times the hub's, and
// sectors spaced by the hub's tolerance were joined (25/25 radials at 7 MHz
// in 12 AWG: nec2c ran out of memory; its feeds 0.1 radii apart, 0.72 of the
// middle segments' tolerances). Each model stands at least 5 tolerances
// clear of nec2c's joining, at twice the density 10, within half a radius
// of the axis, and no farther out than it must.
TEST(WireModel, TheSectorsStandApartByTheirLongestSegmentsTolerance) {
  struct Case {
    std::vector<std::string_view> args;
    bool moved;  // r0 beyond symmetric_feed_offset_in_radii
    std::string_view why;
  };
  const Case cases[] = {
      {{"--fmin", "7", "--disc", "25", "--cone", "25", "--wire", "12awg"},
       true,
       "a long feed in thin wire: its 0.70 in middle segments' tolerance, not the hub's"},
      {{"--fmin", "7", "--disc", "32", "--cone", "32", "--wire", "12awg"},
       true,
       "more sectors, nearer neighbours"},
      {{"--fmin", "7", "--cmin", "1", "--s", "6", "--disc", "26", "--cone", "26", "--wire",
        "12awg"},
       true,
       "a 1 in apex ring under a long feed"},
      {{"--fmin", "14", "--cmin", "1", "--disc", "25", "--cone", "25", "--wire", "12awg"},
       true,
       "a short feed of three segments, whose disc radials' first is a little longer"},
      {{"--fmin", "100", "--disc", "24", "--cone", "12"}, false, "a default design"},
      {{"--fmin", "100", "--disc", "64", "--cone", "64", "--radius", "0.01"},
       true,
       "64 sectors on a feed of S / 3 segments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedCommandLine p = parse_command_line(c.args, 1);
    ASSERT_EQ(p.request, Request::run) << p.error;
    const Design design = design_of(p.options);
    const ModelsOutcome outcome =
        build_wire_models(designs_of(design), design.antenna.radius, p.options.to);
    ASSERT_FALSE(outcome.models.empty()) << outcome.refusal;
    const SymmetricOutcome symmetric = symmetric_model(outcome.models.front());
    ASSERT_TRUE(symmetric.model) << symmetric.refusal;
    const WireModel& m = *symmetric.model;
    EXPECT_GE(fewest_tolerances_between_sectors(m), symmetric_feeds_apart);
    EXPECT_GE(fewest_tolerances_between_sectors(twice_the_segments(m)), 2 * symmetric_feeds_apart);
    EXPECT_GE(sector_junction(m).margin, symmetric_feeds_apart);
    EXPECT_LE(m.feed_offset, symmetric_feed_offset_most_in_radii * m.radius);
    if (c.moved) {
      EXPECT_GT(m.feed_offset, symmetric_feed_offset_in_radii * m.radius);
      EXPECT_LT(sector_junction(m).margin, 1.001 * symmetric_feeds_apart) << "farther than needed";
    } else {
      EXPECT_EQ(m.feed_offset, symmetric_feed_offset_in_radii * m.radius);
    }
    for (const WireModel& band :
         {model_for_band(m, p.options.to / 2), model_of_equal_segments(m)}) {
      EXPECT_GE(fewest_tolerances_between_sectors(band), symmetric_feeds_apart);
    }
  }
}

// Where half a wire radius cannot keep the sectors 5 tolerances apart, the
// full model is solved, and the builder is told why.
TEST(WireModel, SectorsThatCannotStandApartAreRefused) {
  struct Case {
    std::vector<std::string_view> args;
    std::string_view refusal;
    std::string_view why;
  };
  const Case cases[] = {
      {{"--fmin", "3.5", "--disc", "25", "--cone", "25", "--wire", "12awg"},
       "the feeds of its 25 sectors would stand 0.005064 in apart even half a wire radius from "
       "the axis, 3.8 of nec2c's junction tolerances (a thousandth of the 1.331 in segments that "
       "end there), fewer than the 5 that keep nec2c from joining them",
       "an 80 m design's feed: 1.33 in middle segments in 12 AWG"},
      {{"--fmin", "7", "--disc", "64", "--cone", "64", "--wire", "12awg"},
       "the feeds of its 64 sectors would stand 0.001983 in apart even half a wire radius from "
       "the axis, 2.8 of nec2c's junction tolerances (a thousandth of the 0.6992 in segments "
       "that end there), fewer than the 5 that keep nec2c from joining them",
       "64 sectors on the 40 m feed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedCommandLine p = parse_command_line(c.args, 1);
    ASSERT_EQ(p.request, Request::run) << p.error;
    const Design design = design_of(p.options);
    const ModelsOutcome outcome =
        build_wire_models(designs_of(design), design.antenna.radius, p.options.to);
    ASSERT_FALSE(outcome.models.empty()) << outcome.refusal;
    const SymmetricOutcome symmetric = symmetric_model(outcome.models.front());
    EXPECT_FALSE(symmetric.model);
    EXPECT_EQ(symmetric.refusal, c.refusal);
  }
}

TEST(WireModel, TheTubeMustStandClearOfTheGround) {
  const ModelsOutcome built = build_wire_models({DesignInputs{100.0, 0.0, 4, 8}}, 0.125, 1000.0);
  ASSERT_EQ(built.models.size(), 1U);
  const Ground average = *ground_named("average");
  EXPECT_EQ(place_over_ground(built.models.front(), average, 0.125).refusal,
            "its cone's tips at a height of 0.125 in would touch the ground: the wire's radius "
            "is 0.125 in. Give a --height above it.");
  EXPECT_EQ(place_over_ground(built.models.front(), average, 0.1251).refusal, "");
  EXPECT_EQ(place_over_ground(built.models.front(), average, 1e101).refusal,
            "at a height of 1e+101 in its top is beyond the lengths nec2c can solve (1e-12 to "
            "1e+100 in).");
  // Built for --units metric, the model keeps its units for what is said of
  // it later.
  const ModelsOutcome metric = build_wire_models({DesignInputs{100.0, 0.0, 4, 8}}, 0.125, 1000.0,
                                                 {}, {}, LengthSystem::metric);
  ASSERT_EQ(metric.models.size(), 1U);
  EXPECT_EQ(place_over_ground(metric.models.front(), average, 0.125).refusal,
            "its cone's tips at a height of 3.175 mm would touch the ground: the wire's radius "
            "is 3.175 mm. Give a --height above it.");
  EXPECT_EQ(place_over_ground(metric.models.front(), average, 1e101).refusal,
            "at a height of 2.54e+99 m its top is beyond the lengths nec2c can solve (2.54e-11 mm "
            "to 2.54e+98 m).");
}

// The convergence check's model: every segment halved, the source's too,
// whose two pieces carry half the voltage each, so that the gap keeps its
// length; a graded wire's segments each become a wire of two equal halves.
TEST(WireModel, TwiceTheSegmentsHalvesEverySegmentAndTheSourceGap) {
  const ModelsOutcome built = build_wire_models({DesignInputs{14.0, 0.0, 16, 16}}, 0.125, 140.0);
  ASSERT_EQ(built.models.size(), 1U) << built.refusal;
  const SymmetricOutcome symmetric = symmetric_model(built.models.front());
  ASSERT_TRUE(symmetric.model) << symmetric.refusal;
  const WireModel& once = *symmetric.model;
  const WireModel twice = twice_the_segments(once);
  // Every segment of once, in order, as the two halves that twice has of it.
  std::size_t at = 0;  // twice's wire
  int half = 0;        // the halves of twice's wire already matched
  for (const Wire& w : once.wires) {
    const double length = std::hypot(w.end.x - w.start.x, w.end.y - w.start.y, w.end.z - w.start.z);
    double segment = w.ratio == 1.0 ? length / w.segments
                                    : length * (w.ratio - 1) / (std::pow(w.ratio, w.segments) - 1);
    for (int k = 0; k < w.segments; ++k, segment *= w.ratio) {
      ASSERT_LT(at, twice.wires.size());
      const Wire& t = twice.wires[at];
      SCOPED_TRACE(at);
      EXPECT_EQ(t.ratio, 1.0) << "equal halves";
      EXPECT_EQ(t.part, w.part);
      const double halves =
          std::hypot(t.end.x - t.start.x, t.end.y - t.start.y, t.end.z - t.start.z) / t.segments;
      EXPECT_NEAR(2 * halves, segment, 1e-12 * length);
      half += 2;
      if (half == t.segments) {
        ++at;
        half = 0;
      }
    }
  }
  EXPECT_EQ(at, twice.wires.size()) << "nothing else";
  EXPECT_EQ(twice.total_segments, 2 * once.total_segments);
  const std::vector<FeedSource> sources = feed_sources(twice);
  const std::vector<FeedSource> before = feed_sources(once);
  ASSERT_EQ(sources.size(), 2 * before.size()) << "two pieces on each sector's feed";
  const int per_sector = once.total_segments / once.sectors;
  for (std::size_t j = 0; j < sources.size(); ++j) {
    SCOPED_TRACE(j);
    const FeedSource& was = before[j / 2];
    const int sector = static_cast<int>(j / 2);
    EXPECT_EQ(sources[j].segment - 2 * sector * per_sector,
              2 * (was.segment - sector * per_sector) - 1 + static_cast<int>(j % 2))
        << "the two halves of the source's segment";
    EXPECT_EQ(sources[j].volts, 0.5);
    EXPECT_EQ(twice.wires[twice.feed.wire].part, WirePart::feed);
  }
}

// The cost of an engine process (its start and its frequencies) orders
// processes as nec2c's own times do (tools/sim/bench/engine_cost.py, one
// process at a time on a 15-core AMD EPYC): wherever one took a quarter
// longer than another, or more, its cost is the larger. Only the segments,
// the sectors and the ground (free space here) count.
TEST(WireModel, EngineCostsOrderProcessesAsTheirTimes) {
  struct Process {
    int segments;
    int sectors;
    int frequencies;
    double seconds;  // measured
    std::string_view why;
  };
  const Process processes[] = {
      {3648, 32, 1, 0.110,
       "a start of 32 sectors of 114 segments is a quarter of its frequency, not twice it"},
      {725, 1, 1, 0.215, "a full model of a few hundred segments"},
      {549, 1, 2, 0.194, "two of its frequencies outweigh the large symmetric model's start"},
      {232, 4, 8, 0.020, "many frequencies of a small sector"},
      {800, 16, 3, 0.028, "a few of a larger one"},
      {624, 16, 5, 0.024, "the symmetric 16/16 model's lowest band"},
      {1424, 16, 1, 0.029, "and its highest"},
      {596, 4, 2, 0.034, "a 4-fold one of 149 segments a sector"},
      {217, 1, 1, 0.012, "the smallest full model"},
      {1749, 1, 1, 2.55, "a full matrix of 49 MB, beyond the last cache"},
      {1349, 1, 7, 6.97, "within it, seven frequencies"},
      {2621, 1, 1, 9.69, "one frequency at the memory's pace outweighs them"},
  };
  auto cost = [](const Process& p) {
    WireModel model;
    model.total_segments = p.segments;
    model.sectors = p.sectors;
    return setup_seconds(model) + p.frequencies * frequency_seconds(model);
  };
  for (const Process& cheaper : processes) {
    for (const Process& dearer : processes) {
      if (cheaper.seconds * 1.25 < dearer.seconds) {
        SCOPED_TRACE(std::string(cheaper.why) + " / " + std::string(dearer.why));
        EXPECT_LT(cost(cheaper), cost(dearer));
      }
    }
  }
}

}  // namespace
}  // namespace varnolt::sim
