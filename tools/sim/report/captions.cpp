// SPDX-License-Identifier: MIT
#include "report/captions.h"

#include "report/cover_report.h"
#include "report/design_text.h"
#include "report/run_text.h"
#include "text/length_units.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

std::string title_of(const std::string& what, double fmin) {
  return what + " of the disc-cone for Fmin " + mhz_text(fmin) + " MHz";
}

// "wire radius 0.0469 in (3/32 in)": the size where it was chosen.
std::string wire_text(double radius, const std::string& size, LengthSystem units) {
  return "wire radius " + cut_length_text(radius, units) + (size.empty() ? "" : " (" + size + ")");
}

// The lengths as cut, the given ones marked, and the wire.
std::string antenna_text(const WireModel& m, LengthSystem units) {
  return design_lengths_text(m.design, m.given, wire_text(m.radius, m.wire_size, units), units);
}

std::string line_text(const Design& design) { return mhz_text(design.feed.z0) + "-ohm line"; }

std::string radio_text(const Design& design) {
  return design.feed.at_radio ? "; at the radio's end of " + feed_line_text(design.feed)
                              : std::string();
}

}  // namespace

std::string where_text(const Site& site) {
  const Ground& g = site.ground;
  if (g.kind == GroundKind::free_space) {
    return "free space";
  }
  const std::string ground = g.kind == GroundKind::perfect ? std::string("perfect ground")
                             : g.name.empty() ? "a ground of " + figure_text(g.permittivity, 6) +
                                                    ", " + figure_text(g.conductivity, 6) + " S/m"
                                              : g.name + " ground";
  return "tips " + given_length_text(site.height, site.height_unit) + " above " + ground;
}

Caption vswr_caption(const Design& design, const WireModel& m) {
  return {title_of("VSWR", design.antenna.inputs.fmin), antenna_text(m, design.units) + "; " +
                                                            where_text(design.site) + ", " +
                                                            line_text(design) + radio_text(design)};
}

Caption smith_caption(const Design& design, const WireModel& m) {
  return {title_of("Impedance", design.antenna.inputs.fmin),
          radials_label(m) + ", " + vswr_caption(design, m).subtitle};
}

Caption pattern_caption(const Design& design, const WireModel& m) {
  return {title_of("Elevation pattern", design.antenna.inputs.fmin),
          radials_label(m) + ", " + antenna_text(m, design.units) + "; " + where_text(design.site)};
}

Caption gain_caption(const Design& design, const WireModel& m) {
  return {title_of("Gain and elevation", design.antenna.inputs.fmin),
          pattern_caption(design, m).subtitle};
}

std::vector<std::string> s1p_comments(const Design& design, const WireModel& m) {
  return {"varnolt-sim: S11 of the disc-cone for Fmin " + mhz_text(design.antenna.inputs.fmin) +
              " MHz, " + radials_label(m) +
              (design.feed.at_radio ? ", at the radio's end of " + feed_line_text(design.feed)
                                    : std::string(", at its feed")),
          antenna_text(m, design.units) + "; " + where_text(design.site)};
}

Caption proposal_caption(const Design& design, const CoverRequest& request, const TrialOutcome& o) {
  const DesignResult d = compute_design(o.inputs);
  return {"VSWR of the disc-cone proposed for " + bands_list_text(request),
          "Fmin " + exact_text(o.inputs.fmin) + " MHz: " +
              design_lengths_text(d, wire_text(o.radius, o.wire_size, design.units), design.units) +
              "; " + where_text(design.site) + ", " + line_text(design)};
}

}  // namespace varnolt::sim
