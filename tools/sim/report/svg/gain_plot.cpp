// SPDX-License-Identifier: MIT
#include "report/svg/gain_plot.h"

#include <algorithm>
#include <cmath>

#include "report/svg/frequency_labels.h"
#include "report/svg/svg_text.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// Draws two panels over one logarithmic frequency axis as SVG text: the gain above, the elevation
// of the peak below. gain_plot has axes_of fix the scales from the patterns, then maps the values
// of the grids, the curves and the Fmin line through that one Axes, so that they line up. Later
// pieces paint over earlier ones, hence the order of grid, frames, Fmin line, curves and legend,
// between the start and the end that svg_plot_start supplies. The patterns must not be empty and
// must rise in frequency, since the first and the last set the axis.
constexpr int plot_width = 800;
constexpr int plot_height = 620;
constexpr double left = 70.0;
constexpr double right = 780.0;
constexpr double gain_top = 90.0;
constexpr double gain_bottom = 330.0;
// The 50 units below the gain panel hold the lower panel's legend, which gain_plot writes 12 units
// above this edge.
constexpr double elevation_top = 380.0;
constexpr double elevation_bottom = 560.0;
constexpr const char* peak_colour = "#0072b2";
constexpr const char* low_colour = "#d55e00";
constexpr const char* elevation_colour = "#009e73";

// The scales of both panels, from values to canvas units. SVG's y grows downwards, so each height
// is subtracted from the foot of its panel.
struct Axes {
  double log_low = 0.0;
  double log_high = 1.0;
  double gain_low = -10.0;
  double gain_high = 10.0;

  double x(double mhz) const {
    // With a single frequency the span would be zero; 1 avoids the division by zero and puts the
    // point at the left edge.
    const double span = log_high > log_low ? log_high - log_low : 1.0;
    return left + (std::log10(mhz) - log_low) / span * (right - left);
  }
  double gain_y(double dbi) const {
    // A gain that is not finite is drawn at the foot of the panel, as no coordinate could be
    // written for it. On an axis from -10 to 10, 5 dBi lies at 330 - 15/20 * 240 = 150.
    const double shown = std::isfinite(dbi) ? std::clamp(dbi, gain_low, gain_high) : gain_low;
    return gain_bottom - (shown - gain_low) / (gain_high - gain_low) * (gain_bottom - gain_top);
  }
  // Over a ground nothing is radiated below the horizon: the panel shows
  // the upper half.
  double elevation_low = -90.0;

  double elevation_y(double degrees) const {
    // Kept within the panel. 45 degrees lies at 470 over a ground, halfway up, and at 425 in free
    // space.
    const double shown = std::clamp(degrees, elevation_low, 90.0);
    return elevation_bottom -
           (shown - elevation_low) / (90.0 - elevation_low) * (elevation_bottom - elevation_top);
  }
};

// The gain axis: whole multiples of 5 dB around every finite gain.
Axes axes_of(const std::vector<PatternAt>& patterns, bool over_ground) {
  Axes axes;
  axes.elevation_low = over_ground ? 0.0 : -90.0;
  axes.log_low = std::log10(patterns.front().mhz);
  axes.log_high = std::log10(patterns.back().mhz);
  double low = patterns.front().pattern.peak_dbi;
  double high = low;
  for (const PatternAt& p : patterns) {
    // A pattern without a low lobe repeats its peak here, which leaves the range as it is.
    const double lobe = p.pattern.low_lobe ? p.pattern.low_lobe->dbi : p.pattern.peak_dbi;
    for (const double g : {p.pattern.peak_dbi, p.pattern.low_angle_dbi, lobe}) {
      if (std::isfinite(g)) {
        low = std::min(low, g);
        high = std::max(high, g);
      }
    }
  }
  // Gains from -7.2 to 3.1 give an axis from -10 to 5. When every gain is exactly 5, both ends
  // would be 5, so the top is raised to 10: gain_y divides by the difference.
  axes.gain_low = 5.0 * std::floor(low / 5.0);
  axes.gain_high = std::max(5.0 * std::ceil(high / 5.0), axes.gain_low + 5.0);
  return axes;
}

// The frequency grid of both panels, labelled under the lower one.
std::string frequency_lines(const Axes& axes, double low_mhz, double high_mhz) {
  const LogAxis axis{low_mhz, high_mhz, left, right, plot_width};
  // No band edges are passed, so every label is on the first row and one height below serves them
  // all. The axis has the same ends, left and right as axes.x, which keeps the figures under their
  // lines.
  const std::vector<FrequencyLabel> labels = frequency_labels(axis, {});
  std::string svg;
  for (const GridLine& g : frequency_grid(axis, labels)) {
    const double x = axes.x(g.mhz);
    const char* style = g.major ? "stroke=\"#cccccc\"" : "stroke=\"#eeeeee\"";
    svg += svg_line(x, gain_top, x, gain_bottom, style);
    svg += svg_line(x, elevation_top, x, elevation_bottom, style);
  }
  for (const FrequencyLabel& l : labels) {
    // Low enough that the start's figure clears the elevation axis's foot.
    svg += svg_text(l.x, elevation_bottom + 17, "middle", l.text);
  }
  return svg;
}

std::string value_grids(const Axes& axes) {
  std::string svg;
  // The ends are whole multiples of 5, so this rounds away only floating-point error: -10 to 5
  // gives 3 steps and 4 lines.
  const auto steps = static_cast<int>(std::lround((axes.gain_high - axes.gain_low) / 5.0));
  for (int step = 0; step <= steps; ++step) {
    const double g = axes.gain_low + 5.0 * step;
    const double y = axes.gain_y(g);
    svg += svg_line(left, y, right, y, "stroke=\"#cccccc\"");
    // Adding 0.0 turns a negative zero into plain zero, so that no figure reads "-0".
    svg += svg_text(left - 6, y + 4, "end", figure_text(g + 0.0, 3));
  }
  // Over a ground the half range, gridded twice as finely, keeps the
  // free-space panel's spacing.
  const int elevation_step = axes.elevation_low == 0.0 ? 15 : 30;
  for (auto e = static_cast<int>(axes.elevation_low); e <= 90; e += elevation_step) {
    const double y = axes.elevation_y(e);
    svg += svg_line(left, y, right, y, e == 0 ? "stroke=\"#888888\"" : "stroke=\"#cccccc\"");
    svg += svg_text(left - 6, y + 4, "end", std::to_string(e));
  }
  // The frames come after the grid lines, whose outermost ones lie on the same edges and would
  // otherwise cover them.
  for (const auto& [top, bottom] :
       {std::pair{gain_top, gain_bottom}, std::pair{elevation_top, elevation_bottom}}) {
    svg += "<rect x=\"" + svg_number(left) + "\" y=\"" + svg_number(top) + "\" width=\"" +
           svg_number(right - left) + "\" height=\"" + svg_number(bottom - top) +
           "\" fill=\"none\" stroke=\"black\"/>\n";
  }
  // Turned about its own anchor point. The 210 here and the 470 below are the middles of the two
  // panels and have to follow if the panels' edges move.
  svg +=
      "<text x=\"18\" y=\"210\" text-anchor=\"middle\" transform=\"rotate(-90 18 210)\">Gain "
      "(dBi)</text>\n";
  svg +=
      "<text x=\"18\" y=\"470\" text-anchor=\"middle\" transform=\"rotate(-90 18 470)\">Peak "
      "elevation (deg)</text>\n";
  svg += svg_text((left + right) / 2, plot_height - 22, "middle",
                  "Frequency (MHz, logarithmic scale)");
  return svg;
}

// One polyline through the patterns in their given order. y takes a pattern and returns a canvas
// height, already scaled. dash is either empty or a whole attribute with a leading space, as it is
// joined directly to the attribute before it.
template <class Y>
std::string curve(const std::vector<PatternAt>& patterns, const Axes& axes, Y y, const char* colour,
                  const char* dash) {
  std::string points;
  for (const PatternAt& p : patterns) {
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on "..." + a string.
    if (!points.empty()) {
      points += ' ';
    }
    points += svg_number(axes.x(p.mhz));
    points += ',';
    points += svg_number(y(p));
  }
  return std::string("<polyline fill=\"none\" stroke=\"") + colour + "\" stroke-width=\"2\"" +
         dash + " points=\"" + points + "\"/>\n";
}

// y is the text's baseline; the sample line is drawn 4 units higher, to run beside the middle of
// the letters.
std::string legend_entry(double x, double y, const char* colour, const std::string& label,
                         const char* dash = "") {
  return svg_line(x, y - 4, x + 28, y - 4,
                  std::string("stroke=\"") + colour + "\" stroke-width=\"2\"" + dash) +
         svg_text(x + 34, y, "start", label);
}

}  // namespace

std::string gain_plot(const std::string& title, const std::string& subtitle, double fmin,
                      double low_angle, bool over_ground, const std::vector<PatternAt>& patterns) {
  const Axes axes = axes_of(patterns, over_ground);
  const PlotStart start = svg_plot_start(plot_width, plot_height, title, subtitle);
  std::string svg = start.svg;
  svg += frequency_lines(axes, patterns.front().mhz, patterns.back().mhz);
  svg += value_grids(axes);
  const double f0 = patterns.front().mhz;
  const double f1 = patterns.back().mhz;
  // axes.x does not clamp, so an Fmin beyond the patterns' range would be drawn outside the
  // panels; it is left out instead. The tolerance keeps one that equals an end but for rounding.
  if (fmin >= f0 * (1 - 1e-9) && fmin <= f1 * (1 + 1e-9)) {
    const double x = axes.x(fmin);
    const char* style = "stroke=\"#222222\" stroke-width=\"1.5\" stroke-dasharray=\"2 3\"";
    svg += svg_line(x, gain_top, x, gain_bottom, style);
    svg += svg_line(x, elevation_top, x, elevation_bottom, style);
    svg += svg_text(x + 4, gain_top + 14, "start", "Fmin " + mhz_text(fmin) + " MHz");
  }
  svg += curve(
      patterns, axes, [&](const PatternAt& p) { return axes.gain_y(p.pattern.peak_dbi); },
      peak_colour, "");
  svg += curve(
      patterns, axes, [&](const PatternAt& p) { return axes.gain_y(p.pattern.low_angle_dbi); },
      low_colour, "");
  svg += curve(
      patterns, axes,
      [&](const PatternAt& p) { return axes.elevation_y(p.pattern.peak_elevation); },
      elevation_colour, "");
  const std::string low =
      low_angle == 0.0 ? std::string("at the horizon") : "at " + exact_text(low_angle) + " deg";
  svg += legend_entry(left, gain_top - 12, peak_colour, "peak gain");
  svg += legend_entry(left + 200, gain_top - 12, low_colour, "gain " + low);
  svg += legend_entry(left, elevation_top - 12, elevation_colour, "elevation of the peak");
  // Drawn only when every pattern has a low lobe, since the curves below read low_lobe at each
  // point without checking. The gain scale already takes these lobes in, through axes_of.
  if (std::all_of(patterns.begin(), patterns.end(),
                  [](const PatternAt& p) { return p.pattern.low_lobe.has_value(); })) {
    // The lowest lobe in the colour of the figure beside it, dashed.
    constexpr const char* dashed = " stroke-dasharray=\"6 4\"";
    svg += curve(
        patterns, axes, [&](const PatternAt& p) { return axes.gain_y(p.pattern.low_lobe->dbi); },
        peak_colour, dashed);
    svg += curve(
        patterns, axes,
        [&](const PatternAt& p) { return axes.elevation_y(p.pattern.low_lobe->elevation); },
        elevation_colour, dashed);
    svg += legend_entry(left + 420, gain_top - 12, peak_colour, "gain of the lowest lobe", dashed);
    svg += legend_entry(left + 220, elevation_top - 12, elevation_colour,
                        "elevation of the lowest lobe", dashed);
  }
  svg += start.end;
  return svg;
}

}  // namespace varnolt::sim
