// SPDX-License-Identifier: MIT
#include "report/model_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace varnolt::sim {
namespace {

// The grade at its edges, on the figures as printed to hundredths.
TEST(ModelCheck, GradesTheAverageGainAsPrinted) {
  struct Case {
    double lowest_db;
    double highest_db;
    ModelGrade grade;
    const char* why;
  };
  const Case cases[] = {
      {-0.05, 0.03, ModelGrade::good, "well inside"},
      {-0.2, -0.1, ModelGrade::good, "exactly 0.2 dB is good"},
      {-0.2049, 0.0, ModelGrade::good, "prints as -0.20"},
      {-0.2051, 0.0, ModelGrade::usable, "prints as -0.21"},
      {0.0, 0.2051, ModelGrade::usable, "a gain above 0 dB counts as one below"},
      {-0.5, 0.0, ModelGrade::usable, "exactly 0.5 dB is usable"},
      {-0.5049, -0.3, ModelGrade::usable, "prints as -0.50"},
      {-0.5051, -0.3, ModelGrade::untrusted, "prints as -0.51"},
      {-0.1, 0.51, ModelGrade::untrusted, "the end furthest from 0 decides"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(grade_average_gain(c.lowest_db, c.highest_db), c.grade);
  }
}

double ratio_of(double db) { return std::pow(10.0, db / 10.0); }

// The line as the summary writes it, with the warning of each grade below
// good, over a ground, with a choke the test left out, and for a model of
// one band (the sweep's two ends).
TEST(ModelCheck, TheLineSaysTheRangeAndTheGrade) {
  struct Case {
    std::vector<double> db;
    std::size_t bands;
    bool over_ground;
    std::string want;
    bool without_choke = false;
  };
  const std::string usable_warning =
      "warning: an average gain beyond 0.2 dB: the impedances, and so the VSWR, may be a few "
      "per cent off; read the band edges as approximate\n";
  const std::string untrusted_warning =
      "warning: an average gain beyond 0.5 dB: the model's impedances and gains are not to be "
      "trusted; the band edges are given from it and from the same wires at twice the segment "
      "density\n";
  const Case cases[] = {
      {{-0.05, 0.01, 0.03},
       12,
       false,
       "Model check: average gain -0.05 to +0.03 dB over 12 bands: good\n"},
      {{-0.001, 0.002},
       1,
       false,
       "Model check: average gain 0.00 dB at the sweep's two ends: good\n"},
      {{-0.51, -0.47},
       1,
       false,
       "Model check: average gain -0.51 to -0.47 dB at the sweep's two ends: untrusted\n" +
           untrusted_warning},
      {{-0.3, -0.25},
       3,
       true,
       "Model check: average gain -0.30 to -0.25 dB over 3 bands, solved in free space (the "
       "test needs it): usable\n" +
           usable_warning},
      {{0.06, 0.08},
       14,
       false,
       "Model check: average gain +0.06 to +0.08 dB over 14 bands, solved without its choke (the "
       "test needs the structure lossless): good\n",
       true},
      {{0.24, 0.12},
       1,
       true,
       "Model check: average gain +0.12 to +0.24 dB at the sweep's two ends, solved in free "
       "space and without its choke (the test needs both): usable\n" +
           usable_warning,
       true},
  };
  for (const Case& c : cases) {
    std::vector<double> gains;
    for (const double db : c.db) {
      gains.push_back(ratio_of(db));
    }
    EXPECT_EQ(
        average_gain_text(check_average_gains(gains, c.bands, c.over_ground, c.without_choke)),
        c.want);
  }
}

std::vector<SweepPoint> points_of(const std::vector<double>& vswr) {
  std::vector<SweepPoint> points;
  for (std::size_t i = 0; i < vswr.size(); ++i) {
    points.push_back({100.0 + 5.0 * static_cast<double>(i), 50.0, 0.0, vswr[i]});
  }
  return points;
}

// The largest difference relative to the model's VSWR, and where; an
// infinite VSWR is no difference where both have it.
TEST(ModelCheck, ConvergenceIsTheLargestRelativeDifference) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::vector<double> model;
    std::vector<double> denser;
    std::string want;
  };
  const Case cases[] = {
      {{2.0, 3.0, 1.5},
       {2.02, 2.85, 1.5},
       "Convergence check: at twice the segment density the VSWR differs by at most 5.0 % (at "
       "105 MHz)\n"},
      {{2.0, 2.0},
       {2.0, 2.0},
       "Convergence check: at twice the segment density the VSWR differs by at most 0.0 % (at "
       "100 MHz)\n"},
      {{inf, 2.0},
       {inf, 2.1},
       "Convergence check: at twice the segment density the VSWR differs by at most 5.0 % (at "
       "105 MHz)\n"},
      {{3.0, 2.0},
       {inf, 2.0},
       "Convergence check: at twice the segment density the VSWR differs by at most an infinite "
       "VSWR (at 100 MHz)\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(convergence_text(check_convergence(points_of(c.model), points_of(c.denser))), c.want);
  }
}

}  // namespace
}  // namespace varnolt::sim

namespace varnolt::sim {
namespace {

// A good average gain with sectors off the full model: usable, without the
// average gain's warning (the run's names the sectors).
TEST(ModelCheck, SectorsOffAreUsableAtBest) {
  const AverageGainCheck good = check_average_gains({1.0}, 1, false);
  EXPECT_EQ(average_gain_text(with_sectors_off(good)),
            "Model check: average gain 0.00 dB at the sweep's two ends: usable\n");
  const AverageGainCheck untrusted = check_average_gains({0.5}, 1, false);
  EXPECT_EQ(with_sectors_off(untrusted).grade, ModelGrade::untrusted);
}

}  // namespace
}  // namespace varnolt::sim

namespace varnolt::sim {
namespace {

// The band edges from both models, at the radio's end: every line says so,
// whichever of its forms it takes.
TEST(ModelCheck, RangesAtTheRadioSaySo) {
  const auto summary = [](const std::vector<double>& vswr) {
    std::vector<SweepPoint> points;
    for (std::size_t i = 0; i < vswr.size(); ++i) {
      points.push_back({100.0 + 10.0 * static_cast<double>(i), 50, 0, vswr[i]});
    }
    return summarize(points);
  };
  EXPECT_EQ(
      summary_range_text(summary({3.5, 2.5, 1.9}), summary({3.5, 2.9, 2.1}), 3, VswrEnd::radio),
      "VSWR at the radio stays below 2:1 from 120 MHz to the end of the sweep (the model; "
      "never at twice the segment density)\n"
      "VSWR at the radio stays below 3:1 from 110 MHz to the end of the sweep (the model "
      "and at twice the segment density)\n"
      "VSWR at the radio below 2:1: 120 MHz; at twice the segment density nowhere\n"
      "VSWR at the radio below 3:1: 110 to 120 MHz; at twice the segment density 110 to 120 "
      "MHz\n"
      "Worst VSWR at the radio inside the band: 2.50 at 110 MHz; at twice the segment "
      "density 2.90 at 110 MHz\n");
  const std::string never = summary_range_text(summary({3.5}), summary({3.6}), 3, VswrEnd::radio);
  EXPECT_EQ(never.substr(0, never.find('\n') + 1),
            "VSWR at the radio never stays below 2:1 to the end of the sweep (the model nor at "
            "twice the segment density)\n");
}

}  // namespace
}  // namespace varnolt::sim
