// SPDX-License-Identifier: MIT
// The design rules: the exact constants, the two ways of settling Cmin, the
// ratio check at its edge, and what negative and absurd answers lead to.
#include "dimension_rules.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "figure_format.h"

namespace {

using varnolt::CminSource;
using varnolt::compute_design;
using varnolt::DesignInputs;

// The string copies the characters because format_figure returns its Figure by value, and a view
// into that temporary would dangle once the function returned.
std::string figure(double v) { return std::string(varnolt::format_figure(v).view()); }

TEST(ComputeDesign, CalculatesTheApexForA100MHzDesign) {
  // The inputs are Fmin, Cmin, the disc's count and the cone's count, in that order. The gaps
  // below show which is which: 100.244 / 8 = 12.531 for the cone and 70.171 / 4 = 17.543 for the
  // disc.
  const auto r = compute_design({100.0, 0.0, 4, 8});
  EXPECT_EQ(r.cmin_source, CminSource::calculated);
  EXPECT_FALSE(r.ratio_too_small);
  // With a calculated Cmin the ratio is left at exactly zero and is not worked out.
  EXPECT_EQ(r.ratio, 0.0);
  EXPECT_EQ(r.cmax, r.ls);
  // The figures of the 100 MHz design that builders have cut by.
  const struct {
    std::string_view field;
    double value;
    std::string_view want;
  } figures[] = {
      {"lv", r.lv, "28.340"},
      {"ls", r.ls, "31.909"},
      {"d", r.d, "22.336"},
      {"cmin", r.cmin, "1.444"},
      {"s", r.s, "0.433"},
      {"circ_cmin", r.circ_cmin, "4.536"},
      {"circ_cmax", r.circ_cmax, "100.244"},
      {"circ_d", r.circ_d, "70.171"},
      {"gap_cone_at_cmin", r.gap_cone_at_cmin, "0.567"},
      {"gap_cone_at_tips", r.gap_cone_at_tips, "12.531"},
      {"gap_disc_at_tips", r.gap_disc_at_tips, "17.543"},
      {"fc", r.fc, "88.816"},
      {"four_fmin", r.four_fmin, "400.000"},
      {"ten_fmin", r.ten_fmin, "1000.000"},
  };
  for (const auto& f : figures) {
    EXPECT_EQ(figure(f.value), f.want) << f.field;
  }
}

TEST(ComputeDesign, UsesTheFactorOneUnitAboveTheNearestDouble) {
  // 3190.874 / 4 is 797.7185, a tie at three decimals, and the last bit of
  // the factor decides it: Ls is a quarter of 0x40A8EDBF7CED9169, exactly.
  const auto r = compute_design({4.0, 0.0, 4, 8});
  // Dividing by 4 lowers the exponent by two and leaves the mantissa alone, so 0x40A8EDBF7CED9169
  // becomes 0x4088EDBF7CED9169 and the factor's last bit can be checked directly.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(r.ls), 0x4088EDBF7CED9169U) << std::hexfloat << r.ls;
  EXPECT_EQ(figure(r.ls), "797.719");
  EXPECT_EQ(figure(r.cmax), "797.719");
  // The double nearest 797.7185, one unit lower: what the plain literal
  // 3190.874 would have given.
  EXPECT_EQ(figure(std::bit_cast<double>(0x4088EDBF7CED9168)), "797.718");
}

TEST(ComputeDesign, TreatsEitherZeroAsNoApexGiven) {
  // An answer of "-0" converts to -0.0, so both zeros can come from the dialogue. They compare
  // equal, which is why the failure messages tell them apart by the sign bit.
  for (const double zero : {0.0, -0.0}) {
    const auto r = compute_design({100.0, zero, 4, 8});
    EXPECT_EQ(r.cmin_source, CminSource::calculated) << std::signbit(zero);
    EXPECT_EQ(figure(r.cmin), "1.444") << std::signbit(zero);
    EXPECT_EQ(figure(r.s), "0.433") << std::signbit(zero);
  }
}

TEST(ComputeDesign, ChecksASpecifiedApexAtTheRatioOf22) {
  const double ls = compute_design({100.0, 0.0, 4, 8}).ls;
  // The largest Cmin whose ratio Ls / Cmin is still exactly 22.
  double at_22 = ls / 22.0;
  // The division rounds, so a neighbour of ls / 22 may also give exactly 22. The loop climbs while
  // the next double up still does. The 1e9 only sets the direction of the step.
  while (ls / std::nextafter(at_22, 1e9) == 22.0) {
    at_22 = std::nextafter(at_22, 1e9);
  }
  // Guards the table below: unless the quotient is exactly 22, its first two rows would not sit on
  // either side of the limit.
  ASSERT_EQ(ls / at_22, 22.0);

  const struct {
    double cmin;
    bool too_small;
    const char* why;
  } cases[] = {
      {at_22, true, "a ratio of exactly 22 is too small"},
      {std::nextafter(at_22, 0.0), false, "one just above 22 is not"},
      {2.0, true, "a ratio near 16 is too small"},
      {1.0, false, "a ratio near 32 is fine"},
      {-1.0, true, "a negative Cmin gives a negative ratio"},
      {std::numeric_limits<double>::quiet_NaN(), false, "a ratio that is not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const auto r = compute_design({100.0, c.cmin, 4, 8});
    EXPECT_EQ(r.cmin_source, CminSource::specified);
    // Compared by bits because the NaN row would fail an ordinary comparison, NaN being unequal
    // even to itself.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(r.cmin), std::bit_cast<std::uint64_t>(c.cmin));
    // A comparison with NaN is false, so a NaN ratio does not count as 22 or less and raises no
    // warning.
    EXPECT_EQ(r.ratio_too_small, c.too_small) << std::hexfloat << r.ratio;
  }
}

TEST(ComputeDesign, CarriesNegativeAnswersThroughAsTheyCome) {
  // The sign passes through each formula: 0.3 * -1 = -0.300 for S, pi * -1 = -3.142 for the
  // circumference, and -3.142 / 8 = -0.393 for the gap.
  const auto negative_apex = compute_design({100.0, -1.0, 4, 8});
  EXPECT_EQ(figure(negative_apex.ratio), "-31.909");
  EXPECT_EQ(figure(negative_apex.s), "-0.300");
  EXPECT_EQ(figure(negative_apex.circ_cmin), "-3.142");
  EXPECT_EQ(figure(negative_apex.gap_cone_at_cmin), "-0.393");

  // Here the counts are negative and Cmin is not, so the gaps take their sign from the divisor:
  // 3.142 / -8 = -0.393.
  const auto negative_counts = compute_design({100.0, 1.0, -4, -8});
  EXPECT_EQ(figure(negative_counts.gap_cone_at_cmin), "-0.393");
  EXPECT_EQ(figure(negative_counts.gap_cone_at_tips), "-12.531");
  EXPECT_EQ(figure(negative_counts.gap_disc_at_tips), "-17.543");

  const auto one_radial = compute_design({100.0, 0.0, 1, 1});
  // Exact equality is right here, as dividing a double by 1 changes no bit.
  EXPECT_EQ(one_radial.gap_cone_at_tips, one_radial.circ_cmax) << "one gap: the whole way round";
  EXPECT_EQ(one_radial.gap_disc_at_tips, one_radial.circ_d);
}

TEST(ComputeDesign, OverflowsOnlyWhereTheFiguresDo) {
  const double largest = std::numeric_limits<double>::max();
  // 2834 / 1e-306 is about 2.8e309, past the largest double of about 1.8e308.
  const auto tiny = compute_design({1e-306, 0.0, 4, 8});
  EXPECT_EQ(figure(tiny.lv), "inf") << "2834 / Fmin beyond the largest double";

  // Ten times an eighth of the largest double is 1.25 times it and overflows, while four times is
  // half of it and stays finite.
  const auto beyond_tenth = compute_design({largest / 8.0, 0.0, 4, 8});
  EXPECT_EQ(figure(beyond_tenth.ten_fmin), "inf");
  EXPECT_NE(figure(beyond_tenth.four_fmin), "inf");

  // Four times half the largest double is twice it, so this figure overflows too.
  const auto beyond_quarter = compute_design({largest / 2.0, 0.0, 4, 8});
  EXPECT_EQ(figure(beyond_quarter.four_fmin), "inf");
  EXPECT_TRUE(std::isfinite(beyond_quarter.fc)) << "the cutoff factor is below 1";
}

}  // namespace
