// SPDX-License-Identifier: MIT
#include "report/measured_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnolt::sim {
namespace {

// Simulated: 50 ohms (VSWR 1) at 100 MHz, 150 ohms (3) at 110 MHz, 50 ohms
// again at 120 MHz.
const std::vector<SweepPoint> simulated{{100, 50, 0, 1.0}, {110, 150, 0, 3.0}, {120, 50, 0, 1.0}};

MeasuredS11 measured_of(const std::vector<ReflectionPoint>& points) {
  MeasuredS11 m;
  m.points = points;
  return m;
}

TEST(MeasuredReport, TheMeasuredBandsStandBesideTheSimulatedOnes) {
  // S = 0.2 is VSWR 1.5, 0.6 is 4; 105 MHz lies halfway to 110, where the
  // simulated R is 100 ohms (VSWR 2), not the mean of the VSWRs.
  const MeasuredS11 measured = measured_of({{90, 0, 0},
                                            {100, 0.2, 0},
                                            {105, 0.2, 0},
                                            {110, 0.6, 0},
                                            {115.5, 0.2, 0},
                                            {120, 0.2, 0},
                                            {130, 0, 0}});
  const MeasuredComparison c = compare_measured(measured, simulated, 50);
  EXPECT_EQ(c.total, 7U);
  EXPECT_EQ(c.outside, 2U);
  ASSERT_EQ(c.inside.size(), 5U);
  EXPECT_NEAR(c.inside[0].r, 75, 1e-9) << "the impedance S stands for";
  EXPECT_EQ(outside_text(c, 100, 120, 3),
            "2 of 7 measured points lie outside the sweep (100 to 120 MHz) and are not compared");
  EXPECT_EQ(comparison_text(c, summarize(simulated), "m.s1p", 3),
            "Measured (m.s1p, 5 points in the sweep):\n"
            "  VSWR below 2:1: 100 to 105 MHz, 115.5 to 120 MHz (simulated: 100 MHz, 120 MHz)\n"
            "  VSWR below 3:1: 100 to 105 MHz, 115.5 to 120 MHz (simulated: 100 MHz, 120 MHz)\n"
            "  Largest difference in VSWR: 1.00 at 110 MHz (measured 4.00, simulated 3.00)\n");
}

TEST(MeasuredReport, OnePointOutsideAndAnOpenAreSaidAsSuch) {
  const MeasuredComparison c =
      compare_measured(measured_of({{100, 0.2, 0}, {110, 1, 0}, {121, 0, 0}}), simulated, 50);
  EXPECT_EQ(outside_text(c, 100, 120, 3),
            "1 of 3 measured points lies outside the sweep (100 to 120 MHz) and is not compared");
  const std::string text = comparison_text(c, summarize(simulated), "m.csv", 3);
  EXPECT_EQ(text.substr(text.find("  Largest")),
            "  Largest difference in VSWR: inf at 110 MHz (measured inf, simulated 3.00)\n");
  EXPECT_EQ(
      outside_text(compare_measured(measured_of({{100, 0.2, 0}}), simulated, 50), 100, 120, 3), "");
}

}  // namespace
}  // namespace varnolt::sim
