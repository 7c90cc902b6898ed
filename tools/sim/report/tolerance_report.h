// SPDX-License-Identifier: MIT
// The report of --tolerance as the builder reads it: how far each cut was
// off, the worst build in each band, and how much each cut moves the VSWR
// per millimetre (model/cut_tolerance's figures).
#pragma once

#include <string>
#include <vector>

#include "model/cover_band.h"
#include "model/cut_tolerance.h"
#include "model/sweep.h"
#include "model/vswr.h"
#include "text/length_units.h"

namespace varnolt::sim {

// The report, in lines, lengths in units (the tolerance in the other
// system too, after it in the first line). First, with frequencies unsolved, a line
// saying the figures are partial and where:
//   Tolerance figures partial: not every build was solved at 200, 250 MHz
// then the tolerance and what was solved:
//   Tolerance: each cut off by up to +-1 mm (0.03937 in; Ls, the disc
//   radial, Cmin, S): 9 builds and 3 worst corners solved
// then the worst build, each VSWR to three decimals, with the nominal's
// there and at its worst over the same frequencies:
//   Worst build over the sweep: VSWR 14.290 at 80 MHz with Ls -1 mm, the
//   disc radial -1 mm, Cmin +1 mm, S -1 mm (as designed: 13.754 there, at
//   worst 13.754 at 80 MHz)
// ("in 144 to 146 MHz" for each band of bands instead, when there are any;
// with none, a second line "inside the band, past the fall from its lower
// edge (110 MHz)", as the summary has it, when nominal has one), then each
// cut's change of VSWR per millimetre made longer, ranked, and the disc
// hub's, derived from D's (a hub 1 mm wider moves D by 1 mm: half a disc
// radial's effect), over the bands, or without them over the band past the
// fall (the sweep's bottom, below the band, would rank the cuts by how they
// move its lower edge), or the whole sweep when nominal has none:
//   VSWR change per mm of each cut made longer, the largest inside the
//   band past its fall, most exacting first:
//     S                -0.1813 per mm at 745 MHz
//     ...
//     the disc hub     -0.0101 per mm at 765 MHz (from D's: ...)
std::string tolerance_text(const ToleranceFigures& figures, const Sweep& sweep,
                           const std::vector<CoverBand>& bands,
                           const std::vector<SweepPoint>& nominal, LengthSystem units);

// The cuts' sensitivities as the report ranks them (above): over the
// bands when bands holds, else inside the band past its fall where nominal
// has one, else over the sweep.
std::vector<CutSensitivity> reported_sensitivities(const ToleranceFigures& figures,
                                                   const Sweep& sweep, bool bands,
                                                   const std::vector<SweepPoint>& nominal);

// "Ls +1 mm, the disc radial -1 mm, Cmin as designed, S +1 mm", L in
// units (message_length_text); "every cut as designed" for none off.
std::string signs_text(const std::vector<Cut>& cuts, const Signs& signs, double tolerance,
                       LengthSystem units);

// The names of plan's builds, in their order ("Ls +1 mm, the disc radial
// as designed, ..."), for their failures.
std::vector<std::string> build_names(const TolerancePlan& plan, LengthSystem units);

}  // namespace varnolt::sim
