// SPDX-License-Identifier: MIT
// The decimal-to-double engine on its own, at the edge of each of its ways
// to the nearest double: one operation on doubles, exact 128-bit arithmetic
// and exact wide arithmetic, with the ties, the near-ties that only the bits
// below the top 64 settle, the subnormal edge and overflow.
#include "decimal_to_double.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace {

using varnolt::decimal_to_double;

std::string hex(double v) {
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), "%a (bits %016" PRIx64 ")", v,
                std::bit_cast<std::uint64_t>(v));
  return text.data();
}

struct Case {
  std::uint64_t w;
  int q;
  bool negative;
  double want;
  std::string_view why;
};

constexpr double inf = std::numeric_limits<double>::infinity();

// Each want is the exact value rounded by hand (Python's correctly rounded
// float of the decimal), written as the hex float it is.
constexpr Case fast_path_and_128_bits[] = {
    {9007199254740992, 22, false, 0x1.0f0cf064dd592p+126,
     "w = 2^53 and q = 22: the last case for one operation on doubles"},
    {9007199254740993, 22, false, 0x1.0f0cf064dd593p+126, "w = 2^53 + 1: 128 bits instead"},
    {9007199254740993, 0, false, 0x1p53, "a tie goes to even: 2^53 + 1 -> 2^53"},
    {9007199254740995, 0, false, 0x1.0000000000002p+53, "and upward: 2^53 + 3 -> 2^53 + 4"},
    {1, -22, false, 0x1.e392010175ee6p-74, "q = -22: one division by 10^22"},
    {1, 23, false, 0x1.52d02c7e14af6p+76, "q = 23: 10^23 is no double, 128 bits"},
    {1, -23, false, 0x1.82db34012b251p-77, "q = -23: a 128-bit quotient"},
    {9999999999999999999U, 27, false, 0x1.c06a5ec5433c6p+152,
     "q = 27, w = 10^19 - 1: the largest 128-bit product"},
    {9999999999999999999U, -27, false, 0x1.5798ee2308c3ap-27,
     "q = -27, w = 10^19 - 1: the largest 128-bit divisor"},
    {6975431330251169981U, 27, false, 0x1.38ca064ee2c31p+152,
     "just above a tie in 128 bits: only the product's low bits round it up"},
    {8952030576961647169U, -27, false, 0x1.3396e4c909df3p-27,
     "just above a tie in 128 bits: only the remainder rounds it up"},
    {14411518807585592, 1, false, 0x1.0000000000002p+57,
     "an exact tie in a 128-bit product goes to even"},
    {45035996273704965, -1, false, 0x1p52,
     "an exact tie in a 128-bit quotient, with no remainder, goes to even"},
    {18446744073709551615U, 0, false, 0x1p64, "w beyond 19 digits: all 64 bits, up to 2^64"},
};

// No wide case is an exact tie: 5^28 > 2^64 can be neither w's factor nor a
// double's. A near tie is then told apart only by the bits below the top 64
// (the sticky bit): forced to false, each "just above" row rounds to even,
// one unit in the last place too low.
constexpr Case wide_path[] = {
    {9999999999999999999U, 28, false, 0x1.18427b3b4a05cp+156, "q = 28: the first wide product"},
    {9999999999999999999U, -28, false, 0x1.12e0be826d695p-30, "q = -28: the first wide quotient"},
    {4764405690688328504U, 28, false, 0x1.0b0dde6b8b335p+155,
     "just above a tie in a wide product: only bits below the top 64 round it up"},
    {4764405690688328503U, 28, false, 0x1.0b0dde6b8b334p+155, "just below the same tie"},
    {4620143026770721254U, -28, false, 0x1.fbfd770fe098dp-32,
     "just above a tie in a wide quotient: only the remainder rounds it up"},
    {4620143026770721253U, -28, false, 0x1.fbfd770fe098cp-32, "just below the same tie"},
    {1797693134862315807U, 290, false, 0x1.fffffffffffffp+1023,
     "just below (2^53 - 1/2) * 2^971: the largest double"},
    {1797693134862315808U, 290, false, inf, "just above it: rounds to 2^1024, infinite"},
    {18446744073709551615U, 289, false, inf, "the widest product: 20 digits at q = 289"},
    {1, 308, false, 0x1.1ccf385ebc8a0p+1023, "10^308 is worked out"},
    {1, 309, false, inf, "10^309 is infinite without working"},
};

constexpr Case subnormal_edge[] = {
    {2225073858507201136U, -326, false, 0x0.fffffffffffffp-1022,
     "just below halfway to 2^-1022: the largest subnormal"},
    {2225073858507201137U, -326, false, 0x1p-1022, "just above: rounds up to the least normal"},
    {2470328229206232720U, -342, false, 0.0, "just below half the least subnormal: zero"},
    {2470328229206232721U, -342, false, 0x1p-1074,
     "just above half the least subnormal: only the remainder rounds it up"},
    {25, -325, false, 0x1p-1074, "2.5e-324 is worked out: above half the least subnormal"},
    {1, -324, false, 0.0, "1e-324 is worked out, to zero"},
    {1, -325, false, 0.0, "1e-325 is zero without working"},
    {18446744073709551615U, -342, false, 0x4p-1074, "20 digits at q = -342"},
    {18446744073709551615U, -343, false, 0.0, "20 digits at q = -343: the widest quotient"},
};

constexpr Case signs_and_reach[] = {
    {0, 0, true, -0.0, "-0 keeps its sign"},
    {0, 99999, false, 0.0, "zero whatever q"},
    {5, 0, true, -5.0, "a negative number"},
    {1, 400, true, -inf, "overflow keeps the sign"},
    {1, -400, true, -0.0, "so does underflow"},
    {1, varnolt::decimal_exponent_reach, false, inf, "the greatest q taken"},
    {1, -varnolt::decimal_exponent_reach, false, 0.0, "the least q taken"},
};

void check(const Case& c) {
  SCOPED_TRACE(c.why);
  SCOPED_TRACE(std::to_string(c.w) + "e" + std::to_string(c.q) + (c.negative ? ", negative" : ""));
  EXPECT_EQ(hex(decimal_to_double(c.w, c.q, c.negative)), hex(c.want));
}

TEST(DecimalToDouble, RoundsOnTheEdgesOfOneOperationAnd128Bits) {
  for (const Case& c : fast_path_and_128_bits) {
    check(c);
  }
}

TEST(DecimalToDouble, SettlesNearTiesAndOverflowOnTheWidePath) {
  for (const Case& c : wide_path) {
    check(c);
  }
}

TEST(DecimalToDouble, RoundsAtTheSubnormalEdge) {
  for (const Case& c : subnormal_edge) {
    check(c);
  }
}

TEST(DecimalToDouble, GivesEveryZeroAndInfinityItsSign) {
  for (const Case& c : signs_and_reach) {
    check(c);
  }
}

// An independent check: any 64-bit w, with q across every exponent that can
// give a finite, non-zero double, against the C library's correctly rounded
// strtod of the same decimal.
TEST(DecimalToDouble, AgreesWithStrtodOnRandomDecimals) {
  const std::uint32_t seed = 20261223;
  std::mt19937_64 random(seed);
  for (int round = 0; round < 100000; ++round) {
    // Short mantissas as often as long ones: the digits of w drawn first.
    const auto digits = static_cast<int>(random() % 20);
    std::uint64_t w = random();
    for (int i = digits; i < 19; ++i) {
      w /= 10;
    }
    const int q = static_cast<int>(random() % 680) - 350;
    const bool negative = (random() & 1U) != 0;
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%s%" PRIu64 "e%d", negative ? "-" : "", w, q);
    const double want = std::strtod(text.data(), nullptr);
    const double got = decimal_to_double(w, q, negative);
    if (std::bit_cast<std::uint64_t>(got) != std::bit_cast<std::uint64_t>(want)) {
      ADD_FAILURE() << "seed " << seed << ", round " << round << ": " << text.data() << " gives "
                    << hex(got) << ", strtod " << hex(want);
      return;
    }
  }
}

}  // namespace
