// SPDX-License-Identifier: MIT
// answer_to_real on any bytes: no crash or undefined behaviour, and for every
// answer the grammar takes a number from, the value is bit for bit the one
// the C library's strtod gives for exactly the characters of that number.
#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "answer_conversion.h"
#include "fuzz_check.h"

namespace {

using varnolt_fuzz::is_digit;
using varnolt_fuzz::is_space;

// The characters of the answer that make its number, found by a scan of the
// grammar of its own; empty when the answer holds no number.
std::string_view number_in(std::string_view answer) {
  const std::string_view text = answer.substr(0, varnolt::answer_capacity);
  std::size_t i = 0;
  while (i < text.size() && is_space(text[i])) {
    ++i;
  }
  const std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    ++i;
  }
  std::size_t digits = 0;
  for (; i < text.size() && is_digit(text[i]); ++i) {
    ++digits;
  }
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && is_digit(text[i]); ++i) {
      ++digits;
    }
  }
  if (digits == 0) {
    return {};
  }
  std::size_t end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
      ++j;
    }
    if (j < text.size() && is_digit(text[j])) {
      while (j < text.size() && is_digit(text[j])) {
        ++j;
      }
      end = j;
    }
  }
  return text.substr(start, end - start);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view answer = varnolt_fuzz::as_text(data, size);
  const double value = varnolt::answer_to_real(answer);

  const std::string number(number_in(answer));
  double expected = 0.0;
  if (!number.empty()) {
    char* end = nullptr;
    errno = 0;
    expected = std::strtod(number.c_str(), &end);
    varnolt_fuzz::check(end == number.c_str() + number.size(),
                        "strtod takes the whole number the grammar found", answer);
  }
  varnolt_fuzz::check(std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(expected),
                      "answer_to_real equals strtod bit for bit", answer);
  return 0;
}
