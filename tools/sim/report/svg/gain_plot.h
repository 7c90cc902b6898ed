// SPDX-License-Identifier: MIT
// The pattern's figures against frequency, as NEC front ends plot them:
// the peak gain, the gain at the low angle and the elevation of the peak,
// and over a ground the lowest lobe's.
#pragma once

#include <string>
#include <vector>

#include "report/pattern_summary.h"

namespace varnolt::sim {

// 800 x 620 user units (taller by 13 a subtitle line beyond two), two
// panels over one logarithmic frequency axis (labelled as svg_plot's, by
// frequency_labels: its ends and enough figures between): above, the peak
// gain and the gain at low_angle, dBi, on an axis of whole multiples of 5 dB
// around them (a low-angle gain of -infinity, where nec2c found no
// radiation, is drawn on the axis's foot); below, the elevation of the peak,
// in free space -90 to 90 degrees gridded every 30, over_ground the upper
// half, 0 to 90 gridded every 15; over a ground (every pattern with a
// lowest lobe), the lowest lobe's gain and elevation beside the peak's,
// dashed in their colours. A dotted marker at fmin when it lies in the
// sweep. patterns rising in frequency, at least one; every text escaped
// for XML.
std::string gain_plot(const std::string& title, const std::string& subtitle, double fmin,
                      double low_angle, bool over_ground, const std::vector<PatternAt>& patterns);

}  // namespace varnolt::sim
