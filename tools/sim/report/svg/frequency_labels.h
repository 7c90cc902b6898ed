// SPDX-License-Identifier: MIT
// The figures under a logarithmic frequency axis, which the VSWR plot and
// the gain plot share: which frequencies are labelled and where, so that
// both ends and enough values between them to read the band always show,
// and no two labels touch.
#pragma once

#include <string>
#include <vector>

namespace varnolt::sim {

// The axis: low to high MHz (0 < low <= high) drawn from x = from to x = to
// on a canvas width units wide, its labels in the 12-unit font, about 7
// units a character.
struct LogAxis {
  double low = 1.0;
  double high = 10.0;
  double from = 0.0;
  double to = 1.0;
  double width = 1.0;
};

struct FrequencyLabel {
  double mhz = 0.0;
  double x = 0.0;
  bool second_row = false;  // only a band's edge, where the first row has no room
  bool band_edge = false;
  std::string text;  // mhz_text(mhz)
};

// x of mhz on the axis (the axis's from when low == high).
double axis_x(const LogAxis& axis, double mhz);

// The labels of the axis, in the order they were placed, none touching
// another on its row (their centres further apart than half their widths
// summed and 6 units) or reaching past the canvas:
// - the axis's two ends (one when low == high), always, unless an end is a
//   band's edge, which then labels it;
// - each band's edge inside the span (a band's high edge only where it is not
//   its low), on the first row, else on the second;
// - values between: 1, 2 and 5 times each power of ten, where that gives
//   four labels or more on the first row with the ends and edges; else the
//   values at the coarsest step of 5, 2 or 1 times a power of ten that does
//   (for 140 to 460 MHz, 200 and 400), finer steps tried only while the
//   step's own values do not touch each other; where none gives four, the
//   step that gives the most labels. A value that touches an end's or an
//   edge's label is left out.
std::vector<FrequencyLabel> frequency_labels(const LogAxis& axis,
                                             const std::vector<double>& band_edges);

// The axis's grid lines, rising: at 1 to 9 times each power of ten inside
// the span, major at 1, 2 and 5 times and where labelled; then a major one
// at each of labels between the ends that is neither a band's edge (which
// has the band's line) nor on that grid (145 of 140 to 150 MHz).
struct GridLine {
  double mhz = 0.0;
  bool major = false;
};
std::vector<GridLine> frequency_grid(const LogAxis& axis,
                                     const std::vector<FrequencyLabel>& labels);

}  // namespace varnolt::sim
