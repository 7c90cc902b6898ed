// SPDX-License-Identifier: MIT
// The design report: every figure of a DesignResult as a fixed sequence of
// text lines, with the advice on the apex diameter Cmin.
//
// A result line is a label padded with spaces to 53 characters, ":  ", the
// figure, the unit and a line break: the colon stands in column 54 and the
// figure starts in column 57 whatever the figure's width.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

#include "dimension_rules.h"
#include "figure_format.h"

namespace varnolt {

// Labels are padded to this width; a longer one is cut to it.
inline constexpr std::size_t label_width = 53;
// The longest unit a result line takes; a longer one is cut to it.
inline constexpr std::size_t unit_capacity = 16;
inline constexpr std::size_t result_line_capacity =
    label_width + 3 + figure_capacity + unit_capacity + 1;

using ResultLine = FixedText<result_line_capacity>;

// One result line: label padded to label_width, ":  ", the figure of value
// (format_figure), unit (at most unit_capacity characters; " inches", " MHz",
// or " " for a plain ratio) and a line break.
ResultLine format_result_line(std::string_view label, double value, std::string_view unit);

// Writes the whole report to out (standard output by default), opening with a
// line break so that it stands after one empty line on a console. A
// calculated Cmin brings eight lines of advice; a specified one its ratio
// Ls / Cmin, and a three-line warning when that ratio is 22 or less.
void print_design_report(const DesignResult& result, std::FILE* out = stdout);

}  // namespace varnolt
