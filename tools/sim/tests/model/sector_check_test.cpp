// SPDX-License-Identifier: MIT
// Which symmetric models are checked against the full one, and how the
// check is judged and told.
#include "model/sector_check.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/design_of.h"
#include "design/design_models.h"

namespace varnolt::sim {
namespace {

TEST(SectorCheck, OnlyFeedsNearTheJunctionToleranceAreChecked) {
  struct Case {
    std::vector<std::string_view> args;
    bool checked;
    std::string_view why;
  };
  const Case cases[] = {
      {{"--fmin", "100", "--disc", "4", "--cone", "8"}, false, "a default design costs nothing"},
      {{"--fmin", "100", "--disc", "16", "--cone", "16"},
       false,
       "16 sectors stand 9.58 tolerances apart"},
      {{"--fmin", "146", "--disc", "4", "--cone", "8"}, false, "the 2 m design"},
      {{"--fmin", "146", "--disc", "16", "--cone", "16"}, false, "the 2 m design, 9.33 tolerances"},
      {{"--fmin", "14", "--disc", "8", "--cone", "8", "--tube", "0.25"},
       false,
       "20 m in 1/4 in tube, 10.25 tolerances"},
      {{"--fmin", "7", "--disc", "25", "--cone", "25", "--wire", "12awg"},
       true,
       "feeds moved out to 5 tolerances"},
      {{"--fmin", "7", "--disc", "25", "--cone", "25", "--wire", "12awg", "--model", "full"},
       false,
       "the full model has no sectors to check"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedCommandLine p = parse_command_line(c.args, 1);
    ASSERT_EQ(p.request, Request::run) << p.error;
    const RawOptions& o = p.options;
    const ModelsOutcome built = build_wire_models(designs_of(design_of(o)), o.radius, o.to);
    ASSERT_FALSE(built.models.empty()) << built.refusal;
    const Sweep sweep = make_sweep(o.from, o.to, o.step);
    const SweepModel model = sweep_model(built.models.front(), sweep, o.model, o.segments);
    const auto check = sector_check_models(built.models.front(), model, sweep);
    ASSERT_EQ(check.has_value(), c.checked);
    if (check) {
      EXPECT_EQ(check->at, (std::vector<std::size_t>{0, sweep.frequencies.size() - 1}));
      for (const SweepModel* m : {&check->symmetric, &check->full}) {
        std::size_t solved = 0;
        for (const ModelBand& band : m->bands) {
          solved += band.count;
          EXPECT_FALSE(band.average.has_value());
        }
        EXPECT_EQ(solved, 2U) << "the sweep's two ends alone";
      }
      EXPECT_GT(check->symmetric.bands.front().model.sectors, 1);
      EXPECT_EQ(check->full.bands.front().model.sectors, 1);
    }
  }
}

TEST(SectorCheck, BeyondTwoPerCentFails) {
  struct Case {
    double r_sym, x_sym, r_full, x_full;
    bool passes;
    double percent;
    std::string_view why;
  };
  const Case cases[] = {
      {50.0, 0.0, 50.0, 0.0, true, 0.0, "the same impedance"},
      {51.0, 0.0, 50.0, 0.0, true, 2.0, "2 % exactly passes"},
      {51.5, 0.0, 50.0, 0.0, false, 3.0, "3 % in resistance fails"},
      {30.0, 41.5, 30.0, 40.0, false, 100.0 * 1.5 / 50.0, "|Z_full| is 50: 1.5 ohm is 3 %"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Impedances sym{FeedImpedance{50.0, 0.0, {}}, FeedImpedance{c.r_sym, c.x_sym, {}}};
    const Impedances full{FeedImpedance{50.0, 0.0, {}}, FeedImpedance{c.r_full, c.x_full, {}}};
    const auto check = judge_sector_check(sym, full, {7.0, 14.0});
    ASSERT_TRUE(check);
    EXPECT_DOUBLE_EQ(check->largest_percent, c.percent);
    EXPECT_EQ(sector_check_passes(*check), c.passes);
    if (c.percent > 0.0) {
      EXPECT_EQ(check->at_mhz, 14.0);
    }
  }
  const Impedances unsolved{FeedImpedance{50.0, 0.0, {}}, std::nullopt};
  EXPECT_FALSE(judge_sector_check(unsolved, unsolved, {7.0, 14.0})) << "nothing to judge";
}

TEST(SectorCheck, WarnsInTheBuildersWords) {
  EXPECT_EQ(sector_check_warning({3.44, 7.0}),
            "the symmetric model's sectors stand close together at the feed: its impedance is "
            "3.4 % off the full model's at 7 MHz; use --model full");
}

}  // namespace
}  // namespace varnolt::sim
