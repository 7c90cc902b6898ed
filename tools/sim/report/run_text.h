// SPDX-License-Identifier: MIT
// The lines a design run writes before and beside its table: the wire, the
// lengths given, the model and where it stands, the feed line and the mast.
#pragma once

#include <string>

#include "design/design.h"
#include "model/wire_model.h"
#include "text/length_units.h"

namespace varnolt::sim {

// "4 disc / 8 cone radials".
std::string radials_label(const WireModel& m);

// "20 m (787.4 in) of RG-58", for a feed side with a line.
std::string feed_line_text(const FeedSide& feed);

// The wire, when the builder did not give its radius: the size chosen
// ("Wire: 1/4 in tube or rod (radius 0.125 in), the default; --radius sets
// another"), or the gauge named ("Wire: 12 AWG (0.08081 in across, radius
// 0.0404 in), as --wire gives it"); empty for a radius given. Its figures in
// system, the size's name as it is sold; with its line break.
std::string wire_line(const WireModel& m, LengthSystem system);

// The wire the builder gave, for every run that takes one: the gauge's
// line as wire_line writes it, or the option as typed with the wire's
// figures in system ("Wire: 0.2362 in across, radius 0.1181 in, as --tube
// 6mm gives it"); empty for a wire chosen from the design, or a radius
// without the option that gave it (wire_given). With its line break.
std::string given_wire_line(const Antenna& a, LengthSystem system);

// The design's lengths, when the builder gave any of them: "Design: Ls 30
// in (given), Cmax 31.909 in, ..." and a line break; else empty.
std::string design_line(const WireModel& m, LengthSystem system);

// What heads a design's table: its radials, when there are several
// ("4 disc / 8 cone radials:"), its model and where it stands ("Model:
// 16-fold symmetric, graded segments; over average ground (...), its cone's
// tips 10 ft (120 in) above it"), and for the first design the feed line
// ("Feed line: ...") and for a model with a mast the mast ("Mast: ..."),
// each line with its break.
std::string design_heading_text(const Design& design, const WireModel& m,
                                const std::string& description, std::size_t design_index,
                                std::size_t designs);

}  // namespace varnolt::sim
