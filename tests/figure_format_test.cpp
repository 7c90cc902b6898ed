// SPDX-License-Identifier: MIT
// The report's figures: exact three-decimal rounding of a double's binary
// value, halfway cases away from zero, every integer digit written.
#include "figure_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "support/figure_by_expansion.h"
#include "support/largest_double.h"

namespace {

using varnolt::format_figure;
using varnolt_test::figure_by_expansion;
using varnolt_test::largest_double_figure;

struct FigureCase {
  double value;
  // The wanted text itself, not a number, because the minus sign of "-0.000" and the trailing
  // zeros are part of what is checked.
  std::string_view want;
  std::string_view why;
};

TEST(FormatFigure, RoundsTheExactBinaryValueHalfwayAwayFromZero) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // What counts is the stored binary value, not the decimal in the source. 0.0625 is 1/16 and is
  // held exactly, so 62.5 thousandths is a true tie and becomes 63. The literal 1.0005 is no tie
  // at all, since the double nearest to it lies slightly lower and rounds down.
  const FigureCase cases[] = {
      {0.0625, "0.063", "an exact tie goes away from zero, not to even"},
      {-0.0625, "-0.063", "the same for negatives"},
      {0.1875, "0.188", "a tie whose lower neighbour is even"},
      {1.0005, "1.000", "1.0005 is stored just below the tie"},
      {0.0005, "0.001", "0.0005 is stored just above the tie"},
      {123.4565, "123.457", "stored 2e-12 above the tie"},
      {2.675, "2.675", "exact enough at three decimals"},
      {-0.0004, "-0.000", "a negative value that rounds to zero keeps its sign"},
      {-std::numeric_limits<double>::denorm_min(), "-0.000", "even the least one"},
      {std::numeric_limits<double>::denorm_min(), "0.000", "the least positive value"},
      {0.0, "0.000", "zero"},
      {-0.0, "0.000", "minus zero has no sign"},
      {0.9995, "1.000", "rounding carries into the integer part"},
      {28.34, "28.340", "trailing zeros are written"},
      {1000.0, "1000.000", "no digit grouping"},
      {10000000000000.0625, "10000000000000.063", "a tie at 10^13"},
      {99999999999999.98, "99999999999999.984", "just below 10^14, in full"},
      {1e14, "100000000000000.000", "10^14, in full"},
      {0x1p52 - 0.5, "4503599627370495.500", "2^52 - 1/2: the largest value with a fraction"},
      {0x1p52, "4503599627370496.000", "2^52: the least value with no fraction bits"},
      {0x1p53 - 1.0, "9007199254740991.000", "2^53 - 1: the largest value worked in thousandths"},
      {0x1p53, "9007199254740992.000", "2^53: the least value written as a plain integer"},
      {0x1p63 - 1024.0, "9223372036854774784.000", "the largest integer written from 64 bits"},
      {0x1p63, "9223372036854775808.000", "2^63: the least one written by the wide product"},
      {1e23, "99999999999999991611392.000", "a large value's exact digits, not 1e23"},
      {inf, "inf", "infinite"},
      {-inf, "-inf", "negative infinite"},
      {nan, "nan", "not a number"},
      {std::copysign(nan, -1.0), "-nan", "not a number, with its sign bit set"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // The hexfloat output shows the exact double, which a message in rounded decimal could make
    // look like a tie when it is not.
    EXPECT_EQ(format_figure(c.value).view(), c.want) << std::hexfloat << c.value;
  }
}

TEST(FormatFigure, WritesEveryDigitOfTheLargestDouble) {
  EXPECT_EQ(format_figure(std::numeric_limits<double>::max()).view(), largest_double_figure);
  EXPECT_EQ(format_figure(-std::numeric_limits<double>::max()).view(),
            "-" + std::string(largest_double_figure));
  // The figure is 309 + 1 + 3 = 313 characters, and its sign makes 314. The capacity has to match,
  // because append cuts what does not fit without reporting it, and a smaller one would lose
  // decimals.
  EXPECT_EQ(largest_double_figure.size() + 1, varnolt::figure_capacity) << "with its minus sign";
}

TEST(FormatFigure, AgreesWithTheExactExpansionOnRandomValues) {
  // A fixed seed, repeated in the failure message with the round, lets a mismatch be found again.
  const std::uint32_t seed = 1226;
  std::mt19937_64 random(seed);
  for (int round = 0; round < 100000; ++round) {
    double v = 0.0;
    switch (round % 3) {
      case 0:  // any finite double up to 2^60
        do {
          v = std::bit_cast<double>(random());
        } while (!std::isfinite(v) || std::fabs(v) > 0x1p60);
        break;
      case 1:  // an exact tie: an odd number of sixteen-thousandths
        v = static_cast<double>(random() % 100000000 * 2 + 1) / 2000.0 / 8.0;
        break;
      default:  // an ordinary figure
        v = std::uniform_real_distribution<double>(-1e6, 1e6)(random);
    }
    const std::string want = figure_by_expansion(v);
    // Whole texts are compared, so a wrong sign, a missing zero or a lost digit counts as much as
    // a wrong rounding.
    if (format_figure(v).view() != want) {
      ADD_FAILURE() << "seed " << seed << ", round " << round << ": " << std::hexfloat << v
                    << " gives " << format_figure(v).view() << ", expansion " << want;
      // Stops at the first mismatch, since ADD_FAILURE alone would let the remaining rounds go on
      // and flood the output.
      return;
    }
  }
}

}  // namespace
