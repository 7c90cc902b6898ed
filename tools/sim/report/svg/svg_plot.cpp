// SPDX-License-Identifier: MIT
#include "report/svg/svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "report/svg/frequency_labels.h"
#include "report/svg/svg_text.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

constexpr int plot_width = 800;
constexpr int plot_height = 500;
constexpr double width = plot_width;
constexpr double height = plot_height;
constexpr double left = 70.0;
// Room at the right for the limits' labels ("2.5:1") and at the top for
// the legend's row and the Fmin marker's label above the frame: every text
// stands outside the frame, where no curve or grid line reaches it.
constexpr double right = 44.0;
constexpr double top = 100.0;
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
// digits and the Fmin marker's label.
double text_width(const std::string& text) { return 7.0 * static_cast<double>(text.size()); }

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

// The rows of labels under the frame: the axis's figures on the first,
// band edges that would touch one there on the second. The first is low
// enough that the start's figure, always labelled, clears the VSWR axis's
// "1" beside it.
constexpr double first_row = plot_bottom + 17;
constexpr double second_row = plot_bottom + 32;

// Frequency grid: frequency_grid's lines, each with a short tick under the
// frame, and frequency_labels' figures, each band's edges among them, so
// that 146 and 435 MHz read off the axis.
std::string frequency_axis(const Axes& axes, const Span& span, const std::vector<PlotBand>& bands) {
  std::vector<double> edges;
  for (const PlotBand& band : bands) {
    edges.push_back(band.low_mhz);
    if (band.high_mhz != band.low_mhz) {
      edges.push_back(band.high_mhz);
    }
  }
  const LogAxis axis{span.low, span.high, plot_left, plot_right, width};
  const std::vector<FrequencyLabel> labels = frequency_labels(axis, edges);
  std::string svg;
  for (const GridLine& g : frequency_grid(axis, labels)) {
    const double x = axes.x(g.mhz);
    svg += svg_line(x, plot_top, x, plot_bottom,
                    g.major ? "stroke=\"#cccccc\"" : "stroke=\"#eeeeee\"");
    svg += svg_line(x, plot_bottom, x, plot_bottom + (g.major ? 5 : 3), "stroke=\"#999999\"");
  }
  for (const FrequencyLabel& l : labels) {
    svg += svg_text(l.x, l.second_row ? second_row : first_row, "middle", l.text,
                    l.band_edge ? " fill=\"#006d50\"" : "");
  }
  return svg;
}

// The band a design is to cover: lightly shaded, a line at each end (the
// ends' figures are the axis's, frequency_axis), and its limit as a dashed
// line of its own, labelled at the right of the frame, when it is neither 2
// nor 3 and lies on the axis.
std::string band_shade(const Axes& axes, const Span& span, const PlotBand& band) {
  const double from = axes.x(std::max(band.low_mhz, span.low));
  const double to = axes.x(std::min(band.high_mhz, span.high));
  std::string svg = "<rect x=\"" + svg_number(from) + "\" y=\"" + svg_number(plot_top) +
                    "\" width=\"" + svg_number(std::max(0.0, to - from)) + "\" height=\"" +
                    svg_number(plot_bottom - plot_top) +
                    "\" fill=\"#009e73\" fill-opacity=\"0.08\"/>\n";
  for (const double end : {band.low_mhz, band.high_mhz}) {
    if (span.holds(end)) {
      const double x = axes.x(end);
      svg += svg_line(x, plot_top, x, plot_bottom, "stroke=\"#009e73\" stroke-width=\"1.5\"");
    }
  }
  if (band.max_vswr != 2.0 && band.max_vswr != 3.0 && band.max_vswr <= axes.vswr_high) {
    const double y = axes.y(band.max_vswr);
    svg += svg_line(plot_left, y, plot_right, y,
                    "stroke=\"#006d50\" stroke-width=\"1.5\" stroke-dasharray=\"6 4\"");
    svg += svg_text(plot_right + 4, y + 4, "start", mhz_text(band.max_vswr, 2) + ":1",
                    " fill=\"#006d50\"");
  }
  return svg;
}

// The dotted marker at fmin, its label above the frame, on the marker's
// right where it fits.
std::string fmin_mark(const Axes& axes, double fmin) {
  const double x = axes.x(fmin);
  std::string svg = svg_line(x, plot_top, x, plot_bottom,
                             "stroke=\"#222222\" stroke-width=\"1.5\" stroke-dasharray=\"2 3\"");
  const std::string label = "Fmin " + mhz_text(fmin) + " MHz";
  const bool room_right = x - 3 + text_width(label) <= width - 4;
  svg += svg_text(room_right ? x - 3 : x + 3, plot_top - 6, room_right ? "start" : "end", label,
                  " fill=\"#222222\"");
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
        svg_text(plot_right + 4, y + 4, "start", limit == 2.0 ? "2:1" : "3:1", " fill=\"#444444\"");
  }
  return svg;
}

// The plot's frame and the axes' names.
std::string frame() {
  std::string svg = "<rect x=\"" + svg_number(plot_left) + "\" y=\"" + svg_number(plot_top) +
                    "\" width=\"" + svg_number(plot_right - plot_left) + "\" height=\"" +
                    svg_number(plot_bottom - plot_top) + "\" fill=\"none\" stroke=\"black\"/>\n";
  svg += svg_text((plot_left + plot_right) / 2, height - 8, "middle",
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

// Where points cross limit, rising: between two points either side of it,
// the frequency linear in VSWR between them.
std::vector<double> crossings(const std::vector<SweepPoint>& points, double limit) {
  std::vector<double> at;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const SweepPoint& a = points[i - 1];
    const SweepPoint& b = points[i];
    if ((a.vswr < limit) == (b.vswr < limit)) {
      continue;
    }
    if (std::isinf(a.vswr) || std::isinf(b.vswr)) {
      at.push_back(std::isinf(a.vswr) ? b.mhz : a.mhz);
    } else {
      at.push_back(a.mhz + (limit - a.vswr) / (b.vswr - a.vswr) * (b.mhz - a.mhz));
    }
  }
  return at;
}

// A series' own band edges (PlotSeries::mark_edges).
std::string edge_marks(const Axes& axes, const PlotSeries& series, const char* colour) {
  std::string svg;
  for (const double limit : {2.0, 3.0}) {
    if (limit > axes.vswr_high) {
      continue;
    }
    const double y = axes.y(limit);
    for (const double mhz : crossings(series.points, limit)) {
      const double x = axes.x(mhz);
      svg += "<circle cx=\"" + svg_number(x) + "\" cy=\"" + svg_number(y) +
             "\" r=\"4\" fill=\"white\" stroke=\"" + colour + "\" stroke-width=\"1.5\"/>\n";
      svg += svg_text(x, limit == 3.0 ? y - 8 : y + 16, "middle", mhz_text(mhz, 1),
                      std::string(" fill=\"") + colour +
                          "\" font-size=\"10\" stroke=\"white\" stroke-width=\"3\" "
                          "paint-order=\"stroke\"");
    }
  }
  return svg;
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
    if (series[i].mark_edges) {
      svg += edge_marks(axes, series[i], colour);
    }
    // Three entries fit the row 230 apart; more (several measured files)
    // share it evenly.
    const double spacing =
        series.size() > 3 ? (plot_right - plot_left) / static_cast<double>(series.size()) : 230;
    const double legend_x = plot_left + spacing * static_cast<double>(i);
    const double legend_y = plot_top - 24;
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
  std::vector<PlotBand> bands;
  if (band) {
    bands.push_back(*band);
  }
  return svg_plot_bands(title, subtitle, fmin, series, bands);
}

std::string svg_plot_bands(const std::string& title, const std::string& subtitle, double fmin,
                           const std::vector<PlotSeries>& series,
                           const std::vector<PlotBand>& bands) {
  const Span span = span_of(series);
  Axes axes;
  if (span.any) {
    axes.log_low = std::log10(span.low);
    axes.log_high = std::log10(span.high);
  }
  axes.vswr_high = std::clamp(std::ceil(span.worst), 4.0, highest_axis_vswr);

  const PlotStart start = svg_plot_start(plot_width, plot_height, title, subtitle);
  std::string svg = start.svg;
  if (span.any) {
    svg += frequency_axis(axes, span, bands);
  }
  svg += vswr_grid(axes);
  for (const PlotBand& band : bands) {
    if (span.any) {
      svg += band_shade(axes, span, band);
    }
  }
  if (span.any && span.holds(fmin)) {
    svg += fmin_mark(axes, fmin);
  }
  svg += frame();
  svg += curves_and_legend(axes, series);
  if (span.worst > highest_axis_vswr) {
    svg += svg_text(plot_right, plot_top - 24, "end", "VSWR above 10 drawn on the top edge",
                    " fill=\"#444444\"");
  }
  svg += start.end;
  return svg;
}

}  // namespace varnolt::sim
