// SPDX-License-Identifier: MIT
#include "model/geometry.h"

#include <cassert>
#include <cmath>
#include <numbers>

#include "text/message_figures.h"

namespace varnolt::sim {

bool representable_length(double inches) {
  return inches >= shortest_length && inches <= longest_length;
}

std::string representable_range_text() {
  std::string text(1, '(');  // appended: GCC 12 warns falsely (-Wrestrict) on "(" + a string
  text += figure_text(shortest_length) + " to " + figure_text(longest_length) + " in)";
  return text;
}

std::string radius_rejection(double radius) {
  if (representable_length(radius)) {
    return {};
  }
  return "the wire radius (" + figure_text(radius) +
         " in) is outside the lengths nec2c can solve " + representable_range_text() + ".";
}

GeometryOutcome design_geometry(const DesignInputs& inputs) {
  GeometryOutcome outcome;
  const DesignResult d = compute_design(inputs);
  const struct {
    const char* name;
    double value;
  } lengths[] = {{"slant height Ls", d.ls},
                 {"base diameter Cmax", d.cmax},
                 {"disc diameter D", d.d},
                 {"apex diameter Cmin", d.cmin},
                 {"disc-to-cone space S", d.s}};
  for (const auto& l : lengths) {
    if (!std::isfinite(l.value)) {
      outcome.rejection = std::string("its ") + l.name + " (" + figure_text(l.value) +
                          " in) is not a finite length.";
      return outcome;
    }
  }
  for (const auto& l : lengths) {
    if (!representable_length(l.value)) {
      outcome.rejection = std::string("its ") + l.name + " (" + figure_text(l.value) +
                          " in) is outside the lengths nec2c can solve " +
                          representable_range_text() + ".";
      return outcome;
    }
  }
  if (d.cmin >= d.cmax) {
    const auto [cmin, cmax] = compared_figures(d.cmin, d.cmax);
    outcome.rejection = "Cmin (" + cmin + " in) is not smaller than Cmax (" + cmax +
                        " in): the cone would not open downwards.";
    return outcome;
  }
  DesignGeometry g;
  g.inputs = inputs;
  g.design = d;
  g.rim = (d.cmax - d.cmin) / 2.0;
  // (Ls - rim)(Ls + rim) rather than Ls^2 - rim^2, which overflows long
  // before Ls does.
  g.cone_height = std::sqrt((d.ls - g.rim) * (d.ls + g.rim));
  g.half_angle = std::asin((d.cmax - d.cmin) / 2.0 / d.ls) * 180.0 / std::numbers::pi;
  outcome.geometry = g;
  return outcome;
}

Azimuth radial_azimuth(int i, int n) {
  assert(n >= 1 && i >= 0 && i <= n);
  const double radians = 2.0 * std::numbers::pi * i / n;
  if ((4 * i) % n == 0) {
    constexpr double quarters[][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    const auto* q = quarters[(4 * i / n) % 4];
    return {radians, q[0], q[1]};
  }
  return {radians, std::cos(radians), std::sin(radians)};
}

double neighbour_centres(double across, int n) {
  assert(n >= 2);
  return across * std::sin(std::numbers::pi / n);
}

const DesignResult& design_per_mhz() {
  static const DesignResult unit = [] {
    DesignInputs inputs;
    inputs.fmin = 1.0;
    return compute_design(inputs);
  }();
  return unit;
}

}  // namespace varnolt::sim
