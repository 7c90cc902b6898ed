// SPDX-License-Identifier: MIT
#include "text/message_figures.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "figure_format.h"

namespace varnolt::sim {
namespace {

void drop_trailing_zeros(std::string& text) {
  const auto point = text.find('.');
  if (point == std::string::npos) {
    return;
  }
  const auto exponent = text.find('e');
  const std::size_t end = exponent == std::string::npos ? text.size() : exponent;
  std::size_t keep = end;
  while (keep > point + 1 && text[keep - 1] == '0') {
    --keep;
  }
  if (keep == point + 1) {
    --keep;
  }
  text.erase(keep, end - keep);
}

}  // namespace

std::string figure_text(double v, int digits) {
  assert(digits >= 1 && digits <= 17);
  if (!std::isfinite(v)) {
    return std::isnan(v) ? "nan" : (v < 0 ? "-inf" : "inf");
  }
  char buffer[64];
  const double size = std::abs(v);
  if (size == 0.0 || (size >= 1e-4 && size < 1e9)) {
    const int magnitude = size == 0.0 ? 0 : static_cast<int>(std::floor(std::log10(size)));
    const int decimals = std::max(0, digits - 1 - magnitude);
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, v);
  }
  std::string text = buffer;
  drop_trailing_zeros(text);
  return text;
}

std::pair<std::string, std::string> compared_figures(double a, double b) {
  for (int digits = 4;; ++digits) {
    std::pair<std::string, std::string> texts{figure_text(a, digits), figure_text(b, digits)};
    if (a == b || texts.first != texts.second || digits == 17) {
      return texts;
    }
  }
}

std::string figure_at_most(double limit, bool below) {
  assert(limit > 0.0 && std::isfinite(limit));
  // Four-digit figures k * unit, from just above the limit down, judged as
  // the C library reads them back.
  int magnitude = static_cast<int>(std::floor(std::log10(limit)));
  double unit = std::pow(10.0, magnitude - 3);
  auto k = static_cast<long>(std::floor(limit / unit)) + 1;
  for (;;) {
    if (k < 1000) {  // below 10^magnitude: a digit further down
      --magnitude;
      unit /= 10.0;
      k = 9999;
    }
    std::string text = figure_text(static_cast<double>(k) * unit);
    const double figure = std::strtod(text.c_str(), nullptr);
    if (below ? figure < limit : figure <= limit) {
      return text;
    }
    --k;
  }
}

std::string exact_text(double v) {
  char buffer[400];
  const double size = std::abs(v);
  const auto format = size == 0.0 || (size >= 1e-4 && size < 1e9) ? std::chars_format::fixed
                                                                  : std::chars_format::scientific;
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, format);
  assert(ec == std::errc());
  return {buffer, end};
}

std::string report_figure(double v) { return std::string(format_figure(v).view()); }

std::string mhz_text(double mhz, int decimals) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, mhz);
  std::string text = buffer;
  while (text.back() == '0') {
    text.pop_back();
  }
  if (text.back() == '.') {
    text.pop_back();
  }
  return text;
}

std::string radials_text(int count, std::string_view kind) {
  return std::to_string(count) + " " + std::string(kind) + (count == 1 ? " radial" : " radials");
}

}  // namespace varnolt::sim
