// SPDX-License-Identifier: MIT
#include "report/touchstone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace varnolt::sim {
namespace {

using namespace std::string_view_literals;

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

// What an analyser writes that was not read before: a short or an open,
// other line ends, a byte-order mark, a CSV of dB or magnitude and phase.
const Good more_good[] = {
    {"a.s1p", "# MHz S MA R 50\n100 1 180\n", {100, -1, 0}, 1, 50, "a short: |S11| is 1"},
    {"a.s1p", "# MHz S DB R 50\n100 0 0\n", {100, 1, 0}, 1, 50, "an open: 0 dB"},
    {"a.s1p",
     "# MHz S RI R 50\n100 1.0000005 0\n",
     {100, 1.0000005, 0},
     1,
     50,
     "a last digit rounded past 1"},
    {"a.s1p",
     "! analyser\r# MHz S RI R 50\r100 0.1 0.2\r101 0.3 0.4\r",
     {101, 0.3, 0.4},
     2,
     50,
     "old Mac line ends, a CR alone"},
    {"a.s1p",
     "# MHz S RI R 50\r\n100 0.1 0.2\r101 0.3 0.4\n102 0.5 0.6",
     {102, 0.5, 0.6},
     3,
     50,
     "CRLF, CR and LF in one file, and none after the last line"},
    {"a.s1p",
     "\xef\xbb\xbf# MHz S RI R 50\n100 0.1 0.2\n",
     {100, 0.1, 0.2},
     1,
     50,
     "a UTF-8 byte-order mark before the option line"},
    {"a.csv",
     "\xef\xbb\xbf"
     "100000000,0.1,0.2\n146000000,0.3,-0.1\n",
     {146, 0.3, -0.1},
     2,
     50,
     "a byte-order mark before a first point, which is no header"},
    {"a.csv",
     "100000000,0.1,0.2\r146000000,0.3,-0.1\r",
     {146, 0.3, -0.1},
     2,
     50,
     "a CSV with a CR alone at each line's end"},
    {"a.csv",
     "Frequency (Hz),S11 dB,S11 phase\n100000000,-6.0205999132796239,180\n",
     {100, -0.5, 0},
     1,
     50,
     "dB and phase, the phase in degrees"},
    {"a.csv",
     "freq_mhz,|S11|,Phase (deg)\n100,0.5,90\n",
     {100, 0, 0.5},
     1,
     50,
     "magnitude and phase"},
    {"a.csv",
     "Freq (MHz),S11 LogMag (dB),S11 Phase (rad)\n100,-6.0205999132796239,3.141592653589793\n",
     {100, -0.5, 0},
     1,
     50,
     "a phase in radians where the header says so"},
    {"a.csv",
     "Frequency (MHz),Im(S11),Re(S11)\n100,0.2,0.1\n",
     {100, 0.1, 0.2},
     1,
     50,
     "the imaginary part first"},
    {"a.csv", "frequency,angle,magnitude\n100,-90,0.5\n", {100, 0, -0.5}, 1, 50, "the angle first"},
};

TEST(Touchstone, EveryFormatOfMeasuredS11IsRead) {
  std::vector<Good> cases(std::begin(good), std::end(good));
  cases.insert(cases.end(), std::begin(more_good), std::end(more_good));
  for (const Good& c : cases) {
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
    {"d.csv", "Frequency (Hz);S11 Re;S11 Im\n126000000;0,1;0,2\n",
     "d.csv line 1: the file uses \";\" between its columns; save it with commas (\",\") between "
     "them and points (\".\") in its figures",
     "semicolons and decimal commas, as European analysers write them: once a figure \"0,1\" "
     "refused"},
    {"d.csv", "100;0.1;0.2\n101;0.1;0.2\n",
     "d.csv line 1: the file uses \";\" between its columns; save it with commas (\",\") between "
     "them and points (\".\") in its figures",
     "semicolons without a header: once taken for a header, then no points"},
    {"d.csv", "Freq,Re,Im\n100,0.1,0.2\n101;0.1;0.2\n",
     "d.csv line 3: the file uses \";\" between its columns; save it with commas (\",\") between "
     "them and points (\".\") in its figures",
     "by the line that has them"},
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

// What no passive antenna reflects, figures past a double's range, and
// headers that name what is not read, each refused by its line.
const Bad impossible[] = {
    {"d.s1p", "# MHz S MA R 50\n100 0.5 0\n101 5 0\n",
     "d.s1p line 3: the magnitude 5 is above 1: a passive antenna reflects no more than it "
     "receives",
     "MA 5"},
    {"d.s1p", "# MHz S MA R 50\n100 -2 0\n",
     "d.s1p line 2: the magnitude -2 is below -1: a passive antenna reflects no more than it "
     "receives",
     "a negative magnitude, read as the opposite angle, as large"},
    {"d.s1p", "# MHz S RI R 50\n100 3 4\n",
     "d.s1p line 2: the reflection 3 + j4 is of magnitude 5, above 1: a passive antenna reflects "
     "no more than it receives",
     "RI 3+4j"},
    {"d.s1p", "# MHz S RI R 50\n100 1.000002 -0\n",
     "d.s1p line 2: the reflection 1.000002 - j0 is of magnitude 1.000002, above 1: a passive "
     "antenna reflects no more than it receives",
     "past what a last digit rounds to"},
    {"d.s1p", "# MHz S RI R 50\n100 1e308 1e308\n",
     "d.s1p line 2: the reflection 1e+308 + j1e+308 is of magnitude 1.4142136e+308, above 1: a "
     "passive antenna reflects no more than it receives",
     "RI 1e308, once shown as a VSWR of nan"},
    {"d.s1p", "# MHz S RI R 50\n100 1.5e308 -1.5e308\n",
     "d.s1p line 2: the reflection 1.5e+308 - j1.5e+308 is of magnitude above 1: a passive "
     "antenna reflects no more than it receives",
     "a magnitude past a double's range"},
    {"d.s1p", "# MHz S DB R 50\n100 6 0\n",
     "d.s1p line 2: the magnitude 6 dB is above 0 dB: a passive antenna reflects no more than it "
     "receives",
     "DB +6"},
    {"d.s1p", "# MHz S DB R 50\n100 1e308 0\n",
     "d.s1p line 2: the magnitude 1e+308 dB is above 0 dB: a passive antenna reflects no more "
     "than it receives",
     "a dB whose magnitude overflows"},
    {"d.s1p", "# GHz S RI R 50\n1 0.1 0.2\n1e306 0.1 0.2\n",
     "d.s1p line 3: the frequency 1e+306 is too high to be read", "GHz that overflow in MHz"},
    {"d.s1p", "# Hz S RI R 50\n1e-320 0.1 0.2\n",
     "d.s1p line 2: the frequency 1e-320 is too low to be read", "Hz that vanish in MHz"},
    {"d.s1p", "# Hz S RI R 50\n520938418.0922068 0.1 0.2\n520938418.09220684 0.1 0.2\n",
     "d.s1p line 3: the frequency 520938418.09220684 is too close to the one before it "
     "(520938418.0922068) to tell them apart",
     "two frequencies a millionth apart as one in MHz: the points would not rise"},
    {"d.csv", "Frequency (Hz),S11 dB,S11 phase\n126000000,6,30\n",
     "d.csv line 2: the magnitude 6 dB is above 0 dB: a passive antenna reflects no more than it "
     "receives",
     "a CSV's dB, once read as real and imaginary parts"},
    {"d.csv", "Frequency (Hz),VSWR\n126000000,1.5\n",
     "d.csv line 1: the header's \"VSWR\" is VSWR, not S11; S11 is read as real and imaginary, "
     "dB and phase, or magnitude and phase",
     "VSWR, which has no phase"},
    {"d.csv", "Freq,Return Loss (dB),Phase\n126000000,10,30\n",
     "d.csv line 1: the header's \"Return Loss (dB)\" is a loss, not S11; S11 is read as real and "
     "imaginary, dB and phase, or magnitude and phase",
     "return loss, which apps sign either way"},
    {"d.csv", "Freq,S21 dB,S21 phase\n",
     "d.csv line 1: the header's \"S21 dB\" is S21, not S11; S11 is read as real and imaginary, "
     "dB and phase, or magnitude and phase",
     "another S parameter"},
    {"d.csv", "Freq,R,X\n",
     "d.csv line 1: the header's \"R\" is an impedance, not S11; S11 is read as real and "
     "imaginary, dB and phase, or magnitude and phase",
     "an impedance"},
    {"d.csv", "Freq,dB/phase,y\n",
     "d.csv line 1: the header's \"dB/phase\" names more than one figure; S11 is read as real and "
     "imaginary, dB and phase, or magnitude and phase",
     "two figures in one field"},
    {"d.csv", "Freq,S11 dB,S11 Im\n",
     "d.csv line 1: the header's \"S11 dB\" and \"S11 Im\" are no pair of S11's figures; S11 is "
     "read as real and imaginary, dB and phase, or magnitude and phase",
     "a dB beside an imaginary part"},
    {"d.csv", "Freq,S11 dB,S11\n",
     "d.csv line 1: the header's \"S11 dB\" and \"S11\" are no pair of S11's figures; S11 is read "
     "as real and imaginary, dB and phase, or magnitude and phase",
     "a dB beside a field that does not say what it holds"},
};

// A file's bytes in a refusal, as they would reach a terminal.
const Bad shown[] = {
    {"d.s1p", "# MHz S RI R 50\n100 \x1b]0;pwned\x07 0.2\n",
     "d.s1p line 2: \"\\x1b]0;pwned\\x07\" is not a figure", "a terminal's title"},
    {"d.s1p", "# MHz S RI R 50\n100 \x1b[2J\x1b[H 0.2\n",
     "d.s1p line 2: \"\\x1b[2J\\x1b[H\" is not a figure", "a clear screen"},
    {"d.s1p", "# MHz S RI R 50\n100 1\0 0.2\n"sv, "d.s1p line 2: \"1\\0\" is not a figure", "NUL"},
    {"d.s1p", "# MHz S RI R 50\n100 0.\xff 0.2\n", "d.s1p line 2: \"0.\\xff\" is not a figure",
     "a byte that is no UTF-8"},
    {"d.s1p", "# MHz S RI R 50 \x1b[5m\n",
     "d.s1p line 1: the option line holds \"\\x1b[5m\", which is no unit (Hz, kHz, MHz, GHz), "
     "parameter (S), format (RI, MA, DB) or reference (R n)",
     "the option line"},
    {"d.s1p", "[Ver\x1bsion] 2.0\n",
     "d.s1p line 1: a Touchstone version 2 keyword ([Ver\\x1bsion]); save the file as version 1",
     "a keyword"},
    {"d.csv", "Freq,\x1b[2J dB,Re\n",
     "d.csv line 1: the header's \"\\x1b[2J dB\" and \"Re\" are no pair of S11's figures; S11 is "
     "read as real and imaginary, dB and phase, or magnitude and phase",
     "a header's field"},
};

// Line ends and encodings: lines counted as they are, whatever ends them.
const Bad encoded[] = {
    {"d.s1p", "# MHz S RI R 50\r100 0.1 0.2\r101 0.1\r",
     "d.s1p line 3: 3 figures expected, 2 found", "CR alone: three lines, not one"},
    {"d.s1p", "# MHz S RI R 50\r\n100 0.1 0.2\r101 0.1 0.2\n102 0.1\r\n",
     "d.s1p line 4: 3 figures expected, 2 found", "CRLF is one line end, not two"},
    {"d.s1p", "\xef\xbb\xbf# MHz S RI R 50\n100 0.1\n", "d.s1p line 2: 3 figures expected, 2 found",
     "the byte-order mark takes no line of its own"},
    {"d.csv",
     "\xff\xfe"
     "1\0,\0"sv,
     "d.csv line 1: the file is UTF-16 or UTF-32 text; save it as UTF-8 or ASCII",
     "UTF-16, by its byte-order mark"},
    {"d.s1p", "\xfe\xff\0#"sv,
     "d.s1p line 1: the file is UTF-16 or UTF-32 text; save it as UTF-8 or ASCII",
     "big-endian UTF-16"},
};

TEST(Touchstone, AFileThatCannotBeReadIsRefusedWithItsLineAndWhy) {
  for (const Bad& c : bad) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(read_measured(c.name, c.text).error, c.error);
  }
}

TEST(Touchstone, WhatNoAntennaReflectsIsRefused) {
  for (const Bad& c : impossible) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(read_measured(c.name, c.text).error, c.error);
  }
}

TEST(Touchstone, AFilesBytesAreShownQuotedNeverRaw) {
  for (const Bad& c : shown) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(read_measured(c.name, c.text).error, c.error);
  }
}

TEST(Touchstone, LinesAreCountedWhateverEndsThem) {
  for (const Bad& c : encoded) {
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
      {{100, 0.5, 0},
       1.7e308,
       50,
       HUGE_VAL,
       "a reference too large to multiply, once nan: 5.1e308 ohms, as mismatched as an open"},
      {{100, -1, 0},
       1e308,
       1e-300,
       HUGE_VAL,
       "a short against a reference whose ratio to the line is no double: 0 / 0"},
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
