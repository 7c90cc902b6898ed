// SPDX-License-Identifier: MIT
#include "nec/output_checks.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// Angles are printed to two decimals.
constexpr double angle_tolerance = 0.005;

// nec2c echoes a wire's figures to five decimals: half a unit of the fifth,
// and the decimal noise of a large figure.
bool echoes(double printed, double given) {
  // The factor 1 + 1e-9 keeps a difference of exactly half a unit from failing through binary
  // rounding. A given 1.234567 matches a printed 1.23457 (3e-6 apart) but not 1.23458 (1.3e-5
  // apart).
  return std::abs(printed - given) <= 0.5e-5 * (1.0 + 1e-9) + 1e-12 * std::abs(given);
}

struct DeckGeometry {
  std::vector<EchoedWire> wires;  // the GW cards, their figures as written
  // Stays 1 when the deck has no GR card, so the segment total can be multiplied by it either way.
  long sectors = 1;               // the GR card's
};

// The words are views into the line's own characters, so they must not outlive the text passed in.
// Runs of blanks count as one separator, and a blank line gives no words.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  while (!line.empty()) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) {
      break;
    }
    line.remove_prefix(start);
    // The last word has no blank after it, so find gives npos and the size bounds it instead.
    const std::size_t end = std::min(line.find(' '), line.size());
    out.push_back(line.substr(0, end));
    line.remove_prefix(end);
  }
  return out;
}

// from_chars leaves value alone when it fails, so a word that is not a number reads as 0.
double number(std::string_view text) {
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The deck's geometry cards, as this program writes them: GW with tag,
// segments and seven figures, and GR with its tag increment and sectors.
DeckGeometry deck_geometry(std::string_view deck) {
  DeckGeometry geometry;
  while (!deck.empty()) {
    const std::size_t end = std::min(deck.find('\n'), deck.size());
    const std::vector<std::string_view> w = words(deck.substr(0, end));
    // A last line without a line break has end equal to the size; the min stops remove_prefix from
    // going past the end, and the emptied view ends the loop.
    deck.remove_prefix(std::min(end + 1, deck.size()));
    // Ten words are the card's name, tag, segments and seven figures. Lines of any other shape are
    // passed over.
    if (w.size() == 10 && w[0] == "GW") {
      EchoedWire wire;
      wire.tag = static_cast<int>(number(w[1]));
      wire.segments = static_cast<int>(number(w[2]));
      for (std::size_t i = 0; i < wire.figures.size(); ++i) {
        wire.figures[i] = number(w[3 + i]);
      }
      geometry.wires.push_back(wire);
    } else if (w.size() == 3 && w[0] == "GR") {
      geometry.sectors = static_cast<long>(number(w[2]));
    }
  }
  return geometry;
}

// In the order of EchoedWire's figures, since wire_fault uses one index for both.
constexpr std::array<const char*, 7> figure_names{"x1", "y1", "z1", "x2", "y2", "z2", "radius"};

// Gives the first difference found, or an empty string when the wires agree. The index counts from
// 0, the message from 1.
std::string wire_fault(const EchoedWire& echoed, const EchoedWire& given, std::size_t index) {
  const std::string which = "its echo of the deck's wire " + std::to_string(index + 1);
  if (echoed.tag != given.tag) {
    return which + " has tag " + std::to_string(echoed.tag) + ", not " + std::to_string(given.tag);
  }
  if (echoed.segments != given.segments) {
    return which + " has " + std::to_string(echoed.segments) + " segments, not " +
           std::to_string(given.segments);
  }
  for (std::size_t i = 0; i < given.figures.size(); ++i) {
    if (!echoes(echoed.figures[i], given.figures[i])) {
      return which + " has " + figure_names[i] + " = " + figure_text(echoed.figures[i], 9) +
             ", not " + figure_text(given.figures[i], 9);
    }
  }
  return {};
}

}  // namespace

std::string cut_fault(const std::vector<PatternPoint>& points, const PatternCut& cut) {
  const auto count = static_cast<std::size_t>(cut.count);
  // This check also guards the division below: with a count of 0 only an empty pattern passes, and
  // the loop then never runs.
  const std::size_t directions = count * static_cast<std::size_t>(cut.phi_count);
  if (points.size() != directions) {
    return "its radiation pattern has " + std::to_string(points.size()) + " directions, not " +
           std::to_string(directions);
  }
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Theta runs fastest. With a count of 3, point 4 is the second theta (4 % 3 = 1) of the second
    // azimuth (4 / 3 = 1).
    const double theta = cut.theta_first + static_cast<double>(i % count) * cut.theta_step;
    const std::size_t azimuth = i / count;  // nec2c's order: azimuth by azimuth
    const double phi = cut.phi + static_cast<double>(azimuth) * cut.phi_step;
    if (std::abs(points[i].theta - theta) > angle_tolerance ||
        std::abs(points[i].phi - phi) > angle_tolerance) {
      return "its radiation pattern's direction " + std::to_string(i + 1) + " is theta " +
             figure_text(points[i].theta, 6) + ", phi " + figure_text(points[i].phi, 6) +
             ", not theta " + figure_text(theta, 6) + ", phi " + figure_text(phi, 6);
    }
  }
  return {};
}

std::string geometry_fault(const NecOutput& output, std::string_view deck) {
  const DeckGeometry given = deck_geometry(deck);
  if (output.wires.empty() || !output.total_segments) {
    return "its output has no echo of the deck's structure";
  }
  // Must come before the loop, which indexes both lists by the deck's count.
  if (output.wires.size() != given.wires.size()) {
    return "its echo of the structure has " + std::to_string(output.wires.size()) +
           " wires, not the deck's " + std::to_string(given.wires.size());
  }
  long segments = 0;
  for (std::size_t i = 0; i < given.wires.size(); ++i) {
    if (std::string fault = wire_fault(output.wires[i], given.wires[i], i); !fault.empty()) {
      return fault;
    }
    segments += given.wires[i].segments;
  }
  // The wires are echoed before GR copies them, but the total is counted after. Wires of 10 and 4
  // segments with 6 sectors must give 84.
  if (*output.total_segments != segments * given.sectors) {
    return "its echo of the structure has " + std::to_string(*output.total_segments) +
           " segments, not the deck's " + std::to_string(segments * given.sectors);
  }
  return {};
}

}  // namespace varnolt::sim
