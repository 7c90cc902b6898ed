// SPDX-License-Identifier: MIT
#include "text/message_figures.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "figure_format.h"

namespace varnolt::sim {
namespace {

// Turns numbers into short text for messages, and shortens overlong figures in text that a user
// typed. figure_text is the base: compared_figures and figure_at_most call it repeatedly until the
// resulting text meets their condition. typed_text finds each figure with figure_at and hands the
// overlong ones to cut_figure, which writes the double they stand for or, failing that, works from
// the digits alone. The functions share no state, but trimming zeros relies on snprintf writing
// the decimal point as '.'.
void drop_trailing_zeros(std::string& text) {
  const auto point = text.find('.');
  if (point == std::string::npos) {
    return;
  }
  const auto exponent = text.find('e');
  // Only zeros between the point and the exponent may go: "1.000e+300" becomes "1e+300" with its
  // exponent untouched.
  const std::size_t end = exponent == std::string::npos ? text.size() : exponent;
  std::size_t keep = end;
  while (keep > point + 1 && text[keep - 1] == '0') {
    --keep;
  }
  // No decimals are left, so the point goes too: "10.00" becomes "10".
  if (keep == point + 1) {
    --keep;
  }
  text.erase(keep, end - keep);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Past these a typed figure is noise, not a figure a builder means.
constexpr std::size_t most_significant_digits = 17;
// Counts leading zeros as well, so a point followed by 30 zeros and a 1 is cut although it has one
// significant digit.
constexpr std::size_t most_digits = 24;

struct FigureSpan {
  // An index into the whole text, one past the figure, not a length.
  std::size_t end = 0;
  std::size_t digits = 0;       // of the mantissa, leading zeros included
  std::size_t significant = 0;  // from its first digit other than 0
};

// The figure of text that starts at begin, a digit or a point before one.
FigureSpan figure_at(std::string_view text, std::size_t begin) {
  FigureSpan span;
  bool point = false;
  std::size_t i = begin;
  for (; i < text.size(); ++i) {
    // A second point ends the figure, so "1.2.3" is read as "1.2" and then ".3".
    if (text[i] == '.' && !point) {
      point = true;
      continue;
    }
    if (!is_digit(text[i])) {
      break;
    }
    ++span.digits;
    if (span.significant > 0 || text[i] != '0') {
      ++span.significant;
    }
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
      ++j;
    }
    // The mark belongs to the figure only when a digit follows it, with or without a sign;
    // otherwise the 'e' stays ordinary text. scientific_from_digits relies on this when it looks
    // at the character after the mark.
    if (j < text.size() && is_digit(text[j])) {
      while (j < text.size() && is_digit(text[j])) {
        ++j;
      }
      i = j;
    }
  }
  span.end = i;
  return span;
}

// A figure that no double holds, from its digits: the first 17 of them
// after its leading zeros, and the exponent they then need.
std::string scientific_from_digits(std::string_view figure) {
  std::string digits;
  long long before_point = -1;
  std::size_t i = 0;
  for (; i < figure.size() && (is_digit(figure[i]) || figure[i] == '.'); ++i) {
    if (figure[i] == '.') {
      before_point = static_cast<long long>(digits.size());
    } else {
      digits += figure[i];
    }
  }
  if (before_point < 0) {
    before_point = static_cast<long long>(digits.size());
  }
  long long exponent = 0;
  if (i < figure.size()) {  // the exponent mark
    const bool negative = figure[i + 1] == '-';
    for (std::size_t j = i + 1; j < figure.size(); ++j) {
      // Further digits are ignored once the exponent reaches 1000000000, which keeps it below
      // 10^10 and the arithmetic free of overflow however many digits were typed.
      if (is_digit(figure[j]) && exponent < 1000000000) {
        exponent = exponent * 10 + (figure[j] - '0');
      }
    }
    exponent = negative ? -exponent : exponent;
  }
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) {
    return "0";
  }
  // Moves the point to just after the first digit that is not 0. For "0.00123" the digits are
  // "000123", before_point is 1 and first is 3, so the exponent is 1 - 3 - 1 = -3.
  exponent += before_point - static_cast<long long>(first) - 1;
  // Digits past the seventeenth are dropped, not rounded.
  std::string kept = digits.substr(first, most_significant_digits);
  kept.erase(kept.find_last_not_of('0') + 1);
  std::string text = kept.substr(0, 1);
  if (kept.size() > 1) {
    text += '.';
    text += kept.substr(1);
  }
  const std::string magnitude = std::to_string(exponent < 0 ? -exponent : exponent);
  return text + (exponent < 0 ? "e-" : "e+") + (magnitude.size() < 2 ? "0" : "") + magnitude;
}

std::string cut_figure(std::string_view figure) {
  double value = 0.0;
  const char* end = figure.data() + figure.size();
  const auto [ptr, ec] = std::from_chars(figure.data(), end, value);
  // An overflowing or underflowing figure fails this test, and so does a long row of zeros, which
  // scientific_from_digits then writes as "0".
  if (ec == std::errc() && ptr == end && value != 0.0 && std::isfinite(value)) {
    return exact_text(value);
  }
  return scientific_from_digits(figure);
}

}  // namespace

std::string figure_text(double v, int digits) {
  assert(digits >= 1 && digits <= 17);
  if (!std::isfinite(v)) {
    return std::isnan(v) ? "nan" : (v < 0 ? "-inf" : "inf");
  }
  char buffer[64];
  const double size = std::abs(v);
  if (size == 0.0 || (size >= 1e-4 && size < 1e9)) {
    const int magnitude = size == 0.0 ? 0 : static_cast<int>(std::floor(std::log10(size)));
    // 31.909 at four digits has magnitude 1, so it gets 4 - 1 - 1 = 2 decimals: "31.91". Decimals
    // never go below zero, so a plain 123456 keeps all six digits. Zero is given magnitude 0
    // because its logarithm is not finite.
    const int decimals = std::max(0, digits - 1 - magnitude);
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, v);
  }
  std::string text = buffer;
  drop_trailing_zeros(text);
  return text;
}

std::pair<std::string, std::string> compared_figures(double a, double b) {
  for (int digits = 4;; ++digits) {
    std::pair<std::string, std::string> texts{figure_text(a, digits), figure_text(b, digits)};
    // 0.25 and 0.25001 both read "0.25" at four digits and part at five. The limit of 17 also ends
    // the loop for two NaNs, which are never equal yet read the same.
    if (a == b || texts.first != texts.second || digits == 17) {
      return texts;
    }
  }
}

std::string figure_at_most(double limit, bool below, double per) {
  assert(limit > 0.0 && std::isfinite(limit) && per > 0.0 && std::isfinite(per));
  // Four-digit figures k * unit, from just above the limit down, judged as
  // the C library reads them back and the options multiply them.
  const double in_unit = limit / per;
  int magnitude = static_cast<int>(std::floor(std::log10(in_unit)));
  double unit = std::pow(10.0, magnitude - 3);
  // Starting one step too high covers a quotient that rounding left slightly low. For a limit of
  // 5.50101 with per 1, k starts at 5502, is refused, and 5501 gives "5.501".
  auto k = static_cast<long>(std::floor(in_unit / unit)) + 1;
  for (;;) {
    // Keeps four digits when crossing a power of ten: for a figure below 1, k = 1000 gives "1",
    // which is refused, and the next candidate is 9999 * 0.0001, "0.9999".
    if (k < 1000) {  // below 10^magnitude: a digit further down
      --magnitude;
      unit /= 10.0;
      k = 9999;
    }
    std::string text = figure_text(static_cast<double>(k) * unit);
    const double figure = std::strtod(text.c_str(), nullptr) * per;
    if (below ? figure < limit : figure <= limit) {
      return text;
    }
    --k;
  }
}

std::string exact_text(double v) {
  char buffer[400];
  const double size = std::abs(v);
  // Given no precision, to_chars writes the fewest digits that read back as v; the format only
  // chooses the layout, by the same bounds as figure_text.
  const auto format = size == 0.0 || (size >= 1e-4 && size < 1e9) ? std::chars_format::fixed
                                                                  : std::chars_format::scientific;
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, format);
  assert(ec == std::errc());
  return {buffer, end};
}

std::string typed_text(std::string_view typed) {
  std::string text;
  std::size_t i = 0;
  while (i < typed.size()) {
    const bool starts =
        is_digit(typed[i]) || (typed[i] == '.' && i + 1 < typed.size() && is_digit(typed[i + 1]));
    if (!starts) {
      text += typed[i++];
      continue;
    }
    const FigureSpan span = figure_at(typed, i);
    const std::string_view figure = typed.substr(i, span.end - i);
    const bool noise = span.significant > most_significant_digits || span.digits > most_digits;
    text += noise ? cut_figure(figure) : std::string(figure);
    // A figure has at least one digit, so this moves forward on each pass and the loop ends.
    i = span.end;
  }
  return text;
}

std::string report_figure(double v) { return std::string(format_figure(v).view()); }

std::string mhz_text(double mhz, int decimals) {
  const double size = std::abs(mhz);
  if (std::isfinite(mhz) && size >= 1e17) {
    return exact_text(mhz);
  }
  if (size >= 1.0) {
    // Whole digits and decimals share the 17 that a double can carry: 1e15 has 16 whole digits,
    // which leaves room for one decimal.
    const int whole_digits = static_cast<int>(std::floor(std::log10(size))) + 1;
    decimals =
        std::min(decimals, std::max(0, static_cast<int>(most_significant_digits) - whole_digits));
  }
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, mhz);
  std::string text = buffer;
  while (text.back() == '0') {
    text.pop_back();
  }
  if (text.back() == '.') {
    text.pop_back();
  }
  return text;
}

// Only a count of exactly 1 takes the singular; 0 reads "0 disc radials".
std::string radials_text(int count, std::string_view kind) {
  return std::to_string(count) + " " + std::string(kind) + (count == 1 ? " radial" : " radials");
}

}  // namespace varnolt::sim
