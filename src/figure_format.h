// SPDX-License-Identifier: MIT
// A double as the report writes it: fixed point with three decimals, from
// the double's exact binary value, in text held without allocation.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace varnolt {

// Text of a known greatest length, held without allocation.
template <std::size_t Capacity>
struct FixedText {
  std::array<char, Capacity> chars{};
  std::size_t length = 0;
  [[nodiscard]] std::string_view view() const { return {chars.data(), length}; }
};

// Appends s to text, cut to the room that is left.
template <std::size_t Capacity>
void append(FixedText<Capacity>& text, std::string_view s) {
  const std::size_t n = std::min(s.size(), Capacity - text.length);
  std::memcpy(text.chars.data() + text.length, s.data(), n);
  text.length += n;
}

// "-", the 309 integer digits of the largest double, ".", three decimals.
inline constexpr std::size_t figure_capacity = 1 + 309 + 1 + 3;

using Figure = FixedText<figure_capacity>;

// The figure of value to three decimals, from its exact binary value:
//  - halfway cases go away from zero: 0.0625 -> "0.063", -0.0625 -> "-0.063";
//  - a negative value keeps its minus sign when it rounds to zero:
//    -0.0004 -> "-0.000"; a zero of either sign is "0.000";
//  - every integer digit is written, with no grouping and no exponent, up to
//    the 309 digits of the largest double: 1e14 -> "100000000000000.000";
//  - "inf" and "nan", with a minus sign when the sign bit is set.
Figure format_figure(double value);

}  // namespace varnolt
