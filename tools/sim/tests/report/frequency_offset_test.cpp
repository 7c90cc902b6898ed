// SPDX-License-Identifier: MIT
#include "report/frequency_offset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

namespace varnolt::sim {
namespace {

// A model's curve as a disc-cone's runs: S11 turning round the chart as the
// frequency rises, its magnitude rising and falling.
std::complex<double> model_s11(double mhz) {
  return (0.3 + 0.2 * std::sin(mhz / 40.0)) *
         std::polar(1.0, -2.0 * std::numbers::pi * mhz / 150.0);
}

std::vector<ReflectionPoint> curve(double from, double to, double step, double k,
                                   double noise = 0.0, unsigned seed = 0) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> turn(0.0, 2.0 * std::numbers::pi);
  std::vector<ReflectionPoint> points;
  for (double f = from; f <= to + 1e-9; f += step) {
    const std::complex<double> s = model_s11(k * f) + std::polar(noise, turn(random));
    points.push_back({f, s.real(), s.imag()});
  }
  return points;
}

// The simulation's sweep: 100 to 500 MHz in 5 MHz steps; the analyser's:
// 130 to 480 MHz in 1.75 MHz steps, none of them the sweep's.
TEST(FrequencyOffset, AKnownScaleIsRecovered) {
  const std::vector<ReflectionPoint> simulated = curve(100, 500, 5, 1.0);
  struct Case {
    double k;
    double noise;  // |S11| of the noise added to each measured point
    std::string_view why;
  };
  const Case cases[] = {
      {1.03, 0.0, "built 3 % long: the measured curve lies lower"},
      {0.97, 0.0, "built 3 % short"},
      {1.0, 0.0, "built as modelled"},
      {0.85, 0.0, "far off, still inside the range searched"},
      {1.1, 0.0, "a scale that takes the top of the measured span past the sweep's end"},
      {1.03, 0.01, "noise at -40 dB"},
      {0.97, 0.01, "the same below"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    for (unsigned seed = 1; seed <= 3; ++seed) {
      const auto found = frequency_offset(curve(130, 480, 1.75, c.k, c.noise, seed), simulated);
      ASSERT_TRUE(found.has_value());
      EXPECT_NEAR(found->k / c.k, 1.0, 0.003)
          << "seed " << seed << ": " << std::hexfloat << found->k;
      EXPECT_FALSE(found->at_search_edge);
    }
  }
}

TEST(FrequencyOffset, WhatCannotBeLaidOnTheModelGivesNone) {
  const std::vector<ReflectionPoint> simulated = curve(100, 500, 5, 1.0);
  EXPECT_TRUE(frequency_offset(curve(130, 137, 1.75, 1.0), curve(125, 160, 1.5, 1.0)))
      << "five measured points, the sweep's five across them";
  EXPECT_FALSE(frequency_offset(curve(130, 135.25, 1.75, 1.0), simulated))
      << "four measured points";
  EXPECT_FALSE(frequency_offset(curve(130, 480, 1.75, 1.0), curve(100, 500, 80, 1.0)))
      << "the sweep's four points across the measured span";
  EXPECT_FALSE(frequency_offset(curve(700, 800, 5, 1.0), simulated))
      << "no k of the range searched lays the measured span inside the sweep";
}

}  // namespace
}  // namespace varnolt::sim
