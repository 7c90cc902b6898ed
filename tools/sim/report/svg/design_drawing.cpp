// SPDX-License-Identifier: MIT
#include "report/svg/design_drawing.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <numbers>
#include <utility>

#include "design_report.h"
#include "model/geometry.h"
#include "model/radial_sag.h"
#include "model/vswr.h"
#include "report/cut_list.h"
#include "report/design_text.h"
#include "report/svg/svg_text.h"
#include "text/length_units.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

constexpr double pi = std::numbers::pi;

// Colours: the metal dark, radials behind it grey, dimensions blue, gaps
// orange, the feed red, a warning dark red.
constexpr const char* metal = "#222222";
constexpr const char* behind = "#9a9a9a";
constexpr const char* dimension = "#1a5fb4";
constexpr const char* gap_colour = "#e66100";
constexpr const char* gap_text = "#b04000";
constexpr const char* feed = "#c01c28";
constexpr const char* note = "#333333";
constexpr const char* warning = "#a51d2d";

// A length in its two units, the system's first: imperial "22.336 in",
// as the report prints it, and that figure's millimetres "567.3 mm";
// metric "567.3 mm" (or "108.836 m") and the report's inches.
std::pair<std::string, std::string> both_units(LengthSystem system, double inches) {
  const std::string f = report_figure(inches);
  if (system == LengthSystem::metric) {
    return {cut_length_text(inches, system), f + " in"};
  }
  return {f + " in", millimetres(f) + " mm"};
}

// "22.336 in (567.3 mm)", or in the metric system "567.3 mm (22.336 in)".
std::string both_units_text(LengthSystem system, double inches) {
  const auto [first, second] = both_units(system, inches);
  return first + " (" + second + ")";
}

// The tube for all the radials, as tube is bought: in the imperial system
// from 10 ft on in feet, with the report's inches and the metres beside
// them ("714.148 ft (8569.776 in, 217.672 m)"), where inches alone would
// be a figure of four digits; in the metric system from 1 m on in metres
// ("7.598 m (299.124 in)"); else as length_text writes it.
std::string total_text(LengthSystem system, double inches) {
  if (system == LengthSystem::imperial && inches >= 120.0) {
    return report_figure(inches / 12.0) + " ft (" + report_figure(inches) + " in, " +
           bought_length_text(inches, LengthSystem::metric) + ")";
  }
  if (system == LengthSystem::metric) {
    return bought_length_text(inches, system) + " (" + report_figure(inches) + " in)";
  }
  return both_units_text(system, inches);
}

struct PagePoint {
  double x = 0.0;
  double y = 0.0;
};

struct Style {
  int size = 14;
  const char* anchor = "start";
  bool bold = false;
  const char* fill = metal;
  bool mono = false;
  bool halo = false;  // a white edge, to stand out over the metal
};

// The document being written. Every text carries its own size, weight and
// family, so that a reader of the file (or a check of its layout) needs no
// style sheet.
struct Svg {
  std::string body;

  void text(double x, double y, std::string_view content, const Style& style) {
    body += "<text x=\"" + svg_number(x) + "\" y=\"" + svg_number(y) + "\" font-size=\"" +
            std::to_string(style.size) + "\"";
    if (std::string_view(style.anchor) != "start") {
      body += " text-anchor=\"" + std::string(style.anchor) + "\"";
    }
    if (style.bold) {
      body += " font-weight=\"bold\"";
    }
    if (style.mono) {
      body += " font-family=\"DejaVu Sans Mono, Consolas, Courier New, monospace\"";
      body += " xml:space=\"preserve\"";
    }
    if (style.halo) {
      body +=
          " stroke=\"white\" stroke-width=\"4\" stroke-linejoin=\"round\" paint-order=\"stroke\"";
    }
    body += " fill=\"" + std::string(style.fill) + "\">" + xml_escaped(content) + "</text>\n";
  }

  // A mark in bold with its figure after it: "D  22.336 in (567.3 mm)".
  void marked(double x, double y, std::string_view mark, std::string_view rest, const char* anchor,
              const char* colour = dimension) {
    body += "<text x=\"" + svg_number(x) + "\" y=\"" + svg_number(y) + "\" font-size=\"14\"";
    if (std::string_view(anchor) != "start") {
      body += " text-anchor=\"" + std::string(anchor) + "\"";
    }
    body += " fill=\"" + std::string(colour) + "\"><tspan font-weight=\"bold\">" +
            xml_escaped(mark) + "</tspan> " + xml_escaped(rest) + "</text>\n";
  }

  void line(PagePoint a, PagePoint b, const std::string& style) {
    body += "<line x1=\"" + svg_number(a.x) + "\" y1=\"" + svg_number(a.y) + "\" x2=\"" +
            svg_number(b.x) + "\" y2=\"" + svg_number(b.y) + "\" " + style + "/>\n";
  }

  void dimension_line(PagePoint a, PagePoint b) {
    line(a, b,
         std::string("stroke=\"") + dimension +
             "\" stroke-width=\"1.5\" marker-start=\"url(#arrow)\" marker-end=\"url(#arrow)\"");
  }

  void extension_line(PagePoint a, PagePoint b) {
    line(a, b,
         std::string("stroke=\"") + dimension + "\" stroke-width=\"1\" stroke-dasharray=\"3 3\"");
  }

  void dot(PagePoint c, double r, const char* colour) {
    body += "<circle cx=\"" + svg_number(c.x) + "\" cy=\"" + svg_number(c.y) + "\" r=\"" +
            svg_number(r) + "\" fill=\"" + colour + "\"/>\n";
  }

  void circle(PagePoint c, double r, const std::string& style) {
    body += "<circle cx=\"" + svg_number(c.x) + "\" cy=\"" + svg_number(c.y) + "\" r=\"" +
            svg_number(r) + "\" " + style + "/>\n";
  }

  void ellipse(PagePoint c, double rx, double ry, const std::string& style) {
    body += "<ellipse cx=\"" + svg_number(c.x) + "\" cy=\"" + svg_number(c.y) + "\" rx=\"" +
            svg_number(rx) + "\" ry=\"" + svg_number(ry) + "\" " + style + "/>\n";
  }

  // The arc of the circle about c of radius r from angle a to angle b > a
  // (radians, y downwards), or the whole circle when b - a is a full turn.
  void arc(PagePoint c, double r, double a, double b, const std::string& style) {
    if (b - a >= 2 * pi - 1e-9) {
      circle(c, r, "fill=\"none\" " + style);
      return;
    }
    const PagePoint from{c.x + r * std::cos(a), c.y + r * std::sin(a)};
    const PagePoint to{c.x + r * std::cos(b), c.y + r * std::sin(b)};
    body += "<path d=\"M " + svg_number(from.x) + " " + svg_number(from.y) + " A " + svg_number(r) +
            " " + svg_number(r) + " 0 " + (b - a > pi ? "1" : "0") + " 1 " + svg_number(to.x) +
            " " + svg_number(to.y) + "\" fill=\"none\" " + style + "/>\n";
  }
};

std::string stroke(const char* colour, double w, const char* extra = "") {
  return std::string("stroke=\"") + colour + "\" stroke-width=\"" + svg_number(w) + "\"" + extra;
}

// The report as varnolt prints it, kept for its length lines.
std::vector<std::string> report_length_lines(const DesignResult& d) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  std::vector<std::string> lines;
  if (out == nullptr) {
    return lines;
  }
  print_design_report(d, out);
  std::fclose(out);
  const std::string_view text(buffer, size);
  constexpr std::string_view inches = " inches";
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    if (line.ends_with(inches)) {
      lines.emplace_back(line);
    }
    start = end + 1;
  }
  std::free(buffer);  // open_memstream allocates with malloc
  return lines;
}

// "Ls, S": the lengths given, by name.
std::string given_names(const GivenLengths& g) {
  std::string names;
  const std::pair<const char*, bool> all[] = {{"Ls", g.ls.has_value()},
                                              {"Cmax", g.cmax.has_value()},
                                              {"D", g.d.has_value()},
                                              {"Cmin", g.cmin.has_value()},
                                              {"S", g.s.has_value()}};
  for (const auto& [name, given] : all) {
    if (given) {
      names += (names.empty() ? "" : ", ") + std::string(name);
    }
  }
  return names;
}

// The design as drawn: its figures and counts, the tube, and the cone as it
// stands when built to Ls and Cmax on a ring of Cmin (design_geometry's).
struct Drawn {
  DesignResult d;
  GivenLengths given;  // the lengths the builder gave, in d
  int disc = 0;
  int cone = 0;
  double tube_diameter = 0.0;  // inches
  double rim = 0.0;            // (Cmax - Cmin) / 2: how far out a cone radial reaches
  double cone_height = 0.0;    // from the apex ring down to the plane of the tips
  LengthSystem system = LengthSystem::imperial;  // the first unit of every length
  double disc_hub = 0.0;                         // its diameter
  ClearanceRules rules;
  CutList cuts;  // what to cut, as the console's --cut-list gives it
};

// The most characters of a 14-unit line that the page holds beside its
// margins, in the drawing's font.
constexpr std::size_t line_chars = 92;

// Whether word is a unit that follows a figure ending line ("1" "mm)"):
// the two are never parted.
bool unit_after_figure(const std::string& line, const std::string& word) {
  if (line.empty() || std::isdigit(static_cast<unsigned char>(line.back())) == 0) {
    return false;
  }
  for (const std::string_view unit : {"mm", "cm", "in", "ft", "m"}) {
    if (word.starts_with(unit) &&
        (word.size() == unit.size() ||
         std::isalpha(static_cast<unsigned char>(word[unit.size()])) == 0)) {
      return true;
    }
  }
  return false;
}

// text in lines of at most width characters, broken at spaces (a longer
// word stands on a line of its own), never between a figure and its unit,
// which may run past width.
std::vector<std::string> wrapped(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t space = text.find(' ', from);
    if (space == std::string::npos) {
      space = text.size();
    }
    const std::string word = text.substr(from, space - from);
    if (!line.empty() && line.size() + 1 + word.size() > width && !unit_after_figure(line, word)) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    from = space + 1;
  }
  if (!line.empty()) {
    lines.push_back(line);
  }
  return lines;
}

std::string dashed() {
  return "fill=\"none\" " + stroke("#555555", 1.2, " stroke-dasharray=\"6 4\"");
}

void heading(Svg& svg, const Drawn& m, double fmin) {
  svg.text(20, 32, "Disc-cone for Fmin " + mhz_text(fmin) + " MHz",
           {20, "start", true, metal, false});
  svg.text(20, 54,
           std::to_string(m.disc) + " disc and " + std::to_string(m.cone) + " cone radials of " +
               m.cuts.stock + " " + both_units_text(m.system, m.tube_diameter) + " across",
           {15, "start", false, metal, false});
  svg.text(20, 74,
           m.system == LengthSystem::metric
               ? "Lengths in millimetres (metres from 10 m on), the inches of the varnolt report "
                 "beside them."
               : "Lengths in inches as the varnolt report prints them, millimetres (inches x 25.4) "
                 "beside them.",
           {13, "start", false, note, false});
  svg.text(20, 92,
           "Every length runs between the centre lines of the tubes, as the simulation models "
           "them.",
           {13, "start", false, note, false});
}

// The side view, seen from a little above so that the circles of tips open
// into ellipses: a point at radius r and azimuth u stands r u.sin times
// tilt below its plane's line, in front when u.sin > 0.
struct SideFrame {
  double s = 0.0;  // units per inch
  double cx = 300.0;
  double tilt = 0.12;
  double y_disc = 200.0;
  double y_apex = 0.0;
  double y_base = 0.0;

  PagePoint at(double r, const Azimuth& u, double y) const {
    return PagePoint{cx + r * s * u.cos, y + r * s * tilt * u.sin};
  }
};

// The radials behind the axis first, grey, then those in front over them.
void side_radials(Svg& svg, const Drawn& m, const SideFrame& f) {
  const DesignResult& d = m.d;
  for (const bool front : {false, true}) {
    const char* colour = front ? metal : behind;
    const std::string radial_stroke =
        stroke(colour, front ? 3.5 : 2.5, " stroke-linecap=\"round\"");
    for (int i = 0; i < m.cone; ++i) {
      const Azimuth u = radial_azimuth(i, m.cone);
      if ((u.sin > -1e-9) != front) {
        continue;
      }
      const PagePoint a = f.at(d.cmin / 2, u, f.y_apex);
      const PagePoint b = f.at(d.cmax / 2, u, f.y_base);
      svg.line(a, b, "class=\"side-cone-radial\" " + radial_stroke);
      svg.dot(b, front ? 4 : 3, colour);
    }
    for (int i = 0; i < m.disc; ++i) {
      const Azimuth u = radial_azimuth(i, m.disc);
      if ((u.sin > -1e-9) != front) {
        continue;
      }
      const PagePoint tip = f.at(d.d / 2, u, f.y_disc);
      svg.line({f.cx, f.y_disc}, tip, "class=\"side-disc-radial\" " + radial_stroke);
      svg.dot(tip, front ? 4 : 3, colour);
    }
    if (!front) {
      svg.ellipse({f.cx, f.y_apex}, d.cmin / 2 * f.s, d.cmin / 2 * f.s * f.tilt,
                  "fill=\"none\" " + stroke(metal, 3.5));
    }
  }
}

// D above the disc, and Lv on the left: from the plane of the apex ring
// down a quarter wave at Fmin. The cone built to Ls and Cmax stands a little
// lower (see the cut list).
void side_d_and_lv(Svg& svg, const Drawn& m, const SideFrame& f) {
  const DesignResult& d = m.d;
  const double cx = f.cx;
  const double half_d = d.d / 2 * f.s;
  svg.extension_line({cx - half_d, f.y_disc - 6}, {cx - half_d, f.y_disc - 32});
  svg.extension_line({cx + half_d, f.y_disc - 6}, {cx + half_d, f.y_disc - 32});
  svg.dimension_line({cx - half_d, f.y_disc - 26}, {cx + half_d, f.y_disc - 26});
  svg.marked(cx, f.y_disc - 33, "D", both_units_text(m.system, d.d), "middle");

  const double x_lv = cx - d.cmax / 2 * f.s - 34;
  const double y_lv = f.y_apex + d.lv * f.s;
  svg.extension_line({cx - d.cmin / 2 * f.s - 5, f.y_apex}, {x_lv - 6, f.y_apex});
  svg.extension_line({cx - d.cmax / 2 * f.s - 6, y_lv}, {x_lv - 6, y_lv});
  svg.dimension_line({x_lv, f.y_apex}, {x_lv, y_lv});
  const double y_lv_mid = (f.y_apex + y_lv) / 2;
  svg.text(x_lv - 8, y_lv_mid - 12, "Lv", {16, "end", true, dimension, false});
  const auto [lv_first, lv_second] = both_units(m.system, d.lv);
  svg.text(x_lv - 8, y_lv_mid + 6, lv_first, {14, "end", false, dimension, false});
  svg.text(x_lv - 8, y_lv_mid + 23, lv_second, {14, "end", false, dimension, false});
}

// Ls along the front right cone radial, outside it, and Cmax below the
// tips; returns where Cmax's mark ends.
double side_ls_and_cmax(Svg& svg, const Drawn& m, const SideFrame& f) {
  const DesignResult& d = m.d;
  const double cx = f.cx;
  const PagePoint a{cx + d.cmin / 2 * f.s, f.y_apex};
  const PagePoint b{cx + d.cmax / 2 * f.s, f.y_base};
  const double len = std::hypot(b.x - a.x, b.y - a.y);
  const PagePoint n{(b.y - a.y) / len, -(b.x - a.x) / len};  // outwards and up
  auto off = [&](PagePoint p, double k) { return PagePoint{p.x + k * n.x, p.y + k * n.y}; };
  svg.extension_line(off(a, 6), off(a, 28));
  svg.extension_line(off(b, 6), off(b, 28));
  svg.dimension_line(off(a, 22), off(b, 22));
  const PagePoint mid = off({(a.x + b.x) / 2, (a.y + b.y) / 2}, 34);
  svg.text(mid.x, mid.y - 12, "Ls", {16, "start", true, dimension, false});
  const auto [ls_first, ls_second] = both_units(m.system, d.ls);
  svg.text(mid.x, mid.y + 6, ls_first, {14, "start", false, dimension, false});
  svg.text(mid.x, mid.y + 23, ls_second, {14, "start", false, dimension, false});

  const double half_cmax = d.cmax / 2 * f.s;
  const double y_cmax = f.y_base + d.cmax / 2 * f.s * f.tilt + 22;
  svg.extension_line({cx - half_cmax, f.y_base + 6}, {cx - half_cmax, y_cmax + 6});
  svg.extension_line({cx + half_cmax, f.y_base + 6}, {cx + half_cmax, y_cmax + 6});
  svg.dimension_line({cx - half_cmax, y_cmax}, {cx + half_cmax, y_cmax});
  svg.marked(cx, y_cmax + 22, "Cmax", both_units_text(m.system, d.cmax), "middle");
  return y_cmax + 30;
}

// The side view; returns where it ends.
double side_view(Svg& svg, const Drawn& m) {
  const DesignResult& d = m.d;
  SideFrame f;
  f.s = 300.0 / d.cmax;
  const double least_drawn_s = 28.0;
  const double drawn_s = std::max(d.s * f.s, least_drawn_s);
  f.y_apex = f.y_disc + drawn_s;
  f.y_base = f.y_apex + m.cone_height * f.s;
  const double cx = f.cx;
  svg.text(20, 124, "Side view", {17, "start", true, metal, false});
  svg.text(20, 142,
           drawn_s > d.s * f.s ? "To scale, but for S, drawn larger: view A shows it to scale."
                               : "To scale.",
           {13, "start", false, note, false});

  svg.ellipse({cx, f.y_disc}, d.d / 2 * f.s, d.d / 2 * f.s * f.tilt, dashed());
  svg.ellipse({cx, f.y_base}, d.cmax / 2 * f.s, d.cmax / 2 * f.s * f.tilt, dashed());
  // The coax comes up the axis to the apex.
  svg.body += "<rect x=\"" + svg_number(cx - 4) + "\" y=\"" + svg_number(f.y_apex + 3) +
              "\" width=\"8\" height=\"" + svg_number(f.y_base + 26 - f.y_apex - 3) +
              "\" fill=\"#bbbbbb\"/>\n";
  side_radials(svg, m, f);
  // The feed, and the circle that view A enlarges.
  svg.line({cx, f.y_apex}, {cx, f.y_disc}, stroke(feed, 2.5));
  svg.circle({cx, (f.y_disc + f.y_apex) / 2}, 24,
             "fill=\"none\" " + stroke(feed, 1.5, " stroke-dasharray=\"4 3\""));
  svg.text(cx - 26, (f.y_disc + f.y_apex) / 2 + 26, "A", {15, "end", true, feed, false});
  side_d_and_lv(svg, m, f);
  return side_ls_and_cmax(svg, m, f);
}

// View A's notes under it, from x, y: S, Cmin, the clear space and the
// coax; returns where they end.
double apex_notes(Svg& svg, const Drawn& m, double x, double y, bool drawn_thinner) {
  const DesignResult& d = m.d;
  svg.marked(x, y, "S", both_units_text(m.system, d.s), "start");
  if (d.cmin == 0.0) {
    svg.text(x, y += 20, "Cmin 0: the cone's radials", {13, "start", true, dimension, false});
    svg.text(x, y += 17, "meet at a point on the axis", {13, "start", true, dimension, false});
  } else {
    svg.marked(x, y += 20, "Cmin", both_units_text(m.system, d.cmin), "start");
  }
  svg.marked(x, y += 20, "Disc hub", both_units_text(m.system, m.disc_hub), "start");
  if (d.s > m.tube_diameter) {
    svg.text(x, y += 22, "Clear space under the disc:", {13, "start", false, note, false});
    svg.text(x, y += 17, both_units_text(m.system, d.s - m.tube_diameter),
             {13, "start", false, note, false});
  } else {
    svg.text(x, y += 22, "No clear space under the disc:", {13, "start", true, warning, false});
    svg.text(x, y += 17, "the tubes overlap", {13, "start", true, warning, false});
  }
  if (drawn_thinner) {
    svg.text(x, y += 17, "(tubes drawn thinner than they are)", {13, "start", false, note, false});
  }
  svg.text(x, y += 22, "The coax comes up the axis: its", {13, "start", false, note, false});
  svg.text(x, y += 17, "shield to the cone, its centre", {13, "start", false, note, false});
  svg.text(x, y += 17, "conductor to the disc.", {13, "start", false, note, false});
  return y;
}

// View A, the apex enlarged beside the side view; returns where it ends.
double apex_view(Svg& svg, const Drawn& m) {
  const DesignResult& d = m.d;
  const double left = 530;
  const double right = 790;
  const double xc = 680;
  const double top = 108;
  // A point apex is drawn to the scale of a calculated apex ring, S being
  // 0.3 of its Cmin.
  const bool point = d.cmin == 0.0;
  // The ring 120 units across, or smaller where the disc hub would not fit
  // the frame at that scale (at most 104 units each side of the axis).
  const double t = std::min(point ? 36.0 / d.s : 120.0 / d.cmin, 208.0 / m.disc_hub);
  const double ring_half = point ? 0.0 : d.cmin / 2 * t;
  const double w_true = m.tube_diameter * t;
  const double w = std::clamp(w_true, 2.0, 34.0);
  const double yd = 200;
  const double yr = yd + d.s * t;
  svg.text((left + right) / 2, top + 22, "A: the apex, enlarged",
           {15, "middle", true, feed, false});
  // Cone radials from the ring's edge, as they leave it seen from the side,
  // 95 units down; the tubes are cut off at the frame.
  const double down = 95;
  svg.body += "<clipPath id=\"apex-frame\"><rect x=\"" + svg_number(left) + "\" y=\"" +
              svg_number(top) + "\" width=\"" + svg_number(right - left) + "\" height=\"" +
              svg_number(yr + down - top) + "\"/></clipPath>\n<g clip-path=\"url(#apex-frame)\">\n";
  for (const bool front : {false, true}) {
    for (int i = 0; i < m.cone; ++i) {
      const Azimuth u = radial_azimuth(i, m.cone);
      if ((u.sin > -1e-9) != front) {
        continue;
      }
      const PagePoint a{xc + d.cmin / 2 * t * u.cos, yr};
      const PagePoint b{a.x + down * m.rim / m.cone_height * u.cos, yr + down};
      svg.line(a, b,
               "class=\"detail-cone-radial\" " + stroke(front ? "#444444" : "#b0b0b0", w) +
                   " stroke-opacity=\"0.9\"");
    }
  }
  svg.line({xc - ring_half, yr}, {xc + ring_half, yr},
           stroke(metal, w, " stroke-linecap=\"round\""));
  svg.line({left + 70, yd}, {right, yd}, stroke(metal, w));
  const double hub_half = m.disc_hub / 2 * t;
  svg.body += "<rect class=\"detail-disc-hub\" x=\"" + svg_number(xc - hub_half) + "\" y=\"" +
              svg_number(yd - w / 2 - 2) + "\" width=\"" + svg_number(2 * hub_half) +
              "\" height=\"" + svg_number(w + 4) + "\" fill=\"#9a9996\" " + stroke(metal, 1) +
              "/>\n";
  svg.body += "</g>\n";
  svg.text(left + 70, yd - w / 2 - 6, "disc", {13, "start", false, note, false});
  // The feed between the two hubs.
  svg.line({xc, yr - w / 2}, {xc, yd + w / 2}, stroke(feed, 3));
  svg.dot({xc, (yd + yr) / 2}, 4.5, feed);
  svg.line({xc + 4, (yd + yr) / 2 - 4}, {xc + 22, yd - w / 2 - 12}, stroke(feed, 1.2));
  svg.text(xc + 24, yd - w / 2 - 14, "feed point", {13, "start", true, feed, false});
  // S, from the disc's centre line to the ring's.
  const double xs = xc - std::max(ring_half, 60.0) - std::max(w / 2, 4.0) - 10;
  svg.extension_line({xc - ring_half - w / 2 - 2, yr}, {xs - 6, yr});
  svg.dimension_line({xs, yd}, {xs, yr});
  svg.text(xs - 8, (yd + yr) / 2 + 6, "S", {16, "end", true, dimension, false});
  // Cmin, across the ring.
  if (!point) {
    const double y_cmin = yr + w / 2 + 20;
    svg.extension_line({xc - ring_half, yr + w / 2 + 2}, {xc - ring_half, y_cmin + 6});
    svg.extension_line({xc + ring_half, yr + w / 2 + 2}, {xc + ring_half, y_cmin + 6});
    svg.dimension_line({xc - ring_half, y_cmin}, {xc + ring_half, y_cmin});
    svg.text(xc, y_cmin + 20, "Cmin", {16, "middle", true, dimension, false, true});
  }

  double y = apex_notes(svg, m, left + 12, yr + down + 26, w < w_true);
  y += 12;
  svg.body += "<rect x=\"" + svg_number(left) + "\" y=\"" + svg_number(top) + "\" width=\"" +
              svg_number(right - left) + "\" height=\"" + svg_number(y - top) +
              "\" fill=\"none\" " + stroke(feed, 1.5) + "/>\n";
  return y;
}

// The views along the axis from top; returns where their captions end.
double axis_views(Svg& svg, const Drawn& m, double top) {
  const DesignResult& d = m.d;
  // Views along the axis: disc and cone to one scale, the apex ring larger.
  const double y0 = top;
  svg.text(20, y0, "Along the axis", {17, "start", true, metal, false});
  svg.text(20, y0 + 20,
           "Each gap runs along its circle, from the centre of one radial to the centre of the "
           "next.",
           {13, "start", false, note, false});
  const double cy = y0 + 183;
  // Disc and cone to one scale, the larger of them 110 units across.
  const double r_frame = 110;
  const double a_scale = r_frame / (std::max(d.cmax, d.d) / 2);  // units per inch
  const double r_cone = d.cmax / 2 * a_scale;
  const std::string gap_style = stroke(gap_colour, 5, " stroke-linecap=\"round\"");
  auto caption = [&](double x, const std::string& gap_name, double gap,
                     const std::string& circ_name, double circ) {
    double y = cy + r_frame + 34;
    svg.text(x, y, gap_name, {14, "middle", true, gap_text, false});
    svg.text(x, y += 18, both_units_text(m.system, gap), {14, "middle", false, gap_text, false});
    svg.text(x, y += 20, "on Circumference " + circ_name, {13, "middle", false, note, false});
    svg.text(x, y += 17, both_units_text(m.system, circ), {13, "middle", false, note, false});
  };
  {
    const double x = 140;
    const double r = d.d / 2 * a_scale;
    svg.text(x, y0 + 50, "Disc: " + std::to_string(m.disc) + " radials on a hub, from above",
             {14, "middle", false, metal, false});
    svg.circle({x, cy}, r, dashed());
    for (int i = 0; i < m.disc; ++i) {
      const Azimuth u = radial_azimuth(i, m.disc);
      const PagePoint tip{x + r * u.cos, cy + r * u.sin};
      svg.line({x, cy}, tip, "class=\"axis-disc-radial\" " + stroke(metal, 2.5));
      svg.dot(tip, 3.5, metal);
    }
    svg.circle({x, cy}, std::max(m.disc_hub / 2 * a_scale, 3.0),
               "class=\"axis-disc-hub\" fill=\"#9a9996\" " + stroke(metal, 1));
    svg.arc({x, cy}, r, 0, radial_azimuth(1, m.disc).radians, gap_style);
    caption(x, "gap at disc tips", d.gap_disc_at_tips, "D", d.circ_d);
  }
  {
    const double x = 400;
    const double r_ring = d.cmin / 2 * a_scale;
    svg.text(x, y0 + 50, "Cone: " + std::to_string(m.cone) + " radials, from below",
             {14, "middle", false, metal, false});
    svg.circle({x, cy}, r_cone, dashed());
    svg.circle({x, cy}, r_ring, "fill=\"none\" " + stroke(metal, 2.5));
    for (int i = 0; i < m.cone; ++i) {
      const Azimuth u = radial_azimuth(i, m.cone);
      const PagePoint a{x + r_ring * u.cos, cy + r_ring * u.sin};
      const PagePoint tip{x + r_cone * u.cos, cy + r_cone * u.sin};
      svg.line(a, tip, "class=\"axis-cone-radial\" " + stroke(metal, 2.5));
      svg.dot(tip, 3.5, metal);
    }
    svg.arc({x, cy}, r_cone, 0, radial_azimuth(1, m.cone).radians, gap_style);
    caption(x, "gap at cone tips", d.gap_cone_at_tips, "Cmax", d.circ_cmax);
  }
  if (d.cmin == 0.0) {
    const double x = 660;
    svg.text(x, cy - 8, "No apex ring: the cone's", {14, "middle", false, metal, false});
    svg.text(x, cy + 12, "radials meet at a point", {14, "middle", false, metal, false});
  } else {
    const double x = 660;
    const double r_ring = 50;
    const double t = r_ring / (d.cmin / 2);
    const double w = std::clamp(m.tube_diameter * t, 2.0, 34.0);
    svg.text(x, y0 + 50, "Apex ring, enlarged, from below", {14, "middle", false, metal, false});
    for (int i = 0; i < m.cone; ++i) {
      const Azimuth u = radial_azimuth(i, m.cone);
      const PagePoint a{x + r_ring * u.cos, cy + r_ring * u.sin};
      const PagePoint b{x + r_cone * u.cos, cy + r_cone * u.sin};
      svg.line(a, b,
               "class=\"axis-apex-radial\" " + stroke("#444444", w) + " stroke-opacity=\"0.85\"");
    }
    svg.circle({x, cy}, r_ring, "fill=\"none\" " + stroke(metal, w));
    svg.arc({x, cy}, r_ring, 0, radial_azimuth(1, m.cone).radians, stroke(gap_colour, 4));
    caption(x, "gap at Cmin", d.gap_cone_at_cmin, "Cmin", d.circ_cmin);
  }
  return cy + r_frame + 34 + 55;
}

// The radials' sag past the rules' limit, after y; returns where it ends
// (y when within it).
double sag_warning(Svg& svg, const Drawn& m, double y) {
  const BuiltMetal built{&m.d, m.disc, m.cone, m.tube_diameter, m.disc_hub};
  const RadialSag sag = radial_sag_of(built, m.rules);
  if (!sags_too_far(sag, m.rules.sag)) {
    return y;
  }
  const std::string tube = tube_name_text(m.tube_diameter, "", m.system);
  svg.text(20, y += 21, "Too weak to hold its shape:", {14, "start", true, warning, false});
  const std::vector<std::string> lines =
      wrapped((m.cuts.stock == "wire" ? strung_wire_sag_text(sag, tube, m.rules.sag, m.system)
                                      : sag_text(sag, tube, m.rules.sag, m.system)) +
                  ".",
              line_chars - 2);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    svg.text(i == 0 ? 20 : 32, y += i == 0 ? 20 : 18, (i == 0 ? "- " : "") + lines[i],
             {14, "start", false, warning, false});
  }
  return y;
}

// What to cut and the notes, from top; returns where they end.
double cut_list(Svg& svg, const Drawn& m, double top) {
  const DesignResult& d = m.d;
  // What to cut.
  double y = top;
  const Style line_style{14, "start", false, metal, false};
  svg.text(20, y, "What to cut", {17, "start", true, metal, false});
  if (any_given(m.given)) {
    svg.text(20, y += 22,
             "Lengths you gave, in the place of the calculator's: " + given_names(m.given) + ".",
             {14, "start", true, dimension, false});
  }
  const CutList& cuts = m.cuts;
  svg.text(20, y += 24,
           "- a disc hub " + both_units_text(m.system, cuts.disc_hub.inches) +
               " across, a plate or ring for " +
               (cuts.disc_radial.count == 1
                    ? "the disc radial"
                    : "the " + std::to_string(cuts.disc_radial.count) + " disc radials") +
               " around its rim" + (cuts.disc_hub.given ? " (given)" : ""),
           line_style);
  svg.text(20, y += 21,
           "- " + std::to_string(cuts.disc_radial.count) + " disc radials, each (D - hub) / 2 = " +
               both_units_text(m.system, cuts.disc_radial.inches) +
               " from the hub's rim to its tip",
           line_style);
  svg.text(20, y += 21,
           "- " + std::to_string(cuts.cone_radial.count) +
               " cone radials, each Ls = " + both_units_text(m.system, cuts.cone_radial.inches) +
               (cuts.point ? " from the point where they meet to its tip"
                           : " from the apex ring to its tip"),
           line_style);
  svg.text(20, y += 21,
           "- in all " + total_text(m.system, cuts.total) + " of " + cuts.stock +
               " for the radials, plus what goes into their fixings",
           line_style);
  svg.text(20, y += 21,
           "Built so, the cone stands " + both_units_text(m.system, cuts.cone_height) +
               (cuts.point ? " from its point" : " from the apex ring") +
               " down to the plane of its tips;",
           line_style);
  svg.text(20, y += 19, "Lv is a quarter wave at Fmin, not a length to cut or to build to.",
           line_style);

  y += 14;
  if (cuts.breaches.empty()) {
    for (const std::string& line :
         wrapped("The metal leaves its clearances: " +
                     clearance_length_text(m.rules.min_gap, m.system) +
                     " under the disc (--min-gap), " +
                     clearance_length_text(m.rules.min_clearance, m.system) +
                     " between neighbouring tubes (--min-clearance).",
                 line_chars)) {
      svg.text(20, y += 21, line, {14, "start", false, note, false});
    }
  } else {
    svg.text(20, y += 21,
             "Closer than a builder can keep apart:", {14, "start", true, warning, false});
    for (const std::string& breach : cuts.breaches) {
      const std::vector<std::string> lines = wrapped(breach, line_chars - 2);
      for (std::size_t i = 0; i < lines.size(); ++i) {
        svg.text(i == 0 ? 20 : 32, y += i == 0 ? 20 : 18, (i == 0 ? "- " : "") + lines[i],
                 {14, "start", false, warning, false});
      }
    }
  }
  y = sag_warning(svg, m, y);
  if (d.ratio_too_small) {
    svg.text(20, y += 21,
             "Ls / Cmin is " + report_figure(d.ratio) +
                 ", not above 22: varnolt advises a smaller Cmin.",
             {14, "start", true, warning, false});
  }
  svg.text(20, y += 24,
           "Fc " + report_figure(d.fc) + " MHz; a low radiation angle up to " +
               report_figure(d.four_fmin) + " MHz; a 10:1 bandwidth up to " +
               report_figure(d.ten_fmin) + " MHz.",
           {13, "start", false, note, false});
  return y;
}

// The report's line with its label (before label_width) as label.
std::string relabelled(const std::string& line, std::string_view label) {
  assert(label.size() <= label_width && line.size() > label_width);
  return std::string(label) + std::string(label_width - label.size(), ' ') +
         line.substr(label_width);
}

// The report's lines as the drawing shows them: a point apex's Cmin as
// the point it is, and its S as what it is, given or the calculated
// design's, where the calculator would say 0.3 * Cmin.
std::vector<std::string> shown_length_lines(const Drawn& m) {
  std::vector<std::string> lines = report_length_lines(m.d);
  if (!point_apex(m.given)) {
    return lines;
  }
  for (std::string& line : lines) {
    if (line.starts_with("Cmin (")) {
      line = relabelled(line, "Cmin 0 (a point)");
    } else if (line.starts_with("S (")) {
      line = relabelled(line, m.given.s ? "S (Disc-To-Cone Space = Your Specification)"
                                        : "S (Disc-To-Cone Space = the calculated design's)");
    }
  }
  return lines;
}

// The report's lines from top; returns where they end.
double report_lines(Svg& svg, const Drawn& m, double top) {
  // The report's own lines for every length.
  double y = top;
  svg.text(20, y,
           any_given(m.given) ? "The lengths as varnolt's report would print them, yours among them"
                              : "The report's lengths, as varnolt prints them",
           {17, "start", true, metal, false});
  for (const std::string& report_line : shown_length_lines(m)) {
    y += 19;
    svg.text(20, y, report_line, {12, "start", false, metal, true});
    const std::string_view f = std::string_view(report_line).substr(label_width + 3);
    svg.text(780, y, millimetres(f.substr(0, f.size() - 7)) + " mm",
             {12, "end", false, note, true});
  }
  return y;
}

}  // namespace

std::string millimetres(std::string_view figure) {
  const bool negative = figure.starts_with('-');
  // The figure in thousandths of an inch, times 254, is in ten-thousandths
  // of a tenth of a millimetre: exact, whatever the figure's length.
  std::string digits;
  for (const char c : figure.substr(negative ? 1 : 0)) {
    if (c != '.') {
      digits += c;
    }
  }
  assert(figure.size() >= 5 && figure[figure.size() - 4] == '.');
  std::string product;  // least significant digit first
  int carry = 0;
  for (auto c = digits.rbegin(); c != digits.rend(); ++c) {
    const int v = (*c - '0') * 254 + carry;
    product += static_cast<char>('0' + v % 10);
    carry = v / 10;
  }
  for (; carry != 0; carry /= 10) {
    product += static_cast<char>('0' + carry % 10);
  }
  const bool up = product.size() >= 3 && product[2] >= '5';
  std::string tenths = product.size() > 3 ? product.substr(3) : "";
  for (std::size_t i = 0; up; ++i) {
    if (i == tenths.size()) {
      tenths += '1';
      break;
    }
    if (tenths[i] == '9') {
      tenths[i] = '0';
    } else {
      ++tenths[i];
      break;
    }
  }
  while (tenths.size() > 2 && tenths.back() == '0') {
    tenths.pop_back();
  }
  while (tenths.size() < 2) {
    tenths += '0';
  }
  // Built by appending: GCC 12 warns falsely (-Wrestrict) on an insert.
  std::string text = negative ? "-" : "";
  text.append(tenths.rbegin(), std::prev(tenths.rend()));
  text += '.';
  text += tenths.front();
  return text;
}

Drawing design_drawing(const DesignInputs& inputs, double tube_diameter, const GivenLengths& given,
                       LengthSystem system, const ClearanceRules& rules, bool wire) {
  assert(inputs.disc_radials >= 1 && inputs.cone_radials >= 1 && tube_diameter > 0);
  Drawing drawing;
  CutListOutcome built = cut_list_of(inputs, tube_diameter, given, system, rules, wire);
  if (!built.list) {
    drawing.refusal = std::move(built.refusal);
    return drawing;
  }
  const double disc_hub = built.list->disc_hub.inches;
  drawing.breaches = built.list->breaches;
  const Drawn m{built.geometry->design,
                given,
                inputs.disc_radials,
                inputs.cone_radials,
                tube_diameter,
                built.geometry->rim,
                built.geometry->cone_height,
                system,
                disc_hub,
                rules,
                std::move(*built.list)};

  Svg svg;
  heading(svg, m, inputs.fmin);
  const double side_end = side_view(svg, m);
  const double views_end = std::max(side_end, apex_view(svg, m));
  const double axis_end = axis_views(svg, m, views_end + 40);
  const double cut_end = cut_list(svg, m, axis_end + 45);
  const double total_height = std::ceil(report_lines(svg, m, cut_end + 44) + 24);

  drawing.svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"" +
      svg_number(total_height) + "\" viewBox=\"0 0 800 " + svg_number(total_height) +
      "\" font-family=\"DejaVu Sans, Arial, Helvetica, sans-serif\">\n"
      "<title>Disc-cone for Fmin " +
      xml_escaped(mhz_text(inputs.fmin)) +
      " MHz: every length of the varnolt report where it is measured</title>\n"
      "<desc>A side view with the apex enlarged, views along the axis with the radials and the "
      "gaps between them, what to cut, and the report's lines for every length, in inches and "
      "millimetres.</desc>\n"
      "<defs><marker id=\"arrow\" viewBox=\"0 0 10 10\" refX=\"10\" refY=\"5\" markerWidth=\"7\" "
      "markerHeight=\"7\" orient=\"auto-start-reverse\" markerUnits=\"userSpaceOnUse\">"
      "<path d=\"M0,0 L10,5 L0,10 z\" fill=\"" +
      std::string(dimension) + "\"/></marker></defs>\n<rect width=\"800\" height=\"" +
      svg_number(total_height) + "\" fill=\"white\"/>\n" + svg.body + "</svg>\n";
  return drawing;
}

}  // namespace varnolt::sim
