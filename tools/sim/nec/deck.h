// SPDX-License-Identifier: MIT
// The NEC2 deck of a wire model: its comment cards, geometry, ground,
// sources, frequencies and what to solve, as nec2c reads them.
//
// Lengths are in inches, as the calculator reports them; the deck keeps them
// in inches and scales the whole structure to metres with its GS card
// (0.0254), so every figure in a GW card can be read against the report.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/geometry_rules.h"
#include "model/ground.h"
#include "model/pattern_grid.h"
#include "model/sweep.h"
#include "model/sweep_model.h"
#include "model/wire_model.h"

namespace varnolt::sim {

// The NEC2 deck: comments with the design's figures, "(given)" after each
// the builder gave, in inches or, for model.units metric, in
// millimetres and metres as cut_length_text and message_length_text write
// them (lines longer than nec2c's 132 characters are split),
// the wire chosen or named by its gauge, the cone's height and
// half-angle, the model and where it stands, then GW cards in the order of
// model.wires (a graded one with radius 0 and its GC card), over a ground
// the GM card that lifts the structure, GR for the symmetric model, GS, GE
// (1 over a ground, else 0), the ground's GN card, the sources
// (feed_sources), printing of currents suppressed, then for each run its FR
// card and XQ (or the pattern's RP card, which solves as well), and EN. GW
// figures carry nine significant digits; the FR cards' carry every digit of
// their frequencies and steps, so that nec2c solves exactly the frequencies
// asked for.
std::string nec_deck(const WireModel& model, const std::vector<FrequencyRun>& runs);

// deck with a comment card for each rule of broken (geometry_rules) after
// its own comments, before its CE card: "CM warning: " and the rule's line,
// tags and segments and all, split as the other comments are. A deck the
// builder is given (--nec, --deck) carries them; the engine's need not.
std::string with_rule_comments(std::string deck, const std::vector<RuleBreak>& broken);

// The deck of one run: count frequencies from first_mhz in steps of step_mhz.
std::string nec_deck(const WireModel& model, double first_mhz, double step_mhz, std::size_t count);

// The deck that solves count of the band's frequencies, from its
// frequency first (an index into the sweep), in frequency_runs. Where the
// band asks for its average gain test (ModelBand::average), each of the
// test's frequencies among them has its own FR card (the card a deck of it
// alone has) and XQ, and then the test's RP card, which nec2c solves from
// the currents it has just found: that frequency's table, then its pattern
// and average power gain, in the sweep's order with the others':
//   FR 0 9 0 0 80 5
//   XQ 0
//   FR 0 1 0 0 125 5
//   XQ 0
//   RP 0 13 2 1001 0 0 15 11.25
//   EN
std::string band_deck(const ModelBand& band, const Sweep& sweep, std::size_t first,
                      std::size_t count);

// The deck's card for the ground, after its GE card, with its line break:
// "GN 1\n" for a perfect ground, "GN 2 0 0 0 13 0.005\n" for a real one
// (its figures as they were given); empty in free space.
std::string ground_card(const Ground& ground);

// "RP 0 181 1 1000 0 0 1 0": the space wave (mode 0), vertical, horizontal
// and total power gain (XNDA 1000), no averaging; "RP 0 13 4 1001 0 0 15
// 15" for average_gain_grid(4), with the average power gain (XNDA 1001);
// with its line break.
std::string pattern_card(const PatternGrid& grid);

}  // namespace varnolt::sim
