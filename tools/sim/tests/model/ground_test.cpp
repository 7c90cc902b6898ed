// SPDX-License-Identifier: MIT
#include "model/ground.h"

#include <gtest/gtest.h>

#include <string_view>

#include "nec/deck.h"

namespace varnolt::sim {
namespace {

TEST(Mounting, GroundsByName) {
  struct Case {
    std::string_view name;
    std::string_view text;
    std::string_view card;
  };
  const Case cases[] = {
      {"free", "free space", ""},
      {"perfect", "perfect ground", "GN 1\n"},
      {"sea", "sea ground (permittivity 80, conductivity 5 S/m)", "GN 2 0 0 0 80 5\n"},
      {"fresh", "fresh ground (permittivity 80, conductivity 0.001 S/m)", "GN 2 0 0 0 80 0.001\n"},
      {"very-good", "very-good ground (permittivity 20, conductivity 0.0303 S/m)",
       "GN 2 0 0 0 20 0.0303\n"},
      {"average", "average ground (permittivity 13, conductivity 0.005 S/m)",
       "GN 2 0 0 0 13 0.005\n"},
      {"poor", "poor ground (permittivity 5, conductivity 0.001 S/m)", "GN 2 0 0 0 5 0.001\n"},
      {"city", "city ground (permittivity 5, conductivity 0.001 S/m)", "GN 2 0 0 0 5 0.001\n"},
  };
  ASSERT_EQ(named_grounds().size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto ground = ground_named(c.name);
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground_text(*ground), c.text);
    EXPECT_EQ(ground_card(*ground), c.card);
  }
  EXPECT_FALSE(ground_named("Average")) << "names are the builder's, as typed";
  EXPECT_FALSE(ground_named(""));
  const Ground own{GroundKind::real, "", 10.0, 0.0125};
  EXPECT_EQ(ground_text(own), "a ground of permittivity 10 and conductivity 0.0125 S/m");
  EXPECT_EQ(ground_card(own), "GN 2 0 0 0 10 0.0125\n");
}

TEST(Mounting, HeightsInTheirUnits) {
  EXPECT_EQ(inches_per(""), 1.0);
  EXPECT_EQ(inches_per("in"), 1.0);
  EXPECT_EQ(inches_per("ft"), 12.0);
  EXPECT_EQ(inches_per("m"), 1.0 / 0.0254);
  EXPECT_FALSE(inches_per("yd"));
  EXPECT_FALSE(inches_per("FT"));
  EXPECT_EQ(height_text(120.0, "ft"), "10 ft (120 in)");
  EXPECT_EQ(height_text(3.0 / 0.0254, "m"), "3 m (118.11 in)");
  EXPECT_EQ(height_text(120.0, ""), "120 in");
  EXPECT_EQ(height_text(120.0, "in"), "120 in");
}

}  // namespace
}  // namespace varnolt::sim
