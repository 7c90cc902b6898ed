// SPDX-License-Identifier: MIT
#include "model/feed_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

namespace varnolt::sim {
namespace {

constexpr double metres_per_foot = 0.3048;

// Published matched losses that the fit was not made through: each cable's
// two fitted points are elsewhere (feed_line.cpp), so these check that the
// sqrt(f) and f terms share the loss as the cable does.
TEST(FeedLine, TheFitMeetsPublishedLossesBetweenAndBeyondItsPoints) {
  struct Case {
    std::string_view cable;
    double mhz;
    double db_per_100m;
    std::string_view why;
  };
  const Case cases[] = {
      {"RG-58", 10, 1.4 / metres_per_foot, "ARRL's 1.4 dB/100 ft, far below the fit's points"},
      {"RG-58", 50, 3.3 / metres_per_foot, "ARRL's 3.3 dB/100 ft at 6 m"},
      {"LMR-400", 30, 0.7 / metres_per_foot, "Times' 0.7 dB/100 ft"},
      {"LMR-400", 900, 3.9 / metres_per_foot, "Times' 3.9 dB/100 ft, twice the fit's top"},
      {"Aircell 7", 100, 6.6, "the data sheet's 6.6 dB/100 m"},
      {"Aircell 7", 1296, 26.1, "the data sheet's 26.1 dB/100 m at 23 cm"},
      {"RG-213", 1000, 8.0 / metres_per_foot, "ARRL's 8.0 dB/100 ft at 1 GHz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const auto cable = cable_named(c.cable);
    ASSERT_TRUE(cable);
    EXPECT_NEAR(matched_loss_db_per_100m(*cable, c.mhz), c.db_per_100m, 0.1 * c.db_per_100m);
  }
  EXPECT_TRUE(cable_named("aircell7"));
  EXPECT_TRUE(cable_named("lmr-400"));
  EXPECT_FALSE(cable_named("RG-59"));
  EXPECT_EQ(cable_named("rg-6")->z0, 75.0);
}

// Lossless lines at 100 MHz in a cable of VF 0.5, whose wavelength there
// is 1.49896229 m.
TEST(FeedLine, ALosslessQuarterWaveInvertsTheImpedanceAndAHalfWaveRepeatsIt) {
  struct Case {
    double waves;
    double r;
    double x;
    double want_r;
    double want_x;
    std::string_view why;
  };
  const Case cases[] = {
      {0.25, 100, 0, 25, 0, "a quarter wave: Z0^2 / ZL"},
      {0.25, 25, 25, 50, -50, "a reactive load inverted: 2500 / (25 + j25)"},
      {0.5, 25, 25, 25, 25, "a half wave gives the load back"},
      {0.125, 0, 0, 0, 50, "an eighth wave shorted is a reactance of Z0"},
      {0.3, 50, 0, 50, 0, "a matched line of any length"},
  };
  const Cable lossless = custom_cable(50, 0.5, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const double metres = c.waves * 0.5 * 299792458.0 / 100e6;
    const RadioEnd end = at_radio_end({lossless, metres / 0.0254}, 100, c.r, c.x);
    EXPECT_NEAR(end.r, c.want_r, 1e-9);
    EXPECT_NEAR(end.x, c.want_x, 1e-9);
    if (c.r != 0) {
      EXPECT_NEAR(end.loss_db, 0, 1e-12);
    }
  }
}

TEST(FeedLine, TheLossIsTheMatchedLossAndMoreWhenMismatched) {
  const Cable rg58 = *cable_named("RG-58");
  const FeedLine line{rg58, 20.0 / 0.0254};  // 20 m
  const double matched = 0.2 * matched_loss_db_per_100m(rg58, 146);
  const RadioEnd at_match = at_radio_end(line, 146, 50, 0);
  EXPECT_NEAR(at_match.loss_db, matched, 1e-9);
  EXPECT_NEAR(at_match.r, 50, 1e-9);
  // A 3:1 load (150 ohms): |G| = 0.5 at the load, 0.5 e^(-2al) at the radio.
  const RadioEnd mismatched = at_radio_end(line, 146, 150, 0);
  const double a = std::pow(10.0, -matched / 10.0);
  const double want = 10.0 * std::log10((1.0 - 0.25 * a * a) / (a * 0.75));
  EXPECT_NEAR(mismatched.loss_db, want, 1e-9);
  EXPECT_GT(mismatched.loss_db, matched + 0.5);
  // A lossy line brings the VSWR at the radio's end towards 1.
  EXPECT_LT(vswr(mismatched.r, mismatched.x, 50), 3.0 * 0.8);
}

// The longest and lossiest line the program takes, 10 km of 100 dB per 100
// m at 100 MHz, loses tens of thousands of dB at UHF: e^(-2al) is below the
// doubles there, and the loss is still its figure in dB, not inf.
TEST(FeedLine, ALineOfThousandsOfDbLosesAFiniteFigure) {
  const FeedLine line{custom_cable(50, 0.66, most_cable_db_per_100m),
                      most_feed_line_metres / 0.0254};
  struct Case {
    double mhz;
    double r;
    double mismatch_db;  // 10 log10(1 / (1 - |G_L|^2))
    std::string_view why;
  };
  const Case cases[] = {
      {1460, 50, 0.0, "matched: the matched loss alone, 38,210 dB"},
      {1460, 150, 10.0 * std::log10(1.0 / 0.75), "a 3:1 load adds its own mismatch"},
      {100, 50, 0.0, "10,000 dB at 100 MHz: e^(-2al) is 1e-1000 already"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const double matched = 100.0 * matched_loss_db_per_100m(line.cable, c.mhz);
    const RadioEnd end = at_radio_end(line, c.mhz, c.r, 0);
    EXPECT_TRUE(std::isfinite(end.loss_db)) << end.loss_db;
    EXPECT_NEAR(end.loss_db, matched + c.mismatch_db, 1e-9 * matched);
    EXPECT_NEAR(end.r, 50, 1e-9) << "the radio sees the line's Z0";
  }
}

}  // namespace
}  // namespace varnolt::sim
