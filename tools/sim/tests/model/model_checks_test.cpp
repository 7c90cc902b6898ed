// SPDX-License-Identifier: MIT
// The models that check a design's model: where NEC's average gain test is
// solved, on the bands' own decks or on decks of its own.
#include "model/model_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/ground.h"
#include "model/mast.h"
#include "model/pattern_grid.h"
#include "model/sweep.h"
#include "model/wire_model.h"
#include "nec/deck.h"

namespace varnolt::sim {
namespace {

using Indices = std::vector<std::size_t>;

// The 110 MHz design with 16/16 radials over sweep, as the run models it.
SweepModel design_over(const Sweep& sweep, Segmentation segmentation = Segmentation::graded) {
  const ModelsOutcome built =
      build_wire_models({DesignInputs{110.0, 0.0, 16, 16}}, std::nullopt, sweep.frequencies.back());
  EXPECT_EQ(built.models.size(), 1U) << built.refusal;
  return sweep_model(built.models.front(), sweep, ModelRequest::symmetric, segmentation);
}

// Every band's deck as the engine is given it, one after another.
std::string decks_of(const SweepModel& model, const Sweep& sweep) {
  std::string decks;
  for (const ModelBand& band : model.bands) {
    decks += band_deck(band, sweep, band.first, band.count);
  }
  return decks;
}

// Where the test is solved: each band's top, or for a model of one band the
// sweep's two ends.
TEST(ModelChecks, TheTestsFrequencies) {
  struct Case {
    Sweep sweep;
    Segmentation segmentation;
    std::vector<Indices> want;
    std::string_view why;
  };
  const Case cases[] = {
      {make_sweep(100, 150, 25),
       Segmentation::graded,
       {{1}, {2}},
       "two bands, 100 to 125 and 150 alone: each at its top"},
      {make_sweep(110, 115, 5),
       Segmentation::graded,
       {{0, 1}},
       "one band for the whole sweep: its first and its last"},
      {make_sweep(100, 150, 25), Segmentation::equal, {{0, 2}}, "equal segments are one band"},
      {make_sweep(120, 120, 5), Segmentation::graded, {{0}}, "a sweep of one frequency: once"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(average_gain_frequencies(design_over(c.sweep, c.segmentation)), c.want);
  }
}

// The default design in free space without a pattern: every band asks for
// its test on its own deck, at the frequencies and with the grid of the
// separate test, whose decks none are left for.
TEST(ModelChecks, EveryBandInFreeSpaceSolvesItsOwnTest) {
  for (const Sweep& sweep : {make_sweep(80, 1000, 5), make_sweep(110, 115, 5)}) {
    SCOPED_TRACE(sweep.frequencies.size());
    const SweepModel model = design_over(sweep);
    const AverageGainPlan plan = with_average_gain(model);
    EXPECT_TRUE(plan.apart.empty());
    EXPECT_TRUE(plan.separate.bands.empty());
    EXPECT_EQ(plan.separate.description, model.description);
    EXPECT_EQ(plan.model.description, model.description);
    const SweepModel separate = average_gain_model(model);
    const std::vector<Indices> at = average_gain_frequencies(model);
    ASSERT_EQ(plan.model.bands.size(), model.bands.size());
    std::size_t tested = 0;
    for (std::size_t b = 0; b < model.bands.size(); ++b) {
      const ModelBand& band = plan.model.bands[b];
      EXPECT_EQ(band.first, model.bands[b].first);
      EXPECT_EQ(band.count, model.bands[b].count);
      EXPECT_EQ(band_deck(model.bands[b], sweep, band.first, band.count).find("RP"),
                std::string::npos)
          << "the plain band asks for none";
      ASSERT_TRUE(band.average);
      EXPECT_EQ(band.average->at, at[b]);
      for (const std::size_t k : band.average->at) {
        ASSERT_LT(tested, separate.bands.size());
        const ModelBand& own = separate.bands[tested++];
        EXPECT_EQ(own.first, k) << "the separate test's band at the same frequency";
        EXPECT_EQ(pattern_card(band.average->grid), pattern_card(*own.model.pattern));
      }
      EXPECT_EQ(pattern_card(band.average->grid), "RP 0 13 2 1001 0 0 15 11.25\n");
    }
    EXPECT_EQ(tested, separate.bands.size());
  }
}

// The full model of the 110 MHz design on a 2 m mast, with a 500-ohm choke
// or none, over sweep.
SweepModel on_a_mast(const Sweep& sweep, std::optional<double> choke_ohms) {
  const ModelsOutcome built =
      build_wire_models({DesignInputs{110.0, 0.0, 16, 16}}, std::nullopt, sweep.frequencies.back());
  EXPECT_EQ(built.models.size(), 1U) << built.refusal;
  MastRequest request;
  request.length = 2.0 / 0.0254;
  request.choke_ohms = choke_ohms;
  const MastOutcome masted = with_mast(built.models.front(), request, sweep.frequencies.back());
  EXPECT_TRUE(masted.model) << masted.refusal;
  return sweep_model(*masted.model, sweep, ModelRequest::symmetric, Segmentation::graded);
}

// A band whose deck cannot solve the test keeps the separate one: over a
// ground (the test needs free space, and its decks put the wires there),
// with a choke (the test needs the structure lossless, and its decks leave
// the choke out: nec/deck's tests), or with a pattern of its own (its deck's
// RP card is the frequency's only one).
TEST(ModelChecks, ABandThatCannotKeepsTheSeparateTest) {
  const Sweep sweep = make_sweep(100, 150, 25);
  const SweepModel free = design_over(sweep);
  // The mast's full model is one band, tested at both its ends: here its
  // deck stands for the first band's, one test a band.
  SweepModel one_choked = free;
  one_choked.bands[0].model = on_a_mast(sweep, 500.0).bands.at(0).model;
  SweepModel one_masted = free;
  one_masted.bands[0].model = on_a_mast(sweep, std::nullopt).bands.at(0).model;
  SweepModel over_ground = free;
  for (ModelBand& band : over_ground.bands) {
    const PlacedOutcome placed = place_over_ground(band.model, *ground_named("average"), 100.0);
    ASSERT_TRUE(placed.model) << placed.refusal;
    band.model = *placed.model;
  }
  SweepModel with_pattern = free;
  for (ModelBand& band : with_pattern.bands) {
    band.model.pattern = pattern_grid(GroundKind::free_space);
  }
  SweepModel one_of_each = free;
  one_of_each.bands[0].model.pattern = pattern_grid(GroundKind::free_space);
  struct Case {
    SweepModel model;
    Indices apart;
    std::string_view why;
  };
  const Case cases[] = {
      {over_ground, {0, 1}, "over a ground"},
      {with_pattern, {0, 1}, "with a pattern asked for"},
      {one_of_each, {0}, "each band on its own merits"},
      {one_choked, {0}, "with a choke"},
      {one_masted, {}, "a mast without a choke is lossless"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const AverageGainPlan plan = with_average_gain(c.model);
    EXPECT_EQ(plan.apart, c.apart);
    SweepModel want = c.model;
    std::vector<ModelBand> separate;
    const SweepModel all = average_gain_model(c.model);
    for (const std::size_t b : c.apart) {
      separate.push_back(all.bands[b]);  // one test a band: two bands, each its top
    }
    want.bands = separate;
    EXPECT_EQ(decks_of(plan.separate, sweep), decks_of(want, sweep))
        << "the separate test's decks for those bands alone";
    for (std::size_t b = 0; b < c.model.bands.size(); ++b) {
      const bool apart = std::find(c.apart.begin(), c.apart.end(), b) != c.apart.end();
      EXPECT_EQ(plan.model.bands[b].average.has_value(), !apart) << "band " << b;
      EXPECT_EQ(decks_of({{plan.model.bands[b]}, "", 0.0}, sweep).find("1001") == std::string::npos,
                apart)
          << "band " << b;
    }
  }
}

// The builder is told of a choke that the test left out: on any band.
TEST(ModelChecks, TheTestLeavesOutAChoke) {
  const Sweep sweep = make_sweep(100, 150, 25);
  SweepModel one_choked = design_over(sweep);
  one_choked.bands.at(1).model = on_a_mast(sweep, 500.0).bands.at(0).model;
  const struct {
    SweepModel model;
    bool leaves_out;
    std::string_view why;
  } cases[] = {
      {design_over(sweep), false, "no mast"},
      {on_a_mast(sweep, std::nullopt), false, "a mast without a choke"},
      {on_a_mast(sweep, 500.0), true, "a choke"},
      {one_choked, true, "a choke on the last band's deck alone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(test_leaves_out_loads(c.model), c.leaves_out);
  }
}

// The convergence check compares impedances alone: its decks at twice the
// density ask for no test, even of a model whose bands do.
TEST(ModelChecks, TwiceTheDensityAsksForNoTest) {
  const Sweep sweep = make_sweep(100, 150, 25);
  const SweepModel denser = twice_the_density(with_average_gain(design_over(sweep)).model);
  for (const ModelBand& band : denser.bands) {
    EXPECT_FALSE(band.average);
  }
  EXPECT_EQ(decks_of(denser, sweep), decks_of(twice_the_density(design_over(sweep)), sweep));
}

}  // namespace
}  // namespace varnolt::sim
