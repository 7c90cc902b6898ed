// SPDX-License-Identifier: MIT
#include "model/wire_gauge.h"

#include <gtest/gtest.h>

#include <string_view>

#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// Each gauge's diameter as the outputs write it, four significant digits,
// against the standard's table; and the names that are no gauge.
TEST(WireGauge, GaugesByName) {
  struct Case {
    std::string_view name;
    std::string_view gauge;     // as shown; empty for a name refused
    std::string_view diameter;  // inches, four significant digits
    std::string_view why;
  };
  const Case cases[] = {
      {"12awg", "12 AWG", "0.08081", "the house wire of a wire disc-cone"},
      {"8AWG", "8 AWG", "0.1285", "the case of the letters is free"},
      {"24 awg", "24 AWG", "0.0201", "a space before the unit, and 0.02010 without its zero"},
      {"36awg", "36 AWG", "0.005", "the formula's fixed point: 0.005 in exactly"},
      {"0awg", "0 AWG", "0.3249", "0 is a gauge"},
      {"0000awg", "0000 AWG", "0.46", "4/0, the thickest, 0.46 in exactly"},
      {"00awg", "00 AWG", "0.3648", "2/0"},
      {"40awg", "40 AWG", "0.003145", "the thinnest taken"},
      {"41awg", "", "", "past the table"},
      {"00000awg", "", "", "no 5/0"},
      {"012awg", "", "", "no gauge is written with a leading zero"},
      {"12.5awg", "", "", "no half gauges"},
      {"12swg", "", "", "the British gauge is another table"},
      {"12", "", "", "a bare number is a radius's business"},
      {"awg", "", "", "no number"},
      {"-2awg", "", "", "no sign"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const auto gauge = wire_gauge_named(c.name);
    ASSERT_EQ(gauge.has_value(), !c.gauge.empty()) << c.name;
    if (gauge) {
      EXPECT_EQ(gauge_text(*gauge), c.gauge);
      EXPECT_EQ(figure_text(gauge->diameter), c.diameter);
    }
  }
}

}  // namespace
}  // namespace varnolt::sim
