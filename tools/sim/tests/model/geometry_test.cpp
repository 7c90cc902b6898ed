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
    EXPECT_EQ(radius_refusal(c.inches).empty(), c.representable);
  }
  EXPECT_EQ(radius_refusal(1e-13),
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
    ASSERT_TRUE(built.geometry) << built.refusal;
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
    std::string_view refusal;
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
    EXPECT_EQ(built.refusal, c.refusal);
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

// With nothing given, the design is the calculator's, bit for bit: the
// circumferences and gaps worked out again for given lengths are worked
// out as it works them.
TEST(Geometry, NothingGivenIsTheCalculatorsDesign) {
  for (const double fmin : {100.0, 7.1, 433.92}) {
    for (const double cmin : {0.0, 1.2}) {
      SCOPED_TRACE(fmin);
      DesignInputs in = inputs(fmin, cmin);
      in.disc_radials = 16;
      in.cone_radials = 6;
      const DesignResult want = compute_design(in);
      const GeometryOutcome built = design_geometry(in);
      ASSERT_TRUE(built.geometry) << built.refusal;
      const DesignResult& got = built.geometry->design;
      const double pairs[][2] = {{got.ls, want.ls},
                                 {got.cmax, want.cmax},
                                 {got.d, want.d},
                                 {got.cmin, want.cmin},
                                 {got.s, want.s},
                                 {got.ratio, want.ratio},
                                 {got.circ_cmin, want.circ_cmin},
                                 {got.circ_cmax, want.circ_cmax},
                                 {got.circ_d, want.circ_d},
                                 {got.gap_cone_at_cmin, want.gap_cone_at_cmin},
                                 {got.gap_cone_at_tips, want.gap_cone_at_tips},
                                 {got.gap_disc_at_tips, want.gap_disc_at_tips}};
      for (const auto& [g, w] : pairs) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(g), std::bit_cast<std::uint64_t>(w))
            << std::hexfloat << g << " against " << w;
      }
      EXPECT_EQ(got.ratio_too_small, want.ratio_too_small);
    }
  }
}

// Given lengths take the calculator's places and change no other; what
// follows from them follows; a Cmin of 0 is a point, S the calculated
// design's.
TEST(Geometry, GivenLengthsAreBuiltAsGiven) {
  const DesignResult calculated = compute_design(inputs(100));
  GivenLengths given;
  given.ls = GivenLength{30.0, ""};
  given.d = GivenLength{25.0, "in"};
  const GeometryOutcome built = design_geometry(inputs(100), given);
  ASSERT_TRUE(built.geometry) << built.refusal;
  const DesignResult& d = built.geometry->design;
  EXPECT_EQ(d.ls, 30.0);
  EXPECT_EQ(d.d, 25.0);
  EXPECT_EQ(d.cmax, calculated.cmax) << "Cmax stays the calculator's";
  EXPECT_EQ(d.cmin, calculated.cmin) << "so does the calculated Cmin, Ls / 22.1 of its Ls";
  EXPECT_EQ(d.circ_d, compute_design(inputs(100, 25.0)).circ_cmin) << "its pi, 3.1415927";
  EXPECT_EQ(d.gap_disc_at_tips, d.circ_d / 4);
  const double rim = (calculated.cmax - calculated.cmin) / 2;
  EXPECT_DOUBLE_EQ(built.geometry->cone_height, std::sqrt(30.0 * 30.0 - rim * rim));

  GivenLengths point;
  point.cmin = GivenLength{0.0, "mm"};
  const GeometryOutcome apex = design_geometry(inputs(100), point);
  ASSERT_TRUE(apex.geometry) << apex.refusal;
  EXPECT_EQ(apex.geometry->design.cmin, 0.0);
  EXPECT_EQ(apex.geometry->design.s, calculated.s);
  EXPECT_EQ(apex.geometry->design.gap_cone_at_cmin, 0.0);
  EXPECT_FALSE(apex.geometry->design.ratio_too_small);

  GivenLengths long_ls;
  long_ls.ls = GivenLength{600.0, ""};
  const GeometryOutcome with_cmin = design_geometry(inputs(100, 23.0), long_ls);
  ASSERT_TRUE(with_cmin.geometry);
  EXPECT_FALSE(with_cmin.geometry->design.ratio_too_small)
      << "Ls / Cmin of the Ls given: 600 / 23, not 31.9 / 23";
}

TEST(Geometry, GivenLengthsThatMakeNoConeAreRefused) {
  struct Case {
    GivenLengths given;
    std::string_view want;
  };
  Case cases[4];
  cases[0].given.ls = GivenLength{10.0, ""};
  cases[0].want =
      "Ls (10 in) is shorter than the cone's rim, (Cmax - Cmin) / 2 (15.23 in): its radials "
      "cannot reach down from the apex to Cmax. Give a longer --ls or a smaller --cmax.";
  cases[1].given.ls = GivenLength{15.0, ""};
  cases[1].given.cmax = GivenLength{30.0, ""};
  cases[1].given.cmin = GivenLength{0.0, ""};
  cases[1].want =
      "Ls (15 in) is no longer than the cone's rim, (Cmax - Cmin) / 2 (15 in): its radials "
      "cannot reach down from the apex to Cmax. Give a longer --ls or a smaller --cmax.";
  cases[2].given.cmax = GivenLength{1.0, ""};
  cases[2].want =
      "Cmin (1.444 in) is not smaller than Cmax (1 in): the cone would not open "
      "downwards.";
  cases[3].given.s = GivenLength{1e-13, ""};
  cases[3].want =
      "its disc-to-cone space S (1e-13 in) is outside the lengths nec2c can solve (1e-12 to "
      "1e+100 in).";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    const GeometryOutcome built = design_geometry(inputs(100), c.given);
    EXPECT_FALSE(built.geometry);
    EXPECT_EQ(built.refusal, c.want);
  }
}

}  // namespace
}  // namespace varnolt::sim
