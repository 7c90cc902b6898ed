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

}  // namespace
}  // namespace varnolt::sim
