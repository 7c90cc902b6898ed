// SPDX-License-Identifier: MIT
#include "report/measured_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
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

// A sweep of 100 to 200 MHz in 10 MHz steps, matched (VSWR 1) but for
// 150 ohms (3) at 100 MHz.
std::vector<SweepPoint> flat_sweep() {
  std::vector<SweepPoint> points;
  for (int f = 100; f <= 200; f += 10) {
    points.push_back({static_cast<double>(f), f == 100 ? 150.0 : 50.0, 0, f == 100 ? 3.0 : 1.0});
  }
  return points;
}

// A real S11 of VSWR v against 50 ohms (infinite: an open).
ReflectionPoint of_vswr(double mhz, double v) {
  return {mhz, std::isinf(v) ? 1.0 : (v - 1) / (v + 1), 0};
}

TEST(MeasuredReport, TheSimulatedRangesAreCutToTheMeasuredSpan) {
  const std::vector<SweepPoint> sweep = flat_sweep();
  const MeasuredComparison c = compare_measured(
      measured_of({of_vswr(130.5, 1.5), of_vswr(140, 1.5), of_vswr(170.25, 1.5)}), sweep, 50);
  EXPECT_EQ(c.from_mhz, 130.5);
  EXPECT_EQ(c.to_mhz, 170.25);
  EXPECT_EQ(comparison_text(c, summarize(sweep), "m.s1p", 3),
            "Measured (m.s1p, 3 points in the sweep):\n"
            "  VSWR below 2:1: 130.5 to 170.25 MHz (simulated, over the measured 130.5 to 170.25 "
            "MHz: 130.5 to 170.25 MHz)\n"
            "  VSWR below 3:1: 130.5 to 170.25 MHz (simulated, over the measured 130.5 to 170.25 "
            "MHz: 130.5 to 170.25 MHz)\n"
            "  Largest difference in VSWR: 0.50 at 140 MHz (measured 1.50, simulated 1.00)\n")
      << "the sweep's 110 to 200 MHz cut to the span, the simulated 3:1 at 100 MHz outside it "
         "not said; of three equal differences the one between the ends named";
}

// Against the flat sweep's VSWR 1 from 110 MHz: an end of the span is
// named only when it stands clear of the points between.
TEST(MeasuredReport, TheLargestDifferenceIsNamedAwayFromTheSpansEnds) {
  constexpr double inf = HUGE_VAL;
  struct Case {
    std::vector<double> vswrs;  // at 110, 120, ... MHz
    double want_mhz;
    std::string_view why;
  };
  const Case cases[] = {
      {{3.0, 2.9, 1.2, 1.1, 1.0}, 120, "the first point, an interior one within a tenth of it"},
      {{1.0, 1.1, 1.2, 2.9, 3.0}, 140, "the same at the last point"},
      {{4.0, 1.5, 1.2, 1.1, 1.0}, 110, "the first point clearly the largest"},
      {{1.0, 1.1, 1.2, 1.5, 4.0}, 150, "the last likewise"},
      {{inf, 3.0, 1.2, 1.1, 1.0}, 110, "an open at an end against finite points between"},
      {{inf, inf, 1.2, 1.1, 1.0}, 120, "an open at an end and beside it"},
      {{1.5, 2.0}, 120, "two points, both ends: the larger"},
      {{1.0, 1.5, 1.5, 1.2}, 120, "a tie between goes to the lower frequency"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<ReflectionPoint> points;
    for (std::size_t i = 0; i < c.vswrs.size(); ++i) {
      points.push_back(of_vswr(110.0 + 10.0 * static_cast<double>(i), c.vswrs[i]));
    }
    EXPECT_EQ(compare_measured(measured_of(points), flat_sweep(), 50).largest_at_mhz, c.want_mhz);
  }
}

TEST(MeasuredReport, EachBandIsComparedWhereItWasMeasured) {
  const std::vector<SweepPoint> sweep = flat_sweep();
  const MeasuredComparison c = compare_measured(
      measured_of({of_vswr(100, 2.5), of_vswr(105, 1.5), of_vswr(125, 1.2), of_vswr(150, 1.8)}),
      sweep, 50);
  const std::vector<CoverBand> bands{
      {95, 110, 3}, {112, 118, 3}, {120, 130, 3}, {145, 160, 3}, {170, 180, 3}};
  EXPECT_EQ(measured_bands_text(c, sweep, bands, 3),
            "  Band 95 to 110 MHz: worst VSWR measured 2.50 at 100 MHz, simulated 3.00 at 100 MHz "
            "(measured from 100 to 110 MHz only)\n"
            "  Band 112 to 118 MHz: no measured point inside it\n"
            "  Band 120 to 130 MHz: worst VSWR measured 1.20 at 125 MHz, simulated 1.00 at 120 "
            "MHz\n"
            "  Band 145 to 160 MHz: worst VSWR measured 1.80 at 150 MHz, simulated 1.00 at 150 "
            "MHz (measured from 145 to 150 MHz only)\n"
            "  Band 170 to 180 MHz: not measured (the file covers 100 to 150 MHz)\n");
  EXPECT_EQ(measured_bands_text(c, sweep, {}, 3), "");
}

// What the offset says, by k: measured S11(f) lies nearest simulated
// S11(k f).
TEST(MeasuredReport, TheFrequencyOffsetIsSaidAsTheBuilderReadsIt) {
  struct Case {
    FrequencyOffset offset;
    std::string_view want;
    std::string_view why;
  };
  const Case cases[] = {
      {{1.03, 0.01, 100, false},
       "  Frequency offset: the measured curve lies 2.9 % lower in frequency than the model's: "
       "the antenna behaves as if every length were 3.0 % longer\n",
       "built long: its frequency 1 - 1/k lower, its lengths k - 1 longer"},
      {{0.97, 0.01, 100, false},
       "  Frequency offset: the measured curve lies 3.1 % higher in frequency than the model's: "
       "the antenna behaves as if every length were 3.0 % shorter\n",
       "built short"},
      {{1.0004, 0.01, 100, false},
       "  Frequency offset: none; the measured curve lies where the model's does\n",
       "both figures under 0.05 %"},
      {{1.25, 0.3, 100, true},
       "  Frequency offset: the measured curve lies at least 20.0 % lower in frequency than the "
       "model's: the antenna behaves as if every length were at least 25.0 % longer, if it is "
       "the same antenna at all\n",
       "at the end of the range searched"},
  };
  const MeasuredS11 measured = measured_of({{100, 0.2, 0}, {110, 0.2, 0}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    MeasuredComparison compared = compare_measured(measured, simulated, 50);
    compared.offset = c.offset;
    const std::string text = comparison_text(compared, summarize(simulated), "m.s1p", 3);
    EXPECT_EQ(text.substr(text.find("  Frequency")), c.want);
  }
}

// The stand-in for a model's curve turned into a measurement 4 % long, each
// point against 75 ohms: compare_measured finds the offset on the line of
// 50 ohms the sweep is on.
TEST(MeasuredReport, TheOffsetIsFoundFromAFileOfAnotherReference) {
  const auto z_at = [](double mhz) { return std::complex<double>(20 + mhz / 5, mhz / 4 - 40); };
  std::vector<SweepPoint> sweep;
  for (double f = 100; f <= 300; f += 10) {
    const std::complex<double> z = z_at(f);
    sweep.push_back({f, z.real(), z.imag(), vswr(z.real(), z.imag(), 50)});
  }
  MeasuredS11 measured;
  measured.reference_ohms = 75;
  for (double f = 110; f <= 270; f += 4) {
    const std::complex<double> s = (z_at(1.04 * f) - 75.0) / (z_at(1.04 * f) + 75.0);
    measured.points.push_back({f, s.real(), s.imag()});
  }
  const MeasuredComparison c = compare_measured(measured, sweep, 50);
  ASSERT_TRUE(c.offset.has_value());
  EXPECT_NEAR(c.offset->k, 1.04, 0.001);
}

}  // namespace
}  // namespace varnolt::sim
