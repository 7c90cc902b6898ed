// SPDX-License-Identifier: MIT
#include "text/file_text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "support/shown_text.h"

namespace varnolt::sim {
namespace {

using varnolt_test::only_shown;

using namespace std::string_view_literals;

TEST(FileText, WhatATerminalWouldNotShowIsEscaped) {
  struct Case {
    std::string_view bytes;
    std::string_view want;
    std::string_view why;
  };
  const Case cases[] = {
      {"0.5", "0.5", "a figure as it is"},
      {"\x1b]0;pwned\x07", "\\x1b]0;pwned\\x07", "a terminal's title set by OSC 0, ended by BEL"},
      {"\x1b[2J", "\\x1b[2J", "a clear screen"},
      {"1\0002"sv, "1\\02", "NUL"},
      {"a\tb\rc\nd", "a\\tb\\rc\\nd", "tab, carriage return and line feed by their letters"},
      {"\x7f", "\\x7f", "DEL"},
      {"\xff\xfe", "\\xff\\xfe", "bytes that are no UTF-8 (a UTF-16 byte-order mark)"},
      {"50 \xce\xa9", "50 \xce\xa9", "well-formed UTF-8 as it is"},
      {"\xe2\x88\xa0S11", "\xe2\x88\xa0S11", "a three-byte character"},
      {"\xf0\x9f\x93\xa1", "\xf0\x9f\x93\xa1", "a four-byte character"},
      {"\xc2\x9b"
       "2J",
       "\\xc2\\x9b2J", "CSI as a C1 control, which some terminals obey"},
      {"\xe2\x80\xae", "\\xe2\\x80\\xae", "a right-to-left override"},
      {"\xe2\x81\xa6", "\\xe2\\x81\\xa6", "a bidirectional isolate"},
      {"\xc0\xaf", "\\xc0\\xaf", "an overlong slash"},
      {"\xed\xa0\x80", "\\xed\\xa0\\x80", "a surrogate"},
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", "past U+10FFFF"},
      {"\xe2\x88", "\\xe2\\x88", "a character cut short"},
      {"\xe2(", "\\xe2(", "a lead byte without its continuation: the next byte read afresh"},
      {"\\x1b", "\\\\x1b", "a backslash in the file is not taken for an escape"},
      {"\"", "\\\"", "nor a quote for the end of the quoted text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(visible_text(c.bytes), c.want);
  }
  EXPECT_EQ(quoted_text("12\x1b[2J"), "\"12\\x1b[2J\"");
  EXPECT_EQ(quoted_text(""), "\"\"");
}

// What visible_text writes, read back: the bytes it was given.
std::string unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    if (c == 'x') {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += c == '0' ? '\0' : c == 't' ? '\t' : c == 'r' ? '\r' : c == 'n' ? '\n' : c;
    }
  }
  return out;
}

TEST(FileText, AnyBytesAreShownSafelyAndReadBackExactly) {
  std::mt19937 random(20260);
  std::uniform_int_distribution<int> length(0, 12);
  // Bytes weighted towards those that make or break UTF-8.
  const std::string_view pool =
      "\x00\x1b\x7f\x80\x9b\xa0\xbf\xc2\xe0\xe2\xed\xf0\xf4\xff"
      "a\\\""sv;
  std::uniform_int_distribution<int> any(0, 255);
  std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
  for (int round = 0; round < 200000; ++round) {
    std::string bytes;
    for (int k = length(random); k > 0; --k) {
      bytes += (round % 2 == 0) ? pool[pick(random)] : static_cast<char>(any(random));
    }
    const std::string shown = visible_text(bytes);
    ASSERT_TRUE(only_shown(shown)) << "seed 20260, round " << round << ": " << shown;
    ASSERT_EQ(unescaped(shown), bytes) << "seed 20260, round " << round << ": " << shown;
  }
}

}  // namespace
}  // namespace varnolt::sim
