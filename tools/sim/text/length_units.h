// SPDX-License-Identifier: MIT
// The units a builder types lengths in, and lengths written back in them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace varnolt::sim {

// The units, as a message lists them.
inline constexpr std::string_view length_units_list = "in, \", mm, cm, m, ft or '";

// What a length's unit multiplies it by to make inches: no unit, "in" or
// "\"" 1; "mm" 1 / 25.4; "cm" 1 / 2.54; "m" 1 / 0.0254; "ft" or "'" 12; none
// for any other unit.
std::optional<double> inches_per(std::string_view unit);

// A length as a builder gave it, with its inches when that was another
// unit: "10 ft (120 in)", "3 m (118.11 in)", "6 mm (0.23622 in)", "120 in";
// six significant digits at most. The symbols " and ' are written as in
// and ft.
std::string length_text(double inches, std::string_view unit);

}  // namespace varnolt::sim
