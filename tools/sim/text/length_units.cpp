// SPDX-License-Identifier: MIT
#include "text/length_units.h"

#include <array>
#include <utility>

#include "text/message_figures.h"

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
    if (u.name == unit) {
      return &u;
    }
  }
  return nullptr;
}

}  // namespace

std::optional<double> inches_per(std::string_view unit) {
  if (unit.empty()) {
    return 1.0;
  }
  const LengthUnit* u = unit_named(unit);
  return u != nullptr ? std::optional(u->inches) : std::nullopt;
}

std::string length_text(double inches, std::string_view unit) {
  std::string in = figure_text(inches, 6) + " in";
  const LengthUnit* u = unit_named(unit);
  if (u == nullptr || u->written == "in") {
    return in;
  }
  return figure_text(inches / u->inches, 6) + " " + std::string(u->written) + " (" + in + ")";
}

}  // namespace varnolt::sim
