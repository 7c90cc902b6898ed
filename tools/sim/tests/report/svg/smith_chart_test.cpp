// SPDX-License-Identifier: MIT
#include "report/svg/smith_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "report/svg/gain_plot.h"

namespace varnolt::sim {
namespace {

std::size_t count_of(const std::string& text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

// The chart's centre is (320, 380), its unit circle 280 across the radius.
TEST(SmithChart, EachImpedanceLandsWhereItsReflectionIs) {
  // 50 ohms at the centre; 150 ohms (G = 0.5) on the right of it; 50 + j50
  // (G = 0.2 + j0.4) above; on a 75-ohm line 75 ohms is the centre.
  const std::vector<SweepPoint> points{
      {100, 50, 0, 0}, {200, 150, 0, 0}, {400, 50, 50, 0}, {1000, 0, 0, 0}};
  const std::string svg = smith_chart("t", "s", 100, 50, points);
  EXPECT_NE(svg.find("points=\"320.0,380.0 460.0,380.0 376.0,268.0 40.0,380.0\""),
            std::string::npos)
      << svg;
  EXPECT_NE(smith_chart("t", "s", 100, 75, {{100, 75, 0, 0}}).find("points=\"320.0,380.0\""),
            std::string::npos)
      << "normalised to --z0";
  // VSWR 2 and 3: |G| = 1/3 and 1/2.
  EXPECT_NE(svg.find("r=\"93.3\" fill=\"none\" stroke=\"#666666\""), std::string::npos);
  EXPECT_NE(svg.find("r=\"140.0\" fill=\"none\" stroke=\"#666666\""), std::string::npos);
  // Fmin is the start, 2 and 4 Fmin points of their own, 10 Fmin the end.
  EXPECT_NE(svg.find(">Fmin, 100 MHz</text>"), std::string::npos);
  EXPECT_NE(svg.find(">2 Fmin</text>"), std::string::npos);
  EXPECT_NE(svg.find(">4 Fmin</text>"), std::string::npos);
  EXPECT_NE(svg.find(">10 Fmin, 1000 MHz</text>"), std::string::npos);
  EXPECT_EQ(count_of(svg, "fill=\"#d55e00\" stroke=\"white\"/>"), 4U) << "one dot a point";
}

// Measured traces beside the model: each dashed through its own points in
// a colour of its own, and named in the legend; with none, the chart as
// before.
TEST(SmithChart, EachMeasuredTraceIsDrawnDashedAndNamed) {
  const std::vector<SweepPoint> model{{100, 50, 0, 0}, {200, 150, 0, 0}};
  EXPECT_EQ(smith_chart("t", "s", 100, 50, model, {}), smith_chart("t", "s", 100, 50, model));
  const std::string svg = smith_chart("t", "s", 100, 50, model,
                                      {{"before.s1p", {{100, 150, 0, 0}, {150, 50, 50, 0}}},
                                       {"after <trim>.csv", {{120, 50, 0, 0}}}});
  EXPECT_NE(svg.find("stroke=\"#009e73\" stroke-width=\"1.5\" stroke-dasharray=\"8 4\" "
                     "points=\"460.0,380.0 376.0,268.0\""),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("stroke=\"#cc79a7\" stroke-width=\"1.5\" stroke-dasharray=\"8 4\" "
                     "points=\"320.0,380.0\""),
            std::string::npos);
  EXPECT_NE(svg.find(">simulated</text>"), std::string::npos);
  EXPECT_NE(svg.find(">before.s1p</text>"), std::string::npos);
  EXPECT_NE(svg.find(">after &lt;trim&gt;.csv</text>"), std::string::npos) << "escaped";
  EXPECT_EQ(count_of(svg, "fill=\"#d55e00\" stroke=\"white\"/>"), 2U)
      << "the marks are the model's alone";
}

TEST(SmithChart, APointOutsideTheChartStandsOnItsRim) {
  // -50 + j50 ohms: G = 1 + j2, drawn at (1 + j2) / sqrt(5) on the rim.
  const std::string svg = smith_chart("t", "s", 100, 50, {{100, -50, 50, 0}});
  EXPECT_NE(svg.find("points=\"445.2,129.6\""), std::string::npos) << svg;
  EXPECT_EQ(smith_chart("t", "s", 500, 50, {{100, 50, 0, 0}}).find(">Fmin"), std::string::npos)
      << "an Fmin outside the sweep is not marked";
}

// The gain panel is 90 to 330 high, the elevation panel 380 to 560.
TEST(GainPlot, TheGainsAndTheElevationHaveAPanelEach) {
  const std::vector<PatternAt> patterns{{100, {2.0, 0.0, 2.0}}, {1000, {8.0, -90.0, -HUGE_VAL}}};
  const std::string svg = gain_plot("t", "s", 100, 0, false, patterns);
  // Gains from 0 to 10 dB: 2 dBi at 282, 8 dBi at 138; the low angle's
  // -infinity on the axis's foot.
  EXPECT_NE(svg.find("stroke=\"#0072b2\" stroke-width=\"2\" points=\"70.0,282.0 780.0,138.0\""),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("stroke=\"#d55e00\" stroke-width=\"2\" points=\"70.0,282.0 780.0,330.0\""),
            std::string::npos);
  EXPECT_NE(svg.find("stroke=\"#009e73\" stroke-width=\"2\" points=\"70.0,470.0 780.0,560.0\""),
            std::string::npos);
  EXPECT_NE(svg.find(">gain at the horizon</text>"), std::string::npos);
  EXPECT_NE(gain_plot("t", "s", 100, 5, false, patterns).find(">gain at 5 deg</text>"),
            std::string::npos);
}

// The texts of svg at y, as written, in order.
std::string texts_at(const std::string& svg, const std::string& y) {
  std::string out;
  for (std::size_t at = svg.find("<text"); at != std::string::npos;
       at = svg.find("<text", at + 1)) {
    const std::string text = svg.substr(at, svg.find('\n', at) - at + 1);
    if (text.find(" y=\"" + y + "\"") != std::string::npos) {
      out += text;
    }
  }
  return out;
}

// Under a decade the frequency axis has its ends and steps of 200 MHz, not
// 200 alone: the lower panel's foot is at 560, its labels at 577.
TEST(GainPlot, TheFrequencyAxisReadsUnderADecade) {
  const std::vector<PatternAt> patterns{{140, {2.0, 0.0, 2.0}}, {460, {3.0, 10.0, 1.0}}};
  EXPECT_EQ(texts_at(gain_plot("t", "s", 146, 5, true, patterns), "577.0"),
            "<text x=\"70.0\" y=\"577.0\" text-anchor=\"middle\">140</text>\n"
            "<text x=\"780.0\" y=\"577.0\" text-anchor=\"middle\">460</text>\n"
            "<text x=\"282.9\" y=\"577.0\" text-anchor=\"middle\">200</text>\n"
            "<text x=\"696.6\" y=\"577.0\" text-anchor=\"middle\">400</text>\n");
}

// Over a ground the elevation panel (380 to 560) is the upper half, 0 to 90
// degrees every 15; in free space -90 to 90 every 30.
TEST(GainPlot, OverAGroundTheElevationIsAboveTheHorizon) {
  const std::vector<PatternAt> patterns{{100, {2.0, 0.0, 2.0}}, {1000, {8.0, 45.0, 1.0}}};
  const std::string ground = gain_plot("t", "s", 100, 5, true, patterns);
  EXPECT_NE(ground.find("stroke=\"#009e73\" stroke-width=\"2\" points=\"70.0,560.0 780.0,470.0\""),
            std::string::npos)
      << ground;
  for (const std::string_view e : {"0", "15", "30", "45", "60", "75", "90"}) {
    EXPECT_NE(ground.find("text-anchor=\"end\">" + std::string(e) + "</text>"), std::string::npos)
        << e;
  }
  EXPECT_EQ(ground.find("text-anchor=\"end\">-30</text>"), std::string::npos);
  EXPECT_EQ(ground.find("text-anchor=\"end\">-90</text>"), std::string::npos);

  const std::string free = gain_plot("t", "s", 100, 5, false, patterns);
  EXPECT_NE(free.find("stroke=\"#009e73\" stroke-width=\"2\" points=\"70.0,470.0 780.0,425.0\""),
            std::string::npos);
  EXPECT_NE(free.find("text-anchor=\"end\">-90</text>"), std::string::npos);
  EXPECT_EQ(free.find("text-anchor=\"end\">15</text>"), std::string::npos);
}

}  // namespace
}  // namespace varnolt::sim
