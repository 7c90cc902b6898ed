// SPDX-License-Identifier: MIT
#include "model/wire_gauge.h"

#include <cctype>
#include <cmath>
#include <cstddef>

namespace varnolt::sim {
namespace {

// Converts between written wire gauges and one signed number that runs on below 0 for the sizes of
// several zeros. wire_gauge_named strips the suffix, reads the digits, checks the number against
// these limits and computes the diameter; gauge_text turns the number back into zeros or digits.
constexpr int thinnest_gauge = 40;
constexpr int thickest_gauge = -3;  // 0000

}  // namespace

std::optional<WireGauge> wire_gauge_named(std::string_view name) {
  constexpr std::string_view awg = "awg";
  if (name.size() <= awg.size()) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < awg.size(); ++i) {
    const char c = name[name.size() - awg.size() + i];
    if (std::tolower(static_cast<unsigned char>(c)) != awg[i]) {
      return std::nullopt;
    }
  }
  std::string_view digits = name.substr(0, name.size() - awg.size());
  // Drops one space at most; a second one fails the digit test below.
  if (digits.ends_with(' ')) {
    digits.remove_suffix(1);
  }
  // Four characters are enough for 0000 and keep n far inside an int.
  if (digits.empty() || digits.size() > 4) {
    return std::nullopt;
  }
  for (const char c : digits) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
      return std::nullopt;
    }
  }
  int n = 0;
  if (digits.size() > 1 && digits.find_first_not_of('0') == std::string_view::npos) {
    n = 1 - static_cast<int>(digits.size());  // 00 is -1, 0000 is -3
  } else if (digits.size() > 1 && digits.front() == '0') {
    return std::nullopt;  // "012": no gauge is written so
  } else {
    for (const char c : digits) {
      n = n * 10 + (c - '0');
    }
  }
  if (n < thickest_gauge || n > thinnest_gauge) {
    return std::nullopt;
  }
  // Gauge 36 gives 0.005 inch, and 39 gauges thicker, at -3, 92 times that: 0.46 inch.
  return WireGauge{n, 0.005 * std::pow(92.0, (36.0 - n) / 39.0)};
}

std::string gauge_text(const WireGauge& gauge) {
  const std::string number = gauge.awg >= 0
                                 ? std::to_string(gauge.awg)
                                 : std::string(static_cast<std::size_t>(1 - gauge.awg), '0');
  return number + " AWG";
}

}  // namespace varnolt::sim
