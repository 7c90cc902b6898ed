// SPDX-License-Identifier: MIT
// The geometry is checked against the design's own lengths by a second
// method (the cone radial's two ends, Ls apart), not by restating it.
#include "model/geometry.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string_view>

namespace varnolt::sim {
namespace {

DesignInputs inputs(double fmin, double cmin = 0.0) {
  DesignInputs in;
  in.fmin = fmin;
  in.cmin_entered = cmin;
  return in;
}

TEST(Geometry, TheLengthsTheProgramRepresents) {
  struct Case {
    double inches;
    bool representable;
    std::string_view why;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {1e-12, true, "the shortest"},
      {1e100, true, "the longest"},
      {std::nextafter(1e-12, 0.0), false, "just below the shortest"},
      {std::nextafter(1e100, inf), false, "just above the longest"},
      {0.0, false, "nothing"},
      {-1.0, false, "negative"},
      {inf, false, "infinite"},
      {std::numeric_limits<double>::quiet_NaN(), false, "not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(representable_length(c.inches), c.representable) << std::hexfloat << c.inches;
    EXPECT_EQ(radius_rejection(c.inches).empty(), c.representable);
  }
  EXPECT_EQ(radius_rejection(1e-13),
            "the wire radius (1e-13 in) is outside the lengths nec2c can solve (1e-12 to 1e+100 "
            "in).");
}

// The cone built to Ls and Cmax on a ring of Cmin: its radial's ends are Ls
// apart, whatever the size, up to the longest length (where Ls^2 would
// overflow).
TEST(Geometry, TheConeStandsAsBuilt) {
  for (const double fmin : {100.0, 7.1, 1e-96, 1e13}) {
    SCOPED_TRACE(fmin);
    const GeometryOutcome built = design_geometry(inputs(fmin));
    ASSERT_TRUE(built.geometry) << built.rejection;
    const DesignGeometry& g = *built.geometry;
    const DesignResult& d = g.design;
    EXPECT_EQ(g.rim, (d.cmax - d.cmin) / 2);
    ASSERT_TRUE(std::isfinite(g.cone_height));
    EXPECT_NEAR(std::hypot(g.rim, g.cone_height) / d.ls, 1.0, 1e-15);
    EXPECT_NEAR(std::sin(g.half_angle * std::numbers::pi / 180) * d.ls / g.rim, 1.0, 1e-14);
  }
}

TEST(Geometry, WhatItCannotRepresent) {
  struct Case {
    DesignInputs in;
    std::string_view rejection;
    std::string_view why;
  };
  const Case cases[] = {
      {inputs(1e-320), "its slant height Ls (inf in) is not a finite length.",
       "beyond the largest number"},
      {inputs(1e-160),
       "its slant height Ls (3.191e+163 in) is outside the lengths nec2c can solve (1e-12 to "
       "1e+100 in).",
       "finite, but Ls^2 is not"},
      {inputs(100, 1e-13),
       "its apex diameter Cmin (1e-13 in) is outside the lengths nec2c can solve (1e-12 to "
       "1e+100 in).",
       "an apex too small"},
      {inputs(100, 31.909),
       "Cmin (31.909 in) is not smaller than Cmax (31.9087 in): the cone would not open "
       "downwards.",
       "a cone with no slant; the figures show the difference"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const GeometryOutcome built = design_geometry(c.in);
    EXPECT_FALSE(built.geometry);
    EXPECT_EQ(built.rejection, c.rejection);
  }
}

// Every quarter turn lies exactly on an axis, so that the deck writes its
// zeros as zeros; the rest are the circle's.
TEST(Geometry, RadialAzimuths) {
  struct Case {
    int i;
    int n;
    double cos;
    double sin;
    std::string_view why;
  };
  const Case quarters[] = {
      {0, 8, 1, 0, "the first along +x"}, {2, 8, 0, 1, "a quarter turn"},
      {4, 8, -1, 0, "half a turn"},       {6, 8, 0, -1, "three quarters"},
      {8, 8, 1, 0, "the whole turn"},     {1, 4, 0, 1, "four radials"},
      {3, 12, 0, 1, "twelve radials"},    {1, 1, 1, 0, "a single radial's whole turn"},
  };
  for (const Case& c : quarters) {
    SCOPED_TRACE(c.why);
    const Azimuth u = radial_azimuth(c.i, c.n);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(u.cos), std::bit_cast<std::uint64_t>(c.cos))
        << "no -0 and no 6e-17";
    EXPECT_EQ(std::bit_cast<std::uint64_t>(u.sin), std::bit_cast<std::uint64_t>(c.sin));
    EXPECT_EQ(u.radians, 2 * std::numbers::pi * c.i / c.n);
  }
  for (const int n : {3, 5, 6, 16}) {
    for (int i = 0; i <= n; ++i) {
      const Azimuth u = radial_azimuth(i, n);
      EXPECT_NEAR(std::atan2(u.sin, u.cos), std::remainder(u.radians, 2 * std::numbers::pi), 1e-15)
          << i << " of " << n;
      EXPECT_NEAR(std::hypot(u.cos, u.sin), 1.0, 1e-15);
    }
  }
}

// Neighbouring radials' centre lines, measured between the points their
// azimuths give on the circle.
TEST(Geometry, NeighbourCentres) {
  for (const int n : {2, 3, 4, 8, 16, 999}) {
    const Azimuth a = radial_azimuth(0, n);
    const Azimuth b = radial_azimuth(1, n);
    const double across = 1.444;
    const double measured = std::hypot(across / 2 * (b.cos - a.cos), across / 2 * (b.sin - a.sin));
    EXPECT_NEAR(neighbour_centres(across, n), measured, 1e-15) << n << " radials";
    EXPECT_LT(neighbour_centres(across, n), std::numbers::pi * across / n)
        << "shorter than the gap along the circle";
  }
}

TEST(Geometry, TheDesignPerMegahertz) {
  const DesignResult& unit = design_per_mhz();
  const DesignResult at_100 = compute_design(inputs(100));
  EXPECT_NEAR(unit.fc * 100 / at_100.fc, 1.0, 1e-15);
  EXPECT_NEAR(unit.ten_fmin * 100 / at_100.ten_fmin, 1.0, 1e-15);
  EXPECT_EQ(&design_per_mhz(), &unit) << "made once";
}

}  // namespace
}  // namespace varnolt::sim
