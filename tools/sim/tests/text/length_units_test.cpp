// SPDX-License-Identifier: MIT
#include "text/length_units.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace varnolt::sim {
namespace {

// Each unit a builder may type, by its exact definition (1 in = 25.4 mm),
// and how a length given in it is written back.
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
      {"FT", std::nullopt, 12.0, "12 in"},
      {"Mm", std::nullopt, 1.0, "1 in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    EXPECT_EQ(inches_per(c.unit), c.inches_per);
    EXPECT_EQ(length_text(c.inches, c.unit), c.written);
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

}  // namespace
}  // namespace varnolt::sim
