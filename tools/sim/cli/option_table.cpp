// SPDX-License-Identifier: MIT
#include "cli/option_table.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "cli/option_values.h"
#include "model/feed_line.h"
#include "model/geometry.h"
#include "model/ground.h"
#include "model/radial_sag.h"
#include "model/wire_gauge.h"
#include "text/length_units.h"
#include "text/message_figures.h"
#include "text/words.h"

namespace varnolt::sim {
namespace {

// Why a figure no double holds is refused; empty for one that is a number
// or none.
std::string beyond_a_double(std::string_view name, std::string_view text, Reading reading) {
  switch (reading) {
    case Reading::too_large:
      return std::string(name) + " " + typed_text(text) +
             " is beyond the largest number the program can hold";
    case Reading::too_small:
      return std::string(name) + " " + typed_text(text) + " is too close to zero to compute with";
    case Reading::not_a_number:
    case Reading::number:
      break;
  }
  return {};
}

std::string positive(std::string_view name, std::string_view text, double& out,
                     std::string_view what = "a positive number") {
  const NumberRead number = read_number(text);
  if (std::string beyond = beyond_a_double(name, text, number.reading); !beyond.empty()) {
    return beyond;
  }
  if (number.reading == Reading::number && number.value > 0.0) {
    out = number.value;
    return {};
  }
  return std::string(name) + " takes " + std::string(what) + ", not " + quoted(text);
}

// An impedance of a line, in ohms: from least_line_ohms to most_line_ohms.
bool line_impedance(const NumberRead& ohms) {
  return ohms.reading == Reading::number && ohms.value >= least_line_ohms &&
         ohms.value <= most_line_ohms;
}

std::string line_ohms_range() {
  return "from " + figure_text(least_line_ohms) + " to " + figure_text(most_line_ohms);
}

// --z0 OHMS: the line the VSWR is taken against.
std::string read_z0(std::string_view name, std::string_view text, CommandLine& line) {
  const NumberRead ohms = read_number(text);
  if (std::string beyond = beyond_a_double(name, text, ohms.reading); !beyond.empty()) {
    return beyond;
  }
  if (!line_impedance(ohms)) {
    return std::string(name) + " takes the feed line's impedance in ohms, " + line_ohms_range() +
           " (such as 50 or 75), not " + quoted(text);
  }
  line.options.z0 = ohms.value;
  return {};
}

std::string positive_or_absent(std::string_view name, std::string_view text,
                               std::optional<double>& out,
                               std::string_view what = "a positive number") {
  double value = 0.0;
  std::string error = positive(name, text, value, what);
  out = value;
  return error;
}

std::string count(std::string_view name, std::string_view text, std::int16_t& out) {
  const auto number = read_count(text);
  if (!number) {
    return std::string(name) + " takes a whole number from 1 to 999, not " + quoted(text);
  }
  out = static_cast<std::int16_t>(*number);
  return {};
}

// --units, --model and --segments: one of two words, in any case.
template <class Choice>
std::string one_of(std::string_view name, std::string_view text, std::string_view first,
                   std::string_view second, Choice first_choice, Choice second_choice,
                   Choice& out) {
  if (!same_word(text, first) && !same_word(text, second)) {
    return std::string(name) + " takes " + std::string(first) + " or " + std::string(second) +
           ", not " + quoted(text);
  }
  out = same_word(text, first) ? first_choice : second_choice;
  return {};
}

std::string file(std::string_view name, std::string_view text, std::string& out) {
  if (text.empty()) {
    return std::string(name) + " needs a file name";
  }
  if (!names_svg(text)) {
    return std::string(name) + " takes a file name that ends in .svg (it writes SVG), not " +
           quoted_name(text);
  }
  out = std::string(text);
  return {};
}

// A file whose name ends in one of endings (any case), the first being
// what it is said to hold in a refusal.
std::string file_ending(std::string_view name, std::string_view text, std::string& out,
                        std::string_view endings, std::string_view holds) {
  if (text.empty()) {
    return std::string(name) + " needs a file name";
  }
  std::string lower(text);
  for (char& c : lower) {
    c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  for (std::string_view rest = endings; !rest.empty();) {
    const std::size_t space = std::min(rest.find(' '), rest.size());
    if (lower.ends_with(rest.substr(0, space))) {
      out = std::string(text);
      return {};
    }
    rest.remove_prefix(std::min(space + 1, rest.size()));
  }
  return std::string(name) + " takes a file name that ends in " + std::string(holds) + ", not " +
         quoted_name(text);
}

std::string read_compare(std::string_view name, std::string_view text, CommandLine& line) {
  const auto choice = read_radial_choice(text);
  if (!choice) {
    return std::string(name) + " takes DISC/CONE radial counts such as 4/8, not " + quoted(text);
  }
  line.options.compare_disc_radials = choice->disc_radials;
  line.options.compare_cone_radials = choice->cone_radials;
  return {};
}

// words joined as a list reads: "a, b or c" with last "or", "a, b, c" with
// an empty last.
std::string listed(const std::vector<std::string>& words, std::string_view last) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) {
      text += i + 1 == words.size() && !last.empty() ? " " + std::string(last) + " " : ", ";
    }
    text += words[i];
  }
  return text;
}

// The names of --ground, as named_grounds has them: "free, perfect, sea, ...".
std::vector<std::string> ground_names() {
  std::vector<std::string> names;
  for (const Ground& g : named_grounds()) {
    names.push_back(g.name);
  }
  return names;
}

// The cables of --feedline, as named_cables has them, each of another
// impedance than 50 ohms with it ("RG-6 (75 ohms)") where with_z0.
std::vector<std::string> cable_names(bool with_z0) {
  std::vector<std::string> names;
  for (const Cable& c : named_cables()) {
    names.push_back(c.name +
                    (with_z0 && c.z0 != 50.0 ? " (" + figure_text(c.z0, 6) + " ohms)" : ""));
  }
  return names;
}

// The help of --ground and of --feedline, made once from the lists.
std::string_view ground_help() {
  static const std::string help = [] {
    std::vector<std::string> names = ground_names();
    names.front() += " (the default)";
    return listed(names, "") + ", or EPS,SIGMA (permittivity, S/m)";
  }();
  return help;
}

std::string_view feed_line_help() {
  static const std::string help = "the coax to the radio: " + listed(cable_names(true), "") +
                                  " or Z0,VF,DB100, and its length (RG-58:20m, LMR-400:65ft); the "
                                  "table gains the VSWR and the loss at the radio's end";
  return help;
}

std::string read_ground(std::string_view name, std::string_view text, CommandLine& line) {
  const auto comma = text.find(',');
  if (const auto named = ground_named(text)) {
    line.options.ground = *named;
    return {};
  }
  if (comma != std::string_view::npos) {
    const NumberRead eps = read_number(text.substr(0, comma));
    const NumberRead sigma = read_number(text.substr(comma + 1));
    if (eps.reading == Reading::number && eps.value >= 1.0 && sigma.reading == Reading::number &&
        sigma.value >= 0.0) {
      line.options.ground = {GroundKind::real, "", eps.value, sigma.value};
      return {};
    }
  }
  return std::string(name) + " takes " + listed(ground_names(), "or") +
         ", or EPS,SIGMA (a relative permittivity of at least 1 and a conductivity in S/m of at "
         "least 0, such as 13,0.005), not " +
         quoted(text);
}

// A length above 0: inches, or with a unit of length_units_list; the unit
// as given into unit.
std::optional<double> length_inches(std::string_view text, std::string& unit_given) {
  const auto [length_text, unit] = number_and_unit(text);
  const std::optional<double> scale = inches_per(unit);
  const NumberRead length = read_length_number(length_text);
  if (!scale || length.reading != Reading::number || !(length.value > 0.0) ||
      !std::isfinite(length.value * *scale)) {
    return std::nullopt;
  }
  unit_given = std::string(unit);
  return length.value * *scale;
}

// Whether text is a length above 0 in a unit length_inches takes, but
// beyond the largest double in inches (length_inches does not read it).
bool beyond_doubles(std::string_view text) {
  const auto [number_text, unit] = number_and_unit(text);
  const std::optional<double> scale = inches_per(unit);
  const NumberRead number = read_length_number(number_text);
  return scale && (number.reading == Reading::too_large ||
                   (number.reading == Reading::number && number.value > 0.0 &&
                    !std::isfinite(number.value * *scale)));
}

// The refusal of a length that length_inches does not read, with every
// unit it takes and examples fit for the option.
std::string length_refusal(std::string_view name, std::string_view text,
                           std::string_view such_as = "120, 10ft or 3m") {
  return std::string(name) + " takes a length above 0 in inches, or with its unit, one of " +
         std::string(length_units_list) + " (such as " + std::string(such_as) + "), not " +
         quoted(text);
}

std::string read_height(std::string_view name, std::string_view text, CommandLine& line) {
  const std::optional<double> inches = length_inches(text, line.options.height_unit);
  if (!inches) {
    return length_refusal(name, text);
  }
  line.options.height = *inches;
  line.height_given = true;
  return {};
}

// --ls, --cmax, --d and --s: a length of the design given instead of the
// calculator's.
template <std::optional<GivenLength> GivenLengths::*given>
std::string read_given(std::string_view name, std::string_view text, CommandLine& line) {
  GivenLength value;
  const std::optional<double> inches = length_inches(text, value.unit);
  if (!inches) {
    return length_refusal(name, text, "30, 30in or 76.2cm");
  }
  value.inches = *inches;
  line.options.given.*given = value;
  return {};
}

// Whether text is a length of 0, in any unit ("0", "0mm"): a point apex.
bool zero_length(std::string_view text) {
  const auto [number, unit] = number_and_unit(text);
  const NumberRead zero = read_length_number(number);
  return zero.reading == Reading::number && zero.value == 0.0 && inches_per(unit).has_value();
}

// --min-gap and --min-clearance: a length of 0 or more (0 asks for none).
template <double ClearanceRules::*rule>
std::string read_clearance(std::string_view name, std::string_view text, CommandLine& line) {
  (name == "--min-gap" ? line.options.min_gap_typed : line.options.min_clearance_typed) = text;
  if (zero_length(text)) {
    line.options.clearances.*rule = 0.0;
    return {};
  }
  std::string unit;
  const std::optional<double> inches = length_inches(text, unit);
  if (!inches) {
    return length_refusal(name, text, "2mm or 0.08") + "; 0 for none";
  }
  line.options.clearances.*rule = *inches;
  return {};
}

// --max-sag LENGTH: how far a radial's tip may droop under its own weight.
std::string read_max_sag(std::string_view name, std::string_view text, CommandLine& line) {
  std::string unit;
  const std::optional<double> inches = length_inches(text, unit);
  if (!inches) {
    return length_refusal(name, text, "5mm or 0.2");
  }
  line.options.clearances.sag.max_sag = *inches;
  line.options.max_sag_typed = text;
  return {};
}

// --wall LENGTH: the tube's wall, for its sag.
std::string read_wall(std::string_view name, std::string_view text, CommandLine& line) {
  std::string unit;
  const std::optional<double> inches = length_inches(text, unit);
  if (!inches) {
    return length_refusal(name, text, "1mm or 0.035");
  }
  line.options.clearances.sag.wall = *inches;
  line.options.wall_typed = text;
  return {};
}

// --metal NAME: what the radials are made of, for their sag.
std::string read_metal(std::string_view name, std::string_view text, CommandLine& line) {
  const std::optional<Metal> metal = metal_named(text);
  if (!metal) {
    std::string names;
    for (const MetalProperties& m : metals()) {
      names += std::string(names.empty() ? "" : ", ") + m.name;
    }
    return std::string(name) + " takes one of " + names + ", not " + quoted(text);
  }
  line.options.clearances.sag.metal = *metal;
  return {};
}

// --cmin LENGTH into inches: the calculator's own answer when above 0 (S
// then follows it), a point apex at 0.
std::string read_cmin(std::string_view name, std::string_view text, CommandLine& line) {
  GivenLength cmin;
  if (zero_length(text)) {
    cmin.unit = std::string(number_and_unit(text).second);
    line.options.given.cmin = cmin;
    return {};
  }
  const std::optional<double> inches = length_inches(text, cmin.unit);
  if (!inches) {
    return length_refusal(name, text, "1.5, 38mm or 3.8cm") +
           "; 0 for a cone whose radials meet at a point";
  }
  cmin.inches = *inches;
  line.options.given.cmin = cmin;
  line.options.cmin_entered = *inches;
  return {};
}

std::string read_tolerance(std::string_view name, std::string_view text, CommandLine& line) {
  const std::optional<double> inches = length_inches(text, line.options.tolerance_unit);
  if (!inches) {
    return length_refusal(name, text, "1mm, 0.04 or 1/16in");
  }
  line.options.tolerance = *inches;
  return {};
}

// --fit complex|magnitude: the lengths as built fitted to --measured.
// --fit alone fits the complex S11, as a builder whose analyser gives the
// phase expects.
std::string read_fit(std::string_view name, std::string_view text, CommandLine& line) {
  if (text.empty() || text == "complex" || text == "magnitude") {
    line.options.fit = text == "magnitude" ? FitKind::magnitude : FitKind::complex;
    return {};
  }
  return std::string(name) +
         " takes complex (S11 with its phase) or magnitude (|S11| alone), "
         "not " +
         quoted(text);
}

// --radius LENGTH, or --tube LENGTH (the diameter, as tube is sold): the
// wire's radius in inches, given by one of the two.
std::string read_wire(std::string_view name, std::string_view text, CommandLine& line) {
  if (!line.wire_option.empty() && line.wire_option != name) {
    return std::string(name) + " and " + std::string(line.wire_option) +
           " both give the wire: give one of them";
  }
  line.wire_option = name;
  const bool diameter = name == "--tube";
  std::string unit;
  const std::optional<double> inches = length_inches(text, unit);
  if (!inches) {
    return length_refusal(name, text, diameter ? "6mm or 0.25in" : "0.125 or 3mm");
  }
  line.options.radius = diameter ? *inches / 2.0 : *inches;
  line.options.wire_option = std::string(name);
  line.options.wire_typed = std::string(text);
  return {};
}

// --wire GAUGE: the wire by its AWG gauge, in the place of --radius and
// --tube.
std::string read_gauge(std::string_view name, std::string_view text, CommandLine& line) {
  if (!line.wire_option.empty() && line.wire_option != name) {
    return std::string(name) + " and " + std::string(line.wire_option) +
           " both give the wire: give one of them";
  }
  line.wire_option = name;
  const std::optional<WireGauge> gauge = wire_gauge_named(text);
  if (!gauge) {
    return std::string(name) +
           " takes an AWG gauge from 0000 to 40 (such as 12awg or 14AWG), not " + quoted(text);
  }
  line.options.radius = gauge->diameter / 2.0;
  line.options.wire_gauge = gauge_text(*gauge);
  line.options.wire_option = std::string(name);
  line.options.wire_typed = std::string(text);
  return {};
}

// --mast LENGTH and the options that need it.
std::string read_mast(std::string_view name, std::string_view text, CommandLine& line) {
  MastRequest& mast = line.mast;
  if (name != "--mast" && line.mast_extra.empty()) {
    line.mast_extra = std::string(name);
  }
  std::string unit;
  if (name == "--mast-insulated") {
    mast.insulated = true;
    return {};
  }
  if (name == "--choke") {
    const NumberRead ohms = read_number(text);
    if (ohms.reading != Reading::number || !(ohms.value > 0.0)) {
      return std::string(name) +
             " takes the choke's impedance in ohms, above 0 (such as 500), "
             "not " +
             quoted(text);
    }
    mast.choke_ohms = ohms.value;
    return {};
  }
  const std::optional<double> inches = length_inches(text, unit);
  if (!inches) {
    return length_refusal(name, text, "2m, 6ft or 80");
  }
  if (name == "--mast") {
    mast.length = *inches;
    mast.length_unit = unit;
    line.mast_given = true;
  } else if (name == "--mast-diameter") {
    mast.diameter = *inches;
  } else {
    mast.choke_below_apex = *inches;
  }
  return {};
}

// "TYPE:LENGTH": a cable by name or "Z0,VF,DB100", then its length as
// --height reads one.
std::string read_feed_line(std::string_view name, std::string_view text, CommandLine& line) {
  std::string usage =
      std::string(name) + " takes TYPE:LENGTH, TYPE one of " + listed(cable_names(false), "") +
      " or Z0,VF,DB100 (impedance, velocity factor, dB per 100 m at 100 MHz), LENGTH in inches or "
      "with its unit, one of " +
      std::string(length_units_list) + " (such as RG-58:20m), not " + quoted(text);
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) {
    return usage;
  }
  const std::string_view type = text.substr(0, colon);
  std::optional<Cable> cable = cable_named(type);
  if (!cable) {
    const std::size_t first = type.find(',');
    const std::size_t second = first == std::string_view::npos ? first : type.find(',', first + 1);
    if (second == std::string_view::npos) {
      return usage;
    }
    const NumberRead z0 = read_number(type.substr(0, first));
    const NumberRead vf = read_number(type.substr(first + 1, second - first - 1));
    const NumberRead db = read_number(type.substr(second + 1));
    if (z0.reading != Reading::number || vf.reading != Reading::number ||
        db.reading != Reading::number || !(vf.value > 0.0) || !(vf.value <= 1.0)) {
      return usage;
    }
    const std::string example = " (such as 50,0.66,16:20m), not " + quoted(text);
    if (!line_impedance(z0)) {
      return std::string(name) + " takes a cable's impedance Z0 in ohms, " + line_ohms_range() +
             example;
    }
    if (!(db.value >= 0.0 && db.value <= most_cable_db_per_100m)) {
      return std::string(name) +
             " takes a cable's loss DB100 in dB per 100 m at 100 MHz, from 0 to " +
             figure_text(most_cable_db_per_100m) + example;
    }
    cable = custom_cable(z0.value, vf.value, db.value);
    cable->name = "your own " + exact_text(z0.value) + "-ohm cable";
  }
  const auto too_long = [&] {
    return std::string(name) + " takes a LENGTH of at most " + figure_text(most_feed_line_metres) +
           " m (such as RG-58:20m), not " + quoted(text);
  };
  std::string unit;
  const std::string_view length = text.substr(colon + 1);
  const std::optional<double> inches = length_inches(length, unit);
  if (!inches) {
    return beyond_doubles(length) ? too_long() : usage;
  }
  if (*inches * metres_per_inch > most_feed_line_metres) {
    return too_long();
  }
  line.options.feed_line = FeedLine{*cable, *inches};
  line.options.feed_line_unit = unit;
  return {};
}

std::string read_low_angle(std::string_view name, std::string_view text, CommandLine& line) {
  const NumberRead angle = read_number(text);
  if (angle.reading != Reading::number || !(angle.value >= 0.0 && angle.value < 90.0)) {
    return std::string(name) + " takes degrees above the horizon, from 0 to below 90, not " +
           quoted(text);
  }
  line.options.low_angle = angle.value == 0.0 ? 0.0 : angle.value;  // never -0
  line.low_angle_given = true;
  return {};
}

std::string read_at(std::string_view name, std::string_view text, CommandLine& line) {
  std::vector<double>& at = line.options.pattern_at;
  for (std::string_view rest = text;;) {
    const auto comma = rest.find(',');
    const NumberRead f = read_number(rest.substr(0, comma));
    if (f.reading != Reading::number || !(f.value > 0.0) || at.size() == 6) {
      at.clear();
      return std::string(name) +
             " takes one to six frequencies in MHz, separated by commas (such as 100,400), not " +
             quoted(text);
    }
    at.push_back(f.value);
    if (comma == std::string_view::npos) {
      return {};
    }
    rest.remove_prefix(comma + 1);
  }
}

// A list of bands, read whole by read_band_list once the line is: here only
// kept.
std::string read_band(std::string_view, std::string_view text, CommandLine& line) {
  line.cover_text = text;
  return {};
}

std::string read_region(std::string_view name, std::string_view text, CommandLine& line) {
  const NumberRead region = read_number(text);
  if (region.reading != Reading::number ||
      (region.value != 1.0 && region.value != 2.0 && region.value != 3.0)) {
    return std::string(name) + " takes an ITU region, 1, 2 or 3, not " + quoted(text);
  }
  line.region = static_cast<int>(region.value);
  return {};
}

std::string read_max_vswr(std::string_view name, std::string_view text, CommandLine& line) {
  const NumberRead limit = read_number(text);
  if (limit.reading != Reading::number || !(limit.value > 1.0)) {
    return std::string(name) + " takes a VSWR above 1, such as 2 or 3, not " + quoted(text);
  }
  line.cover.max_vswr = limit.value;
  return {};
}

// "DISC/CONE,DISC/CONE,...", each choice once.
std::string read_radials(std::string_view name, std::string_view text, CommandLine& line) {
  std::vector<RadialChoice> choices;
  for (std::string_view rest = text;;) {
    const std::size_t comma = rest.find(',');
    const auto choice = read_radial_choice(rest.substr(0, comma));
    if (!choice) {
      return std::string(name) +
             " takes radial choices DISC/CONE separated by commas, such as 8/8,16/16, not " +
             quoted(text);
    }
    for (const RadialChoice& before : choices) {
      if (before.disc_radials == choice->disc_radials &&
          before.cone_radials == choice->cone_radials) {
        return std::string(name) + " lists " + std::to_string(before.disc_radials) + "/" +
               std::to_string(before.cone_radials) + " twice";
      }
    }
    choices.push_back(*choice);
    if (comma == std::string_view::npos) {
      line.cover.choices = choices;
      return {};
    }
    rest.remove_prefix(comma + 1);
  }
}

template <bool RawOptions::*flag>
std::string set_flag(std::string_view, std::string_view, CommandLine& line) {
  line.options.*flag = true;
  return {};
}

using L = CommandLine;
using V = std::string_view;

// Not constexpr: the help of --ground and --feedline is made from their
// lists. Made on its first use, inside main, where running out of memory is
// said in one line, and not before main, where it aborts the program.
// NOLINTNEXTLINE(readability-function-size): a table, one row an option, not logic.
std::span<const OptionRow> rows_made() {
  static const OptionRow rows[] = {
    {"--fmin", "", "MHZ", Runs::design, true,
     [](V n, V v, L& l) { return positive(n, v, l.options.fmin); },
     "lowest frequency of the design (required)"},
    {"--cmin", "", "LENGTH", Runs::both, false, read_cmin,
     "apex diameter of the cone, in inches or with a unit (default: calculated, Ls / 22.1; S "
     "follows it as 0.3 Cmin); 0: the cone's radials meet at a point"},
    {"--ls", "", "LENGTH", Runs::design, false, read_given<&GivenLengths::ls>,
     "slant length of the cone's radials, as you cut them (default: the calculator's, "
     "3190.874 / FMIN in)"},
    {"--cmax", "", "LENGTH", Runs::design, false, read_given<&GivenLengths::cmax>,
     "base diameter of the cone (default: the calculator's, equal to its Ls)"},
    {"--d", "", "LENGTH", Runs::design, false, read_given<&GivenLengths::d>,
     "diameter of the disc (default: the calculator's, 0.7 Cmax)"},
    {"--s", "", "LENGTH", Runs::both, false, read_given<&GivenLengths::s>,
     "space between the disc and the cone's apex (default: the calculator's, 0.3 Cmin)"},
    {"--disc-hub", "", "LENGTH", Runs::design, false, read_given<&GivenLengths::disc_hub>,
     "diameter of the disc hub, the plate or ring the disc radials are fixed around, each cut "
     "from its rim (default: the smallest that holds them --min-clearance apart)"},
    {"--min-gap", "", "LENGTH", Runs::both, false, read_clearance<&ClearanceRules::min_gap>,
     "the least clear space under the disc, above the apex ring, that you can insulate and keep "
     "dry (default 2mm; 0 for none): less is warned of, and --cover proposes none with less"},
    {"--min-clearance", "", "LENGTH", Runs::both, false,
     read_clearance<&ClearanceRules::min_clearance>,
     "the least clear space between neighbouring tubes, on a hub or at their tips (default 1mm; "
     "0 for none): less is warned of, and --cover proposes none with less"},
    {"--max-sag", "", "LENGTH", Runs::both, false, read_max_sag,
     "how far the radials' tips may sag under their own weight, as solid rod (default 5mm): "
     "more is warned of, and --cover with --tube proposes none that sags more"},
    {"--metal", "", "aluminium|copper|brass|steel|stainless", Runs::both, false, read_metal,
     "what the radials are made of, for their sag (default aluminium)"},
    {"--wall", "", "LENGTH", Runs::both, false, read_wall,
     "the tube's wall, for its sag (default: solid rod)"},
    {"--disc", "", "N", Runs::design, false,
     [](V n, V v, L& l) { return count(n, v, l.options.disc_radials); },
     "disc radials (default 4)"},
    {"--cone", "", "N", Runs::design, false,
     [](V n, V v, L& l) { return count(n, v, l.options.cone_radials); },
     "cone radials (default 8)"},
    {"--radius", "", "LENGTH", Runs::both, false, read_wire,
     "wire radius, in inches or with a unit: 0.125, 3mm (default: 1/4-inch tubing, or the "
     "thickest common tube or rod size that the design holds)"},
    {"--tube", "", "LENGTH", Runs::both, false, read_wire,
     "the tube's or rod's outside diameter instead of --radius, as it is sold: 6mm, 0.25in"},
    {"--wire", "", "GAUGE", Runs::both, false, read_gauge,
     "the wire by its AWG gauge instead of --radius: 12awg, 14AWG"},
    {"--from", "", "MHZ", Runs::design, false,
     [](V n, V v, L& l) { return positive_or_absent(n, v, l.from); },
     "start of the sweep (default 0.8 * FMIN)"},
    {"--to", "", "MHZ", Runs::design, false,
     [](V n, V v, L& l) { return positive_or_absent(n, v, l.to); },
     "end of the sweep (default 10 * FMIN)"},
    {"--step", "", "MHZ", Runs::design, false,
     [](V n, V v, L& l) { return positive_or_absent(n, v, l.step); },
     "step of the sweep (default FMIN / 20)"},
    {"--units", "", "metric|imperial", Runs::both, false,
     [](V n, V v, L& l) {
       return one_of(n, v, "metric", "imperial", LengthSystem::metric, LengthSystem::imperial,
                     l.options.units);
     },
     "what the design's lengths are written in: metric, millimetres (metres for 10 m and "
     "more) with the inches beside them in the drawing; imperial, inches as the varnolt report "
     "prints them (the default)"},
    {"--z0", "", "OHMS", Runs::both, false, read_z0, "impedance of the feed line (default 50)"},
    {"--jobs", "", "N", Runs::both, false,
     [](V n, V v, L& l) {
       std::int16_t jobs = 0;
       std::string error = count(n, v, jobs);
       l.options.jobs = static_cast<unsigned>(jobs);
       return error;
     },
     "nec2c processes at once (default: one per core)"},
    {"--timeout", "", "SECONDS", Runs::both, false,
     [](V n, V v, L& l) {
       return positive_or_absent(n, v, l.options.timeout_seconds, "a positive number of seconds");
     },
     "stop the run if it takes longer (default: no limit)"},
    {"--model", "", "symmetric|full", Runs::design, false,
     [](V n, V v, L& l) {
       return one_of(n, v, "symmetric", "full", ModelRequest::symmetric, ModelRequest::full,
                     l.options.model);
     },
     "symmetric: solve the design by its rotational symmetry where it allows (the default); "
     "full: as one structure"},
    {"--segments", "", "graded|equal", Runs::design, false,
     [](V n, V v, L& l) {
       return one_of(n, v, "graded", "equal", Segmentation::graded, Segmentation::equal,
                     l.options.segments);
     },
     "graded: the radials' segments grow from the hub up to a fifteenth of a wavelength at each "
     "band's top (the default); equal: up to S, one deck"},
    {"--compare", "", "DISC/CONE", Runs::design, false, read_compare,
     "also simulate DISC disc and CONE cone radials on the same design and sweep"},
    {"--check", "", "", Runs::design, false, set_flag<&RawOptions::check>,
     "solve the sweep again at twice the segment density and give the largest VSWR difference "
     "from the model's"},
    {"--verbose", "", "", Runs::design, false, set_flag<&RawOptions::verbose>,
     "with each warning of how the model errs, the rules it breaks as a modeller reads them: "
     "their NEC tags and segments"},
    {"--solve-every", "", "", Runs::both, false, set_flag<&RawOptions::solve_every>,
     "solve every frequency of the sweep, estimating none from the solved ones around it"},
    {"--csv", "", "", Runs::design, false, set_flag<&RawOptions::csv>,
     "write the table as CSV (the summary then goes to stderr)"},
    {"--svg", "", "FILE", Runs::both, false,
     [](V n, V v, L& l) { return file(n, v, l.options.svg); },
     "write a plot of VSWR against frequency to FILE (a name ending in .svg)"},
    {"--deck", "", "", Runs::both, false, set_flag<&RawOptions::deck>,
     "print the NEC2 decks of the run, and run nothing"},
    {"--drawing", "", "FILE", Runs::design, false,
     [](V n, V v, L& l) { return file(n, v, l.options.drawing); },
     "draw the design with every length to FILE (a name ending in .svg), and run nothing"},
    {"--cut-list", "", "", Runs::design, false, set_flag<&RawOptions::cut_list>,
     "print what to cut, rounded as a builder measures it, and run nothing unless an output "
     "of a run is asked for too; with --tolerance, how exact each cut must be"},
    {"--ground", "", "KIND", Runs::both, false, read_ground, ground_help()},
    {"--height", "", "LENGTH", Runs::both, false, read_height,
     "the cone's tips above the ground, in inches or with a unit: 120, 10ft, 3m (needed with a "
     "ground)"},
    {"--pattern", "", "", Runs::design, false, set_flag<&RawOptions::pattern>,
     "add each frequency's peak gain, its elevation and the gain at a low angle to the table, "
     "and a summary"},
    {"--pattern-svg", "", "FILE", Runs::design, false,
     [](V n, V v, L& l) { return file(n, v, l.options.pattern_svg); },
     "write elevation patterns at Fmin, 2, 4 and 10 Fmin to FILE (a name ending in .svg)"},
    {"--at", "", "MHZ,...", Runs::design, false, read_at,
     "the frequencies of --pattern-svg instead (up to six)"},
    {"--low-angle", "", "DEG", Runs::design, false, read_low_angle,
     "where the low-angle gain is read (default: the horizon in free space, 5 degrees over a "
     "ground)"},
    {"--s1p", "", "FILE", Runs::design, false,
     [](V n, V v, L& l) {
       return file_ending(n, v, l.options.s1p, ".s1p", ".s1p (it writes Touchstone)");
     },
     "write the simulated S11 over the sweep to FILE as Touchstone version 1 (a name ending in "
     ".s1p), against --z0"},
    {"--smith", "", "FILE", Runs::design, false,
     [](V n, V v, L& l) { return file(n, v, l.options.smith); },
     "write the impedance on a Smith chart, normalised to --z0, to FILE (a name ending in .svg)"},
    {"--gain-svg", "", "FILE", Runs::design, false,
     [](V n, V v, L& l) { return file(n, v, l.options.gain_svg); },
     "write the peak gain, the low-angle gain and the peak's elevation against frequency to "
     "FILE (a name ending in .svg)"},
    {"--nec", "", "FILE", Runs::design, false,
     [](V n, V v, L& l) {
       return file_ending(n, v, l.options.nec, ".nec", ".nec (it writes a NEC2 deck)");
     },
     "write the whole structure as one NEC2 deck for other NEC2 programs to FILE (a name ending "
     "in .nec): the full model, one source on the feed, the sweep's FR card"},
    {"--measured", "", "FILE", Runs::design, false,
     [](V n, V v, L& l) {
       if (l.options.measured.empty()) {
         return file_ending(n, v, l.options.measured, ".s1p .csv",
                            ".s1p (Touchstone) or .csv (frequency, real, imaginary)");
       }
       return file_ending(n, v, l.options.later_measured.emplace_back(), ".s1p .csv",
                          ".s1p (Touchstone) or .csv (frequency, real, imaginary)");
     },
     "compare with a measured S11 (Touchstone .s1p, or CSV of frequency, real, imaginary): "
     "its VSWR on the plot and its band in the summary; given again, each file is compared "
     "beside the others",
     true},
    {"--feedline", "", "TYPE:LENGTH", Runs::both, false, read_feed_line, feed_line_help()},
    {"--at-radio", "", "", Runs::both, false, set_flag<&RawOptions::at_radio>,
     "refer --s1p, --measured, the plot and the summary (with --cover, the VSWR searched) to "
     "the radio's end of --feedline"},
    {"--mast", "", "LENGTH", Runs::both, false, read_mast,
     "a conducting mast of LENGTH on the axis below the cone (inches, or 2m, 6ft), with the "
     "coax's shield down the axis inside the cone; the full model, and the coax's common-mode "
     "current in the table; over a ground, one that reaches it stands on it"},
    {"--mast-diameter", "", "LENGTH", Runs::both, false, read_mast,
     "the mast's diameter (default 1 in, or the thickest usual size that the sweep's top "
     "allows)"},
    {"--mast-insulated", "", "", Runs::both, false, read_mast,
     "the mast insulated from the cone instead of joined to it"},
    {"--choke", "", "OHMS", Runs::both, false, read_mast,
     "a common-mode choke of OHMS on the coax, at the cone's tips or --choke-at"},
    {"--choke-at", "", "LENGTH", Runs::both, false, read_mast,
     "where the choke is, below the apex (default: at the cone's tips)"},
    {"--cover", "", "BANDS", Runs::cover, true, read_band,
     "search for the smallest design, then the one with the fewest radials, whose VSWR stays "
     "below --max-vswr all through each of BANDS, and give the answers for varnolt; BANDS is "
     "a list such as 144-148,430-440:2.5 or 2m,70cm, each band LOW-HIGH in MHz or a name of "
     "--bands, with its own limit after a colon if wanted"},
    {"--max-vswr", "", "V", Runs::cover, false, read_max_vswr,
     "the VSWR a band must stay below when it gives no limit of its own (default 3)"},
    {"--bands", "", "LIST", Runs::design, false,
     [](V, V v, L& l) {
       l.bands_text = v;
       return std::string();
     },
     "mark bands (a list as --cover takes, such as 2m,70cm) on the plot, and give each one's "
     "worst VSWR in the summary; alone, list the bands known by name and exit"},
    {"--tolerance", "", "LENGTH", Runs::both, false, read_tolerance,
     "how exact each cut must be: the design (with --cover, its proposal) solved again with Ls, "
     "the disc radials, Cmin and S each cut up to LENGTH long or short (inches, or with a unit: "
     "1mm), and the worst build and each cut's change of VSWR per mm given"},
    {"--fit", "", "complex|magnitude", Runs::design, false, read_fit,
     "fit S, Ls, the disc radials, Cmin and (with --at-radio) --feedline's length as built to "
     "--measured's S11 (complex, or magnitude alone for a file whose phase cannot be trusted), "
     "each with its uncertainty, instead of the sweep's table, and the cut of the cone's or the "
     "disc's radials that brings the fitted antenna onto --bands (or Fmin up); a measurement "
     "the model cannot explain is said to be so; alone, complex",
     false, true},
    {"--trim", "", "", Runs::design, false, set_flag<&RawOptions::trim>,
     "with --fit, the two best cuts to make, each with what its trimmed model shows"},
    {"--region", "", "1|2|3", Runs::both, false, read_region,
     "the ITU region whose edges the bands' names stand for (default 1: 2m is 144-146; 144-148 "
     "in 2 and 3)"},
    {"--radials", "", "DISC/CONE,...", Runs::cover, false, read_radials,
     "the radial choices searched, each once (default "
     "4/4,4/8,6/6,8/8,6/12,8/16,12/12,16/16,24/12,24/16)"},
    {"--max-radials", "", "N", Runs::cover, false,
     [](V n, V v, L& l) { return count(n, v, l.max_radials); },
     "search only the radial choices with at most N disc and at most N cone radials"},
    {"--help", "-h", "", Runs::neither, false, nullptr, "write this usage and exit"},
    {"--version", "", "", Runs::neither, false, nullptr, "write the version and exit"},

  };
  return rows;
}

}  // namespace

std::span<const OptionRow> option_table() { return rows_made(); }

const OptionRow* option_named(std::string_view name) {
  for (const OptionRow& row : option_table()) {
    if (row.name == name || (!row.alias.empty() && row.alias == name)) {
      return &row;
    }
  }
  return nullptr;
}

}  // namespace varnolt::sim
