// SPDX-License-Identifier: MIT
#include "report/run_text.h"

#include "model/feed_line.h"
#include "model/ground.h"
#include "report/design_text.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// After the model's name: where it stands, when not in free space (", over
// average ground (...), its cone's tips 10 ft (120 in) above it"), and the
// line's break.
std::string where_line(const Site& site) {
  if (site.ground.kind == GroundKind::free_space) {
    // Both returns end the line, because design_heading_text appends the feed and mast lines
    // straight after this text.
    return "\n";
  }
  return "; over " + ground_text(site.ground) + ", its cone's tips " +
         given_length_text(site.height, site.height_unit) + " above it\n";
}

// The wire of a gauge named.
std::string gauge_line(const std::string& gauge, double radius, LengthSystem system) {
  // Callers pass the radius, so the width across is doubled here: a radius of 0.0404 in is about
  // 0.0808 in across.
  return "Wire: " + gauge + " (" + message_length_text(2.0 * radius, system) + " across, radius " +
         message_length_text(radius, system) + "), as --wire gives it\n";
}

}  // namespace

std::string radials_label(const WireModel& m) {
  return std::to_string(m.inputs.disc_radials) + " disc / " +
         std::to_string(m.inputs.cone_radials) + " cone radials";
}

// Dereferences feed.line unchecked, so the caller must first know that the side has a line, as
// design_heading_text does.
std::string feed_line_text(const FeedSide& feed) {
  return given_length_text(feed.line->length_inches, feed.line_unit) + " of " +
         feed.line->cable.name;
}

std::string wire_line(const WireModel& m, LengthSystem system) {
  // A gauge takes precedence over a size; with neither set, the result is empty and has no line
  // break.
  if (!m.wire_gauge.empty()) {
    return gauge_line(m.wire_gauge, m.radius, system);
  }
  if (m.wire_size.empty()) {
    return {};
  }
  return "Wire: " + m.wire_size + " tube or rod (radius " + message_length_text(m.radius, system) +
         "), " + m.wire_reason + "; --radius sets another\n";
}

std::string given_wire_line(const Antenna& a, LengthSystem system) {
  // This test must stay first, since the returns below dereference the radius.
  if (!a.radius) {
    return {};
  }
  // Tested before wire_given, so that a named gauge reads the same here as in wire_line, even when
  // the option's text is also set.
  if (!a.wire_gauge.empty()) {
    return gauge_line(a.wire_gauge, *a.radius, system);
  }
  if (a.wire_given.empty()) {
    return {};  // a radius no option of the builder's gave
  }
  return "Wire: " + message_length_text(2.0 * *a.radius, system) + " across, radius " +
         message_length_text(*a.radius, system) + ", as " + a.wire_given + " gives it\n";
}

std::string design_line(const WireModel& m, LengthSystem system) {
  return any_given(m.given) ? "Design: " + design_lengths_text(m.design, m.given, "", system) + "\n"
                            : "";
}

std::string design_heading_text(const Design& design, const WireModel& m,
                                const std::string& description, std::size_t design_index,
                                std::size_t designs) {
  std::string line;
  // Only index 0 writes the feed line, so a run of several designs shows it once, with the matched
  // loss taken at that first design's fmin.
  if (design.feed.line && design_index == 0) {
    const Cable& c = design.feed.line->cable;
    line = "Feed line: " + feed_line_text(design.feed) + " (" + figure_text(c.z0, 6) +
           " ohms, VF " + figure_text(c.velocity_factor, 6) + ", matched loss " +
           figure_text(matched_loss_db_per_100m(c, design.antenna.inputs.fmin), 3) +
           " dB/100 m at Fmin)\n";
  }
  // Not tied to the index, so each design whose model has a mast repeats this line; it is appended
  // to keep a feed line already there.
  if (m.mast) {
    line += "Mast: " + m.mast->text +
            "; Icoax/Ifeed is the coax's common-mode current below the cone over the feed's\n";
  }
  // The radials' label appears only when there are several designs to tell apart. The feed and
  // mast text, gathered above, comes last.
  return (designs > 1 ? radials_label(m) + ":\n" : "") + "Model: " + description +
         where_line(design.site) + line;
}

}  // namespace varnolt::sim
