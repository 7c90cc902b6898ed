// SPDX-License-Identifier: MIT
#include "model/clearance_rules.h"

#include <cassert>
#include <cmath>
#include <numbers>

#include "model/geometry.h"
#include "text/message_figures.h"

namespace varnolt::sim {

namespace {

// A clear space this much below the least still meets it: the smallest hub's
// chord, worked back through a sine, lands a rounding away from its own
// clearance.
constexpr double rounding_slack = 1e-9;

std::string count_text(int count, const char* kind) {
  return "the " + std::to_string(count) + " " + kind + " radials";
}

// Where the tubes stand and what would part them.
struct PlaceWords {
  std::string where;
  std::string mend;
};

PlaceWords place_words(const TubeGap& gap, const BuiltMetal& metal, LengthSystem system) {
  switch (gap.place) {
    case TubePlace::disc_over_apex_ring:
      // A point apex has no ring, and no Cmin to make larger.
      if (metal.design->cmin == 0.0) {
        return {"under the disc, above the cone's point",
                "A larger S (--s) or a thinner tube (--tube) widens it."};
      }
      return {"under the disc, above the apex ring",
              "A larger S (--s, --cmin) or a thinner tube (--tube) widens it."};
    case TubePlace::disc_radials_at_hub:
      return {count_text(metal.disc_radials, "disc") + " at the rim of the disc hub (" +
                  clearance_length_text(metal.disc_hub, system) + " across)",
              "A larger disc hub (--disc-hub), fewer disc radials or a thinner tube parts them."};
    case TubePlace::cone_radials_at_apex_ring:
      return {count_text(metal.cone_radials, "cone") + " at the apex ring",
              "A larger Cmin (--cmin), fewer cone radials or a thinner tube parts them."};
    case TubePlace::cone_radials_at_tips:
      return {count_text(metal.cone_radials, "cone") + " at their tips",
              "Fewer cone radials or a thinner tube parts them."};
    case TubePlace::disc_radials_at_tips:
      return {count_text(metal.disc_radials, "disc") + " at their tips",
              "Fewer disc radials or a thinner tube parts them."};
  }
  return {};
}

}  // namespace

std::string tube_place_text(TubePlace place) {
  switch (place) {
    case TubePlace::disc_over_apex_ring:
      return "under the disc, above the apex ring";
    case TubePlace::disc_radials_at_hub:
      return "the disc radials at the disc hub's rim";
    case TubePlace::cone_radials_at_apex_ring:
      return "the cone radials at the apex ring";
    case TubePlace::cone_radials_at_tips:
      return "the cone radials at their tips";
    case TubePlace::disc_radials_at_tips:
      return "the disc radials at their tips";
  }
  return {};
}

double smallest_disc_hub(int disc_radials, double tube_diameter, double min_clearance) {
  assert(disc_radials >= 1 && tube_diameter > 0.0 && min_clearance >= 0.0);
  if (disc_radials == 1) {
    return tube_diameter;
  }
  return (tube_diameter + min_clearance) / std::sin(std::numbers::pi / disc_radials);
}

double disc_hub_diameter(const std::optional<GivenLength>& given, int disc_radials,
                         double tube_diameter, const ClearanceRules& rules) {
  return given ? given->inches
               : smallest_disc_hub(disc_radials, tube_diameter, rules.min_clearance);
}

std::string hub_width_refusal(double disc_hub, double d, LengthSystem system) {
  if (disc_hub < d) {
    return {};
  }
  const auto [hub, disc] = compared_lengths(disc_hub, d, system);
  return "the disc hub (" + hub + " across) is not smaller than the disc, D (" + disc +
         "): its radials would have no length.";
}

std::vector<TubeGap> tube_gaps(const BuiltMetal& metal, const ClearanceRules& rules) {
  assert(metal.design != nullptr);
  const DesignResult& d = *metal.design;
  std::vector<TubeGap> gaps;
  auto add = [&](TubePlace place, double centres, double least) {
    gaps.push_back({place, centres, centres - metal.tube_diameter, least});
  };
  add(TubePlace::disc_over_apex_ring, d.s, rules.min_gap);
  if (metal.disc_radials > 1) {
    add(TubePlace::disc_radials_at_hub, neighbour_centres(metal.disc_hub, metal.disc_radials),
        rules.min_clearance);
  }
  if (metal.cone_radials > 1 && d.cmin > 0.0) {
    add(TubePlace::cone_radials_at_apex_ring, neighbour_centres(d.cmin, metal.cone_radials),
        rules.min_clearance);
    add(TubePlace::cone_radials_at_tips, neighbour_centres(d.cmax, metal.cone_radials),
        rules.min_clearance);
  }
  if (metal.disc_radials > 1) {
    add(TubePlace::disc_radials_at_tips, neighbour_centres(d.d, metal.disc_radials),
        rules.min_clearance);
  }
  return gaps;
}

std::vector<TubeGap> clearance_breaks(const BuiltMetal& metal, const ClearanceRules& rules) {
  std::vector<TubeGap> breaks;
  for (const TubeGap& gap : tube_gaps(metal, rules)) {
    if (gap.clear < gap.least - rounding_slack) {
      breaks.push_back(gap);
    }
  }
  return breaks;
}

std::string clearance_length_text(double inches, LengthSystem system, int digits) {
  const std::string mm = figure_text(inches * 25.4, digits) + " mm";
  return system == LengthSystem::metric ? mm : figure_text(inches, digits) + " in (" + mm + ")";
}

std::string clearance_text(const TubeGap& gap, const BuiltMetal& metal, LengthSystem system) {
  const PlaceWords words = place_words(gap, metal, system);
  const bool under_disc = gap.place == TubePlace::disc_over_apex_ring;
  const std::string rule = under_disc ? "--min-gap " : "--min-clearance ";
  // A clear space just short of its least is written with the digits that
  // tell the two apart.
  int digits = 3;
  while (digits < 17 && gap.clear > 0.0 &&
         (figure_text(gap.clear * 25.4, digits) == figure_text(gap.least * 25.4, digits) ||
          (system == LengthSystem::imperial &&
           figure_text(gap.clear, digits) == figure_text(gap.least, digits)))) {
    ++digits;
  }
  const std::string least = rule + clearance_length_text(gap.least, system, digits);
  const std::string clear = clearance_length_text(gap.clear, system, digits);
  if (gap.clear <= 0.0) {
    return (under_disc ? metal.design->cmin == 0.0 ? "the disc's tubes touch the cone's point"
                                                   : "the disc's tubes touch the apex ring's"
                       : words.where + " touch") +
           ": their centre lines are " + clearance_length_text(gap.centres, system) +
           " apart, not more than the tube's diameter (" +
           clearance_length_text(metal.tube_diameter, system) + "). " + words.mend;
  }
  if (under_disc) {
    return clear + " of clear space " + words.where + ", less than " + least +
           ": too little to insulate and keep dry. " + words.mend;
  }
  return words.where + " stand " + clear + " apart, surface to surface, less than " + least + ". " +
         words.mend;
}

std::string clearance_finding(const TubeGap& gap, const BuiltMetal& metal, LengthSystem system) {
  const std::string text = clearance_text(gap, metal, system);
  return text.substr(0, text.rfind(". ", text.size() - 2));
}

RadialSag radial_sag_of(const BuiltMetal& metal, const ClearanceRules& rules) {
  assert(metal.design != nullptr);
  return worst_radial_sag(*metal.design, metal.disc_hub, metal.tube_diameter, rules.sag);
}

}  // namespace varnolt::sim
