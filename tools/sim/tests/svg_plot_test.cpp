/*
 * Renders plots with svg_plot and inspects the returned SVG as plain text. Small helpers count
 * pieces of markup and read coordinates back out of it. Positions are compared with one another
 * rather than with fixed numbers, so the plot's size and margins may change without breaking the
 * tests. The helpers depend on how the markup is written, such as a dashed line coming before its
 * label.
 */
#include "svg_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace varnolt::sim {
namespace {

std::size_t occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

// The points of the n-th polyline, as (x, y) pairs.
std::vector<std::pair<double, double>> polyline(const std::string& svg, std::size_t n) {
  // Counts n from zero, so n + 1 searches are needed, and the document must hold that many
  // polylines. Searching from at + 1 moves past the previous match.
  std::size_t at = 0;
  for (std::size_t i = 0; i <= n; ++i) {
    at = svg.find("<polyline", at + 1);
  }
  // The 8 is the length of points=", which puts start on the first coordinate.
  const auto start = svg.find("points=\"", at) + 8;
  std::istringstream in(svg.substr(start, svg.find('"', start) - start));
  std::vector<std::pair<double, double>> points;
  double x = 0;
  double y = 0;
  char comma = 0;
  // Reads pairs such as "10,20 30,40": the char takes the comma, >> skips the space, and the loop
  // ends when the text runs out.
  while (in >> x >> comma >> y) {
    points.emplace_back(x, y);
  }
  return points;
}

// The y of the dashed line labelled label ("2:1").
double limit_line_y(const std::string& svg, const std::string& label) {
  const auto text = svg.find(">" + label + "<");
  // Searches backwards from the label for the nearest line, which is the one drawn just before it.
  const auto line = svg.rfind("<line", text);
  const auto y1 = svg.find("y1=\"", line) + 4;
  // stod stops at the closing quote by itself.
  return std::stod(svg.substr(y1));
}

TEST(SvgPlot, DrawsEachSeriesOnLogFrequencyAndLinearVswr) {
  const double inf = std::numeric_limits<double>::infinity();
  // The first figure of a point is its frequency and the fourth its VSWR. The second series has 12
  // and infinity, both beyond the axis, and 31.6227766, which is 10 times the square root of 10.
  const std::vector<PlotSeries> series{
      {"16 disc / 16 cone radials", {{10, 0, 0, 2.0}, {100, 0, 0, 3.0}, {1000, 0, 0, 1.0}}},
      {"4 disc / 8 cone radials", {{10, 0, 0, 12.0}, {31.6227766, 0, 0, inf}, {100, 0, 0, 1.0}}},
  };
  const std::string svg = svg_plot("Fmin 100 MHz & <more>", "Ls 31.909 in", series);
  // rfind from position 0 can match just at the start, so this asks whether the text begins so.
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0U);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  EXPECT_NE(svg.find(">Fmin 100 MHz &amp; &lt;more&gt;</text>"), std::string::npos)
      << "the title, escaped";
  EXPECT_NE(svg.find(">Ls 31.909 in</text>"), std::string::npos);
  EXPECT_NE(svg.find(">Frequency (MHz, logarithmic scale)</text>"), std::string::npos);
  EXPECT_NE(svg.find(">VSWR</text>"), std::string::npos);
  EXPECT_NE(svg.find(">16 disc / 16 cone radials</text>"), std::string::npos);
  EXPECT_NE(svg.find(">4 disc / 8 cone radials</text>"), std::string::npos);
  EXPECT_EQ(occurrences(svg, "<polyline"), 2U);
  EXPECT_EQ(occurrences(svg, "stroke-dasharray"), 2U) << "the 2:1 and 3:1 lines";

  const auto a = polyline(svg, 0);
  const auto b = polyline(svg, 1);
  ASSERT_EQ(a.size(), 3U);
  ASSERT_EQ(b.size(), 3U);
  // Logarithmic: each decade spans the same width; sqrt(10) is mid-decade.
  EXPECT_NEAR(a[1].first - a[0].first, a[2].first - a[1].first, 0.11);
  // log10 of 31.6227766 is 1.5, halfway between 1 for 10 MHz and 2 for 100 MHz.
  EXPECT_NEAR(b[1].first, (a[0].first + a[1].first) / 2, 0.11);
  // Linear VSWR: 1, 2 and 3 equally spaced, and the dashed lines on 2 and 3.
  EXPECT_NEAR(a[2].second - a[0].second, a[0].second - a[1].second, 0.11);
  // Point 0 of the first series has VSWR 2 and point 1 has VSWR 3, so they must lie on the dashed
  // lines of those values.
  EXPECT_NEAR(limit_line_y(svg, "2:1"), a[0].second, 0.051);
  EXPECT_NEAR(limit_line_y(svg, "3:1"), a[1].second, 0.051);
  // Above 10, and infinity, on the top edge: the axis stops at 10.
  EXPECT_EQ(b[0].second, b[1].second);
  EXPECT_NE(svg.find(">10</text>"), std::string::npos);
  EXPECT_EQ(svg.find(">11</text>"), std::string::npos);
  EXPECT_NE(svg.find("VSWR above 10 drawn on the top edge"), std::string::npos);
  // Ticks at 1, 2 and 5 times the powers of ten within the span.
  for (const char* tick : {">10</text>", ">20</text>", ">50</text>", ">100</text>", ">200</text>",
                           ">500</text>", ">1000</text>"}) {
    EXPECT_NE(svg.find(tick), std::string::npos) << tick;
  }
}

// The highest VSWR is 1.4, yet the axis must run to 4 and no further. With nothing above the axis,
// the note about the top edge must be absent.
TEST(SvgPlot, VswrAxisReachesAtLeastFour) {
  const std::string svg = svg_plot("t", "s", {{"x", {{100, 0, 0, 1.2}, {200, 0, 0, 1.4}}}});
  EXPECT_NE(svg.find(">4</text>"), std::string::npos);
  EXPECT_EQ(svg.find(">5</text>"), std::string::npos);
  EXPECT_EQ(svg.find("drawn on the top edge"), std::string::npos);
}

}  // namespace
}  // namespace varnolt::sim
