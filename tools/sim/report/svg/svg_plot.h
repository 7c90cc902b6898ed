// SPDX-License-Identifier: MIT
// A plot of VSWR against frequency as a stand-alone SVG document, written by
// hand: no fonts, scripts or external files, so any browser opens it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/vswr.h"

namespace varnolt::sim {

struct PlotSeries {
  std::string label;               // shown in the legend, e.g. "16 disc / 16 cone radials"
  std::vector<SweepPoint> points;  // rising frequency
  // Drawn dashed: a measured curve beside the simulated ones.
  bool dashed = false;
  // Its own band edges marked: a ring in its colour wherever its VSWR
  // crosses 2:1 or 3:1 (between two points, at the frequency linear in VSWR
  // between them; an infinite VSWR crosses at the finite point), labelled
  // with that frequency above the ring for 3:1 and below it for 2:1.
  bool mark_edges = false;
};

// 800 x 500 user units (taller by 13 a subtitle line beyond two,
// svg_plot_start). Frequency on a logarithmic axis over the span of all
// series, gridded and labelled as frequency_labels has it: its two ends, 1,
// 2 and 5 times each power of ten, or over a short span a step that gives
// four figures; a dotted marker labelled "Fmin 100 MHz" stands at fmin when
// it lies inside the span. VSWR on a linear axis from 1 to the
// smallest whole number at or above the highest VSWR, at least 4 and at most
// 10, with points beyond 10 (or infinite) drawn on the top edge. Dashed lines
// mark 2:1 and 3:1. Both title lines are shown above the plot; every text is
// escaped for XML.
std::string svg_plot(const std::string& title, const std::string& subtitle, double fmin,
                     const std::vector<PlotSeries>& series);

// The band a design is to cover, marked on its plot: the band lightly
// shaded, a line at each end labelled with its frequency at the foot of the
// plot, and the VSWR limit as a dashed line of its own ("2.5:1") when it is
// neither 2 nor 3 and lies on the axis.
struct PlotBand {
  double low_mhz = 0.0;
  double high_mhz = 0.0;
  double max_vswr = 3.0;
};
std::string svg_plot(const std::string& title, const std::string& subtitle, double fmin,
                     const std::vector<PlotSeries>& series, const std::optional<PlotBand>& band);

// As above, with each of several bands marked (rising and apart).
std::string svg_plot_bands(const std::string& title, const std::string& subtitle, double fmin,
                           const std::vector<PlotSeries>& series,
                           const std::vector<PlotBand>& bands);

}  // namespace varnolt::sim
