/*
 * Turns a disc-cone design into straight wires for NEC2 and writes them out as a card deck. The
 * builder computes the dimensions, refuses designs whose wires would collide or whose feed is
 * electrically too long, then lays out and segments the wires. Two further checks need the
 * finished segmentation, so they come last. The deck writer takes an accepted model and relies on
 * its wire order, because tags are handed out by position and the source is addressed as tag 1.
 */
#include "wire_model.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>

#include "design_report.h"

namespace varnolt::sim {
namespace {

constexpr double metres_per_inch = 0.0254;
constexpr double light_metres_per_microsecond = 299.792458;
// A matrix of this many segments fills a quarter of a gigabyte in each nec2c
// process, one per core, and takes tens of seconds per frequency to solve.
constexpr int most_segments = 4000;

std::string angle_text(double degrees) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", degrees);
  return buffer;
}

// A figure as varnolt's report writes it, so that the same length reads the
// same in the deck, in a message and in the report.
std::string figure(double value) { return std::string(format_figure(value).view()); }

// Nine significant digits keep each GW card short enough for nec2c's line
// reader while placing every point within a billionth of its size.
std::string deck_number(double value) {
  if (std::abs(value) < 1e-9) {
    return "0";  // cos(pi/2) and friends, and -0
  }
  // The longest text %.9g gives for a finite double, such as -1.23456789e-308, is 16 characters,
  // so 32 bytes hold it with its terminator.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9g", value);
  return buffer;
}

double length(const Point& a, const Point& b) {
  return std::hypot(b.x - a.x, b.y - a.y, b.z - a.z);
}

// Rounds up, so a wire 2.5 times the limit gets 3 segments. The factor just below one absorbs
// floating-point noise: a ratio of 3.0000000000000004 still gives 3, not 4. The limit must be
// positive.
int segments_for(double wire_length, double longest) {
  return std::max(1, static_cast<int>(std::ceil(wire_length / longest * (1.0 - 1e-12))));
}

const char* part_name(WirePart part) {
  switch (part) {
    case WirePart::feed:
      return "feed wire";
    case WirePart::disc_radial:
      return "disc radials";
    case WirePart::cone_spoke:
      return "cone spokes";
    case WirePart::cone_slant:
      return "cone slant wires";
  }
  return "";
}

}  // namespace

// Metres per microsecond divided by MHz gives metres: at 100 MHz, 2.998 m, or about 118.03 inches.
double wavelength_inches(double mhz) {
  return light_metres_per_microsecond / mhz / metres_per_inch;
}

ModelOutcome build_wire_model(const SimOptions& options, int disc, int cone) {
  ModelOutcome outcome;
  DesignInputs inputs;
  inputs.fmin = options.fmin;
  inputs.cmin_entered = options.cmin;
  inputs.disc_radials = static_cast<std::int16_t>(disc);
  inputs.cone_radials = static_cast<std::int16_t>(cone);
  const DesignResult d = compute_design(inputs);
  const double a = options.radius;
  const double wire_diameter = 2.0 * a;

  // Disc radials at z = S run above the cone spokes at z = 0, so their centres are S apart and
  // their surfaces meet when S equals the diameter. Equality is therefore refused too.
  if (d.s <= wire_diameter) {
    outcome.rejection = "the disc-to-cone space S (" + figure(d.s) +
                        " in) is not larger than the wire diameter (" + figure(wire_diameter) +
                        " in): the disc and cone wires would intersect. Use thinner wire "
                        "(--radius) or a larger Cmin (--cmin).";
    return outcome;
  }
  if (d.cmin >= d.cmax) {
    outcome.rejection = "Cmin (" + figure(d.cmin) + " in) is not smaller than Cmax (" +
                        figure(d.cmax) + " in): the cone would not open downwards.";
    return outcome;
  }
  if (d.gap_cone_at_cmin <= wire_diameter) {
    outcome.rejection =
        "the " + std::to_string(cone) + " cone radials touch at the apex ring: their centres are " +
        figure(d.gap_cone_at_cmin) + " in apart, not more than the wire " + "diameter (" +
        figure(wire_diameter) + " in). Use fewer cone radials, thinner wire or a larger Cmin.";
    return outcome;
  }
  // The feed is a single segment, so S itself has to be short against the wavelength. The top
  // frequency is the strictest case: at 1000 MHz the limit is about 0.59 in.
  const double twentieth = wavelength_inches(options.to) / 20.0;
  if (d.s > twentieth) {
    outcome.rejection = "the one-segment feed (S = " + figure(d.s) +
                        " in) is longer than a twentieth of a wavelength at " + figure(options.to) +
                        " MHz (" + figure(twentieth) + " in). Lower --to or use a smaller Cmin.";
    return outcome;
  }

  WireModel m;
  m.design = d;
  m.fmin = options.fmin;
  m.disc = disc;
  m.cone = cone;
  m.radius = a;
  m.top_mhz = options.to;
  // The horizontal run of a slant wire, with Ls as the hypotenuse. For Ls 10, Cmax 13 and Cmin 1
  // it is 6, giving a height of 8 and a half-angle of 36.87 degrees. Both formulas need it to be
  // no greater than Ls.
  const double rim = (d.cmax - d.cmin) / 2.0;
  m.cone_height = std::sqrt(d.ls * d.ls - rim * rim);
  m.half_angle = std::asin(rim / d.ls) * 180.0 / std::numbers::pi;

  // With S as the limit the feed comes out as exactly one segment, which the source card depends
  // on.
  const double longest = d.s;
  auto add = [&](WirePart part, Point start, Point end) {
    const int n = segments_for(length(start, end), longest);
    m.wires.push_back({part, n, start, end});
    m.total_segments += n;
  };
  add(WirePart::feed, {0.0, 0.0, 0.0}, {0.0, 0.0, d.s});
  for (int i = 0; i < disc; ++i) {
    const double phi = 2.0 * std::numbers::pi * i / disc;
    add(WirePart::disc_radial, {0.0, 0.0, d.s},
        {d.d / 2.0 * std::cos(phi), d.d / 2.0 * std::sin(phi), d.s});
  }
  for (int i = 0; i < cone; ++i) {
    const double phi = 2.0 * std::numbers::pi * i / cone;
    // The spoke ends and the slant starts at this same point; NEC2 joins wires where their ends
    // coincide, so the two must not be computed separately.
    const Point apex{d.cmin / 2.0 * std::cos(phi), d.cmin / 2.0 * std::sin(phi), 0.0};
    const Point base{d.cmax / 2.0 * std::cos(phi), d.cmax / 2.0 * std::sin(phi), -m.cone_height};
    add(WirePart::cone_spoke, {0.0, 0.0, 0.0}, apex);
    add(WirePart::cone_slant, apex, base);
  }

  // Rounding up can leave segments well under S. With S = 1 and a radius of 0.3, a wire of 1.1 is
  // cut into two segments of 0.55, below the 0.6 allowed, although S itself passed.
  for (const Wire& w : m.wires) {
    const double segment = length(w.start, w.end) / w.segments;
    if (segment < 2.0 * a) {
      outcome.rejection = std::string("the ") + part_name(w.part) + " would have segments of " +
                          figure(segment) + " in, shorter than two wire radii (" + figure(2.0 * a) +
                          " in). Use thinner wire (--radius).";
      return outcome;
    }
  }
  if (m.total_segments > most_segments) {
    outcome.rejection = "the model would have " + std::to_string(m.total_segments) +
                        " segments, more than " + std::to_string(most_segments) +
                        " that a run can solve in reasonable time and memory. Use fewer "
                        "radials or a larger Cmin.";
    return outcome;
  }
  outcome.model = std::move(m);
  return outcome;
}

std::string nec_deck(const WireModel& m, double first_mhz, double step_mhz, std::size_t count) {
  const DesignResult& d = m.design;
  std::string deck;
  auto line = [&deck](const std::string& text) {
    deck += text;
    deck += '\n';
  };
  line("CM varnolt-sim: disc-cone for Fmin " + figure(m.fmin) + " MHz, " + std::to_string(m.disc) +
       " disc and " + std::to_string(m.cone) + " cone radials");
  line("CM inches, scaled to metres by GS: Ls " + figure(d.ls) + ", Cmax " + figure(d.cmax) +
       ", D " + figure(d.d) + ", Cmin " + figure(d.cmin) + ", S " + figure(d.s) + ", wire radius " +
       figure(m.radius));
  line("CM cone height " + figure(m.cone_height) + " in, cone half-angle " +
       angle_text(m.half_angle) + " degrees");
  line("CM " + std::to_string(m.total_segments) + " segments, each at most S long, for " +
       figure(m.top_mhz) + " MHz; source on the feed wire (tag 1); free space");
  line("CE");
  // Tags follow the order of the wires, so the feed must stay first to receive tag 1.
  int tag = 1;
  for (const Wire& w : m.wires) {
    line("GW " + std::to_string(tag++) + " " + std::to_string(w.segments) + " " +
         deck_number(w.start.x) + " " + deck_number(w.start.y) + " " + deck_number(w.start.z) +
         " " + deck_number(w.end.x) + " " + deck_number(w.end.y) + " " + deck_number(w.end.z) +
         " " + deck_number(m.radius));
  }
  // GS scales the wire radii along with the coordinates, so both are written in inches above. It
  // has to stand after the GW cards and before GE closes the geometry.
  line("GS 0 0 " + deck_number(metres_per_inch));
  line("GE 0");
  // A voltage source of 1 + j0 volts on tag 1, segment 1.
  line("EX 0 1 1 0 1 0");
  line("PT -1 0 0 0");
  // Linear stepping: the last frequency solved is first_mhz + (count - 1) * step_mhz.
  line("FR 0 " + std::to_string(count) + " 0 0 " + deck_number(first_mhz) + " " +
       deck_number(step_mhz));
  // No radiation pattern is requested, so XQ is what starts the solution.
  line("XQ 0");
  line("EN");
  return deck;
}

}  // namespace varnolt::sim
