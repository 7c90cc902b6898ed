/*
 * Turns the whole text of an engine output into a list of impedances, each with the frequency
 * label printed before it. The text is cut into lines and walked once; a label is held until the
 * next table title uses it up. The first thing that cannot be read ends the walk with an error
 * naming its line, and the impedances found until then stay in the result.
 */
#include "nec_output.h"

#include <charconv>
#include <cstddef>
#include <optional>
#include <system_error>

namespace varnolt::sim {
namespace {

std::optional<double> read_figure(std::string_view text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  // The whole field must be used up, so "12.5x" is refused; from_chars also refuses a leading plus
  // sign and ignores the locale.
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
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
      ++i;
    }
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
      ++i;
    }
    if (i > start) {
      out.push_back(line.substr(start, i - start));
    }
  }
  return out;
}

}  // namespace

ParsedOutput parse_nec_output(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end;
    lines.push_back(text.substr(start, stop - start));
    start = stop + 1;
  }

  ParsedOutput out;
  // A plain pair rather than an optional: GCC 12 misreads the optional as
  // possibly uninitialized at -O2.
  bool have_frequency = false;
  double frequency = 0.0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (const auto at = line.find("FREQUENCY :"); at != std::string_view::npos) {
      const auto f = fields(line.substr(at + 11));
      const auto value = f.empty() ? std::nullopt : read_figure(f[0]);
      have_frequency = value.has_value();
      frequency = value.value_or(0.0);
      if (!have_frequency) {
        out.error = "unreadable frequency at line " + std::to_string(i + 1);
        return out;
      }
      continue;
    }
    if (line.find("ANTENNA INPUT PARAMETERS") == std::string_view::npos) {
      continue;
    }
    const std::string where = " at line " + std::to_string(i + 1);
    if (!have_frequency) {
      out.error = "input parameters with no frequency before them" + where;
      return out;
    }
    // Two header lines follow the title, so the first source row is three lines down. Its fields 6
    // and 7, counted from 0, are the resistance and reactance, after tag, segment, voltage and
    // current.
    const std::size_t row = i + 3;
    const auto f = row < lines.size() ? fields(lines[row]) : std::vector<std::string_view>{};
    const auto r = f.size() >= 8 ? read_figure(f[6]) : std::nullopt;
    const auto x = f.size() >= 8 ? read_figure(f[7]) : std::nullopt;
    if (!r || !x) {
      out.error = "no readable impedance in the input parameters" + where;
      return out;
    }
    out.impedances.push_back({frequency, *r, *x});
    // A label serves one table: a second title before a new label is an error.
    have_frequency = false;
    i = row;
  }
  return out;
}

}  // namespace varnolt::sim
