// SPDX-License-Identifier: MIT
#include "model/build_fit.h"

#include <gtest/gtest.h>

#include <string_view>

#include "model/build_trim.h"

namespace varnolt::sim {
namespace {

TEST(BuildFit, TheMeasuredS11IsReadBetweenTheFilesPoints) {
  const std::vector<double> mhz{100.0, 110.0, 130.0};
  const std::vector<std::complex<double>> s11{{0.5, 0.0}, {0.1, 0.2}, {0.3, -0.2}};
  struct Case {
    double at;
    std::complex<double> want;
    std::string_view why;
  };
  const Case cases[] = {
      {100.0, {0.5, 0.0}, "the first point itself"},
      {105.0, {0.3, 0.1}, "halfway, each part linear"},
      {125.0, {0.25, -0.1}, "three quarters of an uneven step"},
      {130.0, {0.3, -0.2}, "the last point itself"},
      {130.0 + 1e-12, {0.3, -0.2}, "the sweep's end within rounding of the file's"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::complex<double> got = measured_at(mhz, s11, {c.at}).front();
    EXPECT_NEAR(got.real(), c.want.real(), 1e-12);
    EXPECT_NEAR(got.imag(), c.want.imag(), 1e-12);
  }
}

TEST(BuildFit, TheFitsSweepIsTheSpanBothCover) {
  const std::optional<Sweep> shared = fit_sweep(80.0, 1000.0, 120.0, 150.0, 4);
  ASSERT_TRUE(shared);
  EXPECT_EQ(shared->frequencies, (std::vector<double>{120.0, 130.0, 140.0, 150.0}));
  EXPECT_FALSE(fit_sweep(80.0, 100.0, 100.0, 150.0, 24)) << "a single shared frequency";
  EXPECT_FALSE(fit_sweep(80.0, 100.0, 120.0, 150.0, 24)) << "apart";
}

TEST(BuildFit, ResidualsAreTheComplexDifferenceOrTheMagnitudes) {
  const std::vector<std::complex<double>> model{{0.3, 0.4}};
  const std::vector<std::complex<double>> measured{{0.0, -0.5}};
  EXPECT_EQ(fit_residuals(model, measured, FitKind::complex), (std::vector<double>{0.3, 0.9}));
  EXPECT_EQ(fit_residuals(model, measured, FitKind::magnitude), (std::vector<double>{0.0}))
      << "|0.3 + 0.4j| = |-0.5j|: the phase alone differs";
  const std::complex<double> s = reflection({75.0, 0.0}, 75.0);
  EXPECT_EQ(s, std::complex<double>(0.0, 0.0)) << "75 ohms against a 75-ohm reference";
}

TEST(BuildTrim, TheEdgeIsWhereTheVswrFirstFallsBelowTheLimit) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::vector<SweepPoint> points;
    std::optional<double> want;
    std::string_view why;
  };
  const Case cases[] = {
      {{{100, 0, 0, 5.0}, {110, 0, 0, 2.0}, {120, 0, 0, 4.0}},
       110.0 - 10.0 / 3.0,
       "between the last point above and the first below, linear in VSWR"},
      {{{100, 0, 0, 2.5}, {110, 0, 0, 2.0}}, 100.0, "below from the first point"},
      {{{100, 0, 0, inf}, {110, 0, 0, 2.0}}, 110.0, "no line through an infinite VSWR"},
      {{{100, 0, 0, 3.0}, {110, 0, 0, 3.5}}, std::nullopt, "3 itself is not below 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::optional<double> got = falls_below(c.points, 3.0);
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (got) {
      EXPECT_NEAR(*got, *c.want, 1e-12);
    }
  }
  EXPECT_EQ(secant_change(0.0, 120.0, -1.0, 122.0, 125.0), -2.5);
  EXPECT_FALSE(secant_change(0.0, 120.0, -1.0, 120.0, 125.0)) << "a cut that moves nothing";
}

TEST(BuildTrim, TheTargetIsTheLowestBandOrTheDesignsOwn) {
  const TrimTarget given = trim_target({{430, 440, 2.0}, {144, 146, 2.5}}, 100.0, 1000.0);
  EXPECT_EQ(given.low_mhz, 144.0) << "the lowest band's edge, wherever it is listed";
  EXPECT_EQ(given.max_vswr, 2.5);
  EXPECT_EQ(given.bands.size(), 2U);
  const TrimTarget own = trim_target({}, 100.0, 1000.0);
  EXPECT_EQ(own.low_mhz, 100.0);
  EXPECT_EQ(own.max_vswr, 3.0);
  ASSERT_EQ(own.bands.size(), 1U);
  EXPECT_EQ(own.bands[0].high_mhz, 1000.0);
}

}  // namespace
}  // namespace varnolt::sim
