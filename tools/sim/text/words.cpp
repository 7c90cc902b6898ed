// SPDX-License-Identifier: MIT
#include "text/words.h"

#include <algorithm>

namespace varnolt::sim {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool same_word(std::string_view typed, std::string_view word) {
  return std::ranges::equal(typed, word, [](char a, char b) { return lower(a) == lower(b); });
}

}  // namespace varnolt::sim
