// SPDX-License-Identifier: MIT
// The tolerance's runs planned from invented impedances: which corner each
// frequency solves, on which deck, and what the figures make of a run that
// left one unsolved.
#include "run/tolerance_run.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "cli/command_line.h"
#include "cli/design_of.h"
#include "design/design_models.h"

namespace varnolt::sim {
namespace {

// The 146 MHz design, 4/8 radials, at 200, 250 and 300 MHz.
struct Design {
  Sweep sweep = make_sweep(200, 300, 50);
  SweepModel nominal;
  Design() {
    const ParsedCommandLine p = parse_command_line({"--fmin", "146"}, 1);
    const WireModel full =
        build_wire_models(designs_of(design_of(p.options)), std::nullopt, 300.0).models.front();
    nominal = sweep_model(full, sweep, ModelRequest::symmetric, Segmentation::graded);
  }
};

// The frequencies a model solves, by index.
std::vector<std::size_t> solved_at(const SweepModel& m) {
  std::vector<std::size_t> at;
  for (const ModelBand& b : m.bands) {
    for (std::size_t k = b.first; k < b.first + b.count; ++k) {
      at.push_back(k);
    }
  }
  return at;
}

Impedances all_at(double r, double x, std::size_t count = 3) {
  return Impedances(count, FeedImpedance{r, x, std::nullopt});
}

TEST(ToleranceRun, EachFrequencySolvesTheCornerPredictedWorstThere) {
  const Design d;
  const double mm = 1.0 / 25.4;
  const TolerancePlan plan = plan_tolerance(d.nominal, mm, {true, false, true});
  ASSERT_EQ(plan.refusal, "");
  ASSERT_EQ(plan.builds.size(), 8U);
  for (const SweepModel& b : plan.builds) {
    EXPECT_EQ(solved_at(b), (std::vector<std::size_t>{0, 2})) << "the band's frequencies alone";
  }
  // As designed 100 ohms everywhere; at 200 MHz S raises R by 10 ohms per
  // mm, at 300 MHz Ls lowers it by 5: R above 50, the worst raises it most.
  const Impedances nominal = all_at(100, 0);
  std::vector<Impedances> builds(8, nominal);
  builds[6][0] = FeedImpedance{110, 0, std::nullopt};  // S +1 mm
  builds[7][0] = FeedImpedance{90, 0, std::nullopt};   // S -1 mm
  builds[0][2] = FeedImpedance{95, 0, std::nullopt};   // Ls +1 mm
  builds[1][2] = FeedImpedance{105, 0, std::nullopt};  // Ls -1 mm
  builds[0][1] = std::nullopt;  // outside the band: never solved, never looked at
  const CornerPlan corners = plan_corners(plan, d.nominal, nominal, builds, 50.0);
  ASSERT_EQ(corners.corners.size(), 2U);
  EXPECT_EQ(corners.corners[0], (Signs{1, 1, 1, 1})) << "S long, the others' ties to +";
  EXPECT_EQ(corners.corners[1], (Signs{-1, 1, 1, 1})) << "Ls short";
  EXPECT_EQ(corners.at, (std::vector<std::optional<std::size_t>>{0, std::nullopt, 1}));
  EXPECT_EQ(solved_at(corners.models[0]), (std::vector<std::size_t>{0}));
  EXPECT_EQ(solved_at(corners.models[1]), (std::vector<std::size_t>{2}));
  EXPECT_EQ(corners.models[0].bands.front().model.design.s,
            d.nominal.bands.front().model.design.s + mm)
      << "the corner's own wires";

  // The corner at 300 MHz solved worse than predicted; the one at 200 MHz
  // not solved: its frequency is partial, its single builds still count.
  std::vector<Impedances> corner_z{Impedances(3), Impedances(3)};
  corner_z[1][2] = FeedImpedance{120, 0, std::nullopt};
  const ToleranceFigures f =
      tolerance_figures(plan, corners, nominal, builds, corner_z, d.sweep, 50.0);
  EXPECT_EQ(f.unsolved, (std::vector<std::size_t>{0}));
  ASSERT_TRUE(f.worst_at[0] && f.worst_at[2]);
  EXPECT_FALSE(f.worst_at[1]) << "outside the band";
  EXPECT_EQ(f.worst_at[0]->signs, (Signs{0, 0, 0, 1})) << "S long alone, the corner unsolved";
  EXPECT_EQ(f.worst_at[2]->signs, (Signs{-1, 1, 1, 1})) << "the corner, solved";
  EXPECT_EQ(f.builds, 9U);
  const std::vector<CutSensitivity> ranked = sensitivities_between(f, d.sweep, 0, 2);
  ASSERT_EQ(ranked.size(), 4U);
  EXPECT_EQ(plan.cuts[ranked[0].cut], Cut::s);
  EXPECT_EQ(ranked[0].mhz, 200);
  EXPECT_EQ(plan.cuts[ranked[1].cut], Cut::ls);
  EXPECT_EQ(ranked[1].mhz, 300);
  EXPECT_LT(ranked[1].per_mm, 0.0) << "Ls longer lowers R, and the VSWR with it";
}

TEST(ToleranceRun, TheBandOfBands) {
  const Sweep sweep = make_sweep(140, 160, 5);
  EXPECT_EQ(tolerance_band({}, sweep), (std::vector<bool>(5, true)));
  EXPECT_EQ(tolerance_band({{144, 146, 3}, {150, 150, 2}}, sweep),
            (std::vector<bool>{false, true, true, false, false}))
      << "the edges inside";
}

}  // namespace
}  // namespace varnolt::sim
