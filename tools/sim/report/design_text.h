// SPDX-License-Identifier: MIT
// The design's lengths in one line, as the plots' subtitles and the cover
// report give them, so that every place writes them alike.
#pragma once

#include <string>
#include <string_view>

#include "dimension_rules.h"

namespace varnolt::sim {

// "Ls = Cmax 31.909 in, D 22.336 in, Cmin 1.444 in, S 0.433 in": the lengths
// a builder cuts to, each as the calculator's report prints it
// (report_figure), Ls first since it equals Cmax. With a wire text, it
// follows after ", ": design_lengths_text(d, "wire radius 0.125 in (1/4 in)")
// ends "S 0.433 in, wire radius 0.125 in (1/4 in)".
std::string design_lengths_text(const DesignResult& design, std::string_view wire = "");

}  // namespace varnolt::sim
