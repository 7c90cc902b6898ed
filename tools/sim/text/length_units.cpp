// SPDX-License-Identifier: MIT
#include "text/length_units.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "text/message_figures.h"
#include "text/words.h"

namespace varnolt::sim {
namespace {

struct LengthUnit {
  std::string_view name;
  std::string_view written;  // how a length in it is written back
  double inches;             // in one of it, exactly as defined: 1 in = 25.4 mm
};

constexpr std::array<LengthUnit, 7> units{{
    {"in", "in", 1.0},
    {"\"", "in", 1.0},
    {"mm", "mm", 1.0 / 25.4},
    {"cm", "cm", 1.0 / 2.54},
    {"m", "m", 1.0 / 0.0254},
    {"ft", "ft", 12.0},
    {"'", "ft", 12.0},
}};

const LengthUnit* unit_named(std::string_view unit) {
  for (const LengthUnit& u : units) {
    if (same_word(unit, u.name)) {
      return &u;
    }
  }
  return nullptr;
}

// From this many millimetres on, a metric length is written in metres:
// 10 m less the half tenth that would round up to "10000.0".
constexpr double metres_from_mm = 9999.95;
// The same for a message's four significant digits: what would read
// "10000 mm".
constexpr double message_metres_from_mm = 9999.5;

// v to decimals decimals: v times 10^decimals to the nearest whole, a tie
// away from zero as the report's figures go; never "-0.0" (a clear space
// that rounds to zero reads "0.0").
std::string fixed_text(double v, int decimals) {
  const double scale = std::pow(10.0, decimals);
  double rounded = std::round(v * scale) / scale;
  if (rounded == 0.0) {
    rounded = 0.0;
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
  return buffer;
}

// A metric length of a message: its figure and the unit it is in,
// millimetres, or metres from message_metres_from_mm on.
std::pair<double, const char*> metric_message_length(double inches) {
  const double mm = inches * 25.4;
  if (std::abs(mm) >= message_metres_from_mm) {
    return {mm / 1000.0, " m"};
  }
  return {mm, " mm"};
}

}  // namespace

std::string cut_length_text(double inches, LengthSystem system) {
  if (system == LengthSystem::imperial) {
    return report_figure(inches) + " in";
  }
  const double mm = inches * 25.4;
  if (std::abs(mm) >= metres_from_mm) {
    return fixed_text(mm / 1000.0, 3) + " m";
  }
  return fixed_text(mm, 1) + " mm";
}

std::string bought_length_text(double inches, LengthSystem system) {
  if (system == LengthSystem::metric && std::abs(inches * 25.4) < metres_from_mm) {
    // Judged on the millimetres as they would be written, so that what
    // would read 1000.0 mm is in metres.
    std::string mm = cut_length_text(inches, system);
    if (std::abs(std::strtod(mm.c_str(), nullptr)) >= 1000.0) {
      return fixed_text(inches * 25.4 / 1000.0, 3) + " m";
    }
    return mm;
  }
  return cut_length_text(inches, system);
}

std::string message_length_text(double inches, LengthSystem system) {
  if (system == LengthSystem::imperial) {
    return figure_text(inches) + " in";
  }
  const auto [figure, unit] = metric_message_length(inches);
  return figure_text(figure) + unit;
}

std::pair<std::string, std::string> compared_lengths(double a, double b, LengthSystem system) {
  if (system == LengthSystem::imperial) {
    auto [x, y] = compared_figures(a, b);
    return {x + " in", y + " in"};
  }
  const auto [figure_a, unit_a] = metric_message_length(a);
  const auto [figure_b, unit_b] = metric_message_length(b);
  for (int digits = 4;; ++digits) {
    std::pair<std::string, std::string> texts{figure_text(figure_a, digits) + unit_a,
                                              figure_text(figure_b, digits) + unit_b};
    if (a == b || texts.first != texts.second || digits == 17) {
      return texts;
    }
  }
}

std::string length_at_most(double limit, bool below, LengthSystem system) {
  if (system == LengthSystem::imperial) {
    return figure_at_most(limit, below) + " in";
  }
  // In the unit the limit itself would be written in; the options read a
  // figure in it back as its count times inches_per of the unit.
  const std::string_view unit = metric_message_length(limit).second;
  return figure_at_most(limit, below, *inches_per(unit.substr(1))) + std::string(unit);
}

std::optional<double> inches_per(std::string_view unit) {
  if (unit.empty()) {
    return 1.0;
  }
  const LengthUnit* u = unit_named(unit);
  return u != nullptr ? std::optional(u->inches) : std::nullopt;
}

std::string given_length_text(double inches, std::string_view unit) {
  std::string in = figure_text(inches, 6) + " in";
  const LengthUnit* u = unit_named(unit);
  if (u == nullptr || u->written == "in") {
    return in;
  }
  return figure_text(inches / u->inches, 6) + " " + std::string(u->written) + " (" + in + ")";
}

}  // namespace varnolt::sim
