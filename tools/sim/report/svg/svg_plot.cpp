// SPDX-License-Identifier: MIT
#include "report/svg/svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "report/svg/svg_text.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

constexpr int plot_width = 800;
constexpr int plot_height = 500;
constexpr double width = plot_width;
constexpr double height = plot_height;
constexpr double left = 70.0;
constexpr double right = 20.0;
constexpr double top = 80.0;
constexpr double bottom = 60.0;
constexpr double highest_axis_vswr = 10.0;
// Colour-blind-safe pair first; more series cycle through the rest.
constexpr const char* colours[] = {"#0072b2", "#d55e00", "#009e73", "#cc79a7", "#e69f00"};

struct Axes {
  double log_low = 0.0;
  double log_high = 1.0;
  double vswr_high = 4.0;

  double x(double mhz) const {
    const double span = log_high > log_low ? log_high - log_low : 1.0;
    return left + (std::log10(mhz) - log_low) / span * (width - left - right);
  }
  double y(double vswr) const {
    const double shown = std::isfinite(vswr) ? std::min(vswr, vswr_high) : vswr_high;
    return height - bottom - (shown - 1.0) / (vswr_high - 1.0) * (height - top - bottom);
  }
};

// About the width of text in the plot's 12-unit sans-serif: wide enough for
// digits, which are all the axis labels hold.
double text_width(const std::string& text) { return 7.0 * static_cast<double>(text.size()); }

// Whether two labels centred at xa and xb would touch.
bool overlap(double xa, const std::string& a, double xb, const std::string& b) {
  return std::abs(xa - xb) < (text_width(a) + text_width(b)) / 2 + 6;
}

// The span of every series: its lowest and highest frequency and its
// highest VSWR (an infinite one counts as the axis's top); any is false when
// there is no point.
struct Span {
  double low = 0.0;
  double high = 0.0;
  double worst = 1.0;
  bool any = false;

  bool holds(double mhz) const { return mhz >= low * (1 - 1e-9) && mhz <= high * (1 + 1e-9); }
};

Span span_of(const std::vector<PlotSeries>& series) {
  Span span;
  for (const PlotSeries& s : series) {
    for (const SweepPoint& p : s.points) {
      span.low = span.any ? std::min(span.low, p.mhz) : p.mhz;
      span.high = span.any ? std::max(span.high, p.mhz) : p.mhz;
      span.worst = std::max(span.worst, std::isfinite(p.vswr) ? p.vswr : highest_axis_vswr);
      span.any = true;
    }
  }
  return span;
}

constexpr double plot_left = left;
constexpr double plot_right = width - right;
constexpr double plot_top = top;
constexpr double plot_bottom = height - bottom;

// Frequency grid: 1 to 9 times each power of ten inside the span, labelled
// at 1, 2 and 5 times and at the sweep's start, so that the axis says where
// it begins; the start's label wins over one it would overlap.
std::string frequency_grid(const Axes& axes, const Span& span) {
  const std::string start_label = mhz_text(span.low);
  std::string svg = svg_text(plot_left, plot_bottom + 16, "middle", start_label);
  const int first_decade = static_cast<int>(std::floor(axes.log_low));
  const int last_decade = static_cast<int>(std::ceil(axes.log_high));
  for (int decade = first_decade; decade <= last_decade; ++decade) {
    for (int mantissa = 1; mantissa <= 9; ++mantissa) {
      const double mhz = mantissa * std::pow(10.0, decade);
      if (!span.holds(mhz)) {
        continue;
      }
      const double x = axes.x(mhz);
      const bool labelled = mantissa == 1 || mantissa == 2 || mantissa == 5;
      svg += svg_line(x, plot_top, x, plot_bottom,
                      labelled ? "stroke=\"#cccccc\"" : "stroke=\"#eeeeee\"");
      const std::string label = mhz_text(mhz);
      if (labelled && !overlap(plot_left, start_label, x, label)) {
        svg += svg_text(x, plot_bottom + 16, "middle", label);
      }
    }
  }
  return svg;
}

// A line at every whole VSWR, and the dashed 2:1 and 3:1.
std::string vswr_grid(const Axes& axes) {
  std::string svg;
  for (int v = 1; v <= static_cast<int>(axes.vswr_high); ++v) {
    const double y = axes.y(v);
    svg += svg_line(plot_left, y, plot_right, y, "stroke=\"#cccccc\"");
    svg += svg_text(plot_left - 6, y + 4, "end", std::to_string(v));
  }
  for (const double limit : {2.0, 3.0}) {
    const double y = axes.y(limit);
    svg += svg_line(plot_left, y, plot_right, y,
                    "stroke=\"#666666\" stroke-width=\"1.5\" stroke-dasharray=\"6 4\"");
    svg +=
        svg_text(plot_right - 4, y - 4, "end", limit == 2.0 ? "2:1" : "3:1", " fill=\"#444444\"");
  }
  return svg;
}

std::string band_marks(const Axes& axes, const Span& span, const PlotBand& band) {
  const double from = axes.x(std::max(band.low_mhz, span.low));
  const double to = axes.x(std::min(band.high_mhz, span.high));
  std::string svg = "<rect x=\"" + svg_number(from) + "\" y=\"" + svg_number(plot_top) +
                    "\" width=\"" + svg_number(std::max(0.0, to - from)) + "\" height=\"" +
                    svg_number(plot_bottom - plot_top) +
                    "\" fill=\"#009e73\" fill-opacity=\"0.08\"/>\n";
  const struct {
    double mhz;
    bool label_right;
  } ends[] = {{band.low_mhz, true}, {band.high_mhz, false}};
  for (const auto& end : ends) {
    if (!span.holds(end.mhz)) {
      continue;
    }
    const double x = axes.x(end.mhz);
    svg += svg_line(x, plot_top, x, plot_bottom, "stroke=\"#009e73\" stroke-width=\"1.5\"");
    svg += svg_text(end.label_right ? x + 4 : x - 4, plot_bottom - 8,
                    end.label_right ? "start" : "end", mhz_text(end.mhz) + " MHz",
                    " fill=\"#006d50\" stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\"");
  }
  if (band.max_vswr != 2.0 && band.max_vswr != 3.0 && band.max_vswr <= axes.vswr_high) {
    const double y = axes.y(band.max_vswr);
    svg += svg_line(plot_left, y, plot_right, y,
                    "stroke=\"#006d50\" stroke-width=\"1.5\" stroke-dasharray=\"6 4\"");
    svg += svg_text(plot_right - 4, y - 4, "end", mhz_text(band.max_vswr, 2) + ":1",
                    " fill=\"#006d50\"");
  }
  return svg;
}

std::string fmin_marker(const Axes& axes, double fmin) {
  const double x = axes.x(fmin);
  std::string svg = svg_line(x, plot_top, x, plot_bottom,
                             "stroke=\"#222222\" stroke-width=\"1.5\" stroke-dasharray=\"2 3\"");
  // Near the right edge the label stands on the marker's left.
  const bool room_right = x + 8 + text_width("Fmin " + mhz_text(fmin) + " MHz") < plot_right;
  svg += svg_text(room_right ? x + 4 : x - 4, plot_top + 16, room_right ? "start" : "end",
                  "Fmin " + mhz_text(fmin) + " MHz",
                  " fill=\"#222222\" stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\"");
  return svg;
}

// The plot's frame and the axes' names.
std::string frame() {
  std::string svg = "<rect x=\"" + svg_number(plot_left) + "\" y=\"" + svg_number(plot_top) +
                    "\" width=\"" + svg_number(plot_right - plot_left) + "\" height=\"" +
                    svg_number(plot_bottom - plot_top) + "\" fill=\"none\" stroke=\"black\"/>\n";
  svg += svg_text((plot_left + plot_right) / 2, height - 18, "middle",
                  "Frequency (MHz, logarithmic scale)");
  svg += "<text x=\"18\" y=\"" + svg_number((plot_top + plot_bottom) / 2) +
         "\" text-anchor=\"middle\" transform=\"rotate(-90 18 " +
         svg_number((plot_top + plot_bottom) / 2) + ")\">VSWR</text>\n";
  return svg;
}

// A measured series' dashes, in its curve and its legend alike.
std::string dash_of(const PlotSeries& series) {
  return series.dashed ? " stroke-dasharray=\"8 4\"" : "";
}

// Each series' curve, and its entry in the legend, in a row above the plot
// where no curve can hide it.
std::string curves_and_legend(const Axes& axes, const std::vector<PlotSeries>& series) {
  std::string svg;
  for (std::size_t i = 0; i < series.size(); ++i) {
    const char* colour = colours[i % std::size(colours)];
    std::string points;
    for (const SweepPoint& p : series[i].points) {
      if (!points.empty()) {
        points += ' ';
      }
      points += svg_number(axes.x(p.mhz)) + "," + svg_number(axes.y(p.vswr));
    }
    svg += "<polyline fill=\"none\" stroke=\"" + std::string(colour) + "\" stroke-width=\"2\"" +
           dash_of(series[i]) + " points=\"" + points + "\"/>\n";
    const double legend_x = plot_left + 230 * static_cast<double>(i);
    const double legend_y = plot_top - 12;
    svg +=
        svg_line(legend_x, legend_y - 4, legend_x + 28, legend_y - 4,
                 "stroke=\"" + std::string(colour) + "\" stroke-width=\"2\"" + dash_of(series[i]));
    svg += svg_text(legend_x + 34, legend_y, "start", series[i].label);
  }
  return svg;
}

}  // namespace

std::string svg_plot(const std::string& title, const std::string& subtitle, double fmin,
                     const std::vector<PlotSeries>& series) {
  return svg_plot(title, subtitle, fmin, series, std::nullopt);
}

std::string svg_plot(const std::string& title, const std::string& subtitle, double fmin,
                     const std::vector<PlotSeries>& series, const std::optional<PlotBand>& band) {
  const Span span = span_of(series);
  Axes axes;
  if (span.any) {
    axes.log_low = std::log10(span.low);
    axes.log_high = std::log10(span.high);
  }
  axes.vswr_high = std::clamp(std::ceil(span.worst), 4.0, highest_axis_vswr);

  std::string svg = svg_plot_start(plot_width, plot_height, title, subtitle);
  if (span.any) {
    svg += frequency_grid(axes, span);
  }
  svg += vswr_grid(axes);
  if (span.any && band) {
    svg += band_marks(axes, span, *band);
  }
  if (span.any && span.holds(fmin)) {
    svg += fmin_marker(axes, fmin);
  }
  svg += frame();
  svg += curves_and_legend(axes, series);
  if (span.worst > highest_axis_vswr) {
    svg += svg_text(plot_right, plot_top - 12, "end", "VSWR above 10 drawn on the top edge",
                    " fill=\"#444444\"");
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace varnolt::sim
