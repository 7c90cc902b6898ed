// SPDX-License-Identifier: MIT
// The units a builder types lengths in, and lengths written back in them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace varnolt::sim {

// The units, as a message lists them.
inline constexpr std::string_view length_units_list = "in, \", mm, cm, m, ft or '";

// What a length's unit (in any case: "MM", "Ft") multiplies it by to make
// inches: no unit, "in" or "\"" 1; "mm" 1 / 25.4; "cm" 1 / 2.54; "m" 1 /
// 0.0254; "ft" or "'" 12; none for any other unit.
std::optional<double> inches_per(std::string_view unit);

// A length as a builder gave it, with its inches when that was another
// unit: "10 ft (120 in)", "3 m (118.11 in)", "6 mm (0.23622 in)", "120 in";
// six significant digits at most. The symbols " and ' are written as in
// and ft.
std::string given_length_text(double inches, std::string_view unit);

// The system varnolt-sim writes the design's lengths in (--units): imperial,
// in inches as the calculator's report prints them; metric, in millimetres,
// and metres for the long ones.
enum class LengthSystem { imperial, metric };

// A length of the design as the builder cuts it, in system: imperial,
// inches to three decimals as the report prints them (report_figure:
// "31.909 in"); metric, millimetres to one decimal ("810.5 mm"), or from
// 10 m on (9999.95 mm and more, which would round to 10000.0 mm) metres to
// three decimals ("108.836 m"). The metric figures are of the inches
// themselves times 25.4, not of the report's rounded inches, a tie going
// away from zero.
std::string cut_length_text(double inches, LengthSystem system);

// A total of tube as it is bought: metric, in metres to the millimetre
// from 1 m on ("9.932 m"), else as cut_length_text writes it.
std::string bought_length_text(double inches, LengthSystem system);

// A length in a message, four significant digits (figure_text): imperial
// "0.04688 in"; metric "1.191 mm", from what would read "10000 mm"
// (9999.5 mm) on, metres: "10 m", "10.92 m".
std::string message_length_text(double inches, LengthSystem system);

// Two lengths a message compares, each as message_length_text writes it but
// with the fewest significant digits, four at least, that make them read
// differently when they differ (compared_figures): imperial ("0.25 in",
// "0.2501 in"), metric ("6.35 mm", "6.353 mm"; each length in metres from
// 9999.5 mm on, so "9999 mm" beside "10 m").
std::pair<std::string, std::string> compared_lengths(double a, double b, LengthSystem system);

// The largest length of four significant digits that is at most limit
// inches (below it, when below is true) as the options read it back
// (figure_at_most): imperial "0.2165 in"; metric "5.501 mm" (for 5.50101
// mm), or, from a limit of 9999.5 mm on, metres ("12.7 m"). limit is positive
// and finite.
std::string length_at_most(double limit, bool below, LengthSystem system);

}  // namespace varnolt::sim
