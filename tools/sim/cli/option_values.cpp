// SPDX-License-Identifier: MIT
#include "cli/option_values.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <system_error>

#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// The six characters std::isspace accepts in the "C" locale, compared directly so that the answer
// depends neither on the locale in force nor on the sign of char.
bool white(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The text of a number without what the calculator also skips before one:
// white space, then a "+" (a "-" stays, to be refused as not positive).
std::string_view without_lead(std::string_view text) {
  while (!text.empty() && white(text.front())) {
    text.remove_prefix(1);
  }
  // The "+" goes because std::from_chars takes none. It stays before another sign, so that "+-5"
  // is refused and not read as -5.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
    text.remove_prefix(1);
  }
  return text;
}

// Every whole number below this is exact in a double.
constexpr std::uint64_t exact_below = std::uint64_t{1} << 53;

// text, all of it digits, as a whole number below exact_below; none for an
// empty text or one beyond.
std::optional<std::uint64_t> whole_number(std::string_view text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value >= exact_below) {
    return std::nullopt;
  }
  return value;
}

// "N/D", "W-N/D" or "W N/D" as read_length_number reads it; none for a text
// without a slash, which is read as a number instead.
std::optional<NumberRead> read_fraction(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view head = text.substr(0, slash);
  const std::size_t split = head.find_first_of("- \t");
  std::optional<std::uint64_t> whole = 0;
  std::string_view numerator_text = head;
  if (split != std::string_view::npos) {
    whole = whole_number(head.substr(0, split));
    numerator_text = head.substr(split + 1);
    while (head[split] != '-' && !numerator_text.empty() && white(numerator_text.front())) {
      numerator_text.remove_prefix(1);
    }
  }
  const auto numerator = whole_number(numerator_text);
  const auto denominator = whole_number(text.substr(slash + 1));
  if (!whole || !numerator || !denominator || *denominator == 0 ||
      (split != std::string_view::npos && *numerator >= *denominator)) {
    return NumberRead{};
  }
  if (*whole > (exact_below - 1 - *numerator) / *denominator) {
    return NumberRead{};
  }
  const std::uint64_t top = *whole * *denominator + *numerator;
  return NumberRead{Reading::number, static_cast<double>(top) / static_cast<double>(*denominator)};
}

}  // namespace

NumberRead read_length_number(std::string_view text) {
  if (auto fraction = read_fraction(without_lead(text))) {
    return *fraction;
  }
  return read_number(text);
}

NumberRead read_number(std::string_view text) {
  text = without_lead(text);
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // A match that stops early is no number: "100MHz" ends at the "M". Out of range passes on, since
  // from_chars has then still matched the whole text.
  if (ptr != end || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
    return {};
  }
  if (ec == std::errc::result_out_of_range) {
    // Out of range either way; a negative exponent is the way to zero.
    const auto mark = text.find_first_of("eE");
    const bool small =
        mark != std::string_view::npos && mark + 1 < text.size() && text[mark + 1] == '-';
    return {small ? Reading::too_small : Reading::too_large, 0.0};
  }
  // from_chars takes "inf" and "nan" without an error, so they are turned away here.
  if (!std::isfinite(value)) {
    return {};
  }
  return {Reading::number, value};
}

std::optional<int> read_count(std::string_view text) {
  text = without_lead(text);
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // An integer read stops at "." and "e", so "8.5" and "1e2" fail on ptr. The upper bound also
  // keeps the casts to int16_t in read_radial_choice lossless.
  if (ec != std::errc() || ptr != end || value < 1 || value > 999) {
    return std::nullopt;
  }
  return value;
}

// Both parts are views into text, and neither is checked: "ft" gives an empty number, "120" an
// empty unit.
std::pair<std::string_view, std::string_view> number_and_unit(std::string_view text) {
  std::size_t end = text.size();
  if (text.ends_with('"') || text.ends_with('\'')) {
    --end;  // the inch's and the foot's symbols
  } else {
    while (end > 0 && std::isalpha(static_cast<unsigned char>(text[end - 1])) != 0) {
      --end;
    }
  }
  std::string_view number = text.substr(0, end);
  // For "10 ft" the letters leave "10 ", cut here to "10"; end still marks where the unit starts.
  while (!number.empty() && white(number.back())) {
    number.remove_suffix(1);
  }
  return {number, text.substr(end)};
}

std::optional<RadialChoice> read_radial_choice(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) {
    return std::nullopt;
  }
  const auto disc = read_count(text.substr(0, slash));
  // A second slash stays in this part, so "8/16/2" fails as the count "16/2".
  const auto cone = read_count(text.substr(slash + 1));
  if (!disc || !cone) {
    return std::nullopt;
  }
  return RadialChoice{static_cast<std::int16_t>(*disc), static_cast<std::int16_t>(*cone)};
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "..." + a string.
std::string quoted(std::string_view typed) {
  std::string out(1, '"');
  out += typed_text(typed);
  out += '"';
  return out;
}

std::string quoted_name(std::string_view name) {
  std::string out(1, '"');
  out += name;
  out += '"';
  return out;
}

bool names_svg(std::string_view file) {
  constexpr std::string_view svg = ".svg";
  if (file.size() < svg.size()) {
    return false;
  }
  const std::string_view end = file.substr(file.size() - svg.size());
  for (std::size_t i = 0; i < svg.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(end[i])) != svg[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace varnolt::sim
