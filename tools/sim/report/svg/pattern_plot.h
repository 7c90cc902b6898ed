// SPDX-License-Identifier: MIT
// Elevation patterns as a polar plot in a stand-alone SVG document, written
// by hand as the VSWR plot is: no fonts, scripts or external files.
#pragma once

#include <string>
#include <vector>

#include "nec/nec_output.h"

namespace varnolt::sim {

struct PatternCurve {
  std::string label;  // the legend's text, e.g. "100 MHz (Fmin): peak 2.0 dBi at 0.5 deg"
  std::vector<PatternPoint> points;  // a slice of elevation, theta rising (pattern_grid)
};

// 800 x 660 user units, 520 over a ground (taller by 13 a subtitle line
// beyond two). The pattern is drawn on the right of the axis and its
// mirror on the left, since the antenna is round: in free space a whole
// circle, elevation from -90 (down) to +90 (up); over a ground the upper
// half, with the ground drawn below the horizon. Gain in dBi on a linear
// radius: the outer ring at the smallest multiple of 10 at or above the
// highest gain of any curve, rings every 10 dB down to 40 dB below it, at
// the centre; gains below that (and where nec2c found none) are drawn at
// the centre. Spokes every 15 degrees of elevation, labelled every 30. One
// colour per curve, in the legend's order; every text escaped for XML.
std::string pattern_plot(const std::string& title, const std::string& subtitle, bool over_ground,
                         const std::vector<PatternCurve>& curves);

}  // namespace varnolt::sim
