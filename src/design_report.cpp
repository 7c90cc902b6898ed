// SPDX-License-Identifier: MIT
#include "design_report.h"

#include <cstring>

namespace varnolt {

// Lays one design's figures out as text, each line built whole in a fixed buffer and then written
// in one call. print_design_report walks the DesignResult in order, write_line hands each label,
// value and unit to format_result_line, and write_text sends the characters out. No figure is
// calculated here: the factors quoted in the labels are plain text, so a changed factor in
// dimension_rules.cpp needs its label changed too.
ResultLine format_result_line(std::string_view label, double value, std::string_view unit) {
  // Worked out first, so that the compiler knows the line's length across
  // the call and copies the figure in without a call to memcpy.
  const Figure figure = format_figure(value);
  ResultLine line;
  append(line, label.substr(0, label_width));
  // The append above leaves length at the size of the cut label, at most label_width, so this
  // count cannot wrap below zero. The Cmax label has 32 characters and gets 21 spaces; the Lv
  // label fills all 53 and gets none.
  std::memset(line.chars.data() + line.length, ' ', label_width - line.length);
  // memset does not touch length, so it is set by hand before the colon is appended.
  line.length = label_width;
  append(line, ":  ");
  append(line, figure.view());
  append(line, unit.substr(0, unit_capacity));
  append(line, "\n");
  return line;
}

namespace {

// Each unit brings its own leading space, since nothing is put between figure and unit.
constexpr std::string_view inches = " inches";
constexpr std::string_view mhz = " MHz";
constexpr std::string_view no_unit = " ";

void write_text(std::FILE* out, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), out);
}

void write_line(std::FILE* out, std::string_view label, double value, std::string_view unit) {
  // The view points into a temporary line, which lives until write_text has returned.
  write_text(out, format_result_line(label, value, unit).view());
}

constexpr std::string_view calculated_cmin_advice =
    "  This calculated Cmin is about the largest value\n"
    "  that will fit the requirement:  Ls / Cmin > 22.\n"
    "  If a smaller apex for the cone radials can be\n"
    "  constructed, re-execute with a specified value.\n"
    "  Cmin is inversely proportional to bandwidth...\n"
    "  smaller Cmin means greater bandwidth.  This is a\n"
    "  critical dimension!  Pay attention to workability\n"
    "  of S (Disc-to-Cone Space) as you change Cmin.\n";

constexpr std::string_view specified_cmin_advice =
    "  This is not a calculated Cmin...  it's your spec.\n";

constexpr std::string_view ratio_warning =
    "  *******  The Ratio of Ls to Cmin is too small!\n"
    "  WARNING: Re-execute with a smaller Cmin to fit\n"
    "  *******  the desired  Ls to Cmin Ratio > 22. \n";

}  // namespace

void print_design_report(const DesignResult& result, std::FILE* out) {
  write_text(out, "\n");
  write_line(out, "Lv (Vertical Height of Cone = 1/4 wavelength at Fmin)", result.lv, inches);
  write_line(out, "Ls (Slant Height of Cone = 1/4 wavelength at Fcutoff)", result.ls, inches);
  write_line(out, "Cmax (Max Diameter of Cone = Ls)", result.cmax, inches);
  write_line(out, "D (Diameter of Disc =  0.7 * Cmax)", result.d, inches);
  if (result.cmin_source == CminSource::calculated) {
    write_line(out, "Cmin (Min Diameter of Cone = Ls / 22.1)", result.cmin, inches);
    write_text(out, calculated_cmin_advice);
  } else {
    write_line(out, "Cmin (Min Diameter of Cone = Your Specification)", result.cmin, inches);
    write_text(out, specified_cmin_advice);
    write_line(out, "Ratio Ls to Cmin = Ls / Cmin", result.ratio, no_unit);
    // With Fmin = 100 MHz, Ls is 31.909 inches, so a specified Cmin of 2 gives a ratio of 15.954
    // and the warning; 1.4 gives 22.792 and no warning.
    if (result.ratio_too_small) {
      write_text(out, ratio_warning);
    }
  }
  write_line(out, "S (Disc-To-Cone Space = 0.3 * Cmin)", result.s, inches);
  write_line(out, "Circumference Cmin  (Apex of Cone)", result.circ_cmin, inches);
  write_line(out, "Circumference Cmax  (Base of Cone)", result.circ_cmax, inches);
  write_line(out, "Circumference D     (Disc)", result.circ_d, inches);
  write_line(out, "Center-to-Center Gap Between Cone Radials at Cmin", result.gap_cone_at_cmin,
             inches);
  write_line(out, "Center-to-Center Gap Between Cone Radials at Tips", result.gap_cone_at_tips,
             inches);
  write_line(out, "Center-to-Center Gap Between Disc Radials at Tips", result.gap_disc_at_tips,
             inches);
  write_line(out, "Fc (Frequency Cutoff = 0.888158 * Fmin)", result.fc, mhz);
  write_line(out, "Four Times Fmin (Highest freq. with low rad. angle)", result.four_fmin, mhz);
  write_line(out, "Ten Times Fmin (Highest freq. within 10:1 bandwidth)", result.ten_fmin, mhz);
}

}  // namespace varnolt
