// The report's figures and lines: exact three-decimal rounding of the binary
// value, the fixed columns, and the lines each kind of design brings.
#include "design_report.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "dimension_rules.h"
#include "support/figure_by_expansion.h"

namespace {

using varnolt::format_figure;
using varnolt::format_result_line;
using varnolt_test::figure_by_expansion;

struct FigureCase {
  double value;
  std::string_view want;
  std::string_view why;
};

TEST(FormatFigure, RoundsTheExactBinaryValueHalfwayAwayFromZero) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const FigureCase cases[] = {
      {0.0625, "0.063", "an exact tie goes away from zero, not to even"},
      {-0.0625, "-0.063", "the same for negatives"},
      {0.1875, "0.188", "a tie whose lower neighbour is even"},
      {1.0005, "1.000", "1.0005 is stored just below the tie"},
      {0.0005, "0.001", "0.0005 is stored just above the tie"},
      {123.4565, "123.457", "stored 2e-12 above the tie"},
      {2.675, "2.675", "exact enough at three decimals"},
      {-0.0004, "-0.000", "a negative value that rounds to zero keeps its sign"},
      {-std::numeric_limits<double>::denorm_min(), "-0.000", "even the least one"},
      {std::numeric_limits<double>::denorm_min(), "0.000", "the least positive value"},
      {0.0, "0.000", "zero"},
      {-0.0, "0.000", "minus zero has no sign"},
      {0.9995, "1.000", "rounding carries into the integer part"},
      {28.34, "28.340", "trailing zeros are written"},
      {1000.0, "1000.000", "no digit grouping"},
      {10000000000000.0625, "10000000000000.063", "a tie at 10^13"},
      {99999999999999.98, "99999999999999.984", "just below 10^14, in full"},
      {1e14, "100000000000000.000", "10^14, in full"},
      {9007199254740993.0, "9007199254740992.000", "2^53: the first value with no fraction bits"},
      {1e15 + 0.5, "1000000000000000.500", "the widest value whose thousandths fit 64 bits"},
      {1e23, "99999999999999991611392.000", "a large value's exact digits, not 1e23"},
      {inf, "inf", "infinite"},
      {-inf, "-inf", "negative infinite"},
      {nan, "nan", "not a number"},
      {std::copysign(nan, -1.0), "-nan", "not a number, with its sign bit set"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(format_figure(c.value).view(), c.want) << std::hexfloat << c.value;
  }
}

TEST(FormatFigure, WritesEveryDigitOfTheLargestDouble) {
  const std::string figure(format_figure(std::numeric_limits<double>::max()).view());
  EXPECT_EQ(figure.size(), 309U + 4U);
  EXPECT_EQ(figure.substr(0, 20), "17976931348623157081");
  EXPECT_EQ(figure.substr(figure.size() - 27), "81250404026184124858368.000");
}

TEST(FormatFigure, AgreesWithTheExactExpansionOnRandomValues) {
  const std::uint32_t seed = 1226;
  std::mt19937_64 random(seed);
  for (int round = 0; round < 100000; ++round) {
    double v = 0.0;
    switch (round % 3) {
      case 0:  // any finite double up to 2^60
        do {
          v = std::bit_cast<double>(random());
        } while (!std::isfinite(v) || std::fabs(v) > 0x1p60);
        break;
      case 1:  // an exact tie: an odd number of sixteen-thousandths
        v = static_cast<double>(random() % 100000000 * 2 + 1) / 2000.0 / 8.0;
        break;
      default:  // an ordinary figure
        v = std::uniform_real_distribution<double>(-1e6, 1e6)(random);
    }
    const std::string want = figure_by_expansion(v);
    if (format_figure(v).view() != want) {
      ADD_FAILURE() << "seed " << seed << ", round " << round << ": " << std::hexfloat << v
                    << " gives " << format_figure(v).view() << ", expansion " << want;
      return;
    }
  }
}

TEST(FormatResultLine, PutsTheColonInColumn54WhateverTheFigure) {
  const double values[] = {0.0, -0.5, 1e14, -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::max()};
  for (const double v : values) {
    const std::string line(
        format_result_line("S (Disc-To-Cone Space = 0.3 * Cmin)", v, " inches").view());
    SCOPED_TRACE(line);
    EXPECT_EQ(line.find(':'), 53U);
    EXPECT_EQ(line.substr(56), std::string(format_figure(v).view()) + " inches\n");
  }
}

TEST(FormatResultLine, BuildsTheReportsLinesExactly) {
  EXPECT_EQ(format_result_line("Ratio Ls to Cmin = Ls / Cmin", 15.95437, " ").view(),
            "Ratio Ls to Cmin = Ls / Cmin                         :  15.954 \n");
  EXPECT_EQ(
      format_result_line("Lv (Vertical Height of Cone = 1/4 wavelength at Fmin)", -28.34, " inches")
          .view(),
      "Lv (Vertical Height of Cone = 1/4 wavelength at Fmin):  -28.340 inches\n");
  EXPECT_EQ(format_result_line("A label longer than the fifty-three characters it may take up", 1.0,
                               " MHz")
                .view(),
            "A label longer than the fifty-three characters it may:  1.000 MHz\n");
}

std::string report_of(const varnolt::DesignResult& result) {
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  if (file == nullptr) {
    return {};
  }
  varnolt::print_design_report(result, file);
  std::rewind(file);
  std::string text;
  for (int c = std::getc(file); c != EOF; c = std::getc(file)) {
    text += static_cast<char>(c);
  }
  std::fclose(file);
  return text;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  EXPECT_EQ(start, text.size()) << "the report ends with a line break";
  return lines;
}

struct ReportCase {
  double cmin_entered;
  std::size_t lines_after_opening_break;
  std::string_view apex_line;
  std::string_view why;
};

TEST(PrintDesignReport, BringsTheLinesOfEachKindOfApex) {
  const ReportCase cases[] = {
      {0.0, 23, "Cmin (Min Diameter of Cone = Ls / 22.1)              :  1.444 inches",
       "a calculated Cmin with its eight advice lines"},
      {1.0, 17, "Cmin (Min Diameter of Cone = Your Specification)     :  1.000 inches",
       "a specified Cmin with its ratio"},
      {2.0, 20, "Cmin (Min Diameter of Cone = Your Specification)     :  2.000 inches",
       "a ratio of 22 or less brings the three-line warning"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const auto lines = lines_of(report_of(varnolt::compute_design({100.0, c.cmin_entered, 4, 8})));
    ASSERT_EQ(lines.size(), c.lines_after_opening_break + 1);
    EXPECT_EQ(lines[0], "") << "the report opens with a line break";
    EXPECT_EQ(lines[5], c.apex_line);
    EXPECT_EQ(lines.back(), "Ten Times Fmin (Highest freq. within 10:1 bandwidth) :  1000.000 MHz");
    for (const auto& line : lines) {
      if (!line.empty() && line.substr(0, 2) != "  ") {
        EXPECT_EQ(line.substr(53, 3), ":  ") << line;
      }
    }
  }
}

}  // namespace
