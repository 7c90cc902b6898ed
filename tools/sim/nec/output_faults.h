// SPDX-License-Identifier: MIT
// What of an engine output is not to be believed: where what it says
// differs from what its deck asked for, or from itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/pattern_grid.h"
#include "nec/nec_output.h"

namespace varnolt::sim {

// Empty when points are the grid's directions, in nec2c's order (azimuth by
// azimuth) (theta and phi
// within 0.005 degrees, as nec2c prints them to two decimals); else what is
// wrong, as a builder reads it ("its pattern has 90 directions, not 181").
std::string pattern_fault(const std::vector<PatternPoint>& points, const PatternGrid& grid);

// Empty when the output's echo of the structure is the deck's: a wire for
// each GW card, in order, with its tag, its segment count and its seven
// figures (ends and radius) within the echo's five decimals of the card's,
// and the segment total of the GW cards times the GR card's sectors (one
// without GR); else what differs, as a builder reads it ("its echo of the
// deck's wire 2 has 52 segments, not 26"). An output with no echo has none
// of the deck's.
std::string geometry_fault(const NecOutput& output, std::string_view deck);

// Empty when every table's echo of the ground is what the deck's GN card
// asks for (the last one; free space without one, or for type -1): free
// space, a perfect ground (type 1), or a finite ground by the reflection-
// coefficient approximation (0) or the Sommerfeld/Norton method (2), under
// a radial-wire screen where the card gives radials, its relative
// dielectric constant within half a unit of the echo's third decimal and
// its conductivity within half a unit of the echo's fourth significant
// digit of the card's; else what differs, as a builder reads it ("its echo
// of the deck's ground is free space, not average ground (permittivity 13,
// conductivity 0.005 S/m)"). A table with no echo of the ground has none of
// the deck's.
std::string ground_fault(const NecOutput& output, std::string_view deck);

// Empty when every table's echo of the loading is the deck's LD cards, in
// order: each one's type, its tag and segments as the card gives them, and
// its figures where nec2c prints them (R, L and C for the types 0 to 3, the
// impedance for 4, the conductivity for 5), each within half a unit of the
// echo's fifth significant digit of the card's (and none where the card's
// is below 1e-20 in size, which nec2c leaves blank); else what differs, as
// a builder reads it ("its echo of the deck's loading lacks the deck's load
// 1, a fixed impedance of 500 ohms on tag 37, segment 1"). A table with no
// echo of the loading has none of the deck's.
std::string loading_fault(const NecOutput& output, std::string_view deck);

// Empty when the source rows of one table agree with each other as a sane
// solve's do; else what is wrong, as a builder reads it ("its sector 3's
// source impedance 70.2 + j12 ohms differs from sector 1's 54.1 + j10 ohms:
// the sectors are alike by symmetry"). rows are sectors feeds' sources (1
// for the full model), each in pieces consecutive rows (rows.size() ==
// sectors * pieces).
// Each row's impedance times its current is its voltage within 2e-4 of the
// voltage's size: nec2c divides before it rounds, and each of the three
// figures is printed within half a unit of its fifth significant digit, 5e-5
// of its size (1.5e-4 together, to first order); the product, not the
// quotient, so that a source with no current is judged too.
// The sectors' sources, piece by piece, are alike by symmetry, but not always
// in nec2c's figures. Where a mode of the sectors that the feeds do not
// excite resonates, the symmetric solve lets rounding into that mode, and the
// sectors' impedances part to as much as 6 times one another's (64 sectors
// at 393.97 MHz) while their sum, the feed's admittance, stays as it is;
// where the solve is ill-conditioned, they part by some hundredths in every
// mode, and one sector may stand a fifth apart from the others (48 sectors
// at twice the segment density). Written as modes, the sectors' admittances are
// y_k = sum over m of a_m e^(2 pi i m k / N) for N sectors (the pair m and
// N - m alike by the sectors' mirror symmetry). A table is refused where both
// the modes but a_0 and the largest pair hold more than 3e-3 of |a_0|, and
// one sector's admittance is further from the sectors' median (of the real
// parts and of the imaginary parts) than 100 times the median of the others'
// distances from it. None of some 215,000 tables of nec2c's is (4 to 64
// sectors, in free space and over grounds, whole sources and in two pieces):
// where the first holds, the furthest sector is at most 21 times the others'
// median distance (the 48 sectors). One sector that departs by d puts |d| / N
// into every a_m (at 1.3 times its impedance, 0.058 of |a_0| outside the
// largest pair with 4 sectors, 0.028 with 64), and stands alone unless the
// others are themselves parted by more than a hundredth of its departure:
// among sectors that a resonance or an ill-conditioned solve has parted so,
// it is not told from them. The sector named is the furthest from the
// median, against the one nearest it.
// The pieces of one source are not alike: they are its gap's halves, each
// beside another hub.
std::string source_rows_fault(const std::vector<SourceRow>& rows, int sectors, int pieces);

}  // namespace varnolt::sim
