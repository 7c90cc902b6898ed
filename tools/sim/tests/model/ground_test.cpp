// SPDX-License-Identifier: MIT
#include "model/ground.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace varnolt::sim {
namespace {

TEST(Mounting, GroundsByName) {
  struct Case {
    std::string_view name;
    std::string_view text;
    std::string_view why;
  };
  const Case cases[] = {
      {"free", "free space", "no ground"},
      {"perfect", "perfect ground", "its own image"},
      {"sea", "sea ground (permittivity 80, conductivity 5 S/m)", "NEC2's usual table"},
      {"fresh", "fresh ground (permittivity 80, conductivity 0.001 S/m)", "fresh water"},
      {"very-good", "very-good ground (permittivity 20, conductivity 0.0303 S/m)",
       "rich farmland, marsh"},
      {"average", "average ground (permittivity 13, conductivity 0.005 S/m)", "the usual one"},
      {"poor", "poor ground (permittivity 5, conductivity 0.001 S/m)", "sandy, rocky"},
      {"city", "city ground (permittivity 3, conductivity 0.001 S/m)",
       "city and industrial ground, not a second poor ground"},
  };
  ASSERT_EQ(named_grounds().size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const auto ground = ground_named(c.name);
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground_text(*ground), c.text);
  }
  const auto capital = ground_named("Average");
  ASSERT_TRUE(capital) << "a name in any case, as a builder may type it";
  EXPECT_EQ(ground_text(*capital), "average ground (permittivity 13, conductivity 0.005 S/m)")
      << "written in the list's own spelling";
  EXPECT_FALSE(ground_named("averagex"));
  EXPECT_FALSE(ground_named(""));
  const Ground own{GroundKind::real, "", 10.0, 0.0125};
  EXPECT_EQ(ground_text(own), "a ground of permittivity 10 and conductivity 0.0125 S/m");
}

// A name stands for constants of its own: two names for one ground would
// let a builder believe they compared two.
TEST(Mounting, NoTwoRealGroundsAlike) {
  const std::vector<Ground>& grounds = named_grounds();
  for (std::size_t i = 0; i < grounds.size(); ++i) {
    for (std::size_t j = i + 1; j < grounds.size(); ++j) {
      if (grounds[i].kind == GroundKind::real && grounds[j].kind == GroundKind::real) {
        EXPECT_FALSE(grounds[i].permittivity == grounds[j].permittivity &&
                     grounds[i].conductivity == grounds[j].conductivity)
            << grounds[i].name << " and " << grounds[j].name;
      }
    }
  }
}

}  // namespace
}  // namespace varnolt::sim
