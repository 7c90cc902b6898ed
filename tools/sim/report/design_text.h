// SPDX-License-Identifier: MIT
// The design's lengths in one line, as the plots' subtitles, the cover
// report and the design run's title give them, so that every place writes
// them alike.
#pragma once

#include <string>
#include <string_view>

#include "dimension_rules.h"
#include "model/geometry.h"
#include "text/length_units.h"

namespace varnolt::sim {

// "Ls = Cmax 31.909 in, D 22.336 in, Cmin 1.444 in, S 0.433 in": the lengths
// a builder cuts to, each as the calculator's report prints it
// (report_figure), Ls first since it equals Cmax. With a wire text, it
// follows after ", ": design_lengths_text(d, "wire radius 0.125 in (1/4 in)")
// ends "S 0.433 in, wire radius 0.125 in (1/4 in)". In the metric system,
// each in millimetres or metres as cut_length_text writes them: "Ls = Cmax
// 810.5 mm, D 567.3 mm, Cmin 36.7 mm, S 11.0 mm".
std::string design_lengths_text(const DesignResult& design, std::string_view wire = "",
                                LengthSystem system = LengthSystem::imperial);

// The same, saying which lengths the builder gave: each given one as given,
// in its unit, with "(given)" ("Ls 30 in (given)", "Cmin 30 mm (given,
// 1.1811 in)", "Cmin 0 (given: a point)"), the others as the report prints
// them, in system; Ls and Cmax apart once either is given. With nothing
// given, as design_lengths_text(design, wire, system).
std::string design_lengths_text(const DesignResult& design, const GivenLengths& given,
                                std::string_view wire = "",
                                LengthSystem system = LengthSystem::imperial);

// Whether the builder gave any of the design's lengths.
bool any_given(const GivenLengths& given);

}  // namespace varnolt::sim
