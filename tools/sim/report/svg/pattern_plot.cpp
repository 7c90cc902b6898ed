// SPDX-License-Identifier: MIT
#include "report/svg/pattern_plot.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <numbers>

#include "report/svg/svg_text.h"

namespace varnolt::sim {
namespace {

constexpr int plot_width = 800;
// Over a ground only the upper half is drawn: a shorter canvas, which the
// half-disc fills from the legend's row down to the ground.
constexpr int free_space_height = 660;
constexpr int over_ground_height = 520;
constexpr double width = plot_width;
constexpr double range_db = 40.0;
constexpr double ring_db = 10.0;
// As the VSWR plot's, colour-blind-safe pair first.
constexpr const char* colours[] = {"#0072b2", "#d55e00", "#009e73",
                                   "#cc79a7", "#e69f00", "#56b4e9"};

struct Polar {
  double cx = 0.0;
  double cy = 0.0;
  double radius = 0.0;
  double outer_db = 0.0;

  double r(double gain_dbi) const {
    const double from_centre = gain_dbi - (outer_db - range_db);
    if (!std::isfinite(gain_dbi) || from_centre <= 0.0) {
      return 0.0;
    }
    return radius * std::min(from_centre, range_db) / range_db;
  }
  // The point at elevation degrees on the right (side 1) or left (-1).
  std::pair<double, double> at(double elevation, double gain_dbi, double side) const {
    const double a = elevation * std::numbers::pi / 180.0;
    const double rr = r(gain_dbi);
    return {cx + side * rr * std::cos(a), cy - rr * std::sin(a)};
  }
};

// The outer ring's gain: the smallest multiple of ring_db at or above the
// highest finite gain of any curve (nec2c's -999.99 is no gain); 0 when
// there is none, or when that multiple is beyond the largest double.
double outer_ring_db(const std::vector<PatternCurve>& curves) {
  double highest = -HUGE_VAL;
  for (const PatternCurve& c : curves) {
    for (const PatternPoint& p : c.points) {
      if (p.gain_dbi > -999.0 && std::isfinite(p.gain_dbi)) {
        highest = std::max(highest, p.gain_dbi);
      }
    }
  }
  const double outer = ring_db * std::ceil(highest / ring_db);
  return std::isfinite(outer) ? outer : 0.0;
}

// The rings every ring_db from the outer one down: range_db / ring_db of
// them whatever the gains, each gain counted from the outer ring (a gain so
// large that a ring's step is below its precision labels every ring alike,
// and ends all the same). Each is labelled where no curve reaches: over a
// ground in the ground's strip, under the point where it meets the horizon
// on the left; in free space on a ruler under the disc, at its radius left
// of the centre.
std::string rings(const Polar& polar, bool over_ground) {
  std::string svg;
  constexpr int ring_count = static_cast<int>(range_db / ring_db);
  for (int k = 0; k < ring_count; ++k) {
    const double db = polar.outer_db - k * ring_db;
    const double rr = polar.r(db);
    const std::string style =
        "fill=\"none\" stroke=\"" + std::string(k == 0 ? "#666666" : "#cccccc") + "\"";
    if (over_ground) {
      svg += "<path d=\"M " + svg_number(polar.cx - rr) + " " + svg_number(polar.cy) + " A " +
             svg_number(rr) + " " + svg_number(rr) + " 0 0 1 " + svg_number(polar.cx + rr) + " " +
             svg_number(polar.cy) + "\" " + style + "/>\n";
    } else {
      svg += "<circle cx=\"" + svg_number(polar.cx) + "\" cy=\"" + svg_number(polar.cy) +
             "\" r=\"" + svg_number(rr) + "\" " + style + "/>\n";
    }
    // Every digit of any double's whole part fits.
    char label[400];
    std::snprintf(label, sizeof label, "%.0f dBi", db);
    const double ruler_y = over_ground ? polar.cy : polar.cy + polar.radius + 14;
    if (!over_ground) {
      svg += svg_line(polar.cx - rr, ruler_y - 3, polar.cx - rr, ruler_y + 3, "stroke=\"#666666\"");
    }
    svg += svg_text(polar.cx - rr, ruler_y + 18, "middle", label, " fill=\"#444444\"");
  }
  if (!over_ground) {
    const double ruler_y = polar.cy + polar.radius + 14;
    svg += svg_line(polar.cx - polar.radius, ruler_y,
                    polar.cx - polar.r(polar.outer_db - range_db + ring_db), ruler_y,
                    "stroke=\"#666666\"");
  }
  return svg;
}

// Spokes every 15 degrees from low up to the zenith, labelled every 30
// outside the rim, on both sides.
std::string spokes(const Polar& polar, int low) {
  std::string svg;
  for (int e = low; e <= 90; e += 15) {
    for (const double side : {1.0, -1.0}) {
      if (side < 0 && (e == 90 || e == -90)) {
        continue;
      }
      const auto [x, y] = polar.at(e, polar.outer_db, side);
      svg +=
          svg_line(polar.cx, polar.cy, x, y, e == 0 ? "stroke=\"#666666\"" : "stroke=\"#dddddd\"");
      if (e % 30 == 0) {
        // Outside the rim: r() stops at it, so the label's point is the
        // rim's, pushed out along the spoke.
        const double a = e * std::numbers::pi / 180.0;
        const double lx = polar.cx + side * (polar.radius + 18) * std::cos(a);
        const double ly = polar.cy - (polar.radius + 18) * std::sin(a);
        // The zenith's label stands left of its spoke, clear of the rings'.
        svg += svg_text(e == 90 ? lx - 6 : lx, ly + 4, e == 90 ? "end" : "middle",
                        std::to_string(e) + "\xC2\xB0");
      }
    }
  }
  return svg;
}

// Each curve and its mirror, and its line of the legend in the top left
// corner, clear of the pattern's rim.
std::string curves_and_legend(const Polar& polar, const std::vector<PatternCurve>& curves) {
  std::string svg;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const char* colour = colours[i % std::size(colours)];
    for (const double side : {1.0, -1.0}) {
      std::string points;
      for (const PatternPoint& p : curves[i].points) {
        const auto [x, y] = polar.at(90.0 - p.theta, p.gain_dbi, side);
        if (!points.empty()) {
          points += ' ';
        }
        points += svg_number(x) + "," + svg_number(y);
      }
      svg += "<polyline fill=\"none\" stroke=\"" + std::string(colour) +
             "\" stroke-width=\"2\" points=\"" + points + "\"/>\n";
    }
    const double y = 66 + 18 * static_cast<double>(i);
    svg +=
        svg_line(24, y - 4, 52, y - 4, "stroke=\"" + std::string(colour) + "\" stroke-width=\"2\"");
    svg += svg_text(58, y, "start", curves[i].label);
  }
  return svg;
}

}  // namespace

std::string pattern_plot(const std::string& title, const std::string& subtitle, bool over_ground,
                         const std::vector<PatternCurve>& curves) {
  const double outer_db = outer_ring_db(curves);
  const int plot_height = over_ground ? over_ground_height : free_space_height;
  const double height = plot_height;
  // Over a ground the half-disc reaches up to just under the legend's last
  // line, in the top left corner, and fills the canvas's width.
  const double legend_bottom =
      70.0 + 18.0 * static_cast<double>(std::max<std::size_t>(curves.size(), 1) - 1);
  const Polar polar =
      over_ground ? Polar{width / 2, 440.0, std::min(340.0, 440.0 - legend_bottom - 24.0), outer_db}
                  : Polar{width / 2, 370.0, 230.0, outer_db};
  const PlotStart start = svg_plot_start(plot_width, plot_height, title, subtitle);
  std::string svg = start.svg;
  if (over_ground) {
    svg += "<rect x=\"20\" y=\"" + svg_number(polar.cy) + "\" width=\"760\" height=\"" +
           svg_number(height - polar.cy - 40) + "\" fill=\"#e8dcc8\"/>\n";
    svg += svg_text(polar.cx, polar.cy + 32, "middle", "ground", " fill=\"#6b5a3e\"");
  }
  svg += rings(polar, over_ground);
  svg += spokes(polar, over_ground ? 0 : -90);
  svg +=
      svg_text(polar.cx + polar.radius + 4, polar.cy + 20, "start", "horizon", " fill=\"#444444\"");
  svg += curves_and_legend(polar, curves);
  svg += svg_text(width - 24, height - 14, "end",
                  "total gain, dBi; rings every 10 dB; elevation in degrees above the horizon",
                  " fill=\"#444444\"");
  svg += start.end;
  return svg;
}

}  // namespace varnolt::sim
