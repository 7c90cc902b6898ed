#include "dialogue.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "design_report.h"
#include "dimension_rules.h"

namespace varnolt {
namespace {

constexpr std::string_view banner =
    "\n\nVARNOLT v1.0  -  Disc-Cone Antenna Dimension Calculator\n\n";
constexpr std::string_view fmin_prompt =
    "Enter the desired Minimum Frequency (MHz) ............. :  ";
constexpr std::string_view cmin_prompt =
    "Enter the desired Cmin diameter (inches),\n"
    "  or leave blank to calculate the largest allowable Cmin:  ";
constexpr std::string_view disc_prompt =
    "Enter the desired number of Disc Radials (Defaults to 4):  ";
constexpr std::string_view cone_prompt =
    "Enter the desired number of Cone Radials (Defaults to 8):  ";

bool is_white_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int digit_value(char c) { return c - '0'; }

// Where a number starts: past the white space and the sign.
struct NumberStart {
  std::size_t position = 0;
  bool negative = false;
};

NumberStart skip_to_number(std::string_view text) {
  NumberStart start;
  while (start.position < text.size() && is_white_space(text[start.position])) {
    ++start.position;
  }
  if (start.position < text.size() &&
      (text[start.position] == '+' || text[start.position] == '-')) {
    start.negative = text[start.position] == '-';
    ++start.position;
  }
  return start;
}

// ---- Decimal to double, exactly ------------------------------------------
//
// An answer holds at most 19 digits, so its digits form one 64-bit integer w
// and its value is w * 10^q. Small cases take one exact floating-point
// operation; the rest are settled with integer arithmetic wide enough to be
// exact for every w and every q that does not plainly overflow or underflow.

// Unsigned integer of up to 40 32-bit limbs (1280 bits), least significant
// first: enough for 5^342 shifted left by 63 bits, the most the conversion
// needs.
struct Wide {
  std::array<std::uint32_t, 40> limbs{};
  std::size_t used = 0;
};

void drop_leading_zero_limbs(Wide& w) {
  while (w.used != 0 && w.limbs[w.used - 1] == 0) {
    --w.used;
  }
}

Wide wide_from(std::uint64_t n) {
  Wide w;
  while (n != 0) {
    w.limbs[w.used++] = static_cast<std::uint32_t>(n);
    n >>= 32;
  }
  return w;
}

void multiply(Wide& w, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < w.used; ++i) {
    const std::uint64_t t = std::uint64_t{w.limbs[i]} * factor + carry;
    w.limbs[i] = static_cast<std::uint32_t>(t);
    carry = t >> 32;
  }
  if (carry != 0) {
    w.limbs[w.used++] = static_cast<std::uint32_t>(carry);
  }
}

void multiply_by_power_of_five(Wide& w, int power) {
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

int bit_length(const Wide& w) {
  if (w.used == 0) {
    return 0;
  }
  return static_cast<int>(32 * (w.used - 1) + std::bit_width(w.limbs[w.used - 1]));
}

bool bit_at(const Wide& w, int index) {
  const auto limb = static_cast<std::size_t>(index / 32);
  return limb < w.used && ((w.limbs[limb] >> (index % 32)) & 1U) != 0;
}

void shift_left(Wide& w, int bits) {
  const auto limb_shift = static_cast<std::size_t>(bits / 32);
  const int bit_shift = bits % 32;
  if (w.used == 0) {
    return;
  }
  decltype(w.limbs) shifted{};
  for (std::size_t i = 0; i < w.used && i + limb_shift < shifted.size(); ++i) {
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

void subtract(Wide& a, const Wide& b) {  // a >= b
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

// A positive value (top + below) * 2^exponent, where top has its leading bit
// at bit 63 and below (0 <= below < 1) is known only as zero or not (sticky),
// rounded to the nearest double, ties to even, with subnormals and overflow.
double round_to_double(std::uint64_t top, int exponent, bool sticky) {
  const int leading = 63 + exponent;  // the value lies in [2^leading, 2^(leading+1))
  constexpr int least_normal = -1022;
  constexpr int least_subnormal_bit = -1074;
  // How many of top's low bits fall below the double's last place.
  const int dropped = leading >= least_normal ? 11 : least_subnormal_bit - exponent;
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

// w * 10^q for w > 0, with no shortcut: exact integer arithmetic.
double exact_decimal(std::uint64_t w, int q) {
  if (q >= 0) {
    // w * 10^q = (w * 5^q) * 2^q, and w * 5^q is an integer.
    Wide product = wide_from(w);
    multiply_by_power_of_five(product, q);
    const int length = bit_length(product);
    if (length <= 64) {
      const std::uint64_t top = bits_from(product, 0) << (64 - length);
      return round_to_double(top, q - (64 - length), false);
    }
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

// w * 10^q for w > 0 and |q| <= 27, with the exact arithmetic of
// exact_decimal done in 128 bits: w * 5^q < 2^127, and for q < 0 a quotient
// of (w shifted up) by 5^-q, its remainder kept only as zero or not.
double decimal_in_128_bits(std::uint64_t w, int q) {
  if (q >= 0) {
    const Uint128 product = Uint128{w} * powers_of_five[static_cast<std::size_t>(q)];
    const auto high = static_cast<std::uint64_t>(product >> 64);
    const auto low = static_cast<std::uint64_t>(product);
    if (high == 0) {
      const int space = std::countl_zero(low);
      return round_to_double(low << space, q - space, false);
    }
    const int space = std::countl_zero(high);
    const std::uint64_t top = space == 0 ? high : (high << space) | (low >> (64 - space));
    const bool sticky = space != 0 && (low << space) != 0;
    return round_to_double(top, q + 64 - space, space == 0 ? low != 0 : sticky);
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

// Powers of ten that are doubles exactly: 10^22 = 2^22 * 5^22 and 5^22 < 2^53.
constexpr std::array<double, 23> exact_powers_of_ten = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double decimal_to_double(std::uint64_t w, int q) {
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

double answer_to_real(std::string_view answer) {
  const std::string_view text = answer.substr(0, answer_capacity);
  const NumberStart start = skip_to_number(text);
  std::size_t i = start.position;

  std::uint64_t w = 0;  // at most 19 digits: below 10^19 < 2^64
  int q = 0;
  bool any_digit = false;
  bool seen_point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (is_digit(c)) {
      any_digit = true;
      w = w * 10 + static_cast<std::uint64_t>(digit_value(c));
      if (seen_point) {
        --q;
      }
    } else if (c == '.' && !seen_point) {
      seen_point = true;
    } else {
      break;
    }
  }
  if (!any_digit) {
    return 0.0;
  }

  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    bool negative_exponent = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
      negative_exponent = text[j] == '-';
      ++j;
    }
    // Without a digit after it, the mark is not part of the number.
    if (j < text.size() && is_digit(text[j])) {
      // Any exponent beyond this overflows or underflows every mantissa
      // alike; stopping here keeps the sum below from overflowing an int.
      constexpr int exponent_cap = 100'000;
      int exponent = 0;
      for (; j < text.size() && is_digit(text[j]); ++j) {
        exponent = std::min(exponent * 10 + digit_value(text[j]), exponent_cap);
      }
      q += negative_exponent ? -exponent : exponent;
    }
  }

  const double magnitude = decimal_to_double(w, q);
  return start.negative ? -magnitude : magnitude;
}

std::int16_t answer_to_count(std::string_view answer) {
  const std::string_view text = answer.substr(0, answer_capacity);
  const NumberStart start = skip_to_number(text);
  // Past this the count saturates either way; the cap keeps the sum exact.
  constexpr std::int32_t cap = 1'000'000;
  std::int32_t magnitude = 0;
  for (std::size_t i = start.position; i < text.size() && is_digit(text[i]); ++i) {
    magnitude = std::min(magnitude * 10 + digit_value(text[i]), cap);
  }
  constexpr std::int32_t most = std::numeric_limits<std::int16_t>::max();
  constexpr std::int32_t least = std::numeric_limits<std::int16_t>::min();
  return static_cast<std::int16_t>(start.negative ? std::max(-magnitude, least)
                                                  : std::min(magnitude, most));
}

bool read_answer_line(Console& console) {
  AnswerBuffer& answer = console.answer;
  answer.length = 0;
  bool any = false;
  for (int c = std::getc(console.answers); c != EOF; c = std::getc(console.answers)) {
    any = true;
    if (c == '\n') {
      break;
    }
    if (answer.length < answer_capacity) {
      answer.chars[answer.length++] = static_cast<char>(c);
    }
  }
  answer.chars[answer.length] = '\0';
  return any;
}

bool input_has_ended(const Console& console) {
  return std::feof(console.answers) != 0 || std::ferror(console.answers) != 0;
}

namespace {

void show_prompt(Console& console, std::string_view prompt) {
  std::fwrite(prompt.data(), 1, prompt.size(), console.screen);
  std::fflush(console.screen);
}

}  // namespace

double ask_real(Console& console, std::string_view prompt) {
  show_prompt(console, prompt);
  read_answer_line(console);  // no answer leaves the buffer blank
  return answer_to_real(console.answer.view());
}

std::int16_t ask_count(Console& console, std::string_view prompt, std::int16_t default_count) {
  show_prompt(console, prompt);
  read_answer_line(console);
  const std::int16_t count = answer_to_count(console.answer.view());
  return count != 0 ? count : default_count;
}

void run_design(Console& console) {
  std::fwrite(banner.data(), 1, banner.size(), console.screen);

  DesignInputs inputs{};  // the radial counts hold their defaults, 4 and 8

  // Asked again while zero or below; a value that is not a number would not
  // be, and ends the asking like any positive one.
  inputs.fmin = ask_real(console, fmin_prompt);
  while (inputs.fmin <= 0.0) {
    if (input_has_ended(console)) {
      std::fputc('\n', console.screen);
      std::fflush(console.screen);
      return;
    }
    inputs.fmin = ask_real(console, fmin_prompt);
  }

  inputs.cmin_entered = ask_real(console, cmin_prompt);
  inputs.disc_radials = ask_count(console, disc_prompt, inputs.disc_radials);
  inputs.cone_radials = ask_count(console, cone_prompt, inputs.cone_radials);

  print_design_report(compute_design(inputs), console.screen);
  std::fflush(console.screen);
}

void run_design() {
  Console console;
  run_design(console);
}

}  // namespace varnolt
