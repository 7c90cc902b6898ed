// SPDX-License-Identifier: MIT
#include "model/geometry.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "text/length_units.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// A circle across inches: its circumference and the arc between n radials
// on it, as the calculator works them out (with its pi to seven decimals),
// through the one rule of its that takes a length, a Cmin given as across.
struct Circle {
  double circumference = 0.0;
  double gap = 0.0;
};
Circle calculator_circle(double across, int n) {
  if (across == 0.0) {
    return {};  // a point; the calculator would take 0 for "none given"
  }
  DesignInputs in;
  in.fmin = 1.0;
  in.cmin_entered = across;
  in.cone_radials = static_cast<std::int16_t>(n);
  const DesignResult r = compute_design(in);
  return {r.circ_cmin, r.gap_cone_at_cmin};
}

// d, the calculator's design for inputs, with the given lengths in their
// places and what follows from them worked out again.
DesignResult with_given(DesignResult d, const DesignInputs& inputs, const GivenLengths& given) {
  if (given.ls) {
    d.ls = given.ls->inches;
  }
  if (given.cmax) {
    d.cmax = given.cmax->inches;
  }
  if (given.d) {
    d.d = given.d->inches;
  }
  if (given.s) {
    d.s = given.s->inches;
  }
  if (point_apex(given)) {
    d.cmin = 0.0;
    d.cmin_source = CminSource::specified;
  }
  return with_following_figures(d, inputs);
}

}  // namespace

DesignResult with_following_figures(DesignResult d, const DesignInputs& inputs) {
  if (d.cmin_source == CminSource::specified) {
    d.ratio = d.ls / d.cmin;  // infinite for a point
    d.ratio_too_small = d.ratio <= 22.0;
  }
  const Circle apex = calculator_circle(d.cmin, inputs.cone_radials);
  const Circle base = calculator_circle(d.cmax, inputs.cone_radials);
  const Circle disc = calculator_circle(d.d, inputs.disc_radials);
  d.circ_cmin = apex.circumference;
  d.gap_cone_at_cmin = apex.gap;
  d.circ_cmax = base.circumference;
  d.gap_cone_at_tips = base.gap;
  d.circ_d = disc.circumference;
  d.gap_disc_at_tips = disc.gap;
  return d;
}

bool representable_length(double inches) {
  return inches >= shortest_length && inches <= longest_length;
}

std::string representable_range_text(LengthSystem units) {
  std::string text(1, '(');  // appended: GCC 12 warns falsely (-Wrestrict) on "(" + a string
  if (units == LengthSystem::imperial) {
    text += figure_text(shortest_length) + " to " + figure_text(longest_length) + " in)";
  } else {
    text += message_length_text(shortest_length, units) + " to " +
            message_length_text(longest_length, units) + ")";
  }
  return text;
}

std::string radius_refusal(double radius, LengthSystem units) {
  if (representable_length(radius)) {
    return {};
  }
  return "the wire radius (" + message_length_text(radius, units) +
         ") is outside the lengths nec2c can solve " + representable_range_text(units) + ".";
}

bool point_apex(const GivenLengths& given) { return given.cmin && given.cmin->inches == 0.0; }

GeometryOutcome design_geometry(const DesignInputs& inputs, const GivenLengths& given,
                                LengthSystem units) {
  GeometryOutcome outcome;
  const DesignResult d = with_given(compute_design(inputs), inputs, given);
  const bool point = point_apex(given);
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
      outcome.refusal = std::string("its ") + l.name + " (" + message_length_text(l.value, units) +
                        ") is not a finite length.";
      return outcome;
    }
  }
  for (const auto& l : lengths) {
    if (!representable_length(l.value) && !(point && &l == &lengths[3])) {
      outcome.refusal = std::string("its ") + l.name + " (" + message_length_text(l.value, units) +
                        ") is outside the lengths nec2c can solve " +
                        representable_range_text(units) + ".";
      return outcome;
    }
  }
  if (d.cmin >= d.cmax) {
    const auto [cmin, cmax] = compared_lengths(d.cmin, d.cmax, units);
    outcome.refusal = "Cmin (" + cmin + ") is not smaller than Cmax (" + cmax +
                      "): the cone would not open downwards.";
    return outcome;
  }
  DesignGeometry g;
  g.inputs = inputs;
  g.design = d;
  g.given = given;
  g.rim = (d.cmax - d.cmin) / 2.0;
  if (!(d.ls > g.rim)) {
    const auto [ls, rim] = compared_lengths(d.ls, g.rim, units);
    outcome.refusal = "Ls (" + ls + ") is " + (d.ls == g.rim ? "no longer than" : "shorter than") +
                      " the cone's rim, (Cmax - Cmin) / 2 (" + rim +
                      "): its radials cannot reach down from the apex to Cmax. Give a "
                      "longer --ls or a smaller --cmax.";
    return outcome;
  }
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
