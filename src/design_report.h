// The design report: every figure of a DesignResult as a fixed sequence of
// text lines, with the advice on the apex diameter Cmin.
//
// A result line is a label padded with spaces to 53 characters, ":  ", the
// figure, the unit and a line break: the colon stands in column 54 and the
// figure starts in column 57 whatever the figure's width.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <string_view>

#include "dimension_rules.h"

namespace varnolt {

// Labels are padded to this width; a longer one is cut to it.
inline constexpr std::size_t label_width = 53;
// The longest unit a result line takes; a longer one is cut to it.
inline constexpr std::size_t unit_capacity = 16;
// "-", the 309 integer digits of the largest double, ".", three decimals.
inline constexpr std::size_t figure_capacity = 1 + 309 + 1 + 3;
inline constexpr std::size_t result_line_capacity =
    label_width + 3 + figure_capacity + unit_capacity + 1;

// Text of a known greatest length, held without allocation.
template <std::size_t Capacity>
struct FixedText {
  std::array<char, Capacity> chars{};
  std::size_t length = 0;
  [[nodiscard]] std::string_view view() const { return {chars.data(), length}; }
};

using Figure = FixedText<figure_capacity>;
using ResultLine = FixedText<result_line_capacity>;

// The figure of value to three decimals, from its exact binary value:
//  - halfway cases go away from zero: 0.0625 -> "0.063", -0.0625 -> "-0.063";
//  - a negative value keeps its minus sign when it rounds to zero:
//    -0.0004 -> "-0.000"; a zero of either sign is "0.000";
//  - every integer digit is written, with no grouping and no exponent, up to
//    the 309 digits of the largest double: 1e14 -> "100000000000000.000";
//  - "inf" and "nan", with a minus sign when the sign bit is set.
Figure format_figure(double value);

// One result line: label padded to label_width, ":  ", the figure of value,
// unit (at most unit_capacity characters; " inches", " MHz", or " " for a
// plain ratio) and a line break.
ResultLine format_result_line(std::string_view label, double value, std::string_view unit);

// Writes the whole report to out (standard output by default), opening with a
// line break so that it stands after one empty line on a console. A
// calculated Cmin brings eight lines of advice; a specified one its ratio
// Ls / Cmin, and a three-line warning when that ratio is 22 or less.
void print_design_report(const DesignResult& result, std::FILE* out = stdout);

}  // namespace varnolt
