// SPDX-License-Identifier: MIT
#include "report/svg/frequency_labels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace varnolt::sim {
namespace {

// The VSWR plot's axis: 70 to 756 of 800 units.
LogAxis plot_axis(double low, double high) { return {low, high, 70.0, 756.0, 800.0}; }

// The labels' texts in the order placed, those on the second row marked "^".
std::string texts(const std::vector<FrequencyLabel>& labels) {
  std::string out;
  for (const FrequencyLabel& l : labels) {
    // The separator goes before each label but the first, so the string has no trailing space and
    // can be compared whole, as "80 1000 100 200 500".
    if (!out.empty()) {
      out += ' ';
    }
    out += l.text;
    if (l.second_row) {
      out += '^';
    }
  }
  return out;
}

TEST(FrequencyLabels, TheEndsAndEnoughFiguresBetween) {
  struct Case {
    double low;
    double high;
    std::vector<double> edges;
    std::string_view want;
    std::string_view why;
  };
  // Every wanted string has the ends first, then the band edges, then the round figures, since
  // what is placed earlier keeps its place. In the fourth case 100 stands 686 * ln(100/95) /
  // ln(1000/95) = 14.9 units from 95, and texts of two and three figures need 3.5 * 5 + 6 = 23.5.
  const Case cases[] = {
      {80, 1000, {}, "80 1000 100 200 500", "over a decade 1, 2 and 5 of each"},
      {140, 460, {}, "140 460 200 400", "200 alone is too few: steps of 200"},
      {140, 150, {}, "140 150 142 144 146 148", "145 alone is too few: steps of 2"},
      {95, 1000, {}, "95 1000 200 500", "100 would touch the end's 95, which stays"},
      {146, 146, {}, "146", "one frequency: one end"},
      {116,
       1456,
       {144, 146, 430, 440},
       "116 1456 144 146^ 430 440^ 200 500 1000",
       "edges close to each other take the second row; 1-2-5 enough beside them"},
      {144,
       146,
       {144, 146},
       "144 146 144.5 145 145.5",
       "ends that are a band's edges are labelled as its edges"},
      {140,
       460,
       {146, 435},
       "140 460 146^ 435 200",
       "an edge that touches an end goes below it; with the edges 200 alone is enough"},
      {140,
       460,
       {144, 146},
       "140 460 144^ 200 400",
       "an edge below counts for none of the four; one with room on neither row is left out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(texts(frequency_labels(plot_axis(c.low, c.high), c.edges)), c.want);
  }
}

TEST(FrequencyLabels, AnEdgeIsMarkedAsOne) {
  const std::vector<FrequencyLabel> labels = frequency_labels(plot_axis(144, 146), {144, 146});
  // Stops the test before the indexing below can run past the end of the vector.
  ASSERT_GE(labels.size(), 2U);
  EXPECT_TRUE(labels[0].band_edge);
  EXPECT_TRUE(labels[1].band_edge);
  EXPECT_DOUBLE_EQ(labels[0].x, 70.0);
  EXPECT_DOUBLE_EQ(labels[1].x, 756.0);
}

// Over spans from 1.01:1 to five decades anywhere from 1 MHz to 10 GHz: the
// ends are labelled, there are four labels or more, and none touches
// another or leaves the canvas.
TEST(FrequencyLabels, EverySpanReadsWithoutOverlap) {
  // A fixed seed makes the generator's sequence the same on each run, so a failing span can be had
  // again.
  const unsigned seed = 29;
  std::mt19937 random(seed);
  // Exponents are drawn, not frequencies, so each decade of low from 1 to 1000 MHz gets an equal
  // share of the trials.
  std::uniform_real_distribution<double> log_low(0.0, 3.0);
  std::uniform_real_distribution<double> log_ratio(std::log10(1.01), 5.0);
  for (int trial = 0; trial < 2000; ++trial) {
    // Both ends are rounded to 0.001 MHz. They still differ at the narrowest: 1 MHz times 1.01 is
    // 1.010.
    const double low = std::round(std::pow(10.0, log_low(random)) * 1000.0) / 1000.0;
    const double high = std::round(low * std::pow(10.0, log_ratio(random)) * 1000.0) / 1000.0;
    const LogAxis axis = plot_axis(low, high);
    const std::vector<FrequencyLabel> labels = frequency_labels(axis, {});
    SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(low) + " to " +
                 std::to_string(high) + " MHz: " + texts(labels));
    ASSERT_GE(labels.size(), 4U);
    // The comparison is exact: a label keeps the frequency it was given, not one read back from
    // its rounded text.
    EXPECT_EQ(labels[0].mhz, low);
    EXPECT_EQ(labels[1].mhz, high);
    for (std::size_t i = 0; i < labels.size(); ++i) {
      // A character counts as 7 units wide, so "1000" reaches 14 to each side of its x.
      const double half = 3.5 * static_cast<double>(labels[i].text.size());
      EXPECT_GE(labels[i].x - half, 0.0);
      EXPECT_LE(labels[i].x + half, axis.width);
      EXPECT_NEAR(labels[i].x, axis_x(axis, labels[i].mhz), 1e-9);
      for (std::size_t j = 0; j < i; ++j) {
        // Half of each text and a gap of 6 must lie between the two centres: "1000" and "200" need
        // 3.5 * 7 + 6 = 30.5. No edges are passed, so all labels are held to the spacing of one
        // row.
        EXPECT_GE(std::abs(labels[i].x - labels[j].x),
                  3.5 * static_cast<double>(labels[i].text.size() + labels[j].text.size()) + 6)
            << labels[j].text << " and " << labels[i].text;
      }
    }
  }
}

// The grid of the axis from low to high, its major lines marked "M".
std::string grid_of(double low, double high) {
  const LogAxis axis = plot_axis(low, high);
  std::string lines;
  // The grid is built from the labels of the same axis, which is how a line comes to be major.
  for (const GridLine& g : frequency_grid(axis, frequency_labels(axis, {}))) {
    if (!lines.empty()) {
      lines += ' ';
    }
    // The cast drops any fraction, so a line at 144.5 would read 144; use spans with whole lines
    // here.
    lines += std::to_string(static_cast<int>(g.mhz));
    if (g.major) {
      lines += 'M';
    }
  }
  return lines;
}

TEST(FrequencyLabels, TheGridIsMajorWhereLabelled) {
  EXPECT_EQ(grid_of(140, 150), "142M 144M 146M 148M") << "the ends have the frame as their line";
  EXPECT_EQ(grid_of(140, 460), "200M 300 400M") << "1 to 9 light, the labelled dark";
  EXPECT_EQ(grid_of(80, 1000), "80M 90 100M 200M 300 400 500M 600 700 800 900 1000M")
      << "an end on the grid, labelled, has a major line";
}

}  // namespace
}  // namespace varnolt::sim
