// SPDX-License-Identifier: MIT
// Converting answers to values: the grammar of a number, correct rounding,
// and the fixed results for answers that hold no number.
#include "answer_conversion.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace {

using varnolt::answer_to_count;
using varnolt::answer_to_real;

// The sixteen hex digits make two of these texts equal exactly when the bits are equal, so NaN and
// signed zeros compare properly, while the %a part lets a failure be read as a value. A long text
// such as that of -0x1.fffffffffffffp-1022 takes 24 + 7 + 16 + 1 = 48 characters, so the buffer
// has room for it and its NUL.
std::string hex(double v) {
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), "%a (bits %016llx)", v,
                static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(v)));
  return text.data();
}

// Doubles compared by their bits, so that -0 differs from +0.
#define EXPECT_SAME_DOUBLE(actual, expected) EXPECT_EQ(hex(actual), hex(expected))

// States a wanted double by its bit pattern, so that the want does not rest on how a decimal
// literal is read: from_bits(1) is 2^-1074, the least subnormal.
double from_bits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

struct RealCase {
  // A view with its own length rather than a C string, because a row may hold a NUL byte that has
  // to reach the conversion.
  std::string_view answer;
  double want;
  std::string_view why;
};

TEST(AnswerToReal, ReadsTheNumberGrammarAndNothingElse) {
  using namespace std::string_view_literals;
  const double inf = std::numeric_limits<double>::infinity();
  // Two rows are written as adjacent literals. In "\xff" "1" the break is needed, since a hex
  // escape takes every hex digit that follows and would swallow the 1. In the NUL row the sv
  // suffix covers the joined literal and keeps its full length of three bytes.
  const RealCase cases[] = {
      {"", 0.0, "a blank answer is zero"},
      {"abc", 0.0, "letters are no number"},
      {"100", 100.0, "a plain integer"},
      {"12.5 MHz", 12.5, "what follows the number is ignored"},
      {" \t\v\f\r\n7", 7.0, "all six white-space characters are skipped"},
      {"+6", 6.0, "a plus sign"},
      {"-1", -1.0, "a minus sign"},
      {"-0", -0.0, "minus zero keeps its sign"},
      {"- 5", 0.0, "a space after the sign ends the answer"},
      {".5", 0.5, "the point may stand first"},
      {"5.", 5.0, "the point may stand last"},
      {".", 0.0, "a point with no digit is no number"},
      {"1.2.3", 1.2, "a second point ends the number"},
      {"1e2", 100.0, "an exponent"},
      {"1E+2", 100.0, "an upper-case mark and a signed exponent"},
      {"25e-1", 2.5, "a negative exponent"},
      {"5e", 5.0, "a mark with no digit is not part of the number"},
      {"5e+", 5.0, "nor is a mark and a sign with no digit"},
      {"5ex", 5.0, "nor a mark followed by a letter"},
      {"0x1A", 0.0, "hexadecimal stops at the x: the number is 0"},
      {"inf", 0.0, "the word for an infinite value is no number"},
      {"nan", 0.0, "nor is the word for not a number"},
      {"-nan", 0.0, "signed or not"},
      {"1e309", inf, "too large is infinite"},
      {"-1e400", -inf, "with the answer's sign"},
      {"1e-400", 0.0, "too close to zero is zero"},
      {"-1e-400", -0.0, "with the answer's sign"},
      {"1e99999999999999999", inf, "an exponent too long for any integer type"},
      {"1e-9999999999999999", 0.0, "and its negative"},
      {"0e99999", 0.0, "zero stays zero whatever its exponent"},
      {"5e-324", from_bits(1), "the least subnormal"},
      {"2.4703282293e-324", from_bits(1), "just above half of it rounds up"},
      {"2.4703282292e-324", 0.0, "just below half of it rounds to zero"},
      {"2.225073858507e-308", from_bits(0x000FFFFFFFFFFE68), "a subnormal near the least normal"},
      {"1.7976931348623e308", from_bits(0x7FEFFFFFFFFFFFB0), "near the largest double"},
      {"1.7976931348624e308", inf, "past the largest double's rounding edge"},
      {"9007199254740993", 9007199254740992.0, "2^53 + 1 is a tie and goes to even"},
      {"9007199254740995", 9007199254740996.0, "2^53 + 3 is a tie and goes to even, upward"},
      {"0.1", 0.1, "not exact in binary: the nearest double"},
      {"3190.874", from_bits(0x40A8EDBF7CED9168), "the nearest double, not the one above"},
      {"1234567890123456789", 1234567890123456789.0, "19 digits: the most an answer holds"},
      {"12345678901234567890", 1234567890123456789.0, "the 20th character is not read"},
      {"0.00000000000000000001", 0.0, "cut to 19 characters: 0.00000000000000000"},
      {"7\0"sv
       "8",
       7.0, "a NUL byte ends the number"},
      {"\xff"
       "1",
       0.0, "a byte above 127 is no number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Built from the view's pointer and length, so the traced answer keeps what stands after a NUL
    // byte.
    SCOPED_TRACE(std::string(c.answer));
    // A plain == would let +0 pass for the rows that want -0.0, such as "-0" and "-1e-400".
    EXPECT_SAME_DOUBLE(answer_to_real(c.answer), c.want);
  }
}

// Each row sits at an edge between the ways a decimal is converted: one
// rounded operation on doubles, exact 128-bit arithmetic (a mantissa beyond
// 2^53 or an exponent up to 27 either way), and exact wide arithmetic beyond.
// The compiler's own correctly rounded reading of the literal is the answer.
TEST(AnswerToReal, RoundsCorrectlyOnEveryPathsEdge) {
  // The same decimal stands in both columns, as text and as a literal. A new row must fit in 19
  // characters, because the answer is cut there and the literal is not: "9999999999999999e22" uses
  // 16 + 3 = 19.
  const RealCase cases[] = {
      {"9007199254740992", 9007199254740992.0, "2^53: still one operation on doubles"},
      {"9999999999999999999", 9999999999999999999.0, "the largest 19-digit mantissa, below 2^64"},
      {"0.12345678901234567", 0.12345678901234567, "17 digits after the point: a 128-bit quotient"},
      {"4.9406564584124654", 4.9406564584124654, "a 128-bit quotient with a long remainder"},
      {"9999999999999999e22", 9999999999999999e22, "a mantissa beyond 2^53 times 10^22"},
      {"9999999999999999e27", 9999999999999999e27, "10^27: the largest 128-bit product"},
      {"9999999999999999e28", 9999999999999999e28, "10^28: wide arithmetic"},
      {"999999999999999e-27", 999999999999999e-27, "10^-27: the largest 128-bit divisor"},
      {"999999999999999e-28", 999999999999999e-28, "10^-28: wide arithmetic"},
      {"1e-27", 1e-27, "one digit over 10^27"},
      {"2e-23", 2e-23, "just past the reach of one operation on doubles"},
      {"7e23", 7e23, "the same upward"},
      {"8.988465674311e307", 8.988465674311e307, "near 2^1023: wide arithmetic at the top"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    SCOPED_TRACE(std::string(c.answer));
    EXPECT_SAME_DOUBLE(answer_to_real(c.answer), c.want);
  }
}

// An independent check of the rounding: random numbers of the answer grammar,
// up to 19 characters, against the C library's correctly rounded strtod.
TEST(AnswerToReal, AgreesWithStrtodOnRandomNumbers) {
  // A fixed seed makes a failure repeatable with the same standard library. The engine's sequence
  // is laid down by the standard but the distribution's is not, so another library may draw other
  // texts from it.
  const std::uint32_t seed = 20261222;
  std::mt19937 random(seed);
  // Both ends are included: pick(0, 9) can give 0 and 9.
  const auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  for (int round = 0; round < 200000; ++round) {
    std::string text;
    const int digits = pick(1, 17);
    // The point's place is the index of the digit it precedes. With three digits, 0 gives ".ddd",
    // 2 gives "dd.d", 3 gives "ddd." and -1 gives no point.
    const int point = pick(-1, digits);
    for (int i = 0; i < digits; ++i) {
      if (i == point) {
        text += '.';
      }
      text += static_cast<char>('0' + pick(0, 9));
    }
    // The loop above stops at digits - 1, so a point after the last digit has to be added here.
    if (point == digits) {
      text += '.';
    }
    // At most 14 characters may stand before the exponent. The mark, a sign and three digits then
    // bring the longest text to 14 + 1 + 1 + 3 = 19, the length of an answer.
    if (pick(0, 1) == 1 && text.size() < 15) {
      text += pick(0, 1) == 1 ? "e" : "E";
      const int sign = pick(0, 2);
      text += sign == 0 ? "" : (sign == 1 ? "+" : "-");
      // Exponents up to 350 either way go past both ends of a double's range, so infinities and
      // zeros are compared as well as ordinary values.
      text += std::to_string(pick(0, 350));
    }
    // strtod reads the whole text while answer_to_real stops at its capacity, so the two can be
    // compared only on a text that fits.
    text.resize(std::min<std::size_t>(text.size(), varnolt::answer_capacity));
    if (text.back() == 'e' || text.back() == 'E' || text.back() == '+' || text.back() == '-') {
      continue;  // a cut that leaves a bare mark; the case table covers it
    }
    // strtod also takes hexadecimal, "inf" and "nan", which answer_to_real does not. The texts
    // built here hold just digits, a point and an exponent, where both follow the same grammar.
    const double want = std::strtod(text.c_str(), nullptr);
    // Comparing by value is enough here: no text has a leading sign, so a zero can only be wanted
    // as +0, and strtod gives no NaN for these texts.
    if (answer_to_real(text) != want) {
      ADD_FAILURE() << "seed " << seed << ", round " << round << ": " << text << " gives "
                    << hex(answer_to_real(text)) << ", strtod " << hex(want);
      // ADD_FAILURE records the failure and carries on, so this return keeps a broken conversion
      // from reporting up to 200000 mismatches.
      return;
    }
  }
}

struct CountCase {
  std::string_view answer;
  // The same 16-bit type as the result, so the saturated ends 32767 and -32768 can be written as
  // they are.
  std::int16_t want;
  std::string_view why;
};

TEST(AnswerToCount, ReadsDigitsUpToTheFirstOtherCharacter) {
  // The fraction and exponent rows show where this grammar parts from that of answer_to_real:
  // "6.7" is cut to 6, not rounded to 7, and "1e3" is 1 here, although an exponent counts in a
  // real answer. Out-of-range counts stop at the nearer end instead of wrapping: a wrapped 32768
  // would come out as -32768.
  const CountCase cases[] = {
      {"", 0, "a blank answer is zero"},
      {"abc", 0, "letters are no number"},
      {"16", 16, "a plain count"},
      {"   12", 12, "after leading spaces"},
      {"\t\r12", 12, "after other white space"},
      {"+6", 6, "a plus sign"},
      {"-4", -4, "a negative count is read as it is"},
      {"+ 6", 0, "a space after the sign ends the number"},
      {"6.7", 6, "a decimal point ends the number"},
      {"1e3", 1, "so does an exponent mark"},
      {"8 radials", 8, "what follows is ignored"},
      {"32767", 32767, "the largest 16-bit count"},
      {"32768", 32767, "beyond it saturates"},
      {"-32768", -32768, "the least 16-bit count"},
      {"-32769", -32768, "beyond it saturates"},
      {"9999999999999999999", 32767, "19 digits, far beyond any integer the sum could hold"},
      {"-9999999999999999999", -32768, "and negative"},
      {"0000000000000000000016", 0, "only the first 19 characters are read"},
      {"0", 0, "zero, which the dialogue turns into the default"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    SCOPED_TRACE(std::string(c.answer));
    EXPECT_EQ(answer_to_count(c.answer), c.want);
  }
}

}  // namespace
