// SPDX-License-Identifier: MIT
#include "model/vswr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string_view>
#include <vector>

namespace varnolt::sim {
namespace {

// Each expected value follows from |G| = |Z - Z0| / |Z + Z0| and VSWR = (1 + |G|) / (1 - |G|). For
// 100 ohms on a 50 ohm line, |G| is 50 / 150 and the VSWR 2.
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
    // Infinity needs its own branch: a tolerance of 1e-12 * infinity is itself infinite and would
    // let a finite result pass.
    if (std::isinf(c.want)) {
      EXPECT_EQ(got, c.want);
    } else {
      EXPECT_NEAR(got, c.want, 1e-12 * c.want) << std::hexfloat << got;
    }
  }
  // And exactly 1, with no rounding on the way: a table shows 1.00, not 1.01.
  EXPECT_EQ(vswr(50, 0, 50), 1.0);
}

// Where the band starts: its lower edge, and the first point after the fall
// from it, a flat step still part of the fall.
TEST(Vswr, WhereTheBandStarts) {
  struct Case {
    std::vector<double> vswrs;
    std::optional<std::size_t> edge;
    // Index of the first point higher than the one before it, counted from the edge on: in the
    // first case 2.5, at index 5. Empty when the sweep ends without such a rise.
    std::optional<std::size_t> past_fall;
    const char* why;
  };
  const Case cases[] = {
      {{9, 4, 2.9, 2, 2, 2.5, 1.8}, 2, 5, "falls to 2, flat, then a bump"},
      {{9, 2.5, 2, 1.5}, 1, std::nullopt, "falls to the end of the sweep"},
      {{9, 5, 4}, std::nullopt, std::nullopt, "never below 3"},
      {{2, 2.2}, 0, 1, "below 3 from the first point"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<SweepPoint> points;
    for (const double v : c.vswrs) {
      // The 50 and 0 are the same in every point, so the expected indices can come only from the
      // VSWR stored last.
      points.push_back({100.0 + static_cast<double>(points.size()), 50, 0, v});
    }
    const std::optional<BandStart> start = band_start(points);
    // Past this check a start implies an expected edge, so *c.edge below is never read from an
    // empty optional.
    ASSERT_EQ(start.has_value(), c.edge.has_value());
    if (start) {
      EXPECT_EQ(start->edge, *c.edge);
      EXPECT_EQ(start->past_fall, c.past_fall);
    }
  }
}

}  // namespace
}  // namespace varnolt::sim
