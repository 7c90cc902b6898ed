// SPDX-License-Identifier: MIT
// The values of options as the calculator reads its answers: numbers read
// whole, after white space and a "+" if any, in plain or exponent notation;
// and how a value that is refused is echoed back.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/radial_choice.h"

namespace varnolt::sim {

enum class Reading { number, not_a_number, too_large, too_small };

struct NumberRead {
  Reading reading = Reading::not_a_number;
  double value = 0.0;  // finite; set only when reading is number
};

// "100", " +1e2", "-5" (read, to be refused as not positive); "100MHz",
// "+-5", "+ 5", "inf" and "nan" are not numbers; "1e999" is too large and
// "1e-999" too small for a double.
NumberRead read_number(std::string_view text);

// A length's figure: a number as read_number reads one, or a fraction of
// whole numbers as builders and the program's own tables write them, alone
// ("3/32") or after a whole number and a hyphen or white space ("23-5/8",
// "23 5/8", the fraction then below 1). A fraction is read as one division,
// (whole * denominator + numerator) / denominator, so that "23-5/8" is
// 23.625 exactly and "1/3" the double nearest a third; a zero denominator,
// a sign inside it ("-1/4", "1/-4"), "1//4", or a numerator of 2^53 or more
// (where the division would round twice) is not a number.
NumberRead read_length_number(std::string_view text);

// A whole number from 1 to 999, read as read_number reads ("+16", " 8").
std::optional<int> read_count(std::string_view text);

// "10ft", "10 ft", "3m", "120", "6\"", "10'": the number and its unit, white
// space between them allowed; the unit is the letters at the end, or the
// inch's or the foot's symbol.
std::pair<std::string_view, std::string_view> number_and_unit(std::string_view text);

// "DISC/CONE", each count 1 to 999.
std::optional<RadialChoice> read_radial_choice(std::string_view text);

// What a builder typed, quoted for a message, its figures as typed_text
// cuts them: "\"100MHz\"".
std::string quoted(std::string_view typed);

// A file name, quoted for a message as it is, digits and all: a name holds
// no figures to cut.
std::string quoted_name(std::string_view name);

// A file name with ".svg" at its end, in any case ("plot.SVG").
bool names_svg(std::string_view file);

}  // namespace varnolt::sim
