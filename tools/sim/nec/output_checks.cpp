// SPDX-License-Identifier: MIT
#include "nec/output_checks.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// Angles are printed to two decimals.
constexpr double angle_tolerance = 0.005;

}  // namespace

std::string cut_fault(const std::vector<PatternPoint>& points, const PatternCut& cut) {
  if (points.size() != static_cast<std::size_t>(cut.count)) {
    return "its radiation pattern has " + std::to_string(points.size()) + " directions, not " +
           std::to_string(cut.count);
  }
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double theta = cut.theta_first + static_cast<double>(i) * cut.theta_step;
    if (std::abs(points[i].theta - theta) > angle_tolerance ||
        std::abs(points[i].phi - cut.phi) > angle_tolerance) {
      return "its radiation pattern's direction " + std::to_string(i + 1) + " is theta " +
             figure_text(points[i].theta, 6) + ", phi " + figure_text(points[i].phi, 6) +
             ", not theta " + figure_text(theta, 6) + ", phi " + figure_text(cut.phi, 6);
    }
  }
  return {};
}

}  // namespace varnolt::sim
