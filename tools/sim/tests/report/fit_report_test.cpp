// SPDX-License-Identifier: MIT
#include "report/fit_report.h"

#include <gtest/gtest.h>

#include <limits>
#include <string_view>

namespace varnolt::sim {
namespace {

constexpr double mm = 1.0 / 25.4;
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(FitReport, ALengthReadsAsFittedBesideItsDesign) {
  const FitLength s{Cut::s, 8.1 * mm, -4.0 * mm, 4.0 * mm, 0.081 * mm};
  const FitLength ls{Cut::ls, 31.909, -15.0, 15.0, 0.3};
  const FitLength line{std::nullopt, 9990.0 * mm, -4000.0 * mm, 4000.0 * mm, 90.0 * mm};
  struct Case {
    FitLength length;
    double error;
    double sigma;
    LengthSystem units;
    std::string_view want;
    std::string_view why;
  };
  const Case cases[] = {
      {s, 1.2 * mm, 0.4 * mm, LengthSystem::metric, "S 9.3 +- 0.4 mm (designed 8.1)",
       "the unit once when the figures share it"},
      {ls, 0.957, 0.0062, LengthSystem::imperial, "Ls 32.866 +- 0.006 in (designed 31.909)",
       "inches to the report's three decimals, the uncertainty to one digit"},
      {ls, 0.957, 0.00005, LengthSystem::imperial, "Ls 32.866 +- 0.00005 in (designed 31.909)",
       "a small uncertainty is no exponent"},
      {s, 0.0, inf, LengthSystem::metric,
       "S 8.1 mm, not determined by the measurement (designed 8.1 mm)",
       "what the measurement does not move is not given an uncertainty"},
      {line, 20.0 * mm, 3.0 * mm, LengthSystem::metric,
       "feed line 10.010 m +- 0.003 m (designed 9990.0 mm)",
       "a fitted length in metres beside a designed one in millimetres keeps both units"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(fitted_length_text(c.length, c.error, c.sigma, c.units), c.want);
  }
}

// A fit held at a bound explains nothing, however small its residual,
// and reads no lengths from the measurement.
TEST(FitReport, AFitAtItsBoundIsNotBelieved) {
  const std::vector<FitLength> lengths{{Cut::s, 0.433, -0.2, 0.2, 0.004},
                                       {Cut::ls, 31.909, -15.9, 15.9, 0.3}};
  LeastSquaresFit fit;
  fit.evaluated = true;
  fit.params = {0.01, -15.8};
  fit.sigma = {0.001, 0.01};
  fit.at_bound = {false, true};
  fit.start_cost = 4 * 0.04;
  fit.cost = 4 * 0.0001;
  const Sweep sweep = make_sweep(120.0, 150.0, 10.0);
  EXPECT_FALSE(fit_explains(fit, 4));
  EXPECT_EQ(
      fit_text(lengths, fit, sweep, FitKind::magnitude, "m.s1p", 75.0, 10, LengthSystem::imperial),
      "Fit of the lengths as built to m.s1p (|S11| alone at 4 frequencies, 120 to 150 MHz; "
      "10 models solved):\n"
      "  RMS difference of |S11|: 0.2 before the fit, 0.01 after\n"
      "  The model does not explain this measurement: Ls went to the bound of half its "
      "design.\n"
      "  No lengths are read from it. Likely causes:\n"
      "    common-mode current on the coax (try --mast and --choke)\n"
      "    a connector or adapter between the analyser and the feed\n"
      "    the wrong reference impedance (the file's is 75 ohms; --z0 is the line's)\n");
  // Through a feed line, its length given far from the line's is one
  // cause more.
  const std::vector<FitLength> with_line{lengths[0], {std::nullopt, 200.0, -100.0, 100.0, 0.04}};
  const std::string through =
      fit_text(with_line, fit, sweep, FitKind::complex, "m.s1p", 50.0, 10, LengthSystem::imperial);
  EXPECT_EQ(through.substr(through.size() - 68),
            "    --feedline's length more than a few centimetres from the line's\n");
  fit.at_bound = {false, false};
  EXPECT_TRUE(fit_explains(fit, 4));
  fit.cost = 4 * 0.0101;
  EXPECT_FALSE(fit_explains(fit, 4)) << "an RMS difference just past 0.1";
}

TEST(FitReport, TheCutToMakeSaysWhatItsTrimmedModelShows) {
  const TrimTarget target{144.0, 3.0, {{144.0, 146.0, 3.0}, {430.0, 440.0, 3.0}}};
  const TrimChoice shorter{Cut::ls, -7.0 * mm, 500.0 * mm, 144.213, {2.6, 1.9}, true};
  const TrimChoice longer{Cut::disc_radial,      5.0 * mm, 282.0 * mm, std::nullopt,
                          {std::nullopt, 2.049}, false};
  struct Case {
    std::vector<TrimChoice> choices;
    std::size_t shown;
    std::string_view want;
    std::string_view why;
  };
  const Case cases[] = {
      {{shorter, longer},
       1,
       "The cut to make, for 3:1 from 144 MHz:\n"
       "  shorten each cone radial by 7.0 mm: 3:1 from 144.2 MHz, worst 2.60 in 144-146 MHz, "
       "1.90 in 430-440 MHz\n",
       "the best alone without --trim"},
      {{shorter, longer},
       2,
       "The cut to make, for 3:1 from 144 MHz:\n"
       "  shorten each cone radial by 7.0 mm: 3:1 from 144.2 MHz, worst 2.60 in 144-146 MHz, "
       "1.90 in 430-440 MHz\n"
       "  lengthen each disc radial by 5.0 mm: tube is not lengthened, so cut new ones 287.0 mm "
       "long: 3:1 from nowhere, worst nowhere in 144-146 MHz, 2.05 in 430-440 MHz\n",
       "a lengthening says what to make anew"},
      {{longer},
       1,
       "The cut to make, for 3:1 from 144 MHz:\n"
       "  no change of the cone's or the disc's radials alone brings the edge within 1 % of 144 "
       "MHz; the nearest solved:\n"
       "  lengthen each disc radial by 5.0 mm: tube is not lengthened, so cut new ones 287.0 mm "
       "long: 3:1 from nowhere, worst nowhere in 144-146 MHz, 2.05 in 430-440 MHz\n",
       "a cut that misses is not offered as the one to make"},
      {{},
       2,
       "The cut to make, for 3:1 from 144 MHz:\n"
       "  no change of the cone's or the disc's radials solved moves the band's edge there\n",
       "no cut moves the edge"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(trim_text(target, c.choices, c.shown, 3, LengthSystem::metric), c.want);
  }
}

}  // namespace
}  // namespace varnolt::sim
