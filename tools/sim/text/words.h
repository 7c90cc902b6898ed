// SPDX-License-Identifier: MIT
// Words a builder types where the program takes one of its own: a ground's,
// a unit's or a choice's name, read in any case.
#pragma once

#include <string_view>

namespace varnolt::sim {

// Whether typed is word with any of its ASCII letters in the other case
// ("Average" and "average", "MM" and "mm"); no other character is folded.
bool same_word(std::string_view typed, std::string_view word);

}  // namespace varnolt::sim
