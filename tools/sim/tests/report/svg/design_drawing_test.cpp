// SPDX-License-Identifier: MIT
// The drawing is read back as a browser would place it: its texts for the
// figures, its lines for the geometry, measured against the design's own
// lengths and the report's printed figures, not against a stored drawing.
#include "report/svg/design_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "dimension_rules.h"
#include "model/wire_model.h"
#include "support/occurrences.h"

namespace varnolt::sim {
namespace {

using varnolt_test::occurrences;

DesignInputs inputs(double fmin, int disc = 4, int cone = 8, double cmin = 0.0) {
  DesignInputs in;
  in.fmin = fmin;
  in.cmin_entered = cmin;
  in.disc_radials = static_cast<std::int16_t>(disc);
  in.cone_radials = static_cast<std::int16_t>(cone);
  return in;
}

std::string drawing_of(const DesignInputs& in, double tube_diameter = 0.25) {
  const Drawing d = design_drawing(in, tube_diameter);
  EXPECT_EQ(d.refusal, "");
  return d.svg;
}

bool has(const std::string& svg, const std::string& part) {
  return svg.find(part) != std::string::npos;
}

// Whether the parts stand in the text one after the other, in this order.
bool in_order(const std::string& svg, const std::vector<std::string>& parts) {
  std::size_t at = 0;
  for (const std::string& part : parts) {
    at = svg.find(part, at);
    if (at == std::string::npos) {
      return false;
    }
  }
  return true;
}

struct Line {
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
  double length() const { return std::hypot(x2 - x1, y2 - y1); }
};

double attribute(const std::string& element, const std::string& name) {
  const auto at = element.find(" " + name + "=\"");
  EXPECT_NE(at, std::string::npos) << name << " in " << element;
  return std::stod(element.substr(at + name.size() + 3));
}

// Every line of the class, in the order drawn.
std::vector<Line> lines_of(const std::string& svg, const std::string& cls) {
  std::vector<Line> lines;
  const std::string tag = " class=\"" + cls + "\"";
  for (auto at = svg.find(tag); at != std::string::npos; at = svg.find(tag, at + 1)) {
    const auto start = svg.rfind("<line", at);
    const std::string element = svg.substr(start, svg.find("/>", at) - start);
    lines.push_back({attribute(element, "x1"), attribute(element, "y1"), attribute(element, "x2"),
                     attribute(element, "y2")});
  }
  return lines;
}

TEST(DesignDrawing, MillimetresOfAPrintedFigure) {
  struct Case {
    std::string_view figure;
    std::string_view want;
    std::string_view why;
  };
  const Case cases[] = {
      {"28.340", "719.8", "719.836"},
      {"0.250", "6.4",
       "6.35 exactly: a tie goes away from zero, though 0.25 * 25.4 is 6.349999..."},
      {"0.750", "19.1", "19.05, the same tie for 3/4 inch"},
      {"-0.250", "-6.4", "and for a negative figure"},
      {"0.002", "0.1", "0.0508: rounds up to the first tenth"},
      {"0.001", "0.0", "0.0254: below half a tenth"},
      {"0.000", "0.0", "zero keeps its tenth"},
      {"1.969", "50.0", "50.0126: a trailing zero stays"},
      {"39.366", "999.9", "999.8964: no carry"},
      {"39.370", "1000.0", "999.998: the carry runs through every digit"},
      {"100000000000000000000000000000.000", "2540000000000000000000000000000.0",
       "far beyond 64 bits, still exact"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(millimetres(c.figure), c.want) << c.figure;
  }
}

// The 100 MHz example's figures, as the report prints them (and their mm,
// worked out by hand from the printed decimals).
TEST(DesignDrawing, EveryReportLengthWithItsMillimetres) {
  const std::string svg = drawing_of(inputs(100));
  // On the metal: the mark, then the figure and the mm.
  for (const char* marked :
       {"D</tspan> 22.336 in (567.3 mm)<", "Cmax</tspan> 31.909 in (810.5 mm)<",
        "S</tspan> 0.433 in (11.0 mm)<", "Cmin</tspan> 1.444 in (36.7 mm)<"}) {
    EXPECT_TRUE(has(svg, marked)) << marked;
  }
  // Lv and Ls stand in three lines beside their dimension lines.
  EXPECT_TRUE(in_order(
      svg, {">Lv<", ">28.340 in<", ">719.8 mm<", ">Ls<", ">31.909 in<", ">810.5 mm<", ">Cmax<"}));
  // Under the views along the axis.
  for (const char* caption :
       {">gap at disc tips<", ">17.543 in (445.6 mm)<", ">on Circumference D<",
        ">70.171 in (1782.3 mm)<", ">gap at cone tips<", ">12.531 in (318.3 mm)<",
        ">on Circumference Cmax<", ">100.244 in (2546.2 mm)<", ">gap at Cmin<",
        ">0.567 in (14.4 mm)<", ">on Circumference Cmin<", ">4.536 in (115.2 mm)<"}) {
    EXPECT_EQ(occurrences(svg, caption), 1U) << caption;
  }
  // The report's own lines, spaces and all, each with its mm.
  const std::map<std::string, std::string> report{
      {"Lv (Vertical Height of Cone = 1/4 wavelength at Fmin):  28.340 inches", "719.8"},
      {"Ls (Slant Height of Cone = 1/4 wavelength at Fcutoff):  31.909 inches", "810.5"},
      {"Cmax (Max Diameter of Cone = Ls)                     :  31.909 inches", "810.5"},
      {"D (Diameter of Disc =  0.7 * Cmax)                   :  22.336 inches", "567.3"},
      {"Cmin (Min Diameter of Cone = Ls / 22.1)              :  1.444 inches", "36.7"},
      {"S (Disc-To-Cone Space = 0.3 * Cmin)                  :  0.433 inches", "11.0"},
      {"Circumference Cmin  (Apex of Cone)                   :  4.536 inches", "115.2"},
      {"Circumference Cmax  (Base of Cone)                   :  100.244 inches", "2546.2"},
      {"Circumference D     (Disc)                           :  70.171 inches", "1782.3"},
      {"Center-to-Center Gap Between Cone Radials at Cmin    :  0.567 inches", "14.4"},
      {"Center-to-Center Gap Between Cone Radials at Tips    :  12.531 inches", "318.3"},
      {"Center-to-Center Gap Between Disc Radials at Tips    :  17.543 inches", "445.6"},
  };
  for (const auto& [line, mm] : report) {
    const auto at = svg.find(">" + line + "</text>");
    ASSERT_NE(at, std::string::npos) << line;
    const auto next = svg.find("<text", at);
    EXPECT_EQ(svg.substr(svg.find('>', next) + 1, mm.size() + 4), mm + " mm<") << line;
  }
  EXPECT_EQ(occurrences(svg, " inches</text>"), 12U) << "the length lines, and only they";
  EXPECT_EQ(occurrences(svg, "Your Specification"), 0U);
}

// In the metric system every length is in millimetres first, the report's
// inches after it, and the long ones in metres; the report's own lines at
// the foot stay as the report prints them.
TEST(DesignDrawing, TheMetricSystemPutsMillimetresFirst) {
  const Drawing vhf = design_drawing(inputs(100), 0.25, {}, LengthSystem::metric);
  ASSERT_EQ(vhf.refusal, "");
  EXPECT_TRUE(has(vhf.svg, ">- a disc hub 10.4 mm (0.409 in) across, a plate or ring for the 4 "));
  EXPECT_TRUE(has(vhf.svg, ">- 4 disc radials, each (D - hub) / 2 = 278.5 mm (10.963 in) from "));
  EXPECT_TRUE(has(vhf.svg, ">- in all 7.598 m (299.124 in) of tube"));
  EXPECT_TRUE(
      has(vhf.svg, ">The metal leaves its clearances: 2 mm under the disc (--min-gap), 1 mm "));
  EXPECT_TRUE(has(vhf.svg, ">Lengths in millimetres (metres from 10 m on), the inches of the "));
  EXPECT_TRUE(in_order(vhf.svg, {">Ls<", ">810.5 mm<", ">31.909 in<"}));
  EXPECT_TRUE(
      has(vhf.svg, ">Ls (Slant Height of Cone = 1/4 wavelength at Fcutoff):  31.909 inches<"));
  const Drawing hf = design_drawing(inputs(3.5), 0.25, {}, LengthSystem::metric);
  ASSERT_EQ(hf.refusal, "");
  EXPECT_TRUE(has(hf.svg, ">- in all 217.652 m (8568.957 in) of tube"));
}

TEST(DesignDrawing, WhatToCut) {
  const std::string svg = drawing_of(inputs(100));
  // The disc's radials around the smallest hub for 4 tubes of 1/4 in 1 mm
  // apart, (6.35 + 1) mm / sin(45 degrees), each cut from its rim.
  EXPECT_TRUE(has(svg,
                  ">- a disc hub 0.409 in (10.4 mm) across, a plate or ring for the 4 disc "
                  "radials around its rim<"));
  EXPECT_TRUE(has(svg,
                  ">- 4 disc radials, each (D - hub) / 2 = 10.963 in (278.5 mm) from the "
                  "hub's rim to its tip<"));
  EXPECT_TRUE(has(svg, "Disc hub</tspan> 0.409 in (10.4 mm)<")) << "marked in view A";
  EXPECT_TRUE(has(svg, ">- 8 cone radials, each Ls = 31.909 in (810.5 mm) from the apex ring"));
  // The tube in all, from the exact lengths: within the printed figures'
  // rounding of 4 (D - hub) / 2 + 8 Ls = 299.124 in, in feet first as tube
  // is bought.
  const auto at = svg.find(">- in all ");
  ASSERT_NE(at, std::string::npos);
  EXPECT_NEAR(std::stod(svg.substr(at + 10)), (4 * 10.963 + 8 * 31.909) / 12, 12 * 0.0005 / 12);
  const auto inches = svg.find(" ft (", at);
  ASSERT_NE(inches, std::string::npos);
  EXPECT_NEAR(std::stod(svg.substr(inches + 5)), 4 * 10.963 + 8 * 31.909, 12 * 0.0005);
  EXPECT_TRUE(has(svg, " in, 7.598 m) of tube for the radials"));
  EXPECT_TRUE(has(drawing_of(inputs(3.5)), ">- in all 714.080 ft (8568.957 in, 217.652 m) of tube"))
      << "an HF cut list's total in feet, not a four-figure count of inches";
  // The cone built to Ls and Cmax on a ring of Cmin stands below Lv.
  EXPECT_TRUE(has(svg, "the cone stands 28.038 in (712.2 mm) from the apex ring down"));
  EXPECT_TRUE(has(svg,
                  ">Fc 88.816 MHz; a low radiation angle up to 400.000 MHz; a 10:1 "
                  "bandwidth up to 1000.000 MHz.<"));

  EXPECT_FALSE(has(svg, "Closer than a builder"));
  EXPECT_TRUE(has(svg,
                  ">The metal leaves its clearances: 0.0787 in (2 mm) under the disc (--min-gap), "
                  "0.0394 in (1 mm)<"));
  // Each broken rule, wrapped to the page, the first line marked.
  const std::string crowded = drawing_of(inputs(146, 16, 16));
  EXPECT_TRUE(in_order(crowded, {">Closer than a builder can keep apart:<",
                                 ">- 0.0467 in (1.19 mm) of clear space under the disc, above the "
                                 "apex ring, less than<",
                                 ">- the 16 cone radials at the apex ring touch: their centre "
                                 "lines are 0.193 in (4.9 mm)<"}));
  // A hub given is drawn and cut for as given, and judged by the rules.
  GivenLengths small_hub;
  small_hub.disc_hub = GivenLength{20.0 / 25.4, "mm"};
  const Drawing hub = design_drawing(inputs(146, 24, 12), 0.125, small_hub);
  ASSERT_EQ(hub.refusal, "");
  EXPECT_TRUE(has(hub.svg,
                  ">- a disc hub 0.787 in (20.0 mm) across, a plate or ring for the 24 "
                  "disc radials around its rim (given)<"));
  EXPECT_TRUE(has(hub.svg, ">- the 24 disc radials at the rim of the disc hub (0.787 in (20 mm)"));
  GivenLength wide{20.0, "in"};
  small_hub.disc_hub = wide;
  EXPECT_EQ(design_drawing(inputs(146, 24, 12), 0.125, small_hub).refusal,
            "the disc hub (20 in across) is not smaller than the disc, D (15.3 in): its radials "
            "would have no length.");
}

// The radials' sag under their own weight is warned of past --max-sag,
// whoever chose the tube, the first line marked, beside the clearances.
TEST(DesignDrawing, RadialsThatSagPastTheLimit) {
  struct Case {
    double tube;
    SagRule sag;
    LengthSystem system;
    std::vector<std::string> want;  // empty: no warning
    const char* why;
  };
  const Case cases[] = {
      {0.25, {}, LengthSystem::imperial, {}, "1/4 in tube at 100 MHz sags 3.9 mm"},
      {0.09375,
       {},
       LengthSystem::imperial,
       {">Too weak to hold its shape:<",
        ">- the 31.9 in (810 mm) cone radials of 0.0938 in aluminium rod sag about 1.1 in (28 mm) "
        "at<",
        ">their tips under their own weight, more than --max-sag 0.197 in (5 mm): use a thicker "
        "tube<",
        ">(--tube).<"},
       "3/32 in rod sags 28 mm, past 5 mm"},
      {0.09375,
       {Metal::aluminium, 30 / 25.4, 0},
       LengthSystem::imperial,
       {},
       "within --max-sag 30mm"},
      {0.25,
       {Metal::copper, 5 / 25.4, 0},
       LengthSystem::metric,
       {">Too weak to hold its shape:<",
        ">- the 810 mm cone radials of 6.35 mm copper rod sag about 7.7 mm at their tips under "
        "their<"},
       "copper sags 3.3 times as heavy for 1.7 times as stiff: 7.7 mm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ClearanceRules rules;
    rules.sag = c.sag;
    const Drawing d = design_drawing(inputs(100), c.tube, {}, c.system, rules);
    ASSERT_EQ(d.refusal, "");
    if (c.want.empty()) {
      EXPECT_FALSE(has(d.svg, "Too weak")) << d.svg;
    } else {
      EXPECT_TRUE(in_order(d.svg, c.want)) << d.svg;
      EXPECT_TRUE(in_order(d.svg, {"The metal leaves its clearances", "Too weak", ">Fc "}));
    }
  }
}

TEST(DesignDrawing, ASpecifiedCminAndItsWarning) {
  const std::string svg = drawing_of(inputs(100, 4, 8, 2.0));
  EXPECT_TRUE(has(svg, ">Cmin (Min Diameter of Cone = Your Specification)     :  2.000 inches<"));
  EXPECT_TRUE(has(svg, "Cmin</tspan> 2.000 in (50.8 mm)<"));
  EXPECT_TRUE(has(svg, ">Ls / Cmin is 15.954, not above 22: varnolt advises a smaller Cmin.<"));
  EXPECT_FALSE(has(drawing_of(inputs(100, 4, 8, 1.0)), "advises a smaller Cmin"))
      << "a ratio of 31.909 is fine";
}

// Lengths the builder gave are named, and a point apex is drawn as one:
// no apex ring, no note on cone radials that meet there by design, and
// no figure that is not a number.
TEST(DesignDrawing, GivenLengthsAndAPointApex) {
  GivenLengths given;
  given.cmin = GivenLength{0.0, ""};
  given.ls = GivenLength{230.0, ""};
  const Drawing d = design_drawing(inputs(14, 8, 8), 0.0808, given);
  ASSERT_FALSE(d.svg.empty()) << d.refusal;
  EXPECT_EQ(occurrences(d.svg, "Lengths you gave, in the place of the calculator's: Ls, Cmin."),
            1U);
  EXPECT_EQ(occurrences(d.svg, "No apex ring"), 1U);
  EXPECT_EQ(occurrences(d.svg, "cone radials at the apex ring"), 0U)
      << "no note on the tubes where they meet";
  EXPECT_EQ(occurrences(d.svg, "from the point where they meet to its tip"), 1U);
  EXPECT_EQ(occurrences(d.svg, ">230.000 in<"), 1U) << "Ls on the side view as given";
  EXPECT_EQ(occurrences(d.svg, "nan"), 0U);
  EXPECT_EQ(occurrences(d.svg, "inf"), 0U);
  const Drawing plain = design_drawing(inputs(14, 8, 8), 0.0808);
  EXPECT_EQ(occurrences(plain.svg, "Lengths you gave"), 0U);
  EXPECT_EQ(occurrences(plain.svg, "No apex ring"), 0U);
}

// A point apex is one thing everywhere on the page: the report's table
// calls its Cmin a point and its S what it is (given, or the calculated
// design's), never 0.3 * Cmin; the cut list cuts the cone radials from the
// point and stands the cone from it; a wire named by its gauge is cut as
// wire, not tube.
TEST(DesignDrawing, ThePointApexAndTheWireAreSaidAsTheyAre) {
  struct Case {
    bool given_s;
    bool wire;
    std::vector<std::string> want;
    std::vector<std::string> not_there;
    std::string_view why;
  };
  const Case cases[] = {
      {false,
       false,
       {">Cmin 0 (a point)                                     :  0.000 inches<",
        ">S (Disc-To-Cone Space = the calculated design's)     :  0.297 inches<",
        ">Built so, the cone stands 18.927 in (480.7 mm) from its point down to the plane of its "
        "tips;<",
        " of tube for the radials, plus what goes into their fixings<"},
       {"Your Specification", "0.3 * Cmin", "from the apex ring", "of wire"},
       "S by default is the calculated design's"},
      {true,
       false,
       {">S (Disc-To-Cone Space = Your Specification)          :  0.500 inches<"},
       {"0.3 * Cmin", "the calculated design's"},
       "S given is the builder's"},
      {false,
       true,
       {">4 disc and 8 cone radials of wire 0.064 in (1.6 mm) across<",
        " of wire for the radials, plus what goes into their fixings<"},
       {"of tube"},
       "--wire cuts wire"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    GivenLengths given;
    given.cmin = GivenLength{0.0, ""};
    if (c.given_s) {
      given.s = GivenLength{0.5, "in"};
    }
    const Drawing d = design_drawing(inputs(146), 0.064, given, LengthSystem::imperial, {}, c.wire);
    ASSERT_EQ(d.refusal, "");
    for (const std::string& part : c.want) {
      EXPECT_EQ(occurrences(d.svg, part), 1U) << part;
    }
    for (const std::string& part : c.not_there) {
      EXPECT_EQ(occurrences(d.svg, part), 0U) << part;
    }
  }
  EXPECT_EQ(occurrences(drawing_of(inputs(146)),
                        ">S (Disc-To-Cone Space = 0.3 * Cmin)                  :  0.297 inches<"),
            1U)
      << "an apex ring's S is the calculator's, as its report says";
}

// The places where the metal breaks the clearances are the drawing's
// record as well as its text, so that the console says what the page does.
TEST(DesignDrawing, TheBreachesAreTheCutListsToo) {
  const Drawing crowded = design_drawing(inputs(146, 16, 16), 0.25);
  ASSERT_EQ(crowded.breaches.size(), 2U);
  EXPECT_EQ(crowded.breaches[1],
            "the 16 cone radials at the apex ring touch: their centre lines are 0.193 in (4.9 mm) "
            "apart, not more than the tube's diameter (0.25 in (6.35 mm)). A larger Cmin (--cmin), "
            "fewer cone radials or a thinner tube parts them.");
  EXPECT_TRUE(design_drawing(inputs(100), 0.25).breaches.empty());
}

TEST(DesignDrawing, RadialsAtTheirCount) {
  struct Case {
    int disc;
    int cone;
  };
  for (const Case c : {Case{1, 1}, Case{4, 8}, Case{16, 16}, Case{999, 3}}) {
    SCOPED_TRACE(std::to_string(c.disc) + "/" + std::to_string(c.cone));
    const std::string svg = drawing_of(inputs(100, c.disc, c.cone), 0.001);
    const auto n = [&](const char* cls) { return lines_of(svg, cls).size(); };
    EXPECT_EQ(n("side-disc-radial"), static_cast<std::size_t>(c.disc));
    EXPECT_EQ(n("axis-disc-radial"), static_cast<std::size_t>(c.disc));
    EXPECT_EQ(n("side-cone-radial"), static_cast<std::size_t>(c.cone));
    EXPECT_EQ(n("detail-cone-radial"), static_cast<std::size_t>(c.cone));
    EXPECT_EQ(n("axis-cone-radial"), static_cast<std::size_t>(c.cone));
    EXPECT_EQ(n("axis-apex-radial"), static_cast<std::size_t>(c.cone));
    EXPECT_TRUE(has(svg, ">Disc: " + std::to_string(c.disc) + " radials on a hub, from above<"));
    EXPECT_TRUE(has(svg, ">Cone: " + std::to_string(c.cone) + " radials, from below<"));
  }
}

TEST(DesignDrawing, ViewsToScale) {
  const DesignInputs in = inputs(100, 16, 12, 3.0);
  const DesignResult d = compute_design(in);
  const std::string svg = drawing_of(in, 0.05);

  // Side view: the radial along +x, the longest reach of each set, shows D/2
  // and the cone's slant Ls from the ring at Cmin / 2 to the tips at Cmax / 2.
  const std::vector<Line> disc = lines_of(svg, "side-disc-radial");
  const std::vector<Line> cone = lines_of(svg, "side-cone-radial");
  auto reach = [](const std::vector<Line>& lines) {
    Line best = lines.front();
    for (const Line& l : lines) {
      best = l.x2 > best.x2 ? l : best;
    }
    return best;
  };
  const Line disc_x = reach(disc);
  const Line cone_x = reach(cone);
  const double scale = (disc_x.x2 - disc_x.x1) / (d.d / 2);
  EXPECT_NEAR(cone_x.length() / scale, d.ls, 0.02);
  EXPECT_NEAR((cone_x.x1 - disc_x.x1) / scale, d.cmin / 2, 0.02);
  EXPECT_NEAR((cone_x.x2 - disc_x.x1) / scale, d.cmax / 2, 0.02);
  EXPECT_EQ(disc_x.y1, disc_x.y2) << "the radial along +x lies in the disc's plane";

  // Along the axis: radials evenly spaced from the first along +x, the disc
  // and the cone to one scale.
  const std::vector<Line> from_above = lines_of(svg, "axis-disc-radial");
  const std::vector<Line> from_below = lines_of(svg, "axis-cone-radial");
  ASSERT_EQ(from_above.size(), 16U);
  for (std::size_t i = 0; i < from_above.size(); ++i) {
    const Line& l = from_above[i];
    const double angle = std::atan2(l.y2 - l.y1, l.x2 - l.x1);
    const double want =
        std::remainder(2 * std::numbers::pi * static_cast<double>(i) / 16, 2 * std::numbers::pi);
    EXPECT_NEAR(std::remainder(angle - want, 2 * std::numbers::pi), 0, 0.01) << i;
  }
  const Line& spoke = from_below.front();
  EXPECT_NEAR(from_above.front().length() / (spoke.x2 - 400.0), d.d / d.cmax, 0.002);
  EXPECT_NEAR((spoke.x1 - 400.0) / (spoke.x2 - 400.0), d.cmin / d.cmax, 0.002)
      << "the spokes start on the apex ring";
}

TEST(DesignDrawing, AWholeDocument) {
  const std::string svg = drawing_of(inputs(146.5, 4, 8), 0.125);
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"", 0), 0U);
  const double height = std::stod(svg.substr(svg.find("height=\"") + 8));
  EXPECT_NE(svg.find("viewBox=\"0 0 800 " + std::to_string(static_cast<int>(height)) + ".0\""),
            std::string::npos);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  EXPECT_TRUE(has(svg, ">Disc-cone for Fmin 146.5 MHz<"));
  EXPECT_TRUE(has(svg, ">4 disc and 8 cone radials of tube 0.125 in (3.2 mm) across<"));
}

// The drawing and the wire model share one rule for what the program can
// represent: what the model refuses for its geometry the drawing refuses in
// the same words, and what it draws has a figure at every coordinate.
TEST(DesignDrawing, DrawsWhatTheModelCanRepresentAndRefusesTheRest) {
  struct Case {
    DesignInputs in;
    double tube_diameter;
    std::string_view refusal;
    std::string_view why;
  };
  const Case cases[] = {
      {inputs(1e-160), 0.25,
       "its slant height Ls (3.191e+163 in) is outside the lengths nec2c can solve (1e-12 to "
       "1e+100 in).",
       "Ls squared overflows: the cone's height was NaN in 127 places"},
      {inputs(1e160), 0.25,
       "its slant height Ls (3.191e-157 in) is outside the lengths nec2c can solve (1e-12 to "
       "1e+100 in).",
       "a structure too small for nec2c, drawn all the same before"},
      {inputs(1e-320), 0.25, "its slant height Ls (inf in) is not a finite length.",
       "lengths beyond the largest number"},
      {inputs(100, 4, 8, 40.0), 0.25,
       "Cmin (40 in) is not smaller than Cmax (31.91 in): the cone would not open downwards.",
       "an apex wider than the base"},
      {inputs(100, 4, 8, -1.0), 0.25,
       "its apex diameter Cmin (-1 in) is outside the lengths nec2c can solve (1e-12 to 1e+100 "
       "in).",
       "a negative Cmin"},
      {inputs(100), 2e-13,
       "the wire radius (1e-13 in) is outside the lengths nec2c can solve (1e-12 to 1e+100 in).",
       "a tube too thin for the model"},
      {inputs(100), 0.25, "", "the 100 MHz design"},
      {inputs(1e-96), 1e90, "", "lengths near the largest the model holds"},
      {inputs(7.1, 16, 16), 0.25, "", "a 40-metre design, 16/16 radials"},
      {inputs(1000, 1, 1), 0.02, "", "one radial each, a UHF design"},
      {inputs(100, 3, 5, 1e-9), 2e-12, "",
       "the thinnest tube, an apex a billionth of an inch across"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Drawing d = design_drawing(c.in, c.tube_diameter);
    EXPECT_EQ(d.refusal, c.refusal);
    const ModelsOutcome model = build_wire_models({c.in}, c.tube_diameter / 2, c.in.fmin * 10);
    if (!c.refusal.empty()) {
      EXPECT_EQ(d.svg, "");
      EXPECT_EQ(model.refusal, c.refusal) << "the model's own words";
      continue;
    }
    ASSERT_NE(d.svg, "");
    EXPECT_EQ(occurrences(d.svg, "nan"), 0U);
    EXPECT_EQ(occurrences(d.svg, "inf"), 0U);
  }
}

}  // namespace
}  // namespace varnolt::sim
