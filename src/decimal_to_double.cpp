// SPDX-License-Identifier: MIT
#include "decimal_to_double.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <limits>

namespace varnolt {
namespace {

// Three ways to w * 10^q, the cheapest that is exact for the case at hand:
//  - one rounded operation on doubles, when w and 10^|q| are both doubles
//    exactly (w <= 2^53, |q| <= 22);
//  - exact integer arithmetic in 128 bits, when 5^|q| fits 64 bits (|q| <= 27);
//  - exact integer arithmetic on a wide integer, for the rest that can give a
//    finite, non-zero double.
// The two exact ways find the same thing: the top 64 bits of the value and
// whether any bit below them is set (the sticky bit), which round_to_double
// turns into the nearest double.

// ---- The wide integer ------------------------------------------------------

// The widest number the wide path makes: 5^343 shifted left by 63 bits, the
// divisor for the least q that magnitude_of does not settle first (w has at
// most 20 digits, and digits + q > -324). 5^343 < 2^797, so 860 bits.
constexpr int wide_capacity_bits = 797 + 63;
constexpr std::size_t wide_capacity_limbs = (wide_capacity_bits + 31) / 32;

// Unsigned integer in 32-bit limbs, least significant first, with no limb at
// or above `used` set and the limb below it non-zero (0 has used = 0).
struct Wide {
  std::array<std::uint32_t, wide_capacity_limbs> limbs{};
  std::size_t used = 0;
};

constexpr void drop_leading_zero_limbs(Wide& w) {
  while (w.used != 0 && w.limbs[w.used - 1] == 0) {
    --w.used;
  }
}

constexpr Wide wide_from(std::uint64_t n) {
  Wide w;
  while (n != 0) {
    w.limbs[w.used++] = static_cast<std::uint32_t>(n);
    n >>= 32;
  }
  return w;
}

constexpr int bit_length(const Wide& w) {
  if (w.used == 0) {
    return 0;
  }
  return static_cast<int>(32 * (w.used - 1) + std::bit_width(w.limbs[w.used - 1]));
}

// Requires the product to fit the capacity (asserted).
constexpr void multiply(Wide& w, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < w.used; ++i) {
    const std::uint64_t t = std::uint64_t{w.limbs[i]} * factor + carry;
    w.limbs[i] = static_cast<std::uint32_t>(t);
    carry = t >> 32;
  }
  if (carry != 0) {
    assert(w.used < w.limbs.size() && "the wide integer outgrew its capacity");
    w.limbs[w.used++] = static_cast<std::uint32_t>(carry);
  }
}

constexpr void multiply_by_power_of_five(Wide& w, int power) {
  constexpr std::uint32_t five_to_13 = 1'220'703'125;
  for (; power >= 13; power -= 13) {
    multiply(w, five_to_13);
  }
  std::uint32_t rest = 1;
  for (; power > 0; --power) {
    rest *= 5;
  }
  multiply(w, rest);
}

constexpr int bits_of_power_of_five(int power) {
  Wide w = wide_from(1);
  multiply_by_power_of_five(w, power);
  return bit_length(w);
}
static_assert(bits_of_power_of_five(343) == 797);

bool bit_at(const Wide& w, int index) {
  const auto limb = static_cast<std::size_t>(index / 32);
  return limb < w.used && ((w.limbs[limb] >> (index % 32)) & 1U) != 0;
}

// Requires bit_length(w) + bits to fit the capacity (asserted), so that the
// limb past the top that the loop skips holds nothing.
void shift_left(Wide& w, int bits) {
  assert(bit_length(w) + bits <= wide_capacity_bits && "the wide integer outgrew its capacity");
  const auto limb_shift = static_cast<std::size_t>(bits / 32);
  const int bit_shift = bits % 32;
  if (w.used == 0) {
    return;
  }
  decltype(w.limbs) shifted{};
  for (std::size_t i = 0; i < w.used; ++i) {
    const std::uint64_t t = std::uint64_t{w.limbs[i]} << bit_shift;
    shifted[i + limb_shift] |= static_cast<std::uint32_t>(t);
    if (i + limb_shift + 1 < shifted.size()) {
      shifted[i + limb_shift + 1] |= static_cast<std::uint32_t>(t >> 32);
    }
  }
  w.limbs = shifted;
  w.used = std::min(w.used + limb_shift + 1, shifted.size());
  drop_leading_zero_limbs(w);
}

void shift_right_one(Wide& w) {
  for (std::size_t i = 0; i < w.used; ++i) {
    const std::uint32_t above = i + 1 < w.used ? w.limbs[i + 1] : 0;
    w.limbs[i] = (w.limbs[i] >> 1) | (above << 31);
  }
  drop_leading_zero_limbs(w);
}

bool at_least(const Wide& a, const Wide& b) {
  if (a.used != b.used) {
    return a.used > b.used;
  }
  for (std::size_t i = a.used; i-- != 0;) {
    if (a.limbs[i] != b.limbs[i]) {
      return a.limbs[i] > b.limbs[i];
    }
  }
  return true;
}

// Requires a >= b.
void subtract(Wide& a, const Wide& b) {
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < a.used; ++i) {
    std::int64_t t =
        std::int64_t{a.limbs[i]} - borrow - (i < b.used ? std::int64_t{b.limbs[i]} : 0);
    borrow = t < 0 ? 1 : 0;
    if (t < 0) {
      t += std::int64_t{1} << 32;
    }
    a.limbs[i] = static_cast<std::uint32_t>(t);
  }
  assert(borrow == 0 && "subtract needs a >= b");
  drop_leading_zero_limbs(a);
}

// Bits [low, low + 64) of w.
std::uint64_t bits_from(const Wide& w, int low) {
  std::uint64_t out = 0;
  for (int i = 63; i >= 0; --i) {
    out = (out << 1) | (bit_at(w, low + i) ? 1U : 0U);
  }
  return out;
}

bool any_bit_below(const Wide& w, int index) {
  for (int i = 0; i < index; ++i) {
    if (bit_at(w, i)) {
      return true;
    }
  }
  return false;
}

// ---- Rounding --------------------------------------------------------------

// A positive value (top + below) * 2^exponent, rounded to the nearest double,
// ties to even, with subnormals and overflow; below (0 <= below < 1) is known
// only as zero or not (sticky).
// Requires top's leading bit at bit 63 and a value of at least 2^-1077, which
// magnitude_of's bounds give (10^-324 > 2^-1077): at most 66 bits dropped
// (both asserted).
double round_to_double(std::uint64_t top, int exponent, bool sticky) {
  assert((top >> 63) == 1);
  const int leading = 63 + exponent;  // the value lies in [2^leading, 2^(leading+1))
  constexpr int least_normal = -1022;
  constexpr int least_subnormal_bit = -1074;
  // How many of top's low bits fall below the double's last place: 11 for a
  // normal double, more for a subnormal.
  const int dropped = leading >= least_normal ? 11 : least_subnormal_bit - exponent;
  assert(dropped >= 11 && dropped <= 66);
  if (dropped > 64) {
    return 0.0;  // below half of the least subnormal
  }
  const std::uint64_t kept = dropped == 64 ? 0 : top >> dropped;
  const bool half = ((top >> (dropped - 1)) & 1U) != 0;
  const std::uint64_t below_half_mask = (std::uint64_t{1} << (dropped - 1)) - 1;
  const bool more = (top & below_half_mask) != 0 || sticky;
  std::uint64_t mantissa = kept + ((half && (more || (kept & 1U) != 0)) ? 1 : 0);

  if (leading < least_normal) {
    // A subnormal; a mantissa rounded up to 2^52 is the least normal, and its
    // bits already say so.
    return std::bit_cast<double>(mantissa);
  }
  int biased = leading + 1023;
  if (mantissa == std::uint64_t{1} << 53) {
    mantissa >>= 1;
    ++biased;
  }
  if (biased >= 0x7FF) {
    return std::numeric_limits<double>::infinity();
  }
  return std::bit_cast<double>((std::uint64_t(biased) << 52) |
                               (mantissa & ((std::uint64_t{1} << 52) - 1)));
}

// ---- The wide path ---------------------------------------------------------

// w * 10^q with exact wide arithmetic. Requires w > 0, |q| >= 28 (the reach
// of the 128-bit path ends at 27) and -343 <= q <= 308 (decimal_to_double
// settles the rest first).
double exact_decimal(std::uint64_t w, int q) {
  assert(w > 0 && (q >= 28 || q <= -28) && q >= -343 && q <= 308);
  if (q >= 0) {
    // w * 10^q = (w * 5^q) * 2^q, and w * 5^q is an integer of more than 64
    // bits: 5^28 > 2^64.
    Wide product = wide_from(w);
    multiply_by_power_of_five(product, q);
    const int length = bit_length(product);
    assert(length > 64);
    return round_to_double(bits_from(product, length - 64), q + length - 64,
                           any_bit_below(product, length - 64));
  }
  // w * 10^q = w * 2^q / 5^-q: a quotient of 63 or 64 bits, its remainder
  // kept only as zero or not.
  Wide divisor = wide_from(1);
  multiply_by_power_of_five(divisor, -q);
  const int shift = bit_length(divisor) + 63 - static_cast<int>(std::bit_width(w));
  Wide numerator = wide_from(w);
  shift_left(numerator, shift);
  shift_left(divisor, 63);
  std::uint64_t quotient = 0;
  for (int bit = 63; bit >= 0; --bit) {
    if (at_least(numerator, divisor)) {
      subtract(numerator, divisor);
      quotient |= std::uint64_t{1} << bit;
    }
    shift_right_one(divisor);
  }
  int exponent = q - shift;
  if ((quotient >> 63) == 0) {
    quotient <<= 1;
    --exponent;
  }
  return round_to_double(quotient, exponent, numerator.used != 0);
}

// ---- The 128-bit path ------------------------------------------------------

// A 128-bit unsigned integer: GCC and Clang have one on every 64-bit target
// the program is built for, and it keeps most long answers off the wide path.
__extension__ using Uint128 = unsigned __int128;

// 5^0 to 5^27: the powers of five below 2^63.
constexpr std::size_t most_power_of_five_in_64_bits = 27;
constexpr std::array<std::uint64_t, most_power_of_five_in_64_bits + 1> powers_of_five = [] {
  std::array<std::uint64_t, most_power_of_five_in_64_bits + 1> powers{};
  std::uint64_t power = 1;
  for (auto& p : powers) {
    p = power;
    power *= 5;
  }
  return powers;
}();
static_assert(powers_of_five[27] == 7'450'580'596'923'828'125U);

// w * 10^q with the exact arithmetic of exact_decimal done in 128 bits.
// Requires w > 0 and |q| <= 27 (asserted): then w * 5^q < 2^64 * 5^27 < 2^127,
// and for q < 0 the quotient of (w shifted up) by 5^-q fits 64 bits.
double decimal_in_128_bits(std::uint64_t w, int q) {
  assert(w > 0 && q >= -27 && q <= 27);
  if (q >= 0) {
    const Uint128 product = Uint128{w} * powers_of_five[static_cast<std::size_t>(q)];
    const auto high = static_cast<std::uint64_t>(product >> 64);
    const auto low = static_cast<std::uint64_t>(product);
    if (high == 0) {
      const int space = std::countl_zero(low);
      return round_to_double(low << space, q - space, false);
    }
    // The product is below 2^127, so high has room above its leading bit.
    const int space = std::countl_zero(high);
    assert(space > 0);
    const std::uint64_t top = (high << space) | (low >> (64 - space));
    return round_to_double(top, q + 64 - space, (low << space) != 0);
  }
  const std::uint64_t divisor = powers_of_five[static_cast<std::size_t>(-q)];
  const int shift =
      static_cast<int>(std::bit_width(divisor)) + 63 - static_cast<int>(std::bit_width(w));
  const Uint128 numerator = Uint128{w} << shift;                    // below 2^126
  auto quotient = static_cast<std::uint64_t>(numerator / divisor);  // 63 or 64 bits
  const bool sticky = numerator % divisor != 0;
  int exponent = q - shift;
  if ((quotient >> 63) == 0) {
    quotient <<= 1;
    --exponent;
  }
  return round_to_double(quotient, exponent, sticky);
}

// ---- The fast path and the choice -------------------------------------------

// Powers of ten that are doubles exactly: 10^22 = 2^22 * 5^22 and 5^22 < 2^53.
constexpr std::array<double, 23> exact_powers_of_ten = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double magnitude_of(std::uint64_t w, int q) {
  if (w == 0) {
    return 0.0;
  }
  // With w and 10^|q| both exact doubles, one rounded operation gives the
  // nearest double to the quotient or product.
  if (w <= (std::uint64_t{1} << 53) && q >= -22 && q <= 22) {
    const auto exact_w = static_cast<double>(w);
    const auto i = static_cast<std::size_t>(q < 0 ? -q : q);
    return q < 0 ? exact_w / exact_powers_of_ten[i] : exact_w * exact_powers_of_ten[i];
  }
  int digits = 0;
  for (std::uint64_t rest = w; rest != 0; rest /= 10) {
    ++digits;
  }
  // w * 10^q >= 10^(digits - 1 + q) overflows once digits - 1 + q >= 309;
  // w * 10^q < 10^(digits + q) is below half the least subnormal
  // (2^-1075 > 2.4e-324) once digits + q <= -324.
  if (digits - 1 + q >= 309) {
    return std::numeric_limits<double>::infinity();
  }
  if (digits + q <= -324) {
    return 0.0;
  }
  if (q >= -static_cast<int>(most_power_of_five_in_64_bits) &&
      q <= static_cast<int>(most_power_of_five_in_64_bits)) {
    return decimal_in_128_bits(w, q);
  }
  return exact_decimal(w, q);
}

}  // namespace

double decimal_to_double(std::uint64_t w, int q, bool negative) {
  assert(q >= -decimal_exponent_reach && q <= decimal_exponent_reach);
  const double magnitude = magnitude_of(w, q);
  return negative ? -magnitude : magnitude;
}

}  // namespace varnolt
