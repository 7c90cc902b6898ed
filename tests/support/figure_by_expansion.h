// SPDX-License-Identifier: MIT
// An independent way to the report's figure of a value, for tests and fuzz
// targets to check format_figure against.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace varnolt_test {

// The figure of v by another way: the C library's exact decimal expansion
// (glibc writes every digit of a double), rounded by hand at three decimals.
inline std::string figure_by_expansion(double v) {
  if (!std::isfinite(v)) {
    return std::string(std::signbit(v) ? "-" : "") + (std::isnan(v) ? "nan" : "inf");
  }
  std::vector<char> text(1200);
  std::snprintf(text.data(), text.size(), "%.1100f", std::fabs(v));
  std::string digits(text.data());
  const std::size_t point = digits.find('.');
  std::string kept = digits.substr(0, point) + digits.substr(point + 1, 3);
  const std::string rest = digits.substr(point + 4);
  if (rest[0] >= '5') {  // at least the tie: away from zero
    for (std::size_t i = kept.size(); i-- != 0;) {
      if (kept[i] != '9') {
        ++kept[i];
        break;
      }
      kept[i] = '0';
      if (i == 0) {
        kept.insert(kept.begin(), '1');
      }
    }
  }
  std::string figure = kept.substr(0, kept.size() - 3) + "." + kept.substr(kept.size() - 3);
  return (std::signbit(v) && v != 0.0 ? "-" : "") + figure;
}

}  // namespace varnolt_test
