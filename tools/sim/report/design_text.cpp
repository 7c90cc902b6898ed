// SPDX-License-Identifier: MIT
#include "report/design_text.h"

#include <optional>

#include "text/length_units.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// "Ls 30 in (given)", "Cmin 30 mm (given, 1.1811 in)", or as the report
// prints it in system: "D 22.336 in", "D 567.3 mm".
std::string marked_length_text(std::string_view name, double inches,
                               const std::optional<GivenLength>& given, LengthSystem system) {
  std::string text(name);
  text += ' ';
  if (!given) {
    return text + cut_length_text(inches, system);
  }
  if (given->inches == 0.0) {
    return text + "0 (given: a point)";
  }
  const std::string in = figure_text(given->inches, 6) + " in";
  if (given->unit.empty() || given->unit == "in") {
    return text + in + " (given)";
  }
  return text + figure_text(given->inches / *inches_per(given->unit), 6) + " " + given->unit +
         " (given, " + in + ")";
}

}  // namespace

std::string design_lengths_text(const DesignResult& design, std::string_view wire,
                                LengthSystem system) {
  return design_lengths_text(design, GivenLengths{}, wire, system);
}

bool any_given(const GivenLengths& given) {
  return given.ls || given.cmax || given.d || given.cmin || given.s;
}

std::string design_lengths_text(const DesignResult& design, const GivenLengths& given,
                                std::string_view wire, LengthSystem system) {
  std::string text = given.ls || given.cmax
                         ? marked_length_text("Ls", design.ls, given.ls, system) + ", " +
                               marked_length_text("Cmax", design.cmax, given.cmax, system)
                         : "Ls = Cmax " + cut_length_text(design.ls, system);
  text += ", " + marked_length_text("D", design.d, given.d, system) + ", " +
          marked_length_text("Cmin", design.cmin, given.cmin, system) + ", " +
          marked_length_text("S", design.s, given.s, system);
  if (!wire.empty()) {
    text += ", ";
    text += wire;
  }
  return text;
}

}  // namespace varnolt::sim
