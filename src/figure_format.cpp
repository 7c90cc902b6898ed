// SPDX-License-Identifier: MIT
#include "figure_format.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>

namespace varnolt {
namespace {

// Appends the decimal digits of n to the end of text.
void append_digits(Figure& text, std::uint64_t n) {
  std::array<char, 20> reversed{};
  std::size_t count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  while (count != 0) {
    text.chars[text.length++] = reversed[--count];
  }
}

// Appends the decimal digits of mantissa * 2^exponent, for an exponent so large
// that the value leaves 64 bits: a schoolbook product in base 10^9. Requires
// mantissa > 0 and mantissa * 2^exponent at most the largest double, whose 309
// digits take 35 limbs (asserted).
void append_large_integer(Figure& text, std::uint64_t mantissa, int exponent) {
  assert(mantissa > 0);
  constexpr std::uint32_t limb_base = 1'000'000'000;
  std::array<std::uint32_t, 35> limbs{};  // least significant first
  std::size_t used = 0;
  for (std::uint64_t m = mantissa; m != 0; m /= limb_base) {
    limbs[used++] = static_cast<std::uint32_t>(m % limb_base);
  }
  while (exponent > 0) {
    const int step = std::min(exponent, 32);
    exponent -= step;
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < used; ++i) {
      const std::uint64_t t = (std::uint64_t{limbs[i]} << step) + carry;
      limbs[i] = static_cast<std::uint32_t>(t % limb_base);
      carry = t / limb_base;
    }
    while (carry != 0) {
      assert(used < limbs.size() && "the figure outgrew the largest double's digits");
      limbs[used++] = static_cast<std::uint32_t>(carry % limb_base);
      carry /= limb_base;
    }
  }
  append_digits(text, limbs[used - 1]);
  for (std::size_t i = used - 1; i-- != 0;) {
    std::uint32_t limb = limbs[i];
    for (std::size_t place = text.length + 9; place != text.length;) {
      text.chars[--place] = static_cast<char>('0' + limb % 10);
      limb /= 10;
    }
    text.length += 9;
  }
}

}  // namespace

Figure format_figure(double value) {
  Figure figure;
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const auto biased_exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);

  if (biased_exponent == 0x7FF) {
    append(figure, negative ? "-" : "");
    append(figure, fraction == 0 ? "inf" : "nan");
    return figure;
  }
  if (biased_exponent == 0 && fraction == 0) {
    append(figure, "0.000");
    return figure;
  }
  if (negative) {
    append(figure, "-");
  }

  // |value| = mantissa * 2^exponent exactly.
  const std::uint64_t mantissa =
      biased_exponent == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const int exponent = (biased_exponent == 0 ? 1 : biased_exponent) - 1075;

  // Thousandths of |value|, rounded half away from zero. mantissa * 1000 is
  // below 2^63, so the product is exact and a right shift by -exponent leaves
  // the quotient and, below it, the remainder to compare with one half.
  std::uint64_t thousandths = 0;
  if (exponent <= 0) {
    const std::uint64_t scaled = mantissa * 1000;
    const int shift = -exponent;
    if (shift == 0) {
      thousandths = scaled;
    } else if (shift < 64) {
      const std::uint64_t remainder = scaled & ((std::uint64_t{1} << shift) - 1);
      const std::uint64_t half = std::uint64_t{1} << (shift - 1);
      thousandths = (scaled >> shift) + (remainder >= half ? 1 : 0);
    }  // else |value| * 1000 < 2^63 * 2^-64: below one half, rounds to 0
  } else {
    // An integer: no decimals to round.
    if (exponent <= 10) {
      append_digits(figure, mantissa << exponent);  // below 2^63
    } else {
      append_large_integer(figure, mantissa, exponent);
    }
    append(figure, ".000");
    return figure;
  }

  append_digits(figure, thousandths / 1000);
  const auto decimals = static_cast<unsigned>(thousandths % 1000);
  const std::array<char, 4> tail{'.', static_cast<char>('0' + decimals / 100),
                                 static_cast<char>('0' + decimals / 10 % 10),
                                 static_cast<char>('0' + decimals % 10)};
  append(figure, std::string_view(tail.data(), tail.size()));
  return figure;
}

}  // namespace varnolt
