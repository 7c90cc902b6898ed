// SPDX-License-Identifier: MIT
// Lengths typed without a unit beside --units metric: a bare figure stands
// for inches, but a builder who works in metric may well have meant metres
// or millimetres, so the program asks instead of guessing.
#pragma once

#include <string>
#include <string_view>

namespace varnolt::sim {

// Why option's value, a length the option's reader has taken (for
// --feedline, TYPE:LENGTH), is refused when --units metric is given: it has
// no unit and is not 0 (a bare 0 reads the same in any unit). The line names
// the option, the value as typed, and the value with the two units it may
// have meant: metres or feet for the lengths of a site (--height,
// --feedline, --mast, --choke-at), millimetres or inches for the rest
// ("--height 10 has no unit, and --units metric is given: give a unit: 10m
// or 10ft"). Empty for a value with its unit.
std::string bare_length_refusal(std::string_view option, std::string_view value);

// Whether an option whose value the usage names value_name ("LENGTH",
// "TYPE:LENGTH") takes a length.
bool takes_length(std::string_view value_name);

}  // namespace varnolt::sim
