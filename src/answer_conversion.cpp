// SPDX-License-Identifier: MIT
#include "answer_conversion.h"

#include <algorithm>
#include <limits>

#include "decimal_to_double.h"

namespace varnolt {
namespace {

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

// A real number as the grammar finds it in an answer: its value is
// digits * 10^exponent, with the sign of negative. An answer holds at most
// answer_capacity digits, so digits < 10^19 < 2^64.
struct ScannedNumber {
  bool found = false;  // at least one digit
  std::uint64_t digits = 0;
  int exponent = 0;
  bool negative = false;
};

// Any exponent beyond this overflows or underflows every mantissa alike;
// stopping here keeps the exponent, less the digits after the point, well
// inside what decimal_to_double takes.
constexpr int exponent_cap = 100'000;
static_assert(exponent_cap + static_cast<int>(answer_capacity) <= decimal_exponent_reach);

ScannedNumber scan_real(std::string_view text) {
  const NumberStart start = skip_to_number(text);
  ScannedNumber number;
  number.negative = start.negative;
  std::size_t i = start.position;
  bool seen_point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (is_digit(c)) {
      number.found = true;
      number.digits = number.digits * 10 + static_cast<std::uint64_t>(digit_value(c));
      if (seen_point) {
        --number.exponent;
      }
    } else if (c == '.' && !seen_point) {
      seen_point = true;
    } else {
      break;
    }
  }
  if (!number.found) {
    return number;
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
      int exponent = 0;
      for (; j < text.size() && is_digit(text[j]); ++j) {
        exponent = std::min(exponent * 10 + digit_value(text[j]), exponent_cap);
      }
      number.exponent += negative_exponent ? -exponent : exponent;
    }
  }
  return number;
}

}  // namespace

double answer_to_real(std::string_view answer) {
  const ScannedNumber number = scan_real(answer.substr(0, answer_capacity));
  if (!number.found) {
    return 0.0;
  }
  return decimal_to_double(number.digits, number.exponent, number.negative);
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

}  // namespace varnolt
