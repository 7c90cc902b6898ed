// SPDX-License-Identifier: MIT
#include "nec/output_faults.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "model/ground.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// Angles are printed to two decimals.
constexpr double angle_tolerance = 0.005;

// nec2c echoes a wire's figures to five decimals: half a unit of the fifth,
// and the decimal noise of a large figure.
bool echoes(double printed, double given) {
  return std::abs(printed - given) <= 0.5e-5 * (1.0 + 1e-9) + 1e-12 * std::abs(given);
}

// Within half a unit of the fifth significant digit of given, as nec2c
// prints with %.4E; relative_half_unit 5e-4 for its %.3E.
bool echoes_figure(double printed, double given, double relative_half_unit = 5e-5) {
  return std::abs(printed - given) <= relative_half_unit * (1.0 + 1e-9) * std::abs(given);
}

// Within half a unit of the third decimal, as nec2c prints a relative
// dielectric constant.
bool echoes_permittivity(double printed, double given) {
  return std::abs(printed - given) <= 0.5e-3 * (1.0 + 1e-9) + 1e-12 * std::abs(given);
}

// What a source row's figures may be off by, of the voltage's size; what
// the sectors' modes but the uniform one and the largest pair may hold, of
// the uniform one's size; and how far alone one sector may stand
// (output_faults.h says why).
constexpr double row_tolerance = 2e-4;
constexpr double mode_tolerance = 3e-3;
constexpr double alone_tolerance = 100.0;

// The deck's GN card as this program writes it: type, radials, two unused
// integers, relative dielectric constant and conductivity.
struct DeckGround {
  int type = -1;  // none: free space
  int radials = 0;
  double permittivity = 0.0;
  double conductivity = 0.0;
};

struct DeckCards {
  std::vector<EchoedWire> wires;  // the GW cards, their figures as written
  long sectors = 1;               // the GR card's
  DeckGround ground;              // the last GN card's
  std::vector<EchoedLoad> loads;  // the LD cards, their figures where nec2c echoes them
};

std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  while (!line.empty()) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) {
      break;
    }
    line.remove_prefix(start);
    const std::size_t end = std::min(line.find(' '), line.size());
    out.push_back(line.substr(0, end));
    line.remove_prefix(end);
  }
  return out;
}

double number(std::string_view text) {
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// An LD card: type, tag, first and last segment, then up to three figures,
// in the columns of nec2c's echo of it.
EchoedLoad deck_load(const std::vector<std::string_view>& w) {
  EchoedLoad load;
  load.type = static_cast<int>(number(w[1]));
  load.tag = static_cast<int>(number(w[2]));
  load.first = static_cast<int>(number(w[3]));
  load.last = static_cast<int>(number(w[4]));
  const auto given = [&w](std::size_t i) {
    const double v = 4 + i < w.size() ? number(w[4 + i]) : 0.0;
    return std::abs(v) < 1e-20 ? 0.0 : v;  // nec2c leaves such a figure blank
  };
  if (load.type == 4) {
    load.figures[3] = given(1);
    load.figures[4] = given(2);
  } else if (load.type == 5) {
    load.figures[5] = given(1);
  } else {
    for (std::size_t i = 0; i < 3; ++i) {
      load.figures[i] = given(i + 1);
    }
  }
  return load;
}

// The deck's cards, as this program writes them: GW with tag, segments and
// seven figures, GR with its tag increment and sectors, GN and LD.
DeckCards deck_cards(std::string_view deck) {
  DeckCards geometry;
  while (!deck.empty()) {
    const std::size_t end = std::min(deck.find('\n'), deck.size());
    const std::vector<std::string_view> w = words(deck.substr(0, end));
    deck.remove_prefix(std::min(end + 1, deck.size()));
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
    } else if (w.size() >= 2 && w[0] == "GN") {
      DeckGround& g = geometry.ground;
      g.type = static_cast<int>(number(w[1]));
      g.radials = w.size() > 2 ? static_cast<int>(number(w[2])) : 0;
      g.permittivity = w.size() > 5 ? number(w[5]) : 0.0;
      g.conductivity = w.size() > 6 ? number(w[6]) : 0.0;
    } else if (w.size() >= 5 && w[0] == "LD") {
      geometry.loads.push_back(deck_load(w));
    }
  }
  return geometry;
}

EchoedGroundKind ground_kind(const DeckGround& ground) {
  switch (ground.type) {
    case 0:
      return EchoedGroundKind::reflection;
    case 1:
      return EchoedGroundKind::perfect;
    case 2:
      return EchoedGroundKind::sommerfeld;
    default:
      return EchoedGroundKind::free_space;
  }
}

bool finite_kind(EchoedGroundKind kind) {
  return kind == EchoedGroundKind::reflection || kind == EchoedGroundKind::sommerfeld;
}

// A ground as a builder reads it: a finite one by its name where its
// figures are a named ground's, as far as the echo prints them.
std::string ground_echo_text(EchoedGroundKind kind, double permittivity, double conductivity) {
  if (kind == EchoedGroundKind::free_space) {
    return ground_text({GroundKind::free_space, "", 1.0, 0.0});
  }
  if (kind == EchoedGroundKind::perfect) {
    return ground_text({GroundKind::perfect, "", 1.0, 0.0});
  }
  for (const Ground& named : named_grounds()) {
    if (named.kind == GroundKind::real && echoes_permittivity(permittivity, named.permittivity) &&
        echoes_figure(conductivity, named.conductivity, 5e-4)) {
      return ground_text(named);
    }
  }
  return ground_text({GroundKind::real, "", permittivity, conductivity});
}

std::string method_text(EchoedGroundKind kind) {
  return kind == EchoedGroundKind::reflection ? "by the reflection-coefficient approximation"
                                              : "by the Sommerfeld/Norton method";
}

// What differs between a table's echo of the ground and the deck's GN card.
std::string echoed_ground_fault(const EchoedGround& echoed, const DeckGround& given) {
  const std::string which = "its echo of the deck's ground ";
  const EchoedGroundKind kind = ground_kind(given);
  const std::string echoed_text =
      ground_echo_text(echoed.kind, echoed.permittivity, echoed.conductivity);
  const std::string given_text = ground_echo_text(kind, given.permittivity, given.conductivity);
  if (echoed.kind != kind && !(finite_kind(echoed.kind) && finite_kind(kind))) {
    return which + "is " + echoed_text + ", not " + given_text;
  }
  if (!finite_kind(kind)) {
    return {};
  }
  if (!echoes_permittivity(echoed.permittivity, given.permittivity) ||
      !echoes_figure(echoed.conductivity, given.conductivity, 5e-4)) {
    return which + "is " + echoed_text + ", not " + given_text;
  }
  if (echoed.kind != kind) {
    return which + "solves " + given_text + " " + method_text(echoed.kind) + ", not " +
           method_text(kind);
  }
  if (echoed.screen != (given.radials > 0)) {
    return which + (echoed.screen ? "has a radial-wire ground screen, which the deck's has not"
                                  : "has no radial-wire ground screen, which the deck's has");
  }
  return {};
}

// An impedance as a builder reads it: "70.2 + j12 ohms", "500 ohms".
std::string impedance_text(double r, double x) {
  if (x == 0.0) {
    return figure_text(r, 5) + " ohms";
  }
  return figure_text(r, 5) + (x < 0.0 ? " - j" : " + j") + figure_text(std::abs(x), 5) + " ohms";
}

// A load as a builder reads it: "a fixed impedance of 500 ohms on tag 37,
// segment 1".
std::string load_text(const EchoedLoad& load) {
  const std::array<double, 6>& f = load.figures;
  std::string what;
  switch (load.type) {
    case 4:
      what = "a fixed impedance of " + impedance_text(f[3], f[4]);
      break;
    case 5:
      what = "a wire conductivity of " + figure_text(f[5], 5) + " S/m";
      break;
    default: {
      constexpr std::array<const char*, 4> kinds{"series", "parallel", "series (per metre)",
                                                 "parallel (per metre)"};
      what = std::string("a ") + kinds[static_cast<std::size_t>(std::clamp(load.type, 0, 3))] +
             " load of R " + figure_text(f[0], 5) + " ohms, L " + figure_text(f[1], 5) + " H, C " +
             figure_text(f[2], 5) + " F";
    }
  }
  std::string where;
  if (load.tag == 0 && load.first == 0 && load.last == 0) {
    where = "every segment";
  } else if (load.first == 0 && load.last == 0) {
    where = "every segment of tag " + std::to_string(load.tag);
  } else {
    where = (load.tag == 0 ? std::string() : "tag " + std::to_string(load.tag) + ", ") +
            (load.first == load.last
                 ? "segment " + std::to_string(load.first)
                 : "segments " + std::to_string(load.first) + " to " + std::to_string(load.last));
  }
  return what + " on " + where;
}

bool echoes_load(const EchoedLoad& echoed, const EchoedLoad& given) {
  if (echoed.type != given.type || echoed.tag != given.tag || echoed.first != given.first ||
      echoed.last != given.last) {
    return false;
  }
  for (std::size_t i = 0; i < given.figures.size(); ++i) {
    if (!echoes_figure(echoed.figures[i], given.figures[i])) {
      return false;
    }
  }
  return true;
}

// What differs between a table's echo of the loading and the deck's LD
// cards: the first of the deck's loads that the echo lacks, in order, or the
// first it has that the deck has not.
std::string echoed_loads_fault(const std::vector<EchoedLoad>& echoed,
                               const std::vector<EchoedLoad>& given) {
  std::size_t j = 0;
  for (std::size_t i = 0; i < given.size(); ++i) {
    if (j < echoed.size() && echoes_load(echoed[j], given[i])) {
      ++j;
      continue;
    }
    if (echoed.size() == given.size()) {
      return "its echo of the deck's load " + std::to_string(i + 1) + " is " +
             load_text(echoed[j]) + ", not " + load_text(given[i]);
    }
    if (echoed.size() < given.size()) {
      return "its echo of the deck's loading lacks the deck's load " + std::to_string(i + 1) +
             ", " + load_text(given[i]);
    }
    return "its echo of the deck's loading has a load that the deck has not, " +
           load_text(echoed[j]);
  }
  if (j < echoed.size()) {
    return "its echo of the deck's loading has a load that the deck has not, " +
           load_text(echoed[j]);
  }
  return {};
}

// Of like sectors' admittances y (two at least), the size of what neither
// the uniform mode nor the largest mode pair holds (output_faults.h), over
// the uniform mode's.
double departure(const std::vector<std::complex<double>>& y) {
  const std::size_t n = y.size();
  std::vector<double> pair_energy(n / 2 + 1, 0.0);  // by min(m, n - m)
  std::complex<double> uniform = 0.0;
  for (std::size_t m = 0; m < n; ++m) {
    std::complex<double> a = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
      const double turn = static_cast<double>((m * k) % n) / static_cast<double>(n);
      a += y[k] * std::polar(1.0, -2.0 * std::numbers::pi * turn);
    }
    a /= static_cast<double>(n);
    if (m == 0) {
      uniform = a;
    } else {
      pair_energy[std::min(m, n - m)] += std::norm(a);
    }
  }
  const auto largest = std::max_element(pair_energy.begin() + 1, pair_energy.end());
  double rest = 0.0;
  for (auto e = pair_energy.begin() + 1; e != pair_energy.end(); ++e) {
    rest += e == largest ? 0.0 : *e;
  }
  return std::sqrt(rest) / std::abs(uniform);
}

// The median of the real parts and of the imaginary parts of y.
std::complex<double> median_of(const std::vector<std::complex<double>>& y) {
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t half = v.size() / 2;
    return v.size() % 2 == 1 ? v[half] : (v[half - 1] + v[half]) / 2.0;
  };
  std::vector<double> re;
  std::vector<double> im;
  re.reserve(y.size());
  im.reserve(y.size());
  for (const std::complex<double>& v : y) {
    re.push_back(v.real());
    im.push_back(v.imag());
  }
  return {median(re), median(im)};
}

// Of like sectors' admittances y, the one furthest from their median, the
// one nearest it, and the furthest one's distance over the median of the
// others' (infinite where that median is 0).
struct LoneSector {
  std::size_t furthest = 0;
  std::size_t nearest = 0;
  double alone = 0.0;
};
LoneSector lone_sector(const std::vector<std::complex<double>>& y) {
  const std::complex<double> centre = median_of(y);
  std::vector<double> distance;
  distance.reserve(y.size());
  for (const std::complex<double>& v : y) {
    distance.push_back(std::abs(v - centre));
  }
  LoneSector lone;
  for (std::size_t k = 0; k < y.size(); ++k) {
    lone.furthest = distance[k] > distance[lone.furthest] ? k : lone.furthest;
    lone.nearest = distance[k] < distance[lone.nearest] ? k : lone.nearest;
  }
  std::vector<double> others = distance;
  others.erase(others.begin() + static_cast<std::ptrdiff_t>(lone.furthest));
  std::sort(others.begin(), others.end());
  const std::size_t half = others.size() / 2;
  const double spread =
      others.size() % 2 == 1 ? others[half] : (others[half - 1] + others[half]) / 2.0;
  lone.alone =
      spread > 0.0 ? distance[lone.furthest] / spread : std::numeric_limits<double>::infinity();
  return lone;
}

// The source of row j as a builder reads it: "its sector 3's source",
// "its source (piece 2)".
std::string source_name(std::size_t j, int sectors, int pieces) {
  const auto step = static_cast<std::size_t>(pieces);
  std::string name =
      sectors == 1 ? "its source" : "its sector " + std::to_string(j / step + 1) + "'s source";
  if (pieces > 1) {
    name += " (piece " + std::to_string(j % step + 1) + ")";
  }
  return name;
}

constexpr std::array<const char*, 7> figure_names{"x1", "y1", "z1", "x2", "y2", "z2", "radius"};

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

std::string pattern_fault(const std::vector<PatternPoint>& points, const PatternGrid& grid) {
  const auto count = static_cast<std::size_t>(grid.count);
  const std::size_t directions = count * static_cast<std::size_t>(grid.phi_count);
  if (points.size() != directions) {
    return "its radiation pattern has " + std::to_string(points.size()) + " directions, not " +
           std::to_string(directions);
  }
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double theta = grid.theta_first + static_cast<double>(i % count) * grid.theta_step;
    const std::size_t azimuth = i / count;  // nec2c's order: azimuth by azimuth
    const double phi = grid.phi + static_cast<double>(azimuth) * grid.phi_step;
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
  const DeckCards given = deck_cards(deck);
  if (output.wires.empty() || !output.total_segments) {
    return "its output has no echo of the deck's structure";
  }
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
  if (*output.total_segments != segments * given.sectors) {
    return "its echo of the structure has " + std::to_string(*output.total_segments) +
           " segments, not the deck's " + std::to_string(segments * given.sectors);
  }
  return {};
}

std::string ground_fault(const NecOutput& output, std::string_view deck) {
  const DeckGround given = deck_cards(deck).ground;
  for (const FrequencyTable& table : output.tables) {
    if (!table.ground) {
      return "its output has no echo of the deck's ground";
    }
    if (std::string fault = echoed_ground_fault(*table.ground, given); !fault.empty()) {
      return fault;
    }
  }
  return {};
}

std::string loading_fault(const NecOutput& output, std::string_view deck) {
  const std::vector<EchoedLoad> given = deck_cards(deck).loads;
  for (const FrequencyTable& table : output.tables) {
    if (!table.loads) {
      return "its output has no echo of the deck's loading";
    }
    if (std::string fault = echoed_loads_fault(*table.loads, given); !fault.empty()) {
      return fault;
    }
  }
  return {};
}

std::string source_rows_fault(const std::vector<SourceRow>& rows, int sectors, int pieces) {
  assert(sectors >= 1 && pieces >= 1 &&
         rows.size() == static_cast<std::size_t>(sectors) * static_cast<std::size_t>(pieces));
  for (std::size_t j = 0; j < rows.size(); ++j) {
    const SourceRow& row = rows[j];
    const std::complex<double> z(row.r, row.x);
    const std::complex<double> v(row.v_re, row.v_im);
    const std::complex<double> i(row.i_re, row.i_im);
    if (!(std::abs(z * i - v) <= row_tolerance * std::abs(v))) {
      return source_name(j, sectors, pieces) + " impedance " + impedance_text(row.r, row.x) +
             " is not its voltage over its current" +
             (i == 0.0 ? std::string(": it has no current")
                       : ", " + impedance_text((v / i).real(), (v / i).imag()));
    }
  }
  if (sectors == 1) {
    return {};
  }
  const auto step = static_cast<std::size_t>(pieces);
  for (std::size_t piece = 0; piece < step; ++piece) {
    std::vector<std::complex<double>> y;
    for (std::size_t j = piece; j < rows.size(); j += step) {
      y.push_back(1.0 / std::complex<double>(rows[j].r, rows[j].x));
    }
    if (departure(y) <= mode_tolerance) {
      continue;
    }
    const LoneSector lone = lone_sector(y);
    if (lone.alone <= alone_tolerance) {
      continue;
    }
    const SourceRow& odd = rows[lone.furthest * step + piece];
    const SourceRow& like = rows[lone.nearest * step + piece];
    return source_name(lone.furthest * step + piece, sectors, pieces) + " impedance " +
           impedance_text(odd.r, odd.x) + " differs from sector " +
           std::to_string(lone.nearest + 1) + "'s " + impedance_text(like.r, like.x) +
           ": the sectors are alike by symmetry";
  }
  return {};
}

}  // namespace varnolt::sim
