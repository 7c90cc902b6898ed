// SPDX-License-Identifier: MIT
#include "text/length_units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace varnolt::sim {
namespace {

// Each unit a builder may type, in any case, by its exact definition (1 in =
// 25.4 mm), and how a length given in it is written back, in its own spelling.
TEST(LengthUnits, EachUnitAndHowALengthInItIsWritten) {
  struct Case {
    std::string_view unit;
    std::optional<double> inches_per;
    double inches;
    std::string_view written;
  };
  const Case cases[] = {
      {"", 1.0, 120.0, "120 in"},
      {"in", 1.0, 120.0, "120 in"},
      {"\"", 1.0, 0.25, "0.25 in"},
      {"mm", 1.0 / 25.4, 6.0 / 25.4, "6 mm (0.23622 in)"},
      {"cm", 1.0 / 2.54, 38.0 / 2.54, "38 cm (14.9606 in)"},
      {"m", 1.0 / 0.0254, 3.0 / 0.0254, "3 m (118.11 in)"},
      {"ft", 12.0, 120.0, "10 ft (120 in)"},
      {"'", 12.0, 120.0, "10 ft (120 in)"},
      {"yd", std::nullopt, 36.0, "36 in"},
      {"FT", 12.0, 12.0, "1 ft (12 in)"},
      {"Mm", 1.0 / 25.4, 1.0, "25.4 mm (1 in)"},
      {"IN", 1.0, 2.0, "2 in"},
      {"mmm", std::nullopt, 1.0, "1 in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    EXPECT_EQ(inches_per(c.unit), c.inches_per);
    EXPECT_EQ(given_length_text(c.inches, c.unit), c.written);
  }
}

// The design's lengths as each system writes them, cut and in a message,
// about the edges where the metric text turns from millimetres to metres.
TEST(LengthUnits, ALengthInEachSystem) {
  struct Case {
    double inches;
    std::string_view imperial_cut;
    std::string_view metric_cut;
    std::string_view imperial_message;
    std::string_view metric_message;
    std::string_view why;
  };
  const Case cases[] = {
      {31.909, "31.909 in", "810.5 mm", "31.91 in", "810.5 mm", "a 100 MHz design's Cmax"},
      {0.25, "0.250 in", "6.4 mm", "0.25 in", "6.35 mm", "6.35 mm is a tie, away from zero"},
      {3.0 / 32.0 / 2.0, "0.047 in", "1.2 mm", "0.04688 in", "1.191 mm", "a thin wire's radius"},
      {0.0, "0.000 in", "0.0 mm", "0 in", "0 mm", "nothing"},
      {-0.001, "-0.001 in", "0.0 mm", "-0.001 in", "-0.0254 mm",
       "a cut clear space that rounds to nothing is not negative"},
      {-0.03, "-0.030 in", "-0.8 mm", "-0.03 in", "-0.762 mm", "an overlap stays negative"},
      {9999.9 / 25.4, "393.697 in", "9999.9 mm", "393.7 in", "10 m",
       "the longest cut written in millimetres; a message has no digit for its tenth"},
      {9999.95 / 25.4, "393.699 in", "10.000 m", "393.7 in", "10 m",
       "what would round up to 10000.0 mm is written in metres"},
      {4284.888, "4284.888 in", "108.836 m", "4285 in", "108.8 m", "an HF cut list's total"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(cut_length_text(c.inches, LengthSystem::imperial), c.imperial_cut);
    EXPECT_EQ(cut_length_text(c.inches, LengthSystem::metric), c.metric_cut);
    EXPECT_EQ(message_length_text(c.inches, LengthSystem::imperial), c.imperial_message);
    EXPECT_EQ(message_length_text(c.inches, LengthSystem::metric), c.metric_message);
  }
}

// Tube is bought by the metre: a metric total is in metres from what would
// read 1000.0 mm on.
TEST(LengthUnits, ATotalOfTubeAsItIsBought) {
  EXPECT_EQ(bought_length_text(999.9 / 25.4, LengthSystem::metric), "999.9 mm");
  EXPECT_EQ(bought_length_text(999.95 / 25.4, LengthSystem::metric), "1.000 m");
  EXPECT_EQ(bought_length_text(299.124, LengthSystem::metric), "7.598 m");
  EXPECT_EQ(bought_length_text(299.124, LengthSystem::imperial), "299.124 in");
}

// Two lengths a message compares: four digits where they tell them apart,
// more where it takes more, in millimetres and metres as in inches.
TEST(LengthUnits, ComparedLengthsReadDifferentlyWhenTheyDiffer) {
  struct Case {
    double a;
    double b;
    LengthSystem system;
    std::string_view want_a;
    std::string_view want_b;
    std::string_view why;
  };
  const Case cases[] = {
      {0.25, 0.2501, LengthSystem::imperial, "0.25 in", "0.2501 in", "as compared_figures"},
      {0.25, 0.2501, LengthSystem::metric, "6.35 mm", "6.353 mm", "four digits tell them apart"},
      {0.4331503, 0.4331504, LengthSystem::metric, "11.002018 mm", "11.00202 mm",
       "a tenth of a micrometre apart takes eight digits"},
      {9999.0 / 25.4, 10001.0 / 25.4, LengthSystem::metric, "9999 mm", "10 m",
       "each in its own unit, as message_length_text writes it alone"},
      {10.0 / 0.0254, 10.0004 / 0.0254, LengthSystem::metric, "10 m", "10.0004 m",
       "metres take more digits as millimetres do"},
      {1.0, 1.0, LengthSystem::metric, "25.4 mm", "25.4 mm", "equal lengths read alike"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const auto [a, b] = compared_lengths(c.a, c.b, c.system);
    EXPECT_EQ(a, c.want_a);
    EXPECT_EQ(b, c.want_b);
  }
}

// The most a builder may give, in the unit it is written in and read back
// as the options read it: a figure in millimetres times 1 / 25.4.
TEST(LengthUnits, TheLengthAtMostIsWithinTheLimitAsReadBack) {
  struct Case {
    double limit;
    bool below;
    LengthSystem system;
    std::string_view want;
    std::string_view why;
  };
  const double mm = *inches_per("mm");
  const double m = *inches_per("m");
  const Case cases[] = {
      {0.4331503 / 2.0, true, LengthSystem::imperial, "0.2165 in", "as figure_at_most"},
      {0.4331503 / 2.0, true, LengthSystem::metric, "5.501 mm", "5.50101 mm, cut to four digits"},
      {5.5 * mm, false, LengthSystem::metric, "5.5 mm", "at the limit, as the options read 5.5mm"},
      {5.5 * mm, true, LengthSystem::metric, "5.499 mm", "below it, one digit less"},
      {12.7 * m, false, LengthSystem::metric, "12.7 m", "from 10 m on, metres"},
      {9999.5 * mm, false, LengthSystem::metric, "9.999 m",
       "what would read 10000 mm is in metres, and 10 m is above it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(length_at_most(c.limit, c.below, c.system), c.want);
  }
  // Read back as the options read it: never above the limit (never at it,
  // for below), and one unit in its fourth digit more would be.
  std::mt19937_64 random(20261225);
  std::uniform_real_distribution<double> exponent(-8.0, 8.0);
  for (int i = 0; i < 20000; ++i) {
    const double limit = std::pow(10.0, exponent(random));
    const bool below = i % 2 == 0;
    const std::string text = length_at_most(limit, below, LengthSystem::metric);
    const std::size_t space = text.find(' ');
    const double per = *inches_per(text.substr(space + 1));
    const double figure = std::strtod(text.c_str(), nullptr);
    ASSERT_TRUE(below ? figure * per < limit : figure * per <= limit)
        << std::hexfloat << limit << " gave " << text << " (seed 20261225)";
    const double unit = std::pow(10.0, std::floor(std::log10(figure)) - 3);
    ASSERT_GT((figure + 1.5 * unit) * per, limit) << std::hexfloat << limit << " gave " << text;
  }
}

}  // namespace
}  // namespace varnolt::sim
