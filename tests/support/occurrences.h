// SPDX-License-Identifier: MIT
// How many times a text holds a part, counted without overlap.
#pragma once

#include <cstddef>
#include <string_view>

namespace varnolt_test {

inline std::size_t occurrences(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

}  // namespace varnolt_test
