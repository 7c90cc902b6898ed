// SPDX-License-Identifier: MIT
#include "model/vswr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string_view>

namespace varnolt::sim {
namespace {

TEST(Vswr, FromImpedance) {
  struct Case {
    double r;
    double x;
    double z0;
    double want;
    std::string_view why;
  };
  const double phi = std::numbers::phi;
  const Case cases[] = {
      {50, 0, 50, 1.0, "a perfect match is 1"},
      {100, 0, 50, 2.0, "twice the line's impedance"},
      {25, 0, 50, 2.0, "half of it gives the same"},
      {150, 0, 75, 2.0, "against another line"},
      {50, 50, 50, phi * phi, "|G| = 1/sqrt(5): VSWR is the golden ratio squared"},
      {50, -50, 50, phi * phi, "the sign of X does not matter"},
      {0, 30, 50, std::numeric_limits<double>::infinity(), "a pure reactance reflects all"},
      {-5, 0, 50, std::numeric_limits<double>::infinity(), "so does a negative resistance"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const double got = vswr(c.r, c.x, c.z0);
    if (std::isinf(c.want)) {
      EXPECT_EQ(got, c.want);
    } else {
      EXPECT_NEAR(got, c.want, 1e-12 * c.want) << std::hexfloat << got;
    }
  }
  // And exactly 1, with no rounding on the way: a table shows 1.00, not 1.01.
  EXPECT_EQ(vswr(50, 0, 50), 1.0);
}

}  // namespace
}  // namespace varnolt::sim
