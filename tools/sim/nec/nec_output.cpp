// SPDX-License-Identifier: MIT
#include "nec/nec_output.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>
#include <utility>

namespace varnolt::sim {
namespace {

using Expect = NecOutput::Reading::Expect;

constexpr std::size_t longest_line = 4096;
constexpr std::size_t most_error_lines = 10;
constexpr std::size_t row_fields = 11;
constexpr std::size_t pattern_fields = 12;
constexpr std::size_t pattern_sense = 7;  // the field of the polarization's sense, a word
constexpr int pattern_header_lines = 3;
constexpr int current_header_lines = 3;
constexpr std::size_t current_fields = 10;
constexpr std::size_t wire_fields = 12;
constexpr std::size_t most_wires = 10000;
constexpr std::size_t most_loads = 10000;
// A row of the loading: after one blank, three location fields of five
// characters (or "  ALL" and two), six figures of twelve, then the type.
constexpr std::size_t location_width = 16;
constexpr std::size_t load_figure_width = 12;

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view line) {
  while (!line.empty() && blank(line.front())) {
    line.remove_prefix(1);
  }
  while (!line.empty() && blank(line.back())) {
    line.remove_suffix(1);
  }
  return line;
}

std::optional<double> read_figure(std::string_view text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) {
    return std::nullopt;
  }
  return value;
}

std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && blank(line[i])) {
      ++i;
    }
    const std::size_t start = i;
    while (i < line.size() && !blank(line[i])) {
      ++i;
    }
    if (i > start) {
      out.push_back(line.substr(start, i - start));
    }
  }
  return out;
}

void fail(NecOutput& out, std::optional<double> mhz, std::string what) {
  if (!out.fault) {
    out.fault = OutputFault{mhz, std::move(what)};
  }
}

// A fault in the pattern being read is its table's frequency's: that table
// is not kept.
void fail_pattern(NecOutput& out, std::string what) {
  if (!out.fault) {
    out.fault = OutputFault{out.tables.back().mhz, std::move(what)};
    out.tables.pop_back();
  }
}

// The row of a table; false (and a fault) when it is not a sane one.
bool read_row(NecOutput& out, std::string_view line, bool overlong) {
  NecOutput::Reading& r = out.reading;
  const std::optional<double> at = r.table.mhz;
  if (overlong) {
    fail(out, at, "a row of its input-parameter table is too long to be nec2c's");
    return false;
  }
  const std::vector<std::string_view> f = fields(line);
  if (f.size() != row_fields) {
    fail(out, at,
         f.size() < row_fields ? "the row of its input-parameter table is cut short (" +
                                     std::to_string(f.size()) + " of 11 fields)"
                               : "the row of its input-parameter table has " +
                                     std::to_string(f.size()) + " fields, not 11");
    return false;
  }
  std::vector<double> figures;
  figures.reserve(row_fields);
  for (const std::string_view text : f) {
    const auto value = read_figure(text);
    if (!value) {
      fail(out, at,
           "the row of its input-parameter table has an unreadable figure, \"" + std::string(text) +
               "\"");
      return false;
    }
    figures.push_back(*value);
  }
  const double r_ohms = figures[6];
  const double x_ohms = figures[7];
  if (!std::isfinite(r_ohms)) {
    fail(out, at, "its resistance R = " + std::string(f[6]) + " is not a finite number");
    return false;
  }
  if (r_ohms < 0.0) {
    fail(out, at, "its resistance R = " + std::string(f[6]) + " is below zero");
    return false;
  }
  if (!std::isfinite(x_ohms)) {
    fail(out, at, "its reactance X = " + std::string(f[7]) + " is not a finite number");
    return false;
  }
  for (std::size_t i = 0; i < row_fields; ++i) {
    if (!std::isfinite(figures[i])) {
      fail(out, at,
           "its input-parameter table has a figure that is not a finite number, " +
               std::string(f[i]));
      return false;
    }
  }
  for (const std::size_t i : {0U, 1U}) {
    if (figures[i] != std::floor(figures[i]) || std::abs(figures[i]) > 1e9) {
      fail(out, at,
           "the row of its input-parameter table has a tag or segment that is not a whole "
           "number, \"" +
               std::string(f[i]) + "\"");
      return false;
    }
  }
  r.table.sources.push_back({static_cast<int>(figures[0]), static_cast<int>(figures[1]), r_ohms,
                             x_ohms, figures[2], figures[3], figures[4], figures[5]});
  return true;
}

void end_table(NecOutput& out) {
  NecOutput::Reading& r = out.reading;
  r.expect = Expect::anything;
  if (out.fault) {
    return;
  }
  if (r.table.sources.empty()) {
    fail(out, r.table.mhz, "its input-parameter table has no rows");
    return;
  }
  out.tables.push_back(std::move(r.table));
  r.table = {};
  r.pattern_allowed = true;
}

// A row of a radiation pattern; false (and a fault) when it is not a sane
// one.
bool read_pattern_row(NecOutput& out, std::string_view line, bool overlong) {
  NecOutput::Reading& r = out.reading;
  if (overlong) {
    fail_pattern(out, "a row of its radiation pattern is too long to be nec2c's");
    return false;
  }
  std::vector<std::string_view> f = fields(line);
  // nec2c leaves the sense blank where there is no field to have one.
  if (f.size() == pattern_fields - 1) {
    f.insert(f.begin() + pattern_sense, "LINEAR");
  }
  if (f.size() != pattern_fields) {
    fail_pattern(out, f.size() < pattern_fields ? "a row of its radiation pattern is cut short (" +
                                                      std::to_string(f.size()) + " of 12 fields)"
                                                : "a row of its radiation pattern has " +
                                                      std::to_string(f.size()) + " fields, not 12");
    return false;
  }
  if (f[pattern_sense] != "LINEAR" && f[pattern_sense] != "RIGHT" && f[pattern_sense] != "LEFT") {
    fail_pattern(out, "a row of its radiation pattern has \"" + std::string(f[pattern_sense]) +
                          "\" where nec2c writes the polarization's sense");
    return false;
  }
  std::vector<double> figures;
  figures.reserve(pattern_fields);
  for (std::size_t i = 0; i < pattern_fields; ++i) {
    if (i == pattern_sense) {
      figures.push_back(0.0);
      continue;
    }
    const auto value = read_figure(f[i]);
    if (!value) {
      fail_pattern(out, "a row of its radiation pattern has an unreadable figure, \"" +
                            std::string(f[i]) + "\"");
      return false;
    }
    if (!std::isfinite(*value)) {
      fail_pattern(out, "its radiation pattern has a figure that is not a finite number, " +
                            std::string(f[i]));
      return false;
    }
    figures.push_back(*value);
  }
  for (const std::size_t i : {2U, 3U, 4U}) {
    if (figures[i] > most_gain_dbi || figures[i] < no_radiation_dbi) {
      fail_pattern(out, "its radiation pattern has a gain of " + std::string(f[i]) +
                            " dBi at theta " + std::string(f[0]) +
                            (figures[i] > most_gain_dbi
                                 ? ", more than this antenna can have (40 dBi at most)"
                                 : ", below nec2c's least, -999.99 dB"));
      return false;
    }
  }
  r.pattern.push_back({figures[0], figures[1], figures[4]});
  return true;
}

void end_pattern(NecOutput& out) {
  NecOutput::Reading& r = out.reading;
  r.expect = Expect::anything;
  if (out.fault) {
    return;
  }
  if (r.pattern.empty()) {
    fail_pattern(out, "its radiation pattern has no rows");
    return;
  }
  if (std::all_of(r.pattern.begin(), r.pattern.end(),
                  [](const PatternPoint& p) { return p.gain_dbi <= no_radiation_dbi; })) {
    fail_pattern(out, "its radiation pattern radiates in no direction (every gain -999.99 dB)");
    return;
  }
  out.tables.back().pattern = std::move(r.pattern);
  r.pattern = {};
  r.pattern_allowed = false;
}

bool starts_a_row(std::string_view line) {
  const char c = line.front();
  if (c == '-' && line.size() > 1) {
    return line[1] >= '0' && line[1] <= '9';
  }
  return c >= '0' && c <= '9';
}

// A row of the structure's wire table, kept as the deck's GW card echoed.
void read_wire_row(NecOutput& out, std::string_view line, bool overlong) {
  const std::vector<std::string_view> f = fields(line);
  if (overlong || f.size() != wire_fields) {
    fail(out, std::nullopt,
         "a row of its structure's wire table has " + std::to_string(f.size()) + " fields, not 12");
    return;
  }
  std::array<double, wire_fields> figures{};
  for (std::size_t i = 0; i < wire_fields; ++i) {
    const auto value = read_figure(f[i]);
    if (!value || !std::isfinite(*value)) {
      fail(out, std::nullopt,
           "a row of its structure's wire table has an unreadable figure, \"" + std::string(f[i]) +
               "\"");
      return;
    }
    figures[i] = *value;
  }
  for (const std::size_t i : {0U, 8U, 9U, 10U, 11U}) {
    if (figures[i] != std::floor(figures[i]) || std::abs(figures[i]) > 1e9) {
      fail(out, std::nullopt,
           "a row of its structure's wire table has a count that is not a whole number, \"" +
               std::string(f[i]) + "\"");
      return;
    }
  }
  if (out.wires.size() == most_wires) {
    fail(out, std::nullopt, "its structure's wire table has more than 10000 wires");
    return;
  }
  EchoedWire wire;
  wire.tag = static_cast<int>(figures[11]);
  wire.segments = static_cast<int>(figures[8]);
  std::copy(figures.begin() + 1, figures.begin() + 8, wire.figures.begin());
  out.wires.push_back(wire);
}

// A row of currents, for the table just read.
void read_current_row(NecOutput& out, std::string_view line, bool overlong) {
  const std::vector<std::string_view> f = fields(line);
  std::array<double, current_fields> figures{};
  bool sane = !overlong && f.size() == current_fields && !out.tables.empty();
  for (std::size_t i = 0; sane && i < current_fields; ++i) {
    const std::optional<double> figure = read_figure(f[i]);
    sane = figure && std::isfinite(*figure);
    figures[i] = figure.value_or(0.0);
  }
  sane = sane && figures[0] == std::floor(figures[0]) && figures[1] == std::floor(figures[1]) &&
         std::abs(figures[0]) <= 1e9 && std::abs(figures[1]) <= 1e9;
  if (!sane) {
    if (out.tables.empty()) {
      fail(out, std::nullopt, "it has currents with no input-parameter table before them");
    } else {
      fail_pattern(out, "a row of its currents is not 10 finite figures");
    }
    return;
  }
  out.tables.back().currents.push_back(
      {static_cast<int>(figures[0]), static_cast<int>(figures[1]), figures[6], figures[7]});
}

bool starts_with_digit(std::string_view line) { return line.front() >= '0' && line.front() <= '9'; }

// The LD card's type that nec2c names by these words, or none.
std::optional<int> load_type(std::string_view words) {
  constexpr std::array<std::string_view, 6> names{
      "SERIES",          "PARALLEL", "SERIES (PER METER)", "PARALLEL (PER METER)",
      "FIXED IMPEDANCE", "WIRE"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (words == names[i]) {
      return static_cast<int>(i);
    }
  }
  return std::nullopt;
}

// A location field of a row of the loading: a whole number, or blank for 0.
std::optional<int> location_field(std::string_view text) {
  text = trimmed(text);
  if (text.empty()) {
    return 0;
  }
  const std::optional<double> value = read_figure(text);
  if (!value || *value != std::floor(*value) || !(std::abs(*value) <= 1e9)) {
    return std::nullopt;
  }
  return static_cast<int>(*value);
}

// A row of the structure's loading, in nec2c's columns (raw: the line with
// its leading blanks), for the frequency whose label came last.
void read_load_row(NecOutput& out, std::string_view raw, bool overlong) {
  NecOutput::Reading& r = out.reading;
  const auto fault = [&](std::string what) {
    fail(out, r.frequency, "a row of its echo of the structure's loading " + std::move(what));
  };
  const bool all = raw.starts_with("  ALL");
  const std::size_t width = all ? location_width - 1 : location_width;
  EchoedLoad load;
  const std::size_t type_at = width + load.figures.size() * load_figure_width;
  if (overlong || raw.size() <= type_at || raw.front() != ' ') {
    fault("is not in nec2c's columns");
    return;
  }
  const std::optional<int> tag = all ? 0 : location_field(raw.substr(1, 5));
  const std::optional<int> first = location_field(raw.substr(width - 10, 5));
  const std::optional<int> last = location_field(raw.substr(width - 5, 5));
  if (!tag || !first || !last) {
    fault("has a tag or segment that is not a whole number, \"" +
          std::string(trimmed(raw.substr(0, width))) + "\"");
    return;
  }
  for (std::size_t i = 0; i < load.figures.size(); ++i) {
    const std::string_view cell =
        trimmed(raw.substr(width + i * load_figure_width, load_figure_width));
    const std::optional<double> figure = cell.empty() ? 0.0 : read_figure(cell);
    if (!figure || !std::isfinite(*figure)) {
      fault("has an unreadable figure, \"" + std::string(cell) + "\"");
      return;
    }
    load.figures[i] = *figure;
  }
  const std::string_view words = trimmed(raw.substr(type_at));
  const std::optional<int> type = load_type(words);
  if (!type) {
    fault("has a load of a type nec2c does not write, \"" + std::string(words.substr(0, 40)) +
          "\"");
    return;
  }
  if (r.loads->size() == most_loads) {
    fail(out, r.frequency, "its echo of the structure's loading has more than 10000 loads");
    return;
  }
  load.type = *type;
  load.tag = *tag;
  load.first = *first;
  load.last = *last;
  r.loads->push_back(load);
}

// A figure of the environment's echo, after its title; false (and a fault)
// when it cannot be read or is not finite.
bool read_ground_figure(NecOutput& out, std::string_view line, std::string_view title,
                        std::string_view unit, double& figure) {
  const std::vector<std::string_view> f = fields(line.substr(title.size()));
  const std::optional<double> value =
      f.size() == (unit.empty() ? 1U : 2U) && (unit.empty() || f[1] == unit) ? read_figure(f[0])
                                                                             : std::nullopt;
  if (!value || !std::isfinite(*value)) {
    fail(out, out.reading.frequency,
         "its echo of the ground \"" + std::string(line.substr(0, 120)) + "\" cannot be read");
    return false;
  }
  figure = *value;
  return true;
}

// A line of the environment's echo; false when it is none of nec2c's, which
// ends the echo.
bool read_environment_line(NecOutput& out, std::string_view line) {
  NecOutput::Reading& r = out.reading;
  constexpr std::array<std::pair<std::string_view, EchoedGroundKind>, 4> kinds{{
      {"FREE SPACE", EchoedGroundKind::free_space},
      {"PERFECT GROUND", EchoedGroundKind::perfect},
      {"FINITE GROUND - REFLECTION COEFFICIENT APPROXIMATION", EchoedGroundKind::reflection},
      {"FINITE GROUND - SOMMERFELD SOLUTION", EchoedGroundKind::sommerfeld},
  }};
  for (const auto& [name, kind] : kinds) {
    if (line == name) {
      if (r.ground_named) {
        fail(out, r.frequency, "its echo of the antenna's environment names two grounds");
      }
      r.ground->kind = kind;
      r.ground_named = true;
      return true;
    }
  }
  if (line == "RADIAL WIRE GROUND SCREEN") {
    r.ground->screen = true;
    return true;
  }
  constexpr std::string_view permittivity = "RELATIVE DIELECTRIC CONST:";
  constexpr std::string_view conductivity = "CONDUCTIVITY:";
  if (line.starts_with(permittivity)) {
    read_ground_figure(out, line, permittivity, "", r.ground->permittivity);
    return true;
  }
  if (line.starts_with(conductivity)) {
    read_ground_figure(out, line, conductivity, "MHOS/METER", r.ground->conductivity);
    return true;
  }
  // The rest of a screen's description, and the complex constant that the
  // two figures make at the frequency.
  return line.starts_with("COMPLEX DIELECTRIC CONSTANT:") || line.starts_with("WIRE LENGTH:") ||
         line.starts_with("WIRE RADIUS:") || line == "MEDIUM UNDER SCREEN -" ||
         (starts_with_digit(line) && line.ends_with(" WIRES"));
}

// A line of the loading's echo; false when it is none of nec2c's, which
// ends the echo.
bool read_loading_line(NecOutput& out, std::string_view line, std::string_view raw, bool overlong) {
  if (line == "THIS STRUCTURE IS NOT LOADED" || line.starts_with("LOCATION ") ||
      line.starts_with("ITAG ") || line.starts_with("NOTE, ")) {
    return true;
  }
  if (starts_with_digit(line) || line.starts_with("ALL ")) {
    if (!out.fault) {
      read_load_row(out, raw, overlong);
    }
    return true;
  }
  out.reading.expect = Expect::anything;
  return false;
}

// The title of the loading's echo or of the environment's, for the table of
// the frequency whose label came last; false for any other line.
bool start_echo(NecOutput& out, std::string_view line) {
  NecOutput::Reading& r = out.reading;
  if (line.find("STRUCTURE IMPEDANCE LOADING") != std::string_view::npos) {
    if (r.loads) {
      fail(out, r.frequency, "it echoes the structure's loading twice for one frequency");
    }
    r.loads.emplace();
    r.expect = Expect::loading_rows;
    return true;
  }
  if (line.find("ANTENNA ENVIRONMENT") != std::string_view::npos) {
    if (r.ground) {
      fail(out, r.frequency, "it echoes the antenna's environment twice for one frequency");
    }
    // Not a number until read, so that a finite ground without its figures shows.
    r.ground = EchoedGround{EchoedGroundKind::free_space, false, std::nan(""), std::nan("")};
    r.ground_named = false;
    r.expect = Expect::environment_rows;
    return true;
  }
  return false;
}

void end_environment(NecOutput& out) {
  NecOutput::Reading& r = out.reading;
  r.expect = Expect::anything;
  if (out.fault) {
    return;
  }
  EchoedGround& ground = *r.ground;
  const bool finite =
      ground.kind == EchoedGroundKind::reflection || ground.kind == EchoedGroundKind::sommerfeld;
  if (!r.ground_named) {
    fail(out, r.frequency, "its echo of the antenna's environment names no ground");
  } else if (finite && (std::isnan(ground.permittivity) || std::isnan(ground.conductivity))) {
    fail(out, r.frequency,
         "its echo of the finite ground lacks its relative dielectric constant or its "
         "conductivity");
  } else if (!finite) {
    ground.permittivity = 0.0;
    ground.conductivity = 0.0;
  }
}

// A line of the loading's or the environment's echo, as the reader
// expects; false when it ends the echo.
bool read_echo_line(NecOutput& out, std::string_view line, std::string_view raw, bool overlong) {
  if (out.reading.expect == Expect::loading_rows) {
    return read_loading_line(out, line, raw, overlong);
  }
  if (read_environment_line(out, line)) {
    return true;
  }
  end_environment(out);
  return false;
}

// A line inside one of the parts the reader expects (a table's header or
// rows, a pattern's, the wire table's): false when the line ended that part
// and is to be read as any other line.
bool read_expected(NecOutput& out, std::string_view line, std::string_view raw, bool overlong) {
  NecOutput::Reading& r = out.reading;
  switch (r.expect) {
    case Expect::first_header:
      r.expect = Expect::second_header;
      if (line.find("IMPEDANCE (OHMS)") == std::string_view::npos) {
        fail(out, r.table.mhz, "its input-parameter table's header is not nec2c's");
      }
      return true;
    case Expect::second_header:
      r.expect = Expect::rows;
      return true;
    case Expect::rows:
      if (starts_with_digit(line)) {
        if (!out.fault) {
          read_row(out, line, overlong);
        }
        return true;
      }
      end_table(out);
      return false;
    case Expect::pattern_header:
      if (++r.pattern_headers == 2 && (line.find("THETA") == std::string_view::npos ||
                                       line.find("PHI") == std::string_view::npos ||
                                       line.find("TOTAL") == std::string_view::npos)) {
        fail_pattern(out, "its radiation pattern's header is not nec2c's");
      }
      if (r.pattern_headers == pattern_header_lines) {
        r.expect = Expect::pattern_rows;
      }
      return true;
    case Expect::pattern_rows:
      if (starts_a_row(line)) {
        if (!out.fault) {
          read_pattern_row(out, line, overlong);
        }
        return true;
      }
      end_pattern(out);
      return false;
    case Expect::current_header:
      if (++r.current_headers == current_header_lines) {
        r.expect = Expect::current_rows;
      }
      return true;
    case Expect::current_rows:
      if (starts_with_digit(line)) {
        if (!out.fault) {
          read_current_row(out, line, overlong);
        }
        return true;
      }
      r.expect = Expect::anything;
      return false;
    case Expect::wire_header:
      r.expect = Expect::wire_rows;
      if (line.find("X1") == std::string_view::npos ||
          line.find("RADIUS") == std::string_view::npos) {
        fail(out, std::nullopt, "its structure's wire table's header is not nec2c's");
      }
      return true;
    case Expect::wire_rows:
      if (starts_with_digit(line)) {
        if (!out.fault) {
          read_wire_row(out, line, overlong);
        }
        return true;
      }
      if (line.starts_with("ABOVE WIRE IS TAPERED") || line.starts_with("RADIUS FROM")) {
        return true;
      }
      r.expect = Expect::anything;
      return false;
    case Expect::loading_rows:
    case Expect::environment_rows:
      return read_echo_line(out, line, raw, overlong);
    case Expect::anything:
      return false;
  }
  return false;
}

// The title of a radiation pattern: it belongs to the table just read.
void start_pattern(NecOutput& out) {
  NecOutput::Reading& r = out.reading;
  if (!r.pattern_allowed) {
    if (!out.tables.empty() && !out.tables.back().pattern.empty()) {
      fail_pattern(out,
                   "it has a radiation pattern with no input-parameter table of its own "
                   "before it");
    } else {
      fail(out, out.tables.empty() ? std::nullopt : std::optional(out.tables.back().mhz),
           "it has a radiation pattern with no input-parameter table of its own before it");
    }
    return;
  }
  r.expect = Expect::pattern_header;
  r.pattern_headers = 0;
  r.pattern.clear();
}

// The average power gain after a pattern, of the last table.
void read_average_gain(NecOutput& out, std::string_view line) {
  const bool pattern_before = !out.tables.empty() && !out.tables.back().pattern.empty() &&
                              out.reading.expect == Expect::anything;
  if (!pattern_before || out.tables.back().average) {
    fail(out, out.tables.empty() ? std::nullopt : std::optional(out.tables.back().mhz),
         "it has an average power gain with no radiation pattern of its own before it");
    return;
  }
  constexpr std::string_view gain_title = "AVERAGE POWER GAIN:";
  constexpr std::string_view angle_title = "SOLID ANGLE USED IN AVERAGING:";
  const std::size_t angle_at = line.find(angle_title);
  std::optional<double> gain;
  std::optional<double> angle;
  if (angle_at != std::string_view::npos) {
    const auto g = fields(line.substr(gain_title.size(), angle_at - gain_title.size()));
    // "8.4192E-01 -": the figure, then the dash before the solid angle.
    gain = g.size() == 2 && g[1] == "-" ? read_figure(g[0]) : std::nullopt;
    const auto a = fields(line.substr(angle_at + angle_title.size()));
    // "(+4.0000)*PI STERADIANS"
    if (a.size() == 2 && a[1] == "STERADIANS" && a[0].starts_with("(") && a[0].ends_with(")*PI")) {
      std::string_view figure = a[0].substr(1, a[0].size() - 5);
      if (figure.starts_with("+")) {
        figure.remove_prefix(1);
      }
      angle = read_figure(figure);
    }
  }
  const auto sane = [](std::optional<double> v) { return v && std::isfinite(*v) && *v > 0.0; };
  if (!sane(gain) || !sane(angle)) {
    fail_pattern(out, "its average power gain line \"" + std::string(line.substr(0, 120)) +
                          "\" cannot be read as a gain and a solid angle above zero");
    return;
  }
  out.tables.back().average = AverageGain{*gain, *angle};
}

// A line outside the parts read above: a label, a title, the structure's
// heading and total, the closing line, nec2c's own errors.
void read_free_line(NecOutput& out, std::string_view line) {
  NecOutput::Reading& r = out.reading;
  if (line.starts_with("FREQUENCY :")) {
    const auto f = fields(line.substr(std::strlen("FREQUENCY :")));
    const auto label = f.empty() ? std::nullopt : read_figure(f.front());
    if (!label) {
      fail(out, std::nullopt, "its frequency line \"" + std::string(line) + "\" cannot be read");
    }
    r.frequency = label;
    r.pattern_allowed = false;
    r.ground.reset();
    r.loads.reset();
    return;
  }
  // nec2c writes a table's title between dashes; only such a line is looked
  // into, so that a gigabyte of figures is read at the speed of a glance.
  if (line.front() == '-' && line.find("ANTENNA INPUT PARAMETERS") != std::string_view::npos) {
    if (!r.frequency) {
      fail(out, std::nullopt, "it has an input-parameter table with no frequency before it");
    }
    r.table = {};
    r.table.mhz = r.frequency.value_or(0.0);
    r.table.ground = std::exchange(r.ground, std::nullopt);
    r.table.loads = std::exchange(r.loads, std::nullopt);
    r.frequency.reset();
    r.expect = Expect::first_header;
    return;
  }
  if (line.front() == '-' && line.find("CURRENTS AND LOCATION") != std::string_view::npos) {
    r.expect = Expect::current_header;
    r.current_headers = 0;
    return;
  }
  if (line.front() == '-' && line.find("RADIATION PATTERNS") != std::string_view::npos) {
    start_pattern(out);
    return;
  }
  if (line.front() == '-' && start_echo(out, line)) {
    return;
  }
  if (line.starts_with("WIRE") && line.find("TAG") != std::string_view::npos) {
    r.expect = Expect::wire_header;
    return;
  }
  if (line.starts_with("TOTAL SEGMENTS USED:")) {
    const auto f = fields(line.substr(std::strlen("TOTAL SEGMENTS USED:")));
    const auto total = f.empty() ? std::nullopt : read_figure(f.front());
    if (!total || *total != std::floor(*total) || !(std::abs(*total) <= 1e9)) {
      fail(out, std::nullopt, "its segment total \"" + std::string(line) + "\" cannot be read");
      return;
    }
    out.total_segments = static_cast<long>(*total);
    return;
  }
  if (line.starts_with("AVERAGE POWER GAIN:")) {
    read_average_gain(out, line);
    return;
  }
  if (line.starts_with("TOTAL RUN TIME")) {
    out.complete = true;
    return;
  }
  const bool words = (line.front() >= 'A' && line.front() <= 'Z') || line.front() == '*';
  if (words && out.error_lines.size() < most_error_lines &&
      line.find("ERROR") != std::string_view::npos) {
    out.error_lines.emplace_back(line.substr(0, 200));
  }
}

void read_line(NecOutput& out, std::string_view raw, bool overlong) {
  NecOutput::Reading& r = out.reading;
  const std::string_view line = trimmed(raw);
  if (line.empty()) {
    if (r.expect == Expect::rows) {
      end_table(out);
    } else if (r.expect == Expect::pattern_rows) {
      end_pattern(out);
    } else if (r.expect == Expect::environment_rows) {
      end_environment(out);
    } else if (r.expect == Expect::wire_rows || r.expect == Expect::current_rows ||
               r.expect == Expect::loading_rows) {
      r.expect = Expect::anything;
    }
    return;
  }
  out.complete = false;
  out.last_line.assign(line.substr(0, 200));
  if (!read_expected(out, line, raw, overlong)) {
    read_free_line(out, line);
  }
}

}  // namespace

void read_nec_output(NecOutput& out, std::string_view bytes) {
  NecOutput::Reading& r = out.reading;
  while (!bytes.empty()) {
    const auto* newline = static_cast<const char*>(std::memchr(bytes.data(), '\n', bytes.size()));
    const std::size_t length =
        newline == nullptr ? bytes.size() : static_cast<std::size_t>(newline - bytes.data());
    const std::string_view piece = bytes.substr(0, length);
    if (newline != nullptr && r.pending.empty() && !r.overlong) {
      // The common case: a whole line, read in place.
      read_line(out, piece.substr(0, longest_line), piece.size() > longest_line);
    } else {
      const std::size_t room = longest_line - r.pending.size();
      r.overlong = r.overlong || piece.size() > room;
      r.pending.append(piece.substr(0, room));
      if (newline != nullptr) {
        read_line(out, r.pending, r.overlong);
        r.pending.clear();
        r.overlong = false;
      }
    }
    bytes.remove_prefix(newline == nullptr ? length : length + 1);
  }
}

void end_nec_output(NecOutput& out) {
  NecOutput::Reading& r = out.reading;
  if (!r.pending.empty()) {
    read_line(out, r.pending, r.overlong);
    r.pending.clear();
    r.overlong = false;
  }
  if (r.expect == Expect::rows) {
    end_table(out);
  } else if (r.expect == Expect::pattern_rows) {
    end_pattern(out);
  } else if (r.expect == Expect::pattern_header) {
    fail_pattern(out, "its output ends inside the header of its radiation pattern");
    r.expect = Expect::anything;
  } else if (r.expect == Expect::wire_header) {
    fail(out, std::nullopt, "its output ends inside the header of its structure's wire table");
    r.expect = Expect::anything;
  } else if (r.expect == Expect::first_header || r.expect == Expect::second_header) {
    fail(out, r.table.mhz, "its output ends inside the header of its input-parameter table");
    r.expect = Expect::anything;
  }
}

bool labels_frequency(double label, double mhz) {
  if (!(label > 0.0) || !std::isfinite(label)) {
    return false;
  }
  const double unit = std::pow(10.0, std::floor(std::log10(label)) - 4.0);
  return std::abs(label - mhz) <= 0.5 * unit * (1.0 + 1e-9);
}

}  // namespace varnolt::sim
