// SPDX-License-Identifier: MIT
#include "nec/output_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "model/pattern_cut.h"

namespace varnolt::sim {
namespace {

// A cut of pattern_cut with each direction's gain given by elevation.
std::vector<PatternPoint> cut_of(const PatternCut& cut, const std::function<double(double)>& gain) {
  std::vector<PatternPoint> points;
  for (int i = 0; i < cut.count; ++i) {
    const double theta = cut.theta_first + i * cut.theta_step;
    points.push_back({theta, cut.phi, gain(90.0 - theta)});
  }
  return points;
}

TEST(OutputChecks, ADirectionNotAskedForIsAFault) {
  const PatternCut cut = pattern_cut(GroundKind::real);
  std::vector<PatternPoint> points = cut_of(cut, [](double) { return 0.0; });
  EXPECT_EQ(cut_fault(points, cut), "");
  points[3].theta = 1.496;  // within 0.005 of 1.5, as two decimals print it
  EXPECT_EQ(cut_fault(points, cut), "");
  points[3].theta = 2.0;
  EXPECT_EQ(cut_fault(points, cut),
            "its radiation pattern's direction 4 is theta 2, phi 0, not theta 1.5, phi 0");
  points[3].theta = 1.5;
  points[7].phi = 90.0;
  EXPECT_EQ(cut_fault(points, cut),
            "its radiation pattern's direction 8 is theta 3.5, phi 90, not theta 3.5, phi 0");
  points.pop_back();
  EXPECT_EQ(cut_fault(points, cut), "its radiation pattern has 180 directions, not 181");
}

}  // namespace
}  // namespace varnolt::sim
