// SPDX-License-Identifier: MIT
#include "report/svg/smith_chart.h"

#include <cmath>
#include <complex>
#include <cstdlib>
#include <optional>
#include <utility>

#include "report/svg/svg_text.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

constexpr int chart_width = 640;
constexpr int chart_height = 700;
constexpr double centre_x = 320.0;
constexpr double centre_y = 380.0;
constexpr double unit = 280.0;  // the unit circle's radius
constexpr const char* curve_colour = "#0072b2";
constexpr const char* mark_colour = "#d55e00";
// The measured traces' colours, apart from the curve's and the marks'.
constexpr const char* trace_colours[] = {"#009e73", "#cc79a7", "#e69f00", "#56b4e9"};

double to_x(double re) { return centre_x + unit * re; }
double to_y(double im) { return centre_y - unit * im; }

std::string circle(double re, double im, double radius, std::string_view style) {
  std::string svg = "<circle cx=\"" + svg_number(to_x(re)) + "\" cy=\"" + svg_number(to_y(im)) +
                    "\" r=\"" + svg_number(unit * radius) + "\" ";
  svg += style;
  svg += "/>\n";
  return svg;
}

std::complex<double> reflection(const SweepPoint& p, double z0) {
  const std::complex<double> z(p.r / z0, p.x / z0);
  std::complex<double> g = (z - 1.0) / (z + 1.0);
  if (!(std::abs(g) <= 1.0)) {
    g = std::isfinite(std::abs(g)) ? g / std::abs(g) : std::complex<double>(1.0, 0.0);
  }
  return g;
}

// Circles of constant resistance and arcs of constant reactance, clipped to
// the chart, with their labels: resistances along the real axis,
// reactances just outside the rim.
std::string grid() {
  std::string svg = "<clipPath id=\"chart\">\n" + circle(0, 0, 1, "") + "</clipPath>\n";
  svg += "<g clip-path=\"url(#chart)\" fill=\"none\" stroke=\"#cccccc\">\n";
  const double values[] = {0.2, 0.5, 1.0, 2.0, 5.0};
  for (const double r : values) {
    svg += circle(r / (1 + r), 0, 1 / (1 + r), "");
  }
  for (const double x : values) {
    svg += circle(1, 1 / x, 1 / x, "");
    svg += circle(1, -1 / x, 1 / x, "");
  }
  svg += "</g>\n";
  svg += svg_line(to_x(-1), centre_y, to_x(1), centre_y, "stroke=\"#cccccc\"");
  svg += circle(0, 0, 1, "fill=\"none\" stroke=\"black\"");
  for (const double r : values) {
    svg += svg_text(to_x((r - 1) / (r + 1)) + 3, centre_y - 4, "start", figure_text(r, 2),
                    " fill=\"#666666\" font-size=\"10\"");
  }
  for (const double x : values) {
    // Where the arc of x meets the rim: G = (jx - 1) / (jx + 1).
    const std::complex<double> g =
        (std::complex<double>(0, x) - 1.0) / (std::complex<double>(0, x) + 1.0);
    for (const double sign : {1.0, -1.0}) {
      const double gx = to_x(g.real() * 1.06);
      const double gy = to_y(sign * g.imag() * 1.06);
      svg += svg_text(gx, gy + 4, "middle", (sign > 0 ? "+j" : "-j") + figure_text(x, 2),
                      " fill=\"#666666\" font-size=\"10\"");
    }
  }
  return svg;
}

// The dashed circles of VSWR 2 and 3, labelled on the left.
std::string vswr_circles() {
  std::string svg;
  for (const double s : {2.0, 3.0}) {
    const double g = (s - 1) / (s + 1);
    svg += circle(0, 0, g,
                  "fill=\"none\" stroke=\"#666666\" stroke-width=\"1.5\" stroke-dasharray=\"6 4\"");
    svg += svg_text(to_x(-g) + 4, centre_y + 14, "start", s == 2.0 ? "2:1" : "3:1",
                    " fill=\"#444444\"");
  }
  return svg;
}

std::string dot(const std::complex<double>& g, const std::string& label) {
  std::string svg = circle(g.real(), g.imag(), 4.0 / unit,
                           std::string("fill=\"") + mark_colour + "\" stroke=\"white\"");
  const bool right = g.real() < 0.6;
  svg += svg_text(to_x(g.real()) + (right ? 7 : -7), to_y(g.imag()) - 6, right ? "start" : "end",
                  label,
                  std::string(" fill=\"") + mark_colour +
                      "\" stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\"");
  return svg;
}

// The index of the point nearest mhz, or none when mhz lies outside the
// points' span.
std::optional<std::size_t> nearest(const std::vector<SweepPoint>& points, double mhz) {
  if (mhz < points.front().mhz * (1 - 1e-9) || mhz > points.back().mhz * (1 + 1e-9)) {
    return std::nullopt;
  }
  std::size_t best = 0;
  for (std::size_t k = 1; k < points.size(); ++k) {
    if (std::abs(points[k].mhz - mhz) < std::abs(points[best].mhz - mhz)) {
      best = k;
    }
  }
  return best;
}

// A dot at each marked point, its names joined where several fall on one
// ("10 Fmin, 1000 MHz" at the sweep's end).
std::string marks(const std::vector<SweepPoint>& points, double fmin, double z0) {
  std::vector<std::pair<std::size_t, std::string>> marked;
  auto mark = [&marked](std::size_t k, const std::string& name) {
    for (auto& [at, names] : marked) {
      if (at == k) {
        names += ", " + name;
        return;
      }
    }
    marked.emplace_back(k, name);
  };
  const std::pair<double, const char*> multiples[] = {
      {1, "Fmin"}, {2, "2 Fmin"}, {4, "4 Fmin"}, {10, "10 Fmin"}};
  for (const auto& [multiple, name] : multiples) {
    if (const auto k = nearest(points, multiple * fmin)) {
      mark(*k, name);
    }
  }
  mark(0, mhz_text(points.front().mhz) + " MHz");
  mark(points.size() - 1, mhz_text(points.back().mhz) + " MHz");
  std::string svg;
  for (const auto& [k, names] : marked) {
    svg += dot(reflection(points[k], z0), names);
  }
  return svg;
}

// The polyline's points through points' reflections.
std::string polyline_points(const std::vector<SweepPoint>& points, double z0) {
  std::string line;
  for (const SweepPoint& p : points) {
    const std::complex<double> g = reflection(p, z0);
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on "..." + a string.
    if (!line.empty()) {
      line += ' ';
    }
    line += svg_number(to_x(g.real()));
    line += ',';
    line += svg_number(to_y(g.imag()));
  }
  return line;
}

// A legend entry at the top left, row from 0: a short line in colour
// (dashed for a measured trace) and its label.
std::string legend_entry(std::size_t row, const char* colour, bool dashed,
                         const std::string& label) {
  const double y = 92 + 16 * static_cast<double>(row);
  std::string svg = svg_line(16, y - 4, 44, y - 4,
                             std::string("stroke=\"") + colour + "\" stroke-width=\"2\"" +
                                 (dashed ? " stroke-dasharray=\"8 4\"" : ""));
  svg += svg_text(50, y, "start", label, " font-size=\"11\"");
  return svg;
}

}  // namespace

std::string smith_chart(const std::string& title, const std::string& subtitle, double fmin,
                        double z0, const std::vector<SweepPoint>& points) {
  return smith_chart(title, subtitle, fmin, z0, points, {});
}

std::string smith_chart(const std::string& title, const std::string& subtitle, double fmin,
                        double z0, const std::vector<SweepPoint>& points,
                        const std::vector<SmithTrace>& measured) {
  const PlotStart start = svg_plot_start(chart_width, chart_height, title, subtitle);
  std::string svg = start.svg;
  svg += svg_text(centre_x, 62, "middle",
                  "Impedance normalised to " + figure_text(z0, 6) + " ohms, from " +
                      mhz_text(points.front().mhz) + " to " + mhz_text(points.back().mhz) + " MHz",
                  " fill=\"#444444\"");
  svg += grid();
  svg += vswr_circles();
  svg += std::string("<polyline fill=\"none\" stroke=\"") + curve_colour +
         "\" stroke-width=\"2\" points=\"" + polyline_points(points, z0) + "\"/>\n";
  if (!measured.empty()) {
    svg += legend_entry(0, curve_colour, false, "simulated");
  }
  for (std::size_t i = 0; i < measured.size(); ++i) {
    const char* colour = trace_colours[i % std::size(trace_colours)];
    svg += std::string("<polyline fill=\"none\" stroke=\"") + colour +
           "\" stroke-width=\"1.5\" stroke-dasharray=\"8 4\" points=\"" +
           polyline_points(measured[i].points, z0) + "\"/>\n";
    svg += legend_entry(i + 1, colour, true, measured[i].label);
  }
  svg += marks(points, fmin, z0);
  svg += start.end;
  return svg;
}

}  // namespace varnolt::sim
