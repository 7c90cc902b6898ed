// SPDX-License-Identifier: MIT
#include "nec/deck.h"

#include <cassert>
#include <cstdio>
#include <string>

#include "model/geometry.h"
#include "model/mast.h"
#include "model/segment_grading.h"
#include "text/length_units.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// nec2c's card reader takes lines of at most this many characters.
constexpr std::size_t longest_card = 132;

std::string angle_text(double degrees) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", degrees);
  return buffer;
}

// Nine significant digits keep each GW card within nec2c's line reader while
// placing every point within a billionth of its size. A zero is written only
// for a coordinate that is zero by construction.
std::string deck_number(double value) {
  if (value == 0.0) {
    return "0";  // and never "-0"
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9g", value);
  return buffer;
}

// A length as the report prints it, "(given)" after one the builder gave;
// in the metric system with its unit, as cut_length_text writes it.
std::string deck_length_text(double inches, bool given, LengthSystem system) {
  return (system == LengthSystem::imperial ? report_figure(inches)
                                           : cut_length_text(inches, system)) +
         (given ? " (given)" : "");
}

// Comment cards for text, split after a ", " or ": " where a card would be
// longer than nec2c reads.
std::string comment_cards(const std::string& text) {
  std::string cards;
  std::string line = "CM ";
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t comma = std::min(text.find(", ", at), text.find(": ", at));
    const std::size_t end = comma == std::string::npos ? text.size() : comma + 2;
    const std::string piece = text.substr(at, end - at);
    if (line.size() > 3 && line.size() + piece.size() > longest_card + 1) {
      line.pop_back();  // the blank after the last piece
      cards += line + "\n";
      line = "CM ";
    }
    line += piece;
    at = end;
  }
  return cards + line + "\n";
}

// The feed's segments, in every run of its wires.
int feed_segment_count(const WireModel& m) {
  int count = 0;
  for (const Wire& w : m.wires) {
    count += w.part == WirePart::feed ? w.segments : 0;
  }
  return count;
}

// The comment cards: the design, the wire, the cone, the model and where it
// stands.
std::string deck_comments(const WireModel& m) {
  const DesignResult& d = m.design;
  // A symmetric deck is no deck to exchange: another program would solve
  // its one sector alone and report each of its sources.
  const std::string sector =
      m.sectors == 1 ? std::string()
                     : "; one sector of the symmetric model with its sources, which varnolt-sim "
                       "solves and sums: for another NEC2 program, --nec FILE writes the whole "
                       "structure";
  std::string cards =
      comment_cards("varnolt-sim: disc-cone for Fmin " + report_figure(m.inputs.fmin) + " MHz, " +
                    std::to_string(m.inputs.disc_radials) + " disc and " +
                    std::to_string(m.inputs.cone_radials) + " cone radials" + sector);
  const GivenLengths& g = m.given;
  const LengthSystem u = m.units;
  cards += comment_cards(
      std::string(u == LengthSystem::imperial
                      ? "inches, scaled to metres by GS"
                      : "the design (the GW cards in inches, scaled to metres by GS)") +
      ": Ls " + deck_length_text(d.ls, g.ls.has_value(), u) + ", Cmax " +
      deck_length_text(d.cmax, g.cmax.has_value(), u) + ", D " +
      deck_length_text(d.d, g.d.has_value(), u) + ", Cmin " +
      deck_length_text(d.cmin, g.cmin.has_value(), u) + (point_apex(g) ? ": a point" : "") +
      ", S " + deck_length_text(d.s, g.s.has_value(), u) + ", wire radius " +
      deck_length_text(m.radius, false, u));
  if (!m.wire_size.empty()) {
    cards += comment_cards("wire: " + m.wire_size + " tube or rod, " + m.wire_reason);
  }
  if (!m.wire_gauge.empty()) {
    cards += comment_cards("wire: " + m.wire_gauge + ", " + message_length_text(2.0 * m.radius, u) +
                           " across, given by --wire");
  }
  cards += comment_cards("cone height " + cut_length_text(m.cone_height, u) + ", cone half-angle " +
                         angle_text(m.half_angle) + " degrees");
  if (m.disc_hub > 0.0) {
    cards += comment_cards("disc hub " + cut_length_text(m.disc_hub, u) + " across" +
                           (g.disc_hub ? " (given)" : "") +
                           ", the disc radials' wires from the axis across it; each disc "
                           "radial cut from its rim: " +
                           cut_length_text((d.d - m.disc_hub) / 2.0, u));
  }
  const std::string where = m.ground.kind == GroundKind::free_space
                                ? std::string("free space")
                                : "over " + ground_text(m.ground);
  const int feed_segments = feed_segment_count(m);
  const std::string feed = "the feed in " + std::to_string(feed_segments) + " segments, " +
                           (feed_segments == 3 ? std::string("three equal ones")
                                               : "growing from the hubs to three equal ones") +
                           " in the middle, the source on the centre one (tag " +
                           std::to_string(m.feed.wire + 1) + ", segment " +
                           std::to_string(m.feed.segment) + ")";
  if (m.sectors > 1) {
    cards += comment_cards(std::to_string(m.sectors) + "-fold symmetric model: one sector of " +
                           radials_text(m.inputs.disc_radials / m.sectors, "disc") + " and " +
                           radials_text(m.inputs.cone_radials / m.sectors, "cone") +
                           ", turned about the axis by GR, its feed wire " +
                           (u == LengthSystem::imperial ? deck_number(m.feed_offset) + " in"
                                                        : message_length_text(m.feed_offset, u)) +
                           " from the axis, " + feed);
  } else {
    cards += comment_cards("full model: " + feed);
  }
  cards += comment_cards(
      std::to_string(m.total_segments) + " segments, each radial's graded from the hub by " +
      figure_text(segment_growth) + " from " + message_length_text(m.feed.hub_segment, u) +
      " up to " + message_length_text(m.longest_segment, u) + ", for " + report_figure(m.top_mhz) +
      " MHz; " + where);
  if (m.mast) {
    cards += comment_cards("with a " + m.mast->text);
  }
  if (m.ground.kind != GroundKind::free_space) {
    cards += comment_cards("the cone's tips " + cut_length_text(m.height, u) +
                           " above the ground: GM lifts the structure " +
                           cut_length_text(ground_lift(m), u));
  }
  return cards;
}

// The GW cards of the model's wires, in order, each graded one with its GC
// card.
std::string wire_cards(const WireModel& m) {
  std::string cards;
  int tag = 1;
  for (const Wire& w : m.wires) {
    const bool graded = w.ratio != 1.0;
    const double radius = w.radius != 0.0 ? w.radius : m.radius;
    cards += "GW " + std::to_string(tag++) + " " + std::to_string(w.segments) + " " +
             deck_number(w.start.x) + " " + deck_number(w.start.y) + " " + deck_number(w.start.z) +
             " " + deck_number(w.end.x) + " " + deck_number(w.end.y) + " " + deck_number(w.end.z) +
             " " + (graded ? "0" : deck_number(radius)) + "\n";
    if (graded) {
      cards += "GC 0 0 " + deck_number(w.ratio) + " " + deck_number(m.radius) + " " +
               deck_number(m.radius) + "\n";
    }
  }
  return cards;
}

// An FR card's frequencies, and the grid of the average gain test to solve
// after them from the currents of their last, if any.
struct DeckRun {
  FrequencyRun run;
  const PatternGrid* average = nullptr;
};

std::string deck_of(const WireModel& m, const std::vector<DeckRun>& runs) {
  std::string deck = deck_comments(m);
  auto line = [&deck](const std::string& text) {
    deck += text;
    deck += '\n';
  };
  line("CE");
  deck += wire_cards(m);
  const bool over_ground = m.ground.kind != GroundKind::free_space;
  if (over_ground) {
    // The tips, at z = -cone_height, to the height above the plane z = 0.
    line("GM 0 0 0 0 0 0 0 " + deck_number(ground_lift(m)));
  }
  if (m.sectors > 1) {
    line("GR " + std::to_string(m.wires.size()) + " " + std::to_string(m.sectors));
  }
  line("GS 0 0 " + deck_number(metres_per_inch));
  line(over_ground ? "GE 1" : "GE 0");
  deck += ground_card(m.ground);
  for (const FeedSource& source : feed_sources(m)) {
    line("EX 0 " + std::to_string(source.tag) + " " + std::to_string(source.tag_segment) + " 0 " +
         deck_number(source.volts) + " 0");
  }
  if (m.mast && m.mast->choke_ohms != 0.0) {
    const WireSegment choke = choke_segment(m);
    const std::string segment = std::to_string(choke.segment);
    line("LD 4 " + std::to_string(choke.tag) + " " + segment + " " + segment + " " +
         exact_text(m.mast->choke_ohms) + " 0");
  }
  if (m.mast) {
    // The currents of the coax's one segment below the cone, and no others.
    const WireSegment current = coax_current_segment(m);
    const std::string segment = std::to_string(current.segment);
    line("PT 0 " + std::to_string(current.tag) + " " + segment + " " + segment);
  } else {
    line("PT -1 0 0 0");
  }
  for (const auto& [run, average] : runs) {
    line("FR 0 " + std::to_string(run.count) + " 0 0 " + exact_text(run.first_mhz) + " " +
         exact_text(run.step_mhz));
    if (m.pattern) {
      deck += pattern_card(*m.pattern);
    } else {
      line("XQ 0");
    }
    if (average != nullptr) {
      // After XQ, nec2c works the pattern out from the currents of the
      // last frequency it solved, with no second solve; an FR card of that
      // frequency alone leaves no doubt which, and is the card of the
      // test's own deck.
      assert(run.count == 1 && !m.pattern);
      deck += pattern_card(*average);
    }
  }
  line("EN");
  return deck;
}

}  // namespace

std::string with_rule_comments(std::string deck, const std::vector<RuleBreak>& broken) {
  std::string cards;
  for (const RuleBreak& b : broken) {
    cards += comment_cards("warning: " + b.text);
  }
  // Every deck's comments end with its CE card.
  const std::size_t ce = deck.starts_with("CE\n") ? 0 : deck.find("\nCE\n");
  assert(ce != std::string::npos);
  deck.insert(ce == 0 ? 0 : ce + 1, cards);
  return deck;
}

std::string nec_deck(const WireModel& m, const std::vector<FrequencyRun>& runs) {
  std::vector<DeckRun> plain;
  plain.reserve(runs.size());
  for (const FrequencyRun& run : runs) {
    plain.push_back({run, nullptr});
  }
  return deck_of(m, plain);
}

std::string nec_deck(const WireModel& m, double first_mhz, double step_mhz, std::size_t count) {
  return nec_deck(m, {{first_mhz, step_mhz, count}});
}

std::string band_deck(const ModelBand& band, const Sweep& sweep, std::size_t first,
                      std::size_t count) {
  if (!band.average) {
    return nec_deck(band.model, frequency_runs(sweep, first, count));
  }
  assert(band.model.ground.kind == GroundKind::free_space && !band.model.pattern);
  std::vector<DeckRun> runs;
  const auto add = [&](std::size_t from, std::size_t n, const PatternGrid* average) {
    for (const FrequencyRun& run : frequency_runs(sweep, from, n)) {
      runs.push_back({run, average});
    }
  };
  const std::size_t end = first + count;
  std::size_t next = first;
  for (const std::size_t k : band.average->at) {
    if (k >= first && k < end) {
      add(next, k - next, nullptr);
      add(k, 1, &band.average->grid);
      next = k + 1;
    }
  }
  add(next, end - next, nullptr);
  return deck_of(band.model, runs);
}

std::string ground_card(const Ground& ground) {
  switch (ground.kind) {
    case GroundKind::free_space:
      return "";
    case GroundKind::perfect:
      return "GN 1\n";
    case GroundKind::real:
      break;
  }
  return "GN 2 0 0 0 " + exact_text(ground.permittivity) + " " + exact_text(ground.conductivity) +
         "\n";
}

std::string pattern_card(const PatternGrid& grid) {
  return "RP 0 " + std::to_string(grid.count) + " " + std::to_string(grid.phi_count) +
         (grid.averaged ? " 1001 " : " 1000 ") + exact_text(grid.theta_first) + " " +
         exact_text(grid.phi) + " " + exact_text(grid.theta_step) + " " +
         exact_text(grid.phi_step) + "\n";
}

}  // namespace varnolt::sim
