// SPDX-License-Identifier: MIT
#include "model/ground.h"

#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

constexpr double inches_per_metre = 1.0 / 0.0254;

Ground real_ground(const char* name, double permittivity, double conductivity) {
  return {GroundKind::real, name, permittivity, conductivity};
}

}  // namespace

const std::vector<Ground>& named_grounds() {
  static const std::vector<Ground> grounds{
      {GroundKind::free_space, "free", 1.0, 0.0},
      {GroundKind::perfect, "perfect", 1.0, 0.0},
      real_ground("sea", 80.0, 5.0),
      real_ground("fresh", 80.0, 0.001),
      real_ground("very-good", 20.0, 0.0303),
      real_ground("average", 13.0, 0.005),
      real_ground("poor", 5.0, 0.001),
      real_ground("city", 3.0, 0.001),
  };
  return grounds;
}

std::optional<Ground> ground_named(std::string_view name) {
  for (const Ground& g : named_grounds()) {
    if (g.name == name) {
      return g;
    }
  }
  return std::nullopt;
}

std::string ground_text(const Ground& ground) {
  switch (ground.kind) {
    case GroundKind::free_space:
      return "free space";
    case GroundKind::perfect:
      return "perfect ground";
    case GroundKind::real:
      break;
  }
  const std::string permittivity = figure_text(ground.permittivity, 6);
  const std::string conductivity = figure_text(ground.conductivity, 6);
  if (ground.name.empty()) {
    return "a ground of permittivity " + permittivity + " and conductivity " + conductivity +
           " S/m";
  }
  return ground.name + " ground (permittivity " + permittivity + ", conductivity " + conductivity +
         " S/m)";
}

std::optional<double> inches_per(std::string_view unit) {
  if (unit.empty() || unit == "in") {
    return 1.0;
  }
  if (unit == "ft") {
    return 12.0;
  }
  if (unit == "m") {
    return inches_per_metre;
  }
  if (unit == "cm") {
    return inches_per_metre / 100.0;
  }
  if (unit == "mm") {
    return inches_per_metre / 1000.0;
  }
  return std::nullopt;
}

std::string height_text(double inches, std::string_view unit) {
  std::string in = figure_text(inches, 6) + " in";
  if (unit == "ft") {
    return figure_text(inches / 12.0, 6) + " ft (" + in + ")";
  }
  if (unit == "m" || unit == "cm" || unit == "mm") {
    return figure_text(inches / *inches_per(unit), 6) + " " + std::string(unit) + " (" + in + ")";
  }
  return in;
}

}  // namespace varnolt::sim
