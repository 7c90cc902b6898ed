// SPDX-License-Identifier: MIT
// The tolerance's arithmetic on stand-in antennas whose impedance is linear
// in each cut with slopes chosen here, so that the worst corner and each
// cut's effect per millimetre are known without the engine; and its plan
// from invented impedances: which corner each frequency solves, on which
// deck, and what the figures make of a run that left one unsolved.
#include "model/cut_tolerance.h"

#include <gtest/gtest.h>

#include <complex>
#include <cstddef>
#include <optional>
#include <vector>

#include "cli/command_line.h"
#include "cli/design_of.h"
#include "design/design_models.h"

namespace varnolt::sim {
namespace {

using Z = std::complex<double>;

// The impedances of an antenna of impedance nominal whose impedance
// changes by slopes[i] ohms per inch of cut i, at +-tolerance inches.
CutImpedances linear(Z nominal, const std::vector<Z>& slopes, double tolerance) {
  CutImpedances z{nominal, {}, {}};
  for (const Z& s : slopes) {
    z.longer.push_back(nominal + s * tolerance);
    z.shorter.push_back(nominal - s * tolerance);
  }
  return z;
}

TEST(CutTolerance, TheCornerPredictedWorst) {
  struct Case {
    Z nominal;
    std::vector<Z> slopes;
    Signs want;
    const char* why;
  };
  const Case cases[] = {
      {{50, 0},
       {{10, 0}, {-4, 0}, {1, 0}},
       {-1, 1, -1},
       "matched: R pulled furthest below 50 is worse than as far above (50 / 35 > 65 / 50)"},
      {{100, 0},
       {{10, 0}, {-4, 0}, {1, 0}},
       {1, -1, 1},
       "R above the line's: furthest up is the worst"},
      {{50, 0},
       {{10, 0}, {0, 3}},
       {-1, 1},
       "a reactance as bad either way: the tie goes to the first corner counted, +"},
      {{50, 0}, {{0, 0}, {0, 0}}, {1, 1}, "no cut matters: the first corner"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const CutImpedances z = linear(c.nominal, c.slopes, 0.5);
    const PredictedCorner worst = worst_predicted_corner(z, 50.0);
    EXPECT_EQ(worst.signs, c.want);
    EXPECT_EQ(worst.vswr, vswr_of(predicted_impedance(z, c.want), 50.0));
  }
}

TEST(CutTolerance, ALinearAntennaIsPredictedExactly) {
  const std::vector<Z> slopes{{10, 2}, {-4, 1}, {1, -3}, {0, 5}};
  const CutImpedances z = linear({60, -10}, slopes, 0.125);
  const Signs signs{1, -1, -1, 1};
  Z want{60, -10};
  for (std::size_t i = 0; i < slopes.size(); ++i) {
    want += static_cast<double>(signs[i]) * slopes[i] * 0.125;
  }
  const Z got = predicted_impedance(z, signs);
  EXPECT_NEAR(got.real(), want.real(), 1e-12);
  EXPECT_NEAR(got.imag(), want.imag(), 1e-12);
  EXPECT_EQ(predicted_impedance(z, {0, 0, 0, 0}), (Z{60, -10})) << "as designed";
}

// Above the line's impedance, with no reactance, VSWR = R / z0: a slope of
// a ohms per inch is a / z0 / 25.4 per mm, exactly enough to rank by.
TEST(CutTolerance, TheCutsRankedByTheirEffectPerMillimetre) {
  const double tolerance = 1.0 / 25.4;  // 1 mm
  const std::vector<double> mhz{100, 200, 300};
  const std::vector<CutImpedances> at{
      linear({100, 0}, {{5, 0}, {-1, 0}, {2, 0}, {0, 0}}, tolerance),
      linear({100, 0}, {{-8, 0}, {-1, 0}, {1, 0}, {0, 0}}, tolerance),
      linear({100, 0}, {{6, 0}, {1, 0}, {2, 0}, {0, 0}}, tolerance),
  };
  const std::vector<CutSensitivity> ranked = ranked_sensitivities(mhz, at, tolerance, 50.0);
  struct Want {
    std::size_t cut;
    double per_mm;
    double mhz;
    const char* why;
  };
  const Want want[] = {
      {0, -8.0 / 50 / 25.4, 200, "the largest magnitude, negative: longer is better there"},
      {2, 2.0 / 50 / 25.4, 100, "two frequencies alike: the lower"},
      {1, -1.0 / 50 / 25.4, 100, "a magnitude equal at every frequency: the lowest"},
      {3, 0.0, 100, "no effect at all comes last (and is unresolved)"},
  };
  ASSERT_EQ(ranked.size(), 4U);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(want[i].why);
    EXPECT_EQ(ranked[i].cut, want[i].cut);
    EXPECT_NEAR(ranked[i].per_mm, want[i].per_mm, 1e-12);
    EXPECT_EQ(ranked[i].mhz, want[i].mhz);
  }
}

// A change per mm is worked out from two builds' impedances as nec2c prints
// them, to five significant digits: a change that those digits do not tell
// apart is said to be unresolved, not given as a figure.
TEST(CutTolerance, AChangeBelowThePrintedDigitsIsUnresolved) {
  struct Case {
    double tolerance;  // inches
    double slope;      // ohms of R per inch
    int sectors;
    bool resolved;
    const char* why;
  };
  const Case cases[] = {
      {1.0 / 25.4, 5.0, 1, true, "1 mm moves R by 0.4 ohm: four hundred units of its digits"},
      {1e-12, 5.0, 1, false, "1e-12 in moves R by 1e-11 ohm, far below its last digit"},
      {1.0 / 25.4, 0.0, 1, false, "no change at all is no figure, not 0 per mm"},
      {1e-3, 5.0, 1, true, "R moves by 0.01 ohm on 70: ten units of its last digit (0.001)"},
      {1e-3, 5.0, 16, false,
       "the same, from 16 sources each printed as 1120 ohms, whose last digit (0.1) is 0.00625 "
       "ohm of the feed's"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::vector<CutImpedances> at{linear({70.0, 10.0}, {{c.slope, 0.0}}, c.tolerance)};
    const std::vector<CutSensitivity> ranked =
        ranked_sensitivities({146.0}, at, c.tolerance, 50.0, c.sectors);
    ASSERT_EQ(ranked.size(), 1U);
    EXPECT_EQ(ranked.front().resolved, c.resolved)
        << "uncertainty "
        << vswr_change_uncertainty(at[0].longer[0], at[0].shorter[0], 50.0, c.sectors)
        << ", change " << std::abs(ranked.front().per_mm) * 2.0 * c.tolerance * 25.4;
  }
}

TEST(CutTolerance, TheUnresolvedRankAfterTheResolved) {
  const double tolerance = 1.0 / 25.4;
  const std::vector<CutImpedances> at{linear({40.0, 10.0}, {{0.0, 0.0}, {1.0, 0.0}}, tolerance)};
  const std::vector<CutSensitivity> ranked = ranked_sensitivities({146.0}, at, tolerance, 50.0);
  ASSERT_EQ(ranked.size(), 2U);
  EXPECT_EQ(ranked[0].cut, 1U);
  EXPECT_TRUE(ranked[0].resolved);
  EXPECT_EQ(ranked[1].cut, 0U);
  EXPECT_FALSE(ranked[1].resolved);
}

TEST(CutTolerance, TheWorstBuildSolved) {
  const std::vector<SolvedBuild> builds{
      {{0, 0}, 300, 2.0}, {{1, -1}, 200, 2.5}, {{-1, 1}, 100, 2.5}, {{1, 0}, 100, 2.5}};
  const SolvedBuild worst = worst_build(builds);
  EXPECT_EQ(worst.signs, (Signs{-1, 1})) << "equal VSWR: the lowest frequency, then the first";
  EXPECT_EQ(worst.mhz, 100);
}

TEST(CutTolerance, TheDiscRadialMovesDTwiceAsFar) {
  const CutError radial = length_error(Cut::disc_radial, 0.1);
  EXPECT_EQ(radial.length, CutLength::d);
  EXPECT_EQ(radial.inches, 0.2);
  EXPECT_EQ(length_error(Cut::cmin, -0.1).inches, -0.1) << "Cmin is cut as a diameter";
}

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

TEST(CutTolerance, EachFrequencySolvesTheCornerPredictedWorstThere) {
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

TEST(CutTolerance, TheBandOfBands) {
  const Sweep sweep = make_sweep(140, 160, 5);
  EXPECT_EQ(tolerance_band({}, sweep), (std::vector<bool>(5, true)));
  EXPECT_EQ(tolerance_band({{144, 146, 3}, {150, 150, 2}}, sweep),
            (std::vector<bool>{false, true, true, false, false}))
      << "the edges inside";
}

}  // namespace
}  // namespace varnolt::sim
