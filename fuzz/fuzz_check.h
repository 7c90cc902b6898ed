// SPDX-License-Identifier: MIT
// What every fuzz target shares: a failed check prints what was expected and
// the input that broke it, then aborts, which libFuzzer and the replay
// program both report as a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace varnolt_fuzz {

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

[[noreturn]] inline void fail(std::string_view what, std::string_view input) {
  std::fprintf(stderr, "fuzz check failed: %.*s\ninput (%zu bytes):", static_cast<int>(what.size()),
               what.data(), input.size());
  for (const char c : input) {
    std::fprintf(stderr, " %02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
  }
  std::fputc('\n', stderr);
  std::abort();
}

inline void check(bool ok, std::string_view what, std::string_view input) {
  if (!ok) {
    fail(what, input);
  }
}

// The answer grammar's white space, the same set as the C library's isspace
// in the "C" locale.
constexpr bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace varnolt_fuzz
