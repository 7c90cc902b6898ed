// SPDX-License-Identifier: MIT
#include "report/pattern_lobes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string_view>
#include <utility>
#include <vector>

#include "pattern_grids.h"
#include "report/pattern_summary.h"

namespace varnolt::sim {
namespace {

// The two-ray pattern of an antenna h wavelengths over a ground that
// reflects 0.6 of the wave, reversed as a real ground reverses it near the
// horizon, times an element pattern that rises by 1 dB in 40 degrees: its
// lobes where 4 h sin E is odd, the peak the highest of them.
double two_rays(double h, double e) {
  const double a = e * std::numbers::pi / 180.0;
  const double phase = 2.0 * std::numbers::pi * h * std::sin(a);
  const double rays = std::sqrt(1.36 - 1.2 * std::cos(2.0 * phase));
  return 20.0 * std::log10(rays) + 2.0 + e / 40.0;
}

// A cut over a ground with the gains given at some elevations, -20 dBi at
// the others.
std::function<double(double)> gains_at(const std::vector<std::pair<double, double>>& given) {
  return [given](double e) {
    for (const auto& [at, dbi] : given) {
      if (at == e) {
        return dbi;
      }
    }
    return -20.0;
  };
}

TEST(LowestLobe, CountedUpFromTheHorizon) {
  const PatternGrid ground = pattern_grid(GroundKind::real);
  struct Case {
    std::function<double(double)> gain;
    double dbi;
    double elevation;
    std::string_view why;
  };
  const Case cases[] = {
      {gains_at({{1, 0}, {1.5, 1}, {2, 0.6}, {2.5, 2}, {3, 0.6}}), 2.0, 2.5,
       "a ripple that dips 0.4 dB is part of the lobe, which rises on"},
      {gains_at({{1, 0.5}, {1.5, 1}, {2, 0.5}, {2.5, 2}, {3, 0.5}}), 2.0, 2.5,
       "a dip of 0.5 dB is not more than 0.5"},
      {gains_at({{1, 0.4}, {1.5, 1}, {2, 0.4}, {2.5, 2}, {3, 0.4}}), 1.0, 1.5,
       "a dip of 0.6 dB ends the lobe, below a higher one"},
      {gains_at({{1, 0}, {1.5, 0.2}, {2, -999.99}, {2.5, 5}}), 0.2, 1.5,
       "a direction of no radiation ends the lobe; no parabola through it"},
      {[](double e) { return e == 0.0 ? -999.99 : 1.0 - (e - 4.2) * (e - 4.2); }, 1.0, 4.2,
       "no radiation at the horizon is no lobe; the parabola's vertex between grid points"},
      {[](double e) { return e / 10; }, 9.0, 90.0, "a gain that rises to the zenith: the peak"},
      {[](double e) { return 5.0 - e / 10; }, 5.0, 0.0,
       "a perfect ground's lobe on the horizon is the horizon's"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::optional<Lobe> lobe = lowest_lobe(pattern_of(ground, c.gain));
    ASSERT_TRUE(lobe);
    EXPECT_NEAR(lobe->dbi, c.dbi, 1e-9);
    EXPECT_NEAR(lobe->elevation, c.elevation, 1e-9);
  }
  EXPECT_FALSE(lowest_lobe(pattern_of(pattern_grid(GroundKind::free_space), [](double e) {
    return 2 - e * e / 50;
  }))) << "free space's cut reaches below the horizon: no ground, no lobes of its";
}

// On the ground's own lobes, 5 wavelengths up: the lowest lobe stands where
// the two rays first add (sin E = 1 / 20), 1.7 dB below a peak nine lobes
// higher (sin E = 19 / 20); where it is the peak, its figures are the
// peak's to the bit.
TEST(LowestLobe, OfTheGroundsLobesAndBesideThePeak) {
  const PatternGrid cut = pattern_grid_over(GroundKind::real, 5.0);
  const PatternSummary s =
      summarize_pattern(pattern_of(cut, [](double e) { return two_rays(5.0, e); }), 5.0);
  ASSERT_TRUE(s.low_lobe);
  EXPECT_NEAR(s.peak_elevation, 180.0 / std::numbers::pi * std::asin(19.0 / 20.0), 0.2);
  EXPECT_NEAR(s.low_lobe->elevation, 180.0 / std::numbers::pi * std::asin(1.0 / 20.0), 0.2);
  EXPECT_NEAR(s.peak_dbi - s.low_lobe->dbi, 1.7, 0.1);

  const PatternSummary alone = summarize_pattern(
      pattern_of(cut, [](double e) { return 3.0 - (e - 7.3) * (e - 7.3) / 40.0; }), 5.0);
  ASSERT_TRUE(alone.low_lobe);
  EXPECT_EQ(alone.low_lobe->dbi, alone.peak_dbi);
  EXPECT_EQ(alone.low_lobe->elevation, alone.peak_elevation);
}

}  // namespace
}  // namespace varnolt::sim
