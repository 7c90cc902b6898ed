// SPDX-License-Identifier: MIT
// Figures in the program's texts. In messages: as many significant digits
// as they need to be read right, never a run of hundreds of digits, never
// "0.000" for a length that is not zero. Where a length of the design is
// shown to the builder beside the calculator's report (deck comments, the
// plot, the drawing): exactly as the report writes it.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace varnolt::sim {

// v to digits significant digits (1 to 17), trailing zeros dropped: plain
// from 1e-4 up to 1e9 ("0.4332", "31.91", "3191", "0.0002"), in exponent
// notation outside ("4.332e-05", "3.191e+293", "1e+300"); "inf", "-inf" and
// "nan" as such.
std::string figure_text(double v, int digits = 4);

// a and b with the fewest significant digits, four at least, that make them
// read differently when they differ: (0.25, 0.2501), not (0.250, 0.250).
std::pair<std::string, std::string> compared_figures(double a, double b);

// The largest figure of four significant digits that is at most limit (below
// it, when below is true) once read back by the C library and multiplied by
// per: what a builder may give, in a unit of which per make one of limit's,
// when limit is the most that a design holds (the most inches, given in
// millimetres: per 1 / 25.4). limit and per are positive and finite.
std::string figure_at_most(double limit, bool below, double per = 1.0);

// v as the calculator's report writes it, three decimals with halfway cases
// away from zero ("31.909", "0.063" for 1/16), so that a length reads the
// same in a deck, a plot or a drawing as in the report.
std::string report_figure(double v);

// The shortest figure that reads back as exactly v ("100.0005", "2000",
// "1e+308"): what a builder gave, shown as given. Never more than 17
// significant digits.
std::string exact_text(double v);

// What a builder typed, to be echoed in a message: as typed, except that a
// figure in it of more than 17 significant digits, which only a double's
// binary noise or a slip of the finger makes, is cut: to the shortest that
// reads back as the same double ("0.1000000000000000055511151231257827" ->
// "0.1", "+9.99...9" with 300 nines -> "+10"), or, where no double holds it,
// to 17 digits and an exponent ("1" and 400 zeros -> "1e+400"). A figure is
// a run of digits with a decimal point and an exponent if any; the rest of
// the text, signs included, is left as typed.
std::string typed_text(std::string_view typed);

// A frequency with at most decimals decimals and no trailing zeros: "102.5";
// never more than 17 significant digits, past which a double holds no
// decimals at all: from 1e17 on, exact_text ("1e+300").
std::string mhz_text(double mhz, int decimals = 3);

// A count of radials of a kind as a builder reads it: "1 disc radial", "8 cone
// radials".
std::string radials_text(int count, std::string_view kind);

}  // namespace varnolt::sim
