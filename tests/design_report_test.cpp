// SPDX-License-Identifier: MIT
// The report's lines: the fixed columns whatever the figure, and the lines
// each kind of design brings.
#include "design_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "dimension_rules.h"
#include "support/largest_double.h"
#include "support/read_file.h"

namespace {

using varnolt::format_result_line;
using varnolt_test::largest_double_figure;

TEST(FormatResultLine, PutsTheColonInColumn54WhateverTheFigure) {
  constexpr std::string_view label = "S (Disc-To-Cone Space = 0.3 * Cmin)";
  // The label is 35 characters long, so 18 spaces bring it to 53. The subtraction is unsigned: a
  // label longer than 53 would wrap to a huge count, so this way of building the line suits short
  // labels only.
  const std::string padded = std::string(label) + std::string(53 - label.size(), ' ') + ":  ";
  const struct {
    double value;
    std::string figure;
  } cases[] = {
      {0.0, "0.000"},
      {-0.5, "-0.500"},
      {1e14, "100000000000000.000"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::numeric_limits<double>::max(), std::string(largest_double_figure)},
  };
  for (const auto& c : cases) {
    // The string owns a copy of the characters, so the line can still be used after this
    // statement, whatever becomes of the formatted result the view points into.
    const std::string line(format_result_line(label, c.value, " inches").view());
    SCOPED_TRACE(line);
    // find counts from zero, so index 53 is column 54. The label must hold no colon of its own, or
    // that one would be found first.
    EXPECT_EQ(line.find(':'), 53U);
    EXPECT_EQ(line, padded + c.figure + " inches\n");
  }
}

TEST(FormatResultLine, BuildsTheReportsLinesExactly) {
  EXPECT_EQ(format_result_line("Ratio Ls to Cmin = Ls / Cmin", 15.95437, " ").view(),
            "Ratio Ls to Cmin = Ls / Cmin                         :  15.954 \n");
  // This label fills the 53 characters exactly, so no padding comes before the colon. The next
  // check passes a longer one, which is cut at 53 and not allowed to push the colon along.
  EXPECT_EQ(
      format_result_line("Lv (Vertical Height of Cone = 1/4 wavelength at Fmin)", -28.34, " inches")
          .view(),
      "Lv (Vertical Height of Cone = 1/4 wavelength at Fmin):  -28.340 inches\n");
  EXPECT_EQ(format_result_line("A label longer than the fifty-three characters it may take up", 1.0,
                               " MHz")
                .view(),
            "A label longer than the fifty-three characters it may:  1.000 MHz\n");
}

// Captures the printed report as text by way of a temporary file. The null check uses EXPECT_NE
// and a return because the fatal ASSERT macros work only in functions that return void.
std::string report_of(const varnolt::DesignResult& result) {
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  if (file == nullptr) {
    return {};
  }
  varnolt::print_design_report(result, file);
  // The text has to be read before fclose, which deletes a file made by tmpfile.
  std::string text = varnolt_test::stream_text(file);
  std::fclose(file);
  return text;
}

// Returns the lines without their breaks. Text after the last break is not returned but fails the
// check at the end: for "a\nb" start stops at 2 while the size is 3.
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
  // Leaves out the empty line the report opens with, hence the + 1 where the lines are counted.
  std::size_t lines_after_opening_break;
  std::string_view apex_line;
  std::string_view why;
};

TEST(PrintDesignReport, BringsTheLinesOfEachKindOfApex) {
  // At 100 MHz Ls is about 31.909, so a Cmin of 1.0 gives a ratio near 32 and no warning, while
  // 2.0 gives one near 16. The warning's three lines make the difference between 17 and 20.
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
    // Fatal, because the checks below index the lines and would read out of bounds in a short
    // report.
    ASSERT_EQ(lines.size(), c.lines_after_opening_break + 1);
    EXPECT_EQ(lines[0], "") << "the report opens with a line break";
    EXPECT_EQ(lines[5], c.apex_line);
    EXPECT_EQ(lines.back(), "Ten Times Fmin (Highest freq. within 10:1 bandwidth) :  1000.000 MHz");
    for (const auto& line : lines) {
      // Empty lines and those indented by two spaces do not follow the label-and-figure columns.
      // Any other line must reach column 54, since substr throws when its start lies beyond the
      // end.
      if (!line.empty() && line.substr(0, 2) != "  ") {
        EXPECT_EQ(line.substr(53, 3), ":  ") << line;
      }
    }
  }
}

}  // namespace
