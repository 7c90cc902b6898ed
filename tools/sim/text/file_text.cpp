// SPDX-License-Identifier: MIT
#include "text/file_text.h"

#include <cstddef>
#include <cstdint>

namespace varnolt::sim {
namespace {

// The length of the well-formed UTF-8 character that starts bytes (a lead
// byte of 0xc2 to 0xf4 and its continuations, as the Unicode standard's
// table of well-formed byte sequences allows them), and its code point; 0
// when none starts there.
std::size_t utf8_length(std::string_view bytes, std::uint32_t& code) {
  const auto at = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = at(0);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xbf;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    low = lead == 0xe0 ? 0xa0 : 0x80;   // no overlong form
    high = lead == 0xed ? 0x9f : 0xbf;  // no surrogate
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    low = lead == 0xf0 ? 0x90 : 0x80;   // no overlong form
    high = lead == 0xf4 ? 0x8f : 0xbf;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (bytes.size() < length || at(1) < low || at(1) > high) {
    return 0;
  }
  code = lead & (0xffU >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) {
    if (i > 1 && (at(i) < 0x80 || at(i) > 0xbf)) {
      return 0;
    }
    code = code << 6 | (at(i) & 0x3fU);
  }
  return length;
}

bool shown_as_itself(std::uint32_t code) {
  const bool c1 = code >= 0x80 && code <= 0x9f;
  const bool bidi = (code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069);
  return !c1 && !bidi;
}

void append_escape(std::string& out, unsigned char byte) {
  constexpr std::string_view hex = "0123456789abcdef";
  out += "\\x";
  out += hex[byte >> 4];
  out += hex[byte & 0xfU];
}

}  // namespace

std::string visible_text(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte >= 0x80) {
      std::uint32_t code = 0;
      const std::size_t length = utf8_length(bytes.substr(i), code);
      if (length != 0 && shown_as_itself(code)) {
        out.append(bytes.substr(i, length));
        i += length;
      } else {
        // A character that is not shown is escaped byte by byte; a byte that
        // starts none, alone, and the next is looked at afresh.
        for (const std::size_t end = i + (length == 0 ? 1 : length); i < end; ++i) {
          append_escape(out, static_cast<unsigned char>(bytes[i]));
        }
      }
      continue;
    }
    switch (byte) {
      case '\0':
        out += "\\0";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          append_escape(out, byte);
        } else {
          out += static_cast<char>(byte);
        }
    }
    ++i;
  }
  return out;
}

std::string quoted_text(std::string_view bytes) { return '"' + visible_text(bytes) + '"'; }

}  // namespace varnolt::sim
