// SPDX-License-Identifier: MIT
#include "model/radial_sag.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "model/clearance_rules.h"
#include "model/geometry.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// Standard gravity, m/s^2, exact by definition.
constexpr double standard_gravity = 9.80665;

std::string radials_text(RadialKind kind) {
  return kind == RadialKind::disc ? "disc radials" : "cone radials";
}

// The sag with the digits that tell it from the limit: two, more where two
// would read as the limit itself.
std::string sag_figure(double sag, double limit, LengthSystem system) {
  int digits = 2;
  while (digits < 17 && (figure_text(sag * 25.4, digits) == figure_text(limit * 25.4, digits) ||
                         (system == LengthSystem::imperial &&
                          figure_text(sag, digits) == figure_text(limit, digits)))) {
    ++digits;
  }
  return clearance_length_text(sag, system, digits);
}

// How far the radials sag: "about 41 mm"; past a tenth of their length,
// where the formula's small deflections no longer hold, only "more than a
// tenth of their length (579 mm)".
std::string how_far(const RadialSag& sag, const SagRule& rule, LengthSystem system) {
  if (sag.sag > sag.length / 10.0) {
    return "more than a tenth of their length (" +
           clearance_length_text(sag.length / 10.0, system) + ")";
  }
  return "about " + sag_figure(sag.sag, rule.max_sag, system);
}

// What the radials are made of: "aluminium rod", "aluminium tube (wall 1
// mm)".
std::string stock_text(const RadialSag& sag, const SagRule& rule, LengthSystem system) {
  const std::string metal = metal_properties(rule.metal).name;
  return sag.wall > 0.0 ? metal + " tube (wall " + clearance_length_text(sag.wall, system) + ")"
                        : metal + " rod";
}

std::string limit_text(const SagRule& rule, LengthSystem system) {
  return "more than --max-sag " + clearance_length_text(rule.max_sag, system);
}

}  // namespace

const std::vector<MetalProperties>& metals() {
  // Handbook values for the common alloys and tempers a builder buys as
  // tube or rod; an alloy's own E differs from them by a few per cent.
  static const std::vector<MetalProperties> table{
      {Metal::aluminium, "aluminium", 69e9, 2700.0},  {Metal::copper, "copper", 117e9, 8960.0},
      {Metal::brass, "brass", 100e9, 8500.0},         {Metal::steel, "steel", 200e9, 7850.0},
      {Metal::stainless, "stainless", 193e9, 8000.0},
  };
  return table;
}

const MetalProperties& metal_properties(Metal metal) {
  const auto& table = metals();
  const auto index = static_cast<std::size_t>(metal);
  assert(index < table.size() && table[index].metal == metal);
  return table[index];
}

std::optional<Metal> metal_named(std::string_view name) {
  for (const MetalProperties& m : metals()) {
    if (name == m.name) {
      return m.metal;
    }
  }
  return std::nullopt;
}

double cantilever_sag(double length, double diameter, double lean_degrees, Metal metal,
                      double wall) {
  assert(diameter > 0.0 && length >= 0.0 && wall >= 0.0);
  const MetalProperties& m = metal_properties(metal);
  const double l = length * metres_per_inch;
  const double d = diameter * metres_per_inch;
  const double b = wall > 0.0 && 2.0 * wall < diameter ? d - 2.0 * wall * metres_per_inch : 0.0;
  const double area = std::numbers::pi * (d * d - b * b) / 4.0;
  const double second_moment = std::numbers::pi * (d * d * d * d - b * b * b * b) / 64.0;
  const double across =
      m.density * standard_gravity * area * std::sin(lean_degrees * std::numbers::pi / 180.0);
  return across * l * l * l * l / (8.0 * m.youngs_modulus * second_moment) / metres_per_inch;
}

RadialSag worst_radial_sag(const DesignResult& d, double disc_hub, double tube_diameter,
                           const SagRule& rule) {
  const double wall = 2.0 * rule.wall < tube_diameter ? rule.wall : 0.0;
  const double disc_length = std::max(0.0, (d.d - disc_hub) / 2.0);
  const RadialSag disc{RadialKind::disc, disc_length, 90.0,
                       cantilever_sag(disc_length, tube_diameter, 90.0, rule.metal, wall), wall};
  const double lean =
      std::asin(std::clamp((d.cmax - d.cmin) / (2.0 * d.ls), 0.0, 1.0)) * 180.0 / std::numbers::pi;
  const RadialSag cone{RadialKind::cone, d.ls, lean,
                       cantilever_sag(d.ls, tube_diameter, lean, rule.metal, wall), wall};
  return cone.sag > disc.sag ? cone : disc;
}

bool sags_too_far(const RadialSag& sag, const SagRule& rule) { return sag.sag > rule.max_sag; }

std::string sag_finding(const RadialSag& sag, std::string_view tube, const SagRule& rule,
                        LengthSystem system) {
  return "the " + clearance_length_text(sag.length, system) + " " + radials_text(sag.kind) +
         " of " + std::string(tube) + " " + stock_text(sag, rule, system) + " sag " +
         how_far(sag, rule, system) + " at their tips under their own weight, " +
         limit_text(rule, system);
}

std::string tube_name_text(double diameter, std::string_view named, LengthSystem system) {
  if (!named.empty()) {
    return std::string(named);
  }
  return system == LengthSystem::metric ? figure_text(diameter * 25.4, 3) + " mm"
                                        : figure_text(diameter, 3) + " in";
}

std::string sag_text(const RadialSag& sag, std::string_view tube, const SagRule& rule,
                     LengthSystem system) {
  return sag_finding(sag, tube, rule, system) + ": use a thicker tube (--tube)";
}

std::string strung_wire_sag_text(const RadialSag& sag, std::string_view wire, const SagRule& rule,
                                 LengthSystem system) {
  return sag_finding(sag, wire, rule, system) +
         ": wire to string, its tips held by cord, or a thicker tube (--tube) for radials that "
         "stand on their own";
}

std::string chosen_wire_sag_text(const RadialSag& sag, const SagRule& rule, LengthSystem system) {
  std::string text = "As " + stock_text(sag, rule, system) + ", its " +
                     clearance_length_text(sag.length, system) + " " + radials_text(sag.kind) +
                     " sag " + how_far(sag, rule, system) + " under their own weight";
  if (sags_too_far(sag, rule)) {
    text += ", " + limit_text(rule, system) +
            ": use it as a model, or give the tube you will build with (--tube)";
  }
  return text;
}

}  // namespace varnolt::sim
