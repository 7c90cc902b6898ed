// SPDX-License-Identifier: MIT
#include "report/touchstone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace varnolt::sim {
namespace {

TEST(Touchstone, TheSweepIsWrittenAsVersion1RealAndImaginary) {
  const std::vector<SweepPoint> points{
      {80, 0, 0, 0}, {100.5, 150, 0, 0}, {120, 50, 50, 0}, {1000, 25, -25, 0}};
  // Each part is the double the division gives, to every digit that tells
  // it apart: 25 - j25 ohms is -0.2 - j0.4 in exact arithmetic.
  EXPECT_EQ(touchstone_text(points, 50, {"varnolt-sim: a design", "free space"}, 3),
            "! varnolt-sim: a design\n"
            "! free space\n"
            "# MHz S RI R 50\n"
            "80 -1 0\n"
            "100.5 0.5 0\n"
            "120 0.2 0.4\n"
            "1000 -0.20000000000000004 -0.39999999999999997\n");
  // A reference of 75 ohms is the --z0 given, as exactly as it was given.
  EXPECT_EQ(touchstone_text({{146.0005, 75, 0, 0}}, 75.25, {}, 4),
            "# MHz S RI R 75.25\n"
            "146.0005 -0.0016638935108153079 0\n");
}

struct Good {
  std::string_view name;
  std::string_view text;
  ReflectionPoint want;  // the last point
  std::size_t count;
  double reference;
  std::string_view why;
};
const Good good[] = {
    {"a.s1p", "# MHz S RI R 50\n100 0.5 -0.25\n", {100, 0.5, -0.25}, 1, 50, "the program's own"},
    {"a.s1p",
     "0.1 0.5 90\n",
     {100, 0, 0.5},
     1,
     50,
     "no option line: GHz, S, magnitude and angle, 50 ohms, as the format has it"},
    {"a.s1p",
     "# kHz S DB R 50\n100000 -6.0205999132796239 180\n",
     {100, -0.5, 0},
     1,
     50,
     "DB is 20 log10 |S|, its angle in degrees"},
    {"a.S1P",
     "#\tHz s Ri r 75\n1e8\t+0.2\t-1E-1\n",
     {100, 0.2, -0.1},
     1,
     75,
     "any case, tabs, signs and exponents; the reference kept"},
    {"a.s1p",
     "! from the analyser\r\n\r\n  # MHz S RI R 50 ! options\r\n100 0.1 0.2 ! first\r\n",
     {100, 0.1, 0.2},
     1,
     50,
     "comments anywhere, blank lines and CRLF line ends"},
    {"a.s1p",
     "# R 50 RI MHz\n100 0.1 0.2\n# GHz MA\n200 0.1 0.2\n",
     {200, 0.1, 0.2},
     2,
     50,
     "the options in any order; a second option line is ignored"},
    {"a.csv",
     "Frequency (Hz),Re,Im\n100000000,0.1,0.2\n146000000,0.3,-0.1\n",
     {146, 0.3, -0.1},
     2,
     50,
     "a header naming Hz"},
    {"a.csv",
     "freq_MHz, real, imag\n0.5, 0.1, 0.2\n",
     {0.5, 0.1, 0.2},
     1,
     50,
     "a unit at the end of the header's word, and figures that alone would read as MHz anyway"},
    {"a.csv", "Freq (GHz);x,re,im\n0.146,0.3,-0.1\n", {146, 0.3, -0.1}, 1, 50, "GHz in the header"},
    {"a.csv",
     "100000000,0.1,0.2\n146000000,0.3,-0.1\n",
     {146, 0.3, -0.1},
     2,
     50,
     "no header: figures of 100000 and more are Hz"},
    {"a.csv",
     "frequency,re,im\n144,0.1,0.2\n148,0.3,-0.1\n",
     {148, 0.3, -0.1},
     2,
     50,
     "a header without a unit: small figures are MHz"},
};

TEST(Touchstone, EveryFormatOfMeasuredS11IsRead) {
  for (const Good& c : good) {
    SCOPED_TRACE(c.why);
    const MeasuredS11 read = read_measured(c.name, c.text);
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.points.size(), c.count);
    EXPECT_NEAR(read.points.back().mhz, c.want.mhz, 1e-9 * c.want.mhz);
    EXPECT_NEAR(read.points.back().re, c.want.re, 1e-12);
    EXPECT_NEAR(read.points.back().im, c.want.im, 1e-12);
    EXPECT_EQ(read.reference_ohms, c.reference);
  }
}

struct Bad {
  std::string_view name;
  std::string_view text;
  std::string_view error;
  std::string_view why;
};
const Bad bad[] = {
    {"discone.s1p", "! S11\n# MHz S RI R 50\n100 0.1 0.2\n\n101 0.1\n",
     "discone.s1p line 5: 3 figures expected, 2 found", "a figure missing, counted in lines"},
    {"d.s1p", "# MHz S RI R 50\n100 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8\n",
     "d.s1p line 2: 3 figures expected, 9 found", "a two-port file"},
    {"d.s1p", "# MHz S RI R 50\n100 abc 0.2\n", "d.s1p line 2: \"abc\" is not a figure",
     "a word among the figures"},
    {"d.s1p", "# MHz Z RI R 50\n",
     "d.s1p line 1: the option line gives Z parameters; only S "
     "parameters (S11) are read",
     "impedances, not reflections"},
    {"d.s1p", "# MHz S RI R 0\n",
     "d.s1p line 1: the option line's R takes a reference "
     "resistance above 0 ohms",
     "no reference"},
    {"d.s1p", "# MHz S RI R\n",
     "d.s1p line 1: the option line's R takes a reference "
     "resistance above 0 ohms",
     "R without its figure"},
    {"d.s1p", "# THz S RI\n",
     "d.s1p line 1: the option line holds \"THz\", which is no unit "
     "(Hz, kHz, MHz, GHz), parameter (S), format (RI, MA, DB) or reference (R n)",
     "an unknown word"},
    {"d.s1p", "100 0.1 0.2\n# MHz S RI R 50\n",
     "d.s1p line 2: the option line comes after "
     "data; it must come before the first point",
     "the data read as GHz would be wrong"},
    {"d.s1p", "# MHz S RI R 50\n100 0.1 0.2\n100 0.1 0.2\n",
     "d.s1p line 3: the frequency 100 "
     "is not above the one before it (100)",
     "frequencies rise"},
    {"d.s1p", "# MHz S RI R 50\n0 0.1 0.2\n", "d.s1p line 2: the frequency 0 is not above 0",
     "no frequency of zero"},
    {"d.s1p", "[Version] 2.0\n# MHz S RI R 50\n",
     "d.s1p line 1: a Touchstone version 2 keyword "
     "([Version]); save the file as version 1",
     "version 2"},
    {"d.s1p", "! only a comment\n# MHz S RI R 50\n", "d.s1p: no measured points in it", "no data"},
    {"d.csv", "Frequency (Hz),Re,Im\n100000000,0.1\n",
     "d.csv line 2: 3 figures expected, 2 "
     "found",
     "a CSV field missing"},
    {"d.csv", "100,,0.2\n", "d.csv line 1: \"\" is not a figure", "an empty CSV field"},
    {"d.csv", "Frequency (Hz),Re,Im\nfrequency,re,im\n",
     "d.csv line 2: \"frequency\" is not a figure", "only the first line can be a header"},
    {"d.csv", "frequency,re,im\n", "d.csv: no measured points in it", "a header alone"},
};

TEST(Touchstone, AFileThatCannotBeReadIsRefusedWithItsLineAndWhy) {
  for (const Bad& c : bad) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(read_measured(c.name, c.text).error, c.error);
  }
}

TEST(Touchstone, TheMeasuredVswrIsTakenOnTheLineOfZ0) {
  struct Case {
    ReflectionPoint s;
    double reference;
    double z0;
    double want;
    std::string_view why;
  };
  const Case cases[] = {
      {{100, 0, 0}, 75, 50, 1.5, "a match to 75 ohms on a 50-ohm line"},
      {{100, 0.2, 0}, 50, 50, 1.5, "the same reference: (1 + |S|) / (1 - |S|)"},
      {{100, -0.2, 0}, 50, 75, 2.25, "33.3 ohms on a 75-ohm line"},
      {{100, 1, 0}, 50, 50, HUGE_VAL, "an open"},
      {{100, 0, 1}, 50, 50, HUGE_VAL, "a pure reactance"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const double got = vswr_against(c.s, c.reference, c.z0);
    if (std::isinf(c.want)) {
      EXPECT_EQ(got, c.want);
    } else {
      EXPECT_NEAR(got, c.want, 1e-12 * c.want);
    }
  }
}

}  // namespace
}  // namespace varnolt::sim
