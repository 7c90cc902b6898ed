// SPDX-License-Identifier: MIT
#include "report/cut_list.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "model/clearance_rules.h"

namespace varnolt::sim {
namespace {

// inches in units of which per_inch make an inch (sixteenths, millimetres):
// the nearest whole number of them, a tie going up.
// Below this many units a double holds every whole number of them, and 999
// cuts of each of two kinds sum within an int64; a length past it is no
// length a tape measures.
constexpr double most_units = 1e15;

bool measurable(double inches, double per_inch) { return inches * per_inch < most_units; }

std::int64_t measured_units(double inches, double per_inch) {
  assert(inches >= 0.0 && measurable(inches, per_inch));
  return static_cast<std::int64_t>(std::floor(inches * per_inch + 0.5));
}

constexpr double sixteenths_per_inch = 16.0;
constexpr double mm_per_inch = 25.4;

// A count of sixteenths as a mixed fraction in lowest terms: "23-5/8",
// "5/8", "24", "0".
std::string sixteenths_text(std::int64_t n) {
  std::int64_t whole = n / 16;
  std::int64_t top = n % 16;
  std::int64_t bottom = 16;
  while (top != 0 && top % 2 == 0) {
    top /= 2;
    bottom /= 2;
  }
  const std::string fraction = top == 0 ? "" : std::to_string(top) + "/" + std::to_string(bottom);
  if (whole == 0) {
    return fraction.empty() ? "0" : fraction;
  }
  return std::to_string(whole) + (fraction.empty() ? "" : "-" + fraction);
}

// A count of millimetres: "556 mm", from 1 m on "5.212 m".
std::string millimetres_text(std::int64_t mm) {
  if (mm < 1000) {
    return std::to_string(mm) + " mm";
  }
  char rest[8];
  std::snprintf(rest, sizeof rest, "%03d", static_cast<int>(mm % 1000));
  return std::to_string(mm / 1000) + "." + rest + " m";
}

// A total in sixteenths: "17 ft 1-1/8 in (205-1/8 in)" from 10 ft on, else
// "98-1/2 in".
std::string imperial_total_text(std::int64_t sixteenths) {
  constexpr std::int64_t a_foot = 192;  // sixteenths
  std::string inches = sixteenths_text(sixteenths) + " in";
  if (sixteenths < 10 * a_foot) {
    return inches;
  }
  const std::int64_t rest = sixteenths % a_foot;
  // Built by appending: GCC 12 warns falsely (-Wrestrict) on " " + a string.
  std::string text = std::to_string(sixteenths / a_foot) + " ft";
  if (rest != 0) {
    text.append(" ").append(sixteenths_text(rest)).append(" in");
  }
  return text.append(" (").append(inches).append(")");
}

// How exact a cut must be, never looser than inches: imperial, to the
// sixteenth below it, or under a sixteenth to the 64th (at least 1/64 in):
// "+- 1/8 in", "+- 3/64 in"; metric, to the millimetre below it, or under
// a millimetre to 0.1 mm (at least 0.1 mm): "+- 3 mm", "+- 0.4 mm". A
// billionth of slack keeps an exact figure (2 mm) from flooring below
// itself.
std::string within_text(double inches, LengthSystem system) {
  if (!measurable(inches, 64.0 * mm_per_inch)) {
    return "+- " + cut_length_text(inches, system);
  }
  constexpr double slack = 1e-9;
  const auto below = [](double v) {
    return static_cast<std::int64_t>(std::floor(v * (1.0 + slack)));
  };
  if (system == LengthSystem::imperial) {
    const std::int64_t sixteenths = below(inches * sixteenths_per_inch);
    if (sixteenths >= 1) {
      return "+- " + sixteenths_text(sixteenths) + " in";
    }
    std::int64_t top = std::max<std::int64_t>(1, below(inches * 64.0));
    std::int64_t bottom = 64;
    while (top % 2 == 0) {
      top /= 2;
      bottom /= 2;
    }
    return "+- " + std::to_string(top) + "/" + std::to_string(bottom) + " in";
  }
  const double mm = inches * mm_per_inch;
  if (below(mm) >= 1) {
    return "+- " + std::to_string(below(mm)) + " mm";
  }
  const std::int64_t tenths = std::max<std::int64_t>(1, below(mm * 10.0));
  return "+- 0." + std::to_string(tenths) + " mm";
}

std::string count_text(int count, const std::string& singular) {
  return std::to_string(count) + " " + singular + (count == 1 ? "" : "s");
}

}  // namespace

std::string measured_length_text(double inches, LengthSystem system) {
  if (!measurable(inches, system == LengthSystem::metric ? mm_per_inch : sixteenths_per_inch)) {
    return cut_length_text(inches, system);
  }
  if (system == LengthSystem::metric) {
    return std::to_string(measured_units(inches, mm_per_inch)) + " mm";
  }
  return sixteenths_text(measured_units(inches, sixteenths_per_inch)) + " in";
}

CutListOutcome cut_list_of(const DesignInputs& inputs, double stock_diameter,
                           const GivenLengths& given, LengthSystem system,
                           const ClearanceRules& rules, bool wire) {
  assert(inputs.disc_radials >= 1 && inputs.cone_radials >= 1 && stock_diameter > 0);
  CutListOutcome outcome;
  GeometryOutcome built = design_geometry(inputs, given, system);
  if (!built.geometry) {
    outcome.refusal = std::move(built.refusal);
    return outcome;
  }
  if (std::string refusal = radius_refusal(stock_diameter / 2.0, system); !refusal.empty()) {
    outcome.refusal = std::move(refusal);
    return outcome;
  }
  const DesignResult& d = built.geometry->design;
  const double disc_hub =
      disc_hub_diameter(given.disc_hub, inputs.disc_radials, stock_diameter, rules);
  if (std::string too_wide = hub_width_refusal(disc_hub, d.d, system); !too_wide.empty()) {
    outcome.refusal = std::move(too_wide);
    return outcome;
  }
  CutList list;
  list.design = d;
  list.given = given;
  list.disc_hub = {1, disc_hub, given.disc_hub.has_value(), {}};
  list.disc_radial = {inputs.disc_radials, (d.d - disc_hub) / 2.0, false, {}};
  list.cone_radial = {inputs.cone_radials, d.ls, given.ls.has_value(), {}};
  list.point = d.cmin == 0.0;
  list.stock = wire ? "wire" : "tube";
  list.stock_diameter = stock_diameter;
  list.total = list.disc_radial.count * list.disc_radial.inches +
               list.cone_radial.count * list.cone_radial.inches;
  list.cone_height = built.geometry->cone_height;
  const BuiltMetal metal{&list.design, inputs.disc_radials, inputs.cone_radials, stock_diameter,
                         disc_hub};
  for (const TubeGap& gap : clearance_breaks(metal, rules)) {
    list.breaches.push_back(clearance_text(gap, metal, system));
  }
  outcome.list = std::move(list);
  outcome.geometry = std::move(built.geometry);
  return outcome;
}

CutList judged_cuts(CutList list, const std::vector<Cut>& cuts,
                    const std::vector<CutSensitivity>& ranked, double tolerance) {
  double sum = 0.0;
  int resolved = 0;
  for (const CutSensitivity& s : ranked) {
    if (s.resolved) {
      sum += std::abs(s.per_mm);
      ++resolved;
    }
  }
  const auto judged = [&](Cut cut, double share) {
    for (const CutSensitivity& s : ranked) {
      if (cuts[s.cut] == cut && s.resolved && s.per_mm != 0.0 && resolved > 0) {
        const double mean = sum / resolved;
        return std::min(tolerance * mean / (std::abs(s.per_mm) * share), 10.0 * tolerance);
      }
    }
    return tolerance;
  };
  list.cone_radial.within = judged(Cut::ls, 1.0);
  list.disc_radial.within = judged(Cut::disc_radial, 1.0);
  list.disc_hub.within = judged(Cut::disc_radial, 0.5);
  return list;
}

std::string cut_list_text(const CutList& list, LengthSystem system) {
  const double per_inch = system == LengthSystem::metric ? mm_per_inch : sixteenths_per_inch;
  struct Row {
    std::string label;
    std::string rest;
  };
  // "21-7/8 in each (given), from the apex ring to the tip; cut to +- 1 mm"
  const auto cut = [&](const CutPiece& p, const char* word, const std::string& rest) {
    return measured_length_text(p.inches, system) + " " + word + (p.given ? " (given)" : "") +
           ", " + rest + (p.within ? "; cut to " + within_text(*p.within, system) : "");
  };
  const std::vector<Row> rows = {
      {"1 disc hub",
       cut(list.disc_hub, "across",
           "a plate or ring for " +
               (list.disc_radial.count == 1
                    ? std::string("the disc radial")
                    : "the " + std::to_string(list.disc_radial.count) + " disc radials") +
               " around its rim")},
      {count_text(list.disc_radial.count, "disc radial"),
       cut(list.disc_radial, "each", "from the hub's rim to the tip")},
      {count_text(list.cone_radial.count, "cone radial"),
       cut(list.cone_radial, "each",
           list.point ? "from the point where they meet to the tip"
                      : "from the apex ring to the tip")},
  };
  const bool measured = measurable(list.disc_radial.inches, per_inch) &&
                        measurable(list.cone_radial.inches, per_inch);
  const std::int64_t total =
      measured ? list.disc_radial.count * measured_units(list.disc_radial.inches, per_inch) +
                     list.cone_radial.count * measured_units(list.cone_radial.inches, per_inch)
               : 0;
  const Row in_all{list.stock + " in all",
                   (!measured                        ? bought_length_text(list.total, system)
                    : system == LengthSystem::metric ? millimetres_text(total)
                                                     : imperial_total_text(total)) +
                       " for the radials, plus what goes into their fixings"};
  std::size_t width = in_all.label.size();
  for (const Row& r : rows) {
    width = std::max(width, r.label.size());
  }
  std::string text = "What to cut: " + std::to_string(list.disc_radial.count) + " disc and " +
                     std::to_string(list.cone_radial.count) + " cone radials of " + list.stock +
                     " " + cut_length_text(list.stock_diameter, system) + " across\n";
  for (const Row* r : {&rows[0], &rows[1], &rows[2], &in_all}) {
    text += "  " + r->label + std::string(width + 2 - r->label.size(), ' ') + r->rest + "\n";
  }
  return text + "Built so, the cone stands " + measured_length_text(list.cone_height, system) +
         (list.point ? " from its point" : " from the apex ring") +
         " down to the plane of its tips.\n";
}

}  // namespace varnolt::sim
