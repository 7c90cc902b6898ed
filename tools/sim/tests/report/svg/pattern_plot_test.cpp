// SPDX-License-Identifier: MIT
#include "report/svg/pattern_plot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace varnolt::sim {
namespace {

std::vector<PatternPoint> cut(int count, double step, double gain) {
  std::vector<PatternPoint> points;
  for (int i = 0; i < count; ++i) {
    points.push_back({i * step, 0.0, gain});
  }
  return points;
}

// The points of every polyline, as (x, y).
std::vector<std::pair<double, double>> plotted(const std::string& svg) {
  std::vector<std::pair<double, double>> xy;
  const std::regex polyline("points=\"([^\"]*)\"");
  const std::regex pair("(-?[0-9.]+),(-?[0-9.]+)");
  for (auto p = std::sregex_iterator(svg.begin(), svg.end(), polyline); p != std::sregex_iterator();
       ++p) {
    const std::string points = (*p)[1];
    for (auto q = std::sregex_iterator(points.begin(), points.end(), pair);
         q != std::sregex_iterator(); ++q) {
      xy.emplace_back(std::stod((*q)[1]), std::stod((*q)[2]));
    }
  }
  return xy;
}

TEST(PatternPlot, ACircleOfEqualGainIsARingAndItsMirror) {
  // 1.5 dBi everywhere: the outer ring is 10 dBi, the centre -30 dBi, so
  // every point stands 31.5 / 40 of the radius (230) from the centre.
  const std::string svg = pattern_plot("T", "S", false, {{"100 MHz", cut(181, 1.0, 1.5)}});
  const auto xy = plotted(svg);
  ASSERT_EQ(xy.size(), 2U * 181U) << "the cut and its mirror";
  for (const auto& [x, y] : xy) {
    EXPECT_NEAR(std::hypot(x - 400.0, y - 370.0), 230.0 * 31.5 / 40.0, 0.1);
  }
  EXPECT_NE(svg.find(">10 dBi<"), std::string::npos);
  EXPECT_NE(svg.find(">-20 dBi<"), std::string::npos);
  EXPECT_EQ(svg.find(">-30 dBi<"), std::string::npos) << "the centre has no ring";
  EXPECT_NE(svg.find(">-90\xC2\xB0<"), std::string::npos) << "free space shows below the horizon";
}

TEST(PatternPlot, OverGroundOnlyAboveIt) {
  std::vector<PatternPoint> points = cut(181, 0.5, 7.9);
  points.back().gain_dbi = -999.99;  // none at the horizon
  points[10].gain_dbi = -80.0;       // far below the centre
  const std::string svg = pattern_plot("T", "S", true, {{"a & b", points}});
  for (const auto& [x, y] : plotted(svg)) {
    EXPECT_LE(y, 440.0) << "no point below the ground";
  }
  const auto xy = plotted(svg);
  EXPECT_EQ(xy[180], std::make_pair(400.0, 440.0)) << "no radiation is drawn at the centre";
  EXPECT_EQ(xy[10], std::make_pair(400.0, 440.0)) << "nor is a gain below the centre's";
  EXPECT_NE(svg.find("height=\"520\""), std::string::npos) << "a canvas for the half-disc only";
  EXPECT_NE(svg.find("<path d=\"M 60.0 440.0 A 340.0 340.0"), std::string::npos)
      << "the outer ring fills the canvas from side to side, up to the legend's row";
  EXPECT_NE(svg.find(">ground<"), std::string::npos);
  EXPECT_NE(svg.find(">a &amp; b<"), std::string::npos) << "labels are escaped";
  EXPECT_EQ(svg.find(">-30\xC2\xB0<"), std::string::npos);
}

// Whatever an engine wrote, the plot has its four rings and ends: a gain so
// large that 10 dB is below its precision looped in the ring drawing,
// growing without end. The child process stands in for a hang.
TEST(PatternPlot, FourRingsWhateverTheGains) {
  struct Case {
    double gain;
    std::string_view outer_label;
    std::string_view why;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {2e17, ">200000000000000000 dBi<", "10 dB less is the same double"},
      {1e300, "", "a figure of 301 digits"},
      {std::numeric_limits<double>::max(), "", "the largest double, its ring at or beyond it"},
      {inf, ">0 dBi<", "no finite gain"},
      {std::numeric_limits<double>::quiet_NaN(), ">0 dBi<", "not a number"},
      {5000, ">5000 dBi<", "absurd but ordinary"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<PatternPoint> points = cut(181, 0.5, 2.0);
    points[40].gain_dbi = c.gain;
    for (const bool over_ground : {false, true}) {
      EXPECT_EXIT(
          {
            alarm(20);  // a hang ends the child, and fails the test
            const std::string svg = pattern_plot("T", "S", over_ground, {{"f", points}});
            const std::regex ring_label("[0-9] dBi<");
            const auto rings = std::distance(
                std::sregex_iterator(svg.begin(), svg.end(), ring_label), std::sregex_iterator());
            const bool outer =
                c.outer_label.empty() || svg.find(c.outer_label) != std::string::npos;
            const bool finite =
                svg.find("nan") == std::string::npos && svg.find("inf") == std::string::npos;
            std::exit(rings == 4 && outer && finite ? 0 : 1);
          },
          ::testing::ExitedWithCode(0), "")
          << (over_ground ? "over ground" : "in free space");
    }
  }
}

}  // namespace
}  // namespace varnolt::sim
