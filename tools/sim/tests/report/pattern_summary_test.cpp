// SPDX-License-Identifier: MIT
#include "report/pattern_summary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pattern_grids.h"

namespace varnolt::sim {
namespace {

// Over a ground the cut is fine enough for the antenna's height: on the
// two-ray pattern of an antenna h wavelengths up (lobes 1 / (2 h) radians
// apart near the horizon, each narrower the higher it stands), the peak the
// summary reads off the cut is within 0.2 degree and 0.1 dB of the one it
// reads off a cut ten times finer, where the fixed half-degree cut reads a
// lobe's flank at 13 wavelengths (30 ft at 435 MHz).
TEST(RadiationPattern, TheCutIsFineEnoughForTheHeight) {
  const struct {
    double h;
    double step;
    const char* why;
  } cases[] = {
      {0.5, 0.5, "low: half-degree steps, as before"},
      {4.2, 0.5, "a few wavelengths: lobes 6.8 degrees apart"},
      {13.25, 0.2, "30 ft at 435 MHz"},
      {40.0, 0.05, "high: lobes 0.7 degrees apart"},
  };
  const auto fine_cut = [](PatternGrid cut) {
    cut.count = (cut.count - 1) * 10 + 1;
    cut.theta_step /= 10.0;
    return cut;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // An element pattern whose lobe tilts up to 7.3 degrees (so that one
    // of the ground's lobes is the highest, by a margin) times the two-ray
    // factor of its image, the direct ray the stronger (a real ground
    // reflects less).
    const auto gain = [h = c.h](double e) {
      const double a = e * std::numbers::pi / 180.0;
      const double phase = 2.0 * std::numbers::pi * h * std::sin(a);
      const double rays = std::abs(std::cos(phase) + 0.6 * std::cos(phase + 0.3));
      return 20.0 * std::log10(std::max(rays, 1e-6)) + 2.0 - (e - 7.3) * (e - 7.3) / 40.0;
    };
    const PatternGrid cut = pattern_grid_over(GroundKind::real, c.h);
    EXPECT_EQ(cut.theta_step, c.step);
    EXPECT_EQ(cut.theta_first + (cut.count - 1) * cut.theta_step, 90.0) << "to the horizon";
    const PatternSummary coarse = summarize_pattern(pattern_of(cut, gain), 5.0);
    const PatternSummary fine = summarize_pattern(pattern_of(fine_cut(cut), gain), 5.0);
    EXPECT_NEAR(coarse.peak_elevation, fine.peak_elevation, 0.2);
    EXPECT_NEAR(coarse.peak_dbi, fine.peak_dbi, 0.1);
  }
  EXPECT_EQ(pattern_grid_over(GroundKind::free_space, 40.0).theta_step, 1.0)
      << "free space has no image";
}

TEST(RadiationPattern, ThePeakAndTheLowAngle) {
  const PatternGrid free = pattern_grid(GroundKind::free_space);
  const PatternGrid ground = pattern_grid(GroundKind::real);
  struct Case {
    PatternGrid cut;
    std::function<double(double)> gain;
    double low_angle;
    double peak_dbi;
    double peak_elevation;
    double low_angle_dbi;
    std::string_view why;
  };
  const Case cases[] = {
      {free, [](double e) { return 3.0 - (e + 23.4) * (e + 23.4) / 50.0; }, 0.0, 3.0, -23.4,
       3.0 - 23.4 * 23.4 / 50.0, "a parabola's vertex between grid points, below the horizon"},
      {free,
       [](double e) { return e > 5 ? 2 - (e - 40) * (e - 40) / 50 : 2 - (e + 30) * (e + 30) / 50; },
       0.0, 2.0, -30.0, 2.0 - 900.0 / 50.0, "of two peaks as high, the one nearest the horizon"},
      {free, [](double e) { return 3 - (e - 20.5) * (e - 20.5) / 10; }, 0.0, 3.0, 20.5,
       3.0 - 20.5 * 20.5 / 10.0, "two directions as high: the peak half way"},
      {free, [](double e) { return e; }, 0.0, 90.0, 90.0, 0.0, "a peak at the cut's end"},
      {ground, [](double e) { return e == 0.0 ? -999.99 : 2.0; }, 5.0, 2.0, 0.5, 2.0,
       "no radiation at the horizon is no peak"},
      {ground, [](double e) { return e == 5.0 ? 3.0 : 0.0; }, 5.25, 3.0, 5.0,
       10.0 * std::log10(0.5 * (std::pow(10.0, 0.3) + 1.0)),
       "between two directions, the power half of each"},
      {ground, [](double e) { return e == 0.0 ? -999.99 : 0.0; }, 0.25, 0.0, 0.5,
       10.0 * std::log10(0.5), "half way to a direction of no radiation: half the power"},
      {ground, [](double e) { return e <= 0.5 ? -999.99 : 0.0; }, 0.25, 0.0, 1.0, -HUGE_VAL,
       "between two of none: none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const PatternSummary s = summarize_pattern(pattern_of(c.cut, c.gain), c.low_angle);
    EXPECT_NEAR(s.peak_dbi, c.peak_dbi, 1e-9);
    EXPECT_NEAR(s.peak_elevation, c.peak_elevation, 1e-9);
    if (std::isinf(c.low_angle_dbi)) {
      EXPECT_EQ(s.low_angle_dbi, c.low_angle_dbi);
    } else {
      EXPECT_NEAR(s.low_angle_dbi, c.low_angle_dbi, 1e-9);
    }
  }
}

TEST(RadiationPattern, ColumnsAsTheTableAndTheCsvWriteThem) {
  const PatternSummary peak{1.214, -0.04, -HUGE_VAL};
  EXPECT_EQ(pattern_heading(0.0), "  Peak dBi  Peak at deg     Horizon dBi");
  EXPECT_EQ(pattern_heading(2.5), "  Peak dBi  Peak at deg  At 2.5 deg dBi");
  EXPECT_EQ(pattern_row(peak), "      1.21          0.0            -inf")
      << "a peak a hair below the horizon is at 0.0, not -0.0";
  EXPECT_EQ(pattern_row({12.5, -46.25, -21.79}), "     12.50        -46.2          -21.79");
  EXPECT_EQ(pattern_csv_heading(), ",peak_dbi,peak_elevation_deg,low_angle_deg,low_angle_dbi");
  EXPECT_EQ(pattern_csv_row(peak, 5.0), ",1.21,0.0,5,-inf");
}

// A model whose average gain is -0.5 dB radiates 0.5 dB too little: its
// gains are raised by that much, a direction of no radiation stays none,
// and the raw gains stand beside them.
TEST(RadiationPattern, GainsAdjustedForTheAverageGain) {
  const PatternSummary raw{1.214, -0.04, -HUGE_VAL};
  const PatternSummary adjusted = adjusted_pattern(raw, -0.5);
  EXPECT_EQ(pattern_row(adjusted), "      1.71          0.0            -inf");
  EXPECT_EQ(raw_gains_heading(0.0), "      Raw peak     Raw horizon");
  EXPECT_EQ(raw_gains_heading(5.0), "      Raw peak    Raw at 5 deg");
  EXPECT_EQ(raw_gains_row(raw), "          1.21            -inf");
  EXPECT_EQ(raw_gains_csv_heading(), ",raw_peak_dbi,raw_low_angle_dbi");
  EXPECT_EQ(raw_gains_csv_row(adjusted_pattern({-3.0, 10.0, -4.25}, 0.25)), ",-3.25,-4.50");
}

// An average gain is a correction only where the model's power balance is
// nearly right: beyond 0.5 dB, as the model check prints it (the bound of
// "untrusted"), the gains are given raw, not lifted by what may be hundreds
// of dB; the summary's line says which.
TEST(RadiationPattern, GainsAreNotAdjustedByAnUntrustedAverageGain) {
  const PatternSummary raw{2.0, 10.0, -1.5};
  struct Case {
    double agt_db;
    double peak_dbi;
    std::string_view why;
  };
  const Case cases[] = {
      {-0.5, 2.5, "0.5 dB is usable: adjusted"},
      {-0.504, 2.504, "prints as -0.50: usable"},
      {-0.505, 2.0, "prints as -0.51: untrusted, raw"},
      {0.6, 2.0, "too much power radiated: raw as well"},
      {-300.0, 2.0, "an engine's 1e-30 would lift the peak to 302 dBi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const PatternSummary cut = adjusted_pattern(raw, c.agt_db);
    EXPECT_EQ(cut.peak_dbi, c.peak_dbi);
    EXPECT_EQ(cut.low_angle_dbi - cut.peak_dbi, raw.low_angle_dbi - raw.peak_dbi);
    EXPECT_EQ(cut.peak_elevation, raw.peak_elevation);
  }
  const std::string adjusted =
      "Gains less the model check's average gain, as NEC modellers adjust them (in its band), "
      "the raw gains beside them";
  struct Line {
    bool solved;
    std::vector<std::optional<double>> average_db;
    std::string want;
    std::string_view why;
  };
  const Line lines[] = {
      {true, {-0.1, 0.2, -0.5}, adjusted + "\n", "every band's adjusts them"},
      {true,
       {-0.1, -0.51},
       adjusted + "; raw where it is beyond 0.5 dB, untrusted\n",
       "the top band's does not"},
      {true,
       {-300.0, 0.6},
       "Gains raw: the model check's average gain is beyond 0.5 dB, untrusted, too far off for "
       "adjusting them by it to mean anything\n",
       "none does"},
      {false,
       {std::nullopt},
       "Gains raw: the model check's average gain was not solved\n",
       "no check"},
  };
  for (const Line& l : lines) {
    SCOPED_TRACE(l.why);
    EXPECT_EQ(gains_basis_text(l.solved, l.average_db), l.want);
  }
}

std::vector<PatternAt> sweep_of(const std::vector<double>& mhz,
                                const std::vector<double>& elevations,
                                const std::vector<double>& low_gains) {
  std::vector<PatternAt> points;
  for (std::size_t i = 0; i < mhz.size(); ++i) {
    points.push_back({mhz[i], {2.0, elevations[i], low_gains[i]}});
  }
  return points;
}

TEST(RadiationPattern, TheSummaryOfASweep) {
  struct Case {
    std::vector<PatternAt> points;
    double fmin;
    double low_angle;
    std::string_view want;
    std::string_view why;
  };
  const Case cases[] = {
      {sweep_of({80, 100, 200, 300, 400, 500}, {1, -0.5, -15, -15.1, -2, -40},
                {1, 1, 0.5, -1, -2.9, -3}),
       100, 0.0,
       "Peak within 15 degrees of the horizon: 80 to 200 MHz, 400 MHz\n"
       "Gain at the horizon above -3 dBi: 80 to 400 MHz\n"
       "From Fmin, the peak stays within 15 degrees of the horizon up to 200 MHz (2 Fmin)\n"
       "From Fmin, the gain at the horizon stays above -3 dBi up to 400 MHz (4 Fmin)\n"
       "The report gives a low radiation angle up to four times Fmin (400 MHz)\n",
       "15 degrees still counts, -3 dBi no longer does"},
      {sweep_of({14, 21, 28}, {17.8, 14.8, 49.2}, {-4.47, -3.31, -3.03}), 14, 5.0,
       "Peak within 15 degrees of the horizon: 21 MHz\n"
       "Gain at 5 degrees above -3 dBi: nowhere\n"
       "At Fmin, the peak is not within 15 degrees of the horizon\n"
       "At Fmin, the gain at 5 degrees is not above -3 dBi\n"
       "The report gives a low radiation angle up to four times Fmin (56 MHz)\n",
       "over a ground, failing at Fmin"},
      {sweep_of({140, 145, 150}, {0, 0, 0}, {1, 1, 1}), 110, 2.5,
       "Peak within 15 degrees of the horizon: 140 to 150 MHz\n"
       "Gain at 2.5 degrees above -3 dBi: 140 to 150 MHz\n"
       "From 140 MHz (1.27 Fmin), the peak stays within 15 degrees of the horizon up to the end "
       "of the sweep, 150 MHz (1.36 Fmin)\n"
       "From 140 MHz (1.27 Fmin), the gain at 2.5 degrees stays above -3 dBi up to the end of "
       "the sweep, 150 MHz (1.36 Fmin)\n"
       "The report gives a low radiation angle up to four times Fmin (440 MHz)\n",
       "a sweep that starts above Fmin, held to its end"},
      {sweep_of({80, 85}, {0, 0}, {1, 1}), 100, 0.0,
       "Peak within 15 degrees of the horizon: 80 to 85 MHz\n"
       "Gain at the horizon above -3 dBi: 80 to 85 MHz\n"
       "The report gives a low radiation angle up to four times Fmin (400 MHz)\n",
       "a sweep below Fmin has nothing from Fmin on"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(pattern_summary_text(c.points, c.fmin, c.low_angle), c.want);
  }
}

}  // namespace
}  // namespace varnolt::sim

namespace varnolt::sim {
namespace {

// Over a ground the lowest lobe stands beside the peak: its columns (after
// the older ones in the CSV), its gain adjusted as the peak's, and two lines
// of the summary; in free space, where there is none, nothing of it.
TEST(RadiationPattern, TheLowestLobeBesideThePeak) {
  PatternSummary high{6.004, 29.76, -3.5, Lobe{4.104, 3.04}};
  EXPECT_EQ(low_lobe_heading(high), "  Low lobe dBi  Lobe at deg");
  EXPECT_EQ(low_lobe_row(high), "          4.10          3.0");
  EXPECT_EQ(low_lobe_csv_heading(high), ",low_lobe_dbi,low_lobe_elevation_deg");
  EXPECT_EQ(low_lobe_csv_row(high), ",4.10,3.0");
  EXPECT_EQ(low_lobe_row(adjusted_pattern(high, -0.25)), "          4.35          3.0");
  EXPECT_EQ(low_lobe_csv_row(adjusted_pattern(high, -0.6)), ",4.10,3.0") << "untrusted: raw";
  const PatternSummary none{2.0, -10.0, 1.0, std::nullopt};
  EXPECT_EQ(low_lobe_heading(none) + low_lobe_row(none) + low_lobe_csv_heading(none) +
                low_lobe_csv_row(none),
            "");

  const PatternSummary peak{6.49, 2.3, 1.0, Lobe{6.49, 2.3}};
  const PatternSummary other{3.41, 0.9, 0.2, Lobe{3.41, 0.9}};
  struct Case {
    std::vector<PatternAt> points;
    double fmin;
    std::string_view lines;
    std::string_view why;
  };
  const Case cases[] = {
      {{{140, peak}, {170, high}, {440, other}},
       146,
       "Lowest lobe over the sweep: 0.9 to 3.0 degrees, 3.41 to 6.49 dBi\n"
       "At 170 MHz (1.16 Fmin), the lowest lobe is 4.10 dBi at 3.0 degrees, 1.90 dB below the "
       "peak (6.00 dBi at 29.8 degrees)\n",
       "a peak high, the lowest lobe within 2 dB of it, from the first frequency above Fmin"},
      {{{146, peak}},
       146,
       "Lowest lobe over the sweep: 2.3 degrees, 6.49 dBi\n"
       "At Fmin, the lowest lobe is 6.49 dBi at 2.3 degrees, the peak\n",
       "one frequency: one figure of each; the lowest lobe the peak"},
      {{{100, high}},
       146,
       "Lowest lobe over the sweep: 3.0 degrees, 4.10 dBi\n",
       "below Fmin: no line at it"},
      {{{146, {6.0, 29.8, 0.0, Lobe{6.003, 3.0}}}},
       146,
       "Lowest lobe over the sweep: 3.0 degrees, 6.00 dBi\n"
       "At Fmin, the lowest lobe is 6.00 dBi at 3.0 degrees, as high as the peak (6.00 dBi at "
       "29.8 degrees)\n",
       "another lobe's parabola a hair above the peak's: not -0.00 dB below it"},
      {{{146, peak}, {170, none}}, 146, "", "a frequency without one (free space): no lines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string text = pattern_summary_text(c.points, c.fmin, 5.0);
    const std::string last = "The report gives a low radiation angle";
    const std::size_t from = text.find("Lowest lobe");
    EXPECT_EQ(from == std::string::npos ? "" : text.substr(from, text.find(last) - from), c.lines)
        << text;
  }
}

}  // namespace
}  // namespace varnolt::sim
