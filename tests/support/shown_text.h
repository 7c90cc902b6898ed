// SPDX-License-Identifier: MIT
// An oracle for the tests and fuzz targets of what a program shows of bytes
// it was given: whether a terminal would show every byte as itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace varnolt_test {

// Of every byte a terminal is shown, none that it acts on: no C0 control,
// no DEL, and outside ASCII only what a strict UTF-8 decoder (the
// standard's table, written out again here) takes, C1 controls apart.
inline bool only_shown(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      if (b < 0x20 || b == 0x7f) {
        return false;
      }
      ++i;
      continue;
    }
    const std::size_t n = b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : 2;
    if (b < 0xc2 || b > 0xf4 || i + n > text.size()) {
      return false;
    }
    std::uint32_t code = b & (0x7fU >> n);
    for (std::size_t k = 1; k < n; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xc0U) != 0x80) {
        return false;
      }
      code = code << 6 | (c & 0x3fU);
    }
    constexpr std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[n] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff) ||
        (code >= 0x80 && code <= 0x9f) || (code >= 0x202a && code <= 0x202e) ||
        (code >= 0x2066 && code <= 0x2069)) {
      return false;
    }
    i += n;
  }
  return true;
}

}  // namespace varnolt_test
