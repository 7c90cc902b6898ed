// SPDX-License-Identifier: MIT
#include "text/message_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace varnolt::sim {
namespace {

// Four digits apply to the decimals, not to the whole part: 123456789 is written out in full.
// Plain notation holds from 1e-4 up to, but not including, 1e9, and an exponent is used on either
// side.
TEST(MessageFigures, FourSignificantDigitsAtAnySize) {
  struct Case {
    double value;
    std::string_view want;
    std::string_view why;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {0.433155882, "0.4332", "S of the 100 MHz design"},
      {0.5, "0.5", "no trailing zeros"},
      {31.90874, "31.91", "Ls"},
      {3190.874, "3191", "four digits, no decimals left"},
      {4.33155882e-5, "4.332e-05", "below 1e-4: an exponent, not 0.000"},
      {0.0002, "0.0002", "1e-4 and above: plain"},
      {1e300, "1e+300", "not 301 digits"},
      {3.1908740e293, "3.191e+293", "nor 294"},
      {9.99996, "10", "rounding up to the next power of ten"},
      {123456789.0, "123456789", "plain up to 1e9"},
      {1.0e9, "1e+09", "an exponent from there"},
      {0.0, "0", "zero"},
      {-0.25, "-0.25", "negative"},
      {inf, "inf", "infinite"},
      {std::nan(""), "nan", "not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(figure_text(c.value), c.want);
  }
}

// A message that says one figure exceeds another makes no sense if both read the same. Digits are
// added beyond four until the texts differ: 0.250001 and 0.25 both read 0.25 at four and at five
// digits, and part at six. Equal values never part, so they must stay at the short text.
TEST(MessageFigures, ComparedFiguresShowTheDifference) {
  struct Case {
    double a;
    double b;
    std::string_view want_a;
    std::string_view want_b;
    std::string_view why;
  };
  const Case cases[] = {
      {0.25, 0.2501, "0.25", "0.2501", "to three decimals both read 0.250"},
      {0.2497, 0.25, "0.2497", "0.25", "the other way"},
      {0.250001, 0.25, "0.250001", "0.25", "as many digits as it takes"},
      {0.4332, 0.5, "0.4332", "0.5", "four digits at least"},
      {0.25, 0.25, "0.25", "0.25", "equal figures read equal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const auto [a, b] = compared_figures(c.a, c.b);
    EXPECT_EQ(a, c.want_a);
    EXPECT_EQ(b, c.want_b);
  }
}

// The figure is cut, not rounded: 0.180479 would round to 0.1805, above the limit, so 0.1804 is
// wanted. With below set the limit itself is not allowed either, so 0.125 becomes 0.1249, and 1000
// becomes 999.9, where the fourth digit is worth a tenth.
TEST(MessageFigures, FigureAtMostNeverPassesTheLimit) {
  struct Case {
    double limit;
    bool below;
    std::string_view want;
  };
  const Case cases[] = {
      {0.180479, false, "0.1804"},     {0.125, false, "0.125"}, {0.125, true, "0.1249"},
      {0.00902396, false, "0.009023"}, {1000.0, true, "999.9"}, {3.5e-5, false, "3.5e-05"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(figure_at_most(c.limit, c.below), c.want) << c.limit;
  }
  // Read back by the C library: never above the limit (never at it, for
  // below), and one unit in its fourth digit more would be.
  std::mt19937_64 random(20240611);
  // Drawing the exponent rather than the limit gives small and large magnitudes an equal share, so
  // both plain and exponent notation are exercised.
  std::uniform_real_distribution<double> exponent(-20.0, 20.0);
  for (int i = 0; i < 20000; ++i) {
    const double limit = std::pow(10.0, exponent(random));
    // Even rounds ask for a figure strictly below the limit, odd rounds allow it to be equal.
    const bool below = i % 2 == 0;
    const std::string text = figure_at_most(limit, below);
    const double figure = std::strtod(text.c_str(), nullptr);
    ASSERT_TRUE(below ? figure < limit : figure <= limit)
        << std::hexfloat << limit << " gave " << text << " (seed 20240611)";
    // The worth of the fourth significant digit: for 0.1804 the floor of log10 is -1, and -1 - 3
    // gives 10^-4.
    const double unit = std::pow(10.0, std::floor(std::log10(figure)) - 3);
    // One and a half units, because exactly one may just reach the limit: 0.1249 + 0.0001 is 0.125
    // and not above it, while 0.1249 + 0.00015 is. This fails a result that was cut further than
    // needed.
    ASSERT_GT(figure + 1.5 * unit, limit) << std::hexfloat << limit << " gave " << text;
  }
}

// Unlike figure_text, this keeps as many digits as it takes to read the same double back, and no
// more: 0.1 stays 0.1, while 126.00000000000001 needs all 17. The notation changes at the same
// bounds, 1e-4 and 1e9.
TEST(MessageFigures, ExactTextReadsBackAsGiven) {
  EXPECT_EQ(exact_text(100.0005), "100.0005");
  EXPECT_EQ(exact_text(2000), "2000");
  EXPECT_EQ(exact_text(1e308), "1e+308");
  EXPECT_EQ(exact_text(1e6), "1000000") << "plain below 1e9";
  EXPECT_EQ(exact_text(1e9), "1e+09");
  EXPECT_EQ(exact_text(0.0001), "0.0001");
  EXPECT_EQ(exact_text(0.00001), "1e-05");
  EXPECT_EQ(exact_text(0.1), "0.1");
  EXPECT_EQ(exact_text(126.00000000000001), "126.00000000000001");
}

// Figures of up to 17 significant digits are echoed character by character, since that many are
// enough to identify a double. A longer one is replaced by the shortest text of its double or,
// when no double can hold it, by its first 17 digits and an exponent.
TEST(MessageFigures, TypedTextCutsOnlyTheNoise) {
  struct Case {
    std::string typed;
    std::string_view want;
    std::string_view why;
  };
  // The row that starts 1234567890123456789 has 409 digits, hence e+408. Its eighteenth digit is
  // 8, so rounding would end the text in 568 where cutting ends it in 567.
  const Case cases[] = {
      {"100MHz", "100MHz", "what a builder means is echoed as typed"},
      {"+1e2", "+1e2", "in its own notation"},
      {"0.12345678901234567", "0.12345678901234567", "17 digits are a figure"},
      {"0.1000000000000000055511151231257827", "0.1", "the double's digits, cut to its shortest"},
      {"116.80000000000001", "116.80000000000001", "17 digits still"},
      {std::string("-") + std::string(20, '9'), "-1e+20", "the sign stays as typed"},
      {std::string("1") + std::string(400, '0'), "1e+400",
       "beyond a double: its digits and exponent"},
      {std::string("1234567890123456789") + std::string(390, '0'), "1.2345678901234567e+408",
       "cut to 17 digits, not rounded"},
      {std::string("0.") + std::string(500, '0') + "1", "1e-501", "below a double: the same"},
      {std::string("0.") + std::string(30, '0'), "0", "a long zero"},
      {std::string("1.5e3") + std::string(20, '7') + "x", "1.5e377777777777777777777x",
       "an exponent's digits are no significant ones"},
      {std::string("144-") + std::string(30, '1'), "144-1.111111111111111e+29",
       "a figure within the text, the rest as typed"},
      {std::string("4/8,") + std::string(25, '8') + "/8", "4/8,8.888888888888889e+24/8",
       "in a list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(typed_text(c.typed), c.want);
  }
  // Random long figures: never more than 17 significant digits, and where a
  // double holds the figure, the same double as the C library reads.
  std::mt19937_64 random(20261224);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> length(18, 60);
  std::uniform_int_distribution<int> exponent(-330, 330);
  for (int i = 0; i < 20000; ++i) {
    // The first digit is 1 to 9, so there are no leading zeros and the figure has 19 to 61
    // significant digits, more than 17 in every round.
    std::string figure(1, static_cast<char>('1' + digit(random) % 9));
    const int digits = length(random);
    for (int k = 0; k < digits; ++k) {
      figure += static_cast<char>('0' + digit(random));
      // digits / 3 is below digits, so exactly one point is written. With 18 digits it follows the
      // eighth digit of the figure.
      if (k == digits / 3) {
        figure += '.';
      }
    }
    figure += 'e';
    // Exponents to 330 either way pass the range of a double at both ends, so overflow and
    // underflow are drawn too.
    figure += std::to_string(exponent(random));
    const std::string cut = typed_text(figure);
    const std::string mantissa = cut.substr(0, cut.find_first_of("eE"));
    // Skips the zeros and the point before the first significant digit, as in 0.00012.
    const std::size_t first = mantissa.find_first_not_of("0.");
    // A point after the first significant digit is not a digit and is taken off the count: 1.234
    // has five characters but four digits.
    const std::size_t points = mantissa.find('.', first) == std::string::npos ? 0 : 1;
    ASSERT_LE(mantissa.size() - first - points, 17U)
        << figure << " gave " << cut << " (seed 20261224)";
    const double want = std::strtod(figure.c_str(), nullptr);
    // The bound is the smallest normal double. Below it a double holds fewer digits, so the values
    // need not agree, and an infinite or zero result has no figure left to compare. Such rounds
    // get just the digit count above.
    if (std::isfinite(want) && want != 0.0 && std::abs(want) >= 2.2250738585072014e-308) {
      ASSERT_EQ(std::strtod(cut.c_str(), nullptr), want) << figure << " gave " << cut;
    }
  }
}

// decimals is an upper bound and not a width: 102.5 stays 102.5 with three. Near 1.2e15 doubles
// lie 0.25 apart, so 1234567890123456.7 is held as ...456.75 and reads ...456.8 at 17 digits.
TEST(MessageFigures, FrequenciesHoldNoMoreDigitsThanADouble) {
  struct Case {
    double mhz;
    int decimals;
    std::string_view want;
    std::string_view why;
  };
  const Case cases[] = {
      {1e300, 3, "1e+300", "not 301 digits"},
      {1e17, 9, "1e+17", "from 1e17 a double has no decimals"},
      {1234567890123456.7, 3, "1234567890123456.8", "17 significant digits at most"},
      {12345678901234.5, 9, "12345678901234.5", "to the decimals that are there"},
      {102.5, 3, "102.5", "a frequency of the sweep, as always"},
      {100.0005, 4, "100.0005", "the label's decimals"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(mhz_text(c.mhz, c.decimals), c.want);
  }
}

}  // namespace
}  // namespace varnolt::sim
