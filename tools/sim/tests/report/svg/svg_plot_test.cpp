// SPDX-License-Identifier: MIT
#include "report/svg/svg_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "support/occurrences.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

using varnolt_test::occurrences;

// The points of the n-th polyline, as (x, y) pairs.
std::vector<std::pair<double, double>> polyline(const std::string& svg, std::size_t n) {
  std::size_t at = 0;
  for (std::size_t i = 0; i <= n; ++i) {
    at = svg.find("<polyline", at + 1);
  }
  const auto start = svg.find("points=\"", at) + 8;
  std::istringstream in(svg.substr(start, svg.find('"', start) - start));
  std::vector<std::pair<double, double>> points;
  double x = 0;
  double y = 0;
  char comma = 0;
  while (in >> x >> comma >> y) {
    points.emplace_back(x, y);
  }
  return points;
}

// The y of the dashed line labelled label ("2:1").
double limit_line_y(const std::string& svg, const std::string& label) {
  const auto text = svg.find(">" + label + "<");
  const auto line = svg.rfind("<line", text);
  const auto y1 = svg.find("y1=\"", line) + 4;
  return std::stod(svg.substr(y1));
}

TEST(SvgPlot, DrawsEachSeriesOnLogFrequencyAndLinearVswr) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<PlotSeries> series{
      {"16 disc / 16 cone radials", {{10, 0, 0, 2.0}, {100, 0, 0, 3.0}, {1000, 0, 0, 1.0}}},
      {"4 disc / 8 cone radials", {{10, 0, 0, 12.0}, {31.6227766, 0, 0, inf}, {100, 0, 0, 1.0}}},
  };
  const std::string svg = svg_plot("Fmin 100 MHz & <more>", "Ls 31.909 in", 100, series);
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
  EXPECT_EQ(occurrences(svg, "stroke-dasharray=\"6 4\""), 2U) << "the 2:1 and 3:1 lines";
  EXPECT_EQ(occurrences(svg, ">100</text>"), 1U) << "a label at Fmin stands once";

  const auto a = polyline(svg, 0);
  const auto b = polyline(svg, 1);
  ASSERT_EQ(a.size(), 3U);
  ASSERT_EQ(b.size(), 3U);
  // Logarithmic: each decade spans the same width; sqrt(10) is mid-decade.
  EXPECT_NEAR(a[1].first - a[0].first, a[2].first - a[1].first, 0.11);
  EXPECT_NEAR(b[1].first, (a[0].first + a[1].first) / 2, 0.11);
  // Linear VSWR: 1, 2 and 3 equally spaced, and the dashed lines on 2 and 3.
  EXPECT_NEAR(a[2].second - a[0].second, a[0].second - a[1].second, 0.11);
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

// The x of the frequency label text ("80"), or -1 when there is none.
double label_x(const std::string& svg, const std::string& text) {
  const auto at = svg.find("\">" + text + "</text>");
  if (at == std::string::npos) {
    return -1;
  }
  const auto x = svg.rfind("<text x=\"", at) + 9;
  return std::stod(svg.substr(x));
}

// The x of the Fmin marker's line, or -1 when there is none.
double marker_x(const std::string& svg) {
  const auto at = svg.find("stroke-dasharray=\"2 3\"");
  if (at == std::string::npos) {
    return -1;
  }
  const auto x = svg.rfind("x1=\"", at) + 4;
  return std::stod(svg.substr(x));
}

// A measured curve's own band edges: where it crosses 3:1 and 2:1, between
// its points, ringed and labelled with the frequency.
TEST(SvgPlot, MarksWhereAMeasuredCurveCrossesTwoAndThree) {
  const double inf = std::numeric_limits<double>::infinity();
  PlotSeries measured{
      "measured", {{100, 0, 0, 4.0}, {110, 0, 0, 2.5}, {120, 0, 0, 1.5}, {130, 0, 0, inf}}, true};
  const PlotSeries simulated{"model", {{100, 0, 0, 1.0}, {115, 0, 0, 1.0}, {130, 0, 0, 1.0}}};
  EXPECT_EQ(occurrences(svg_plot("t", "s", 100, {simulated, measured}), "r=\"4\""), 0U)
      << "not asked";
  measured.mark_edges = true;
  const std::string svg = svg_plot("t", "s", 100, {simulated, measured});
  EXPECT_EQ(occurrences(svg, "r=\"4\" fill=\"white\" stroke=\"#d55e00\""), 4U)
      << "3:1 falling at 106.7, 2:1 at 115, both rising to the open at 130 at 120 MHz";
  EXPECT_EQ(occurrences(svg,
                        "fill=\"#d55e00\" font-size=\"10\" stroke=\"white\" stroke-width=\"3\" "
                        "paint-order=\"stroke\">106.7</text>"),
            1U)
      << svg;
  EXPECT_EQ(occurrences(svg,
                        "fill=\"#d55e00\" font-size=\"10\" stroke=\"white\" stroke-width=\"3\" "
                        "paint-order=\"stroke\">115</text>"),
            1U);
  EXPECT_EQ(occurrences(svg,
                        "fill=\"#d55e00\" font-size=\"10\" stroke=\"white\" stroke-width=\"3\" "
                        "paint-order=\"stroke\">120</text>"),
            2U);
  // The 2:1 ring at 115 MHz stands where the model's point at 115 MHz does
  // across, and on the 2:1 line.
  const auto cx = svg.rfind("<circle cx=\"", svg.find(">115</text>")) + 12;
  EXPECT_NEAR(std::stod(svg.substr(cx)), polyline(svg, 0)[1].first, 0.051);
  const auto cy = svg.find("cy=\"", cx) + 4;
  EXPECT_NEAR(std::stod(svg.substr(cy)), limit_line_y(svg, "2:1"), 0.051);
}

// Before and after a trim, with and without the mast: the legend's row
// holds every entry inside the plot's width.
TEST(SvgPlot, ALegendOfManySeriesStaysOnThePage) {
  std::vector<PlotSeries> series;
  for (const char* label : {"model", "a.s1p", "b.s1p", "c.s1p", "d.s1p"}) {
    series.push_back({label, {{100, 0, 0, 2.0}, {200, 0, 0, 1.5}}, true});
  }
  const std::string svg = svg_plot("t", "s", 100, series);
  double last = 0;
  for (const char* label : {"model", "a.s1p", "b.s1p", "c.s1p", "d.s1p"}) {
    const double x = label_x(svg, label);
    EXPECT_GT(x, last) << label;
    last = x;
  }
  EXPECT_LE(last + 7.0 * 5, 800) << "the last entry's text ends inside the page";
}

TEST(SvgPlot, LabelsTheStartAndMarksFmin) {
  struct Case {
    double from;
    double to;
    double fmin;
    std::vector<std::string> labels;
    std::vector<std::string> unlabelled;
    std::string_view why;
  };
  const Case cases[] = {
      {80,
       1000,
       100,
       {"80", "100", "200", "500", "1000"},
       {"90", "300"},
       "the ends and 1, 2 and 5 of each decade, no 1 to 9"},
      {116.8,
       1460,
       146,
       {"116.8", "200", "500", "1000", "1460"},
       {"146"},
       "ends that are not round figures are labelled too; Fmin is marked, not labelled"},
      {140,
       150,
       100,
       {"140", "142", "144", "146", "148", "150"},
       {"145"},
       "no 1-2-5 inside the span: its ends and the 2 MHz steps, 5 giving too few"},
      {140, 250, 100, {"140", "150", "200", "250"}, {}, "one 1-2-5 alone: the ends and 50s"},
      {140,
       460,
       100,
       {"140", "200", "400", "460"},
       {"300"},
       "under a decade, 200 alone is too few: its ends and the 200 MHz steps"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string svg =
        svg_plot("t", "s", c.fmin, {{"x", {{c.from, 0, 0, 2}, {c.to, 0, 0, 3}}}});
    for (const std::string& label : c.labels) {
      EXPECT_GE(label_x(svg, label), 0) << label;
    }
    for (const std::string& label : c.unlabelled) {
      EXPECT_EQ(label_x(svg, label), -1) << label;
    }
    const bool inside = c.fmin >= c.from && c.fmin <= c.to;
    EXPECT_EQ(svg.find("Fmin " + mhz_text(c.fmin) + " MHz</text>") != std::string::npos, inside);
    EXPECT_EQ(marker_x(svg) >= 0, inside);
  }

  // The marker stands where its frequency is on the axis.
  const std::string svg = svg_plot("t", "s", 200, {{"x", {{80, 0, 0, 2}, {1000, 0, 0, 3}}}});
  EXPECT_EQ(marker_x(svg), label_x(svg, "200"));
  // At the right edge its label turns to the marker's left, inside the plot.
  const std::string at_end = svg_plot("t", "s", 1000, {{"x", {{80, 0, 0, 2}, {1000, 0, 0, 3}}}});
  const auto label = at_end.find(">Fmin 1000 MHz</text>");
  ASSERT_NE(label, std::string::npos);
  EXPECT_NE(at_end.substr(at_end.rfind("<text", label), 60).find("text-anchor=\"end\""),
            std::string::npos);
}

TEST(SvgPlot, VswrAxisReachesAtLeastFour) {
  const std::string svg = svg_plot("t", "s", 100, {{"x", {{100, 0, 0, 1.2}, {200, 0, 0, 1.4}}}});
  EXPECT_NE(svg.find(">4</text>"), std::string::npos);
  EXPECT_EQ(svg.find(">5</text>"), std::string::npos);
  EXPECT_EQ(svg.find("drawn on the top edge"), std::string::npos);
}

// The band of a --cover search: shaded, its ends at their frequencies on the
// axis, and a limit that is neither 2 nor 3 drawn as a line of its own.
TEST(SvgPlot, MarksTheBandToCover) {
  const std::vector<PlotSeries> series{{"x", {{80, 0, 0, 2}, {1000, 0, 0, 3}}}};
  const struct {
    PlotBand band;
    std::size_t ends;
    std::size_t dashed;
    const char* why;
  } cases[] = {
      {{100, 500, 3.0}, 2, 2, "both ends inside, the limit one of the lines already"},
      {{100, 500, 2.5}, 2, 3, "a limit of its own"},
      {{50, 500, 2.5}, 1, 3, "an end outside the sweep is not drawn"},
      {{100, 500, 12.0}, 2, 2, "a limit above the axis is not drawn"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string svg = svg_plot("t", "s", 100, series, c.band);
    EXPECT_EQ(occurrences(svg, "fill-opacity=\"0.08\""), 1U) << "the band, shaded";
    EXPECT_EQ(occurrences(svg, "stroke=\"#009e73\" stroke-width=\"1.5\""), c.ends);
    EXPECT_EQ(occurrences(svg, "stroke-dasharray=\"6 4\""), c.dashed);
    EXPECT_NE(svg.find(" fill=\"#006d50\">500</text>"), std::string::npos) << "an edge's label";
  }
  const std::string svg = svg_plot("t", "s", 100, series, PlotBand{200, 500, 2.5});
  const auto end_line = svg.find("stroke=\"#009e73\" stroke-width=\"1.5\"");
  const auto x1 = svg.rfind("x1=\"", end_line) + 4;
  EXPECT_EQ(std::stod(svg.substr(x1)), label_x(svg, "200")) << "LOW where 200 is on the axis";
  EXPECT_NEAR(limit_line_y(svg, "2.5:1"), (limit_line_y(svg, "2:1") + limit_line_y(svg, "3:1")) / 2,
              0.051);
  EXPECT_EQ(svg_plot("t", "s", 100, series, std::nullopt), svg_plot("t", "s", 100, series));
}

// Several bands: each shaded, and each edge's figure on the axis, where two
// edges too close for one row (144 and 146 MHz) stand on two; a 1-2-5
// figure that would touch an edge's is left out.
TEST(SvgPlot, MarksEachBandWithItsEdgesReadable) {
  const std::vector<PlotSeries> series{{"x", {{116, 0, 0, 5}, {1456, 0, 0, 2}}}};
  const std::string svg = svg_plot_bands("t", "s", 145.6, series, {{144, 146, 3}, {430, 440, 2.5}});
  EXPECT_EQ(occurrences(svg, "fill-opacity=\"0.08\""), 2U);
  for (const char* edge : {"144", "146", "430", "440"}) {
    EXPECT_NE(svg.find(" fill=\"#006d50\">" + std::string(edge) + "</text>"), std::string::npos)
        << edge;
  }
  const auto row_of = [&svg](const std::string& label) {
    const auto at = svg.find(">" + label + "</text>");
    const auto y = svg.rfind("y=\"", at) + 3;
    return std::stod(svg.substr(y));
  };
  EXPECT_NE(row_of("144"), row_of("146")) << "two rows for edges 2 MHz apart";
  EXPECT_NE(row_of("430"), row_of("440"));
  EXPECT_EQ(row_of("144"), row_of("200")) << "the first row is the axis's";
  EXPECT_NE(svg.find(">2.5:1</text>"), std::string::npos) << "70 cm's own limit";
}

}  // namespace
}  // namespace varnolt::sim
