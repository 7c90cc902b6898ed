// SPDX-License-Identifier: MIT
// answer_to_count on any bytes: no undefined behaviour, and the count equals
// a plain reference of the same rule, worked out in 64 bits and saturated.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "answer_conversion.h"
#include "fuzz_check.h"

namespace {

using varnolt_fuzz::is_digit;
using varnolt_fuzz::is_space;

std::int64_t reference_count(std::string_view answer) {
  const std::string_view text = answer.substr(0, varnolt::answer_capacity);
  std::size_t i = 0;
  while (i < text.size() && is_space(text[i])) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Any magnitude past this saturates, so holding it there keeps 19 digits
  // well inside 64 bits.
  constexpr std::int64_t held = 1'000'000;
  std::int64_t magnitude = 0;
  for (; i < text.size() && is_digit(text[i]); ++i) {
    magnitude = std::min(held, magnitude * 10 + (text[i] - '0'));
  }
  return std::clamp<std::int64_t>(negative ? -magnitude : magnitude, INT16_MIN, INT16_MAX);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view answer = varnolt_fuzz::as_text(data, size);
  varnolt_fuzz::check(varnolt::answer_to_count(answer) == reference_count(answer),
                      "answer_to_count equals the 64-bit reference", answer);
  return 0;
}
