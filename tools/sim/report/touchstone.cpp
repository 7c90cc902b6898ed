// SPDX-License-Identifier: MIT
#include "report/touchstone.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <complex>
#include <numbers>
#include <optional>
#include <utility>

#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

enum class Pair { ri, ma, db };

struct Options {
  double mhz_per_unit = 1000.0;  // GHz, the format's default
  Pair pair = Pair::ma;
  double reference = 50.0;
};

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The words of a line, split at white space (and at commas when commas is
// set).
std::vector<std::string_view> words_of(std::string_view line, bool commas) {
  std::vector<std::string_view> words;
  const char* separators = commas ? ", \t\r" : " \t\r";
  for (std::size_t start = line.find_first_not_of(separators); start != std::string_view::npos;) {
    const std::size_t end = std::min(line.find_first_of(separators, start), line.size());
    words.push_back(line.substr(start, end - start));
    start = line.find_first_not_of(separators, end);
  }
  return words;
}

// A CSV line's fields, white space around each dropped; empty ones kept, so
// that "100,,0.1" is short of a figure.
std::vector<std::string_view> fields_of(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t comma = line.find(',', start);
    fields.push_back(trimmed(line.substr(start, comma - start)));
    if (comma == std::string_view::npos) {
      return fields;
    }
    start = comma + 1;
  }
}

std::optional<double> figure(std::string_view word) {
  if (word.starts_with('+')) {
    word.remove_prefix(1);
  }
  double value = 0.0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<double> mhz_per(std::string_view unit) {
  const std::string u = lower(unit);
  if (u == "hz") {
    return 1e-6;
  }
  if (u == "khz") {
    return 1e-3;
  }
  if (u == "mhz") {
    return 1.0;
  }
  if (u == "ghz") {
    return 1000.0;
  }
  return std::nullopt;
}

// The option line's words after "#": empty, or why they are refused.
std::string read_options(std::string_view line, Options& options) {
  const std::vector<std::string_view> words = words_of(line.substr(1), false);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string word = lower(words[i]);
    if (const auto unit = mhz_per(word)) {
      options.mhz_per_unit = *unit;
    } else if (word == "ri" || word == "ma" || word == "db") {
      options.pair = word == "ri" ? Pair::ri : word == "ma" ? Pair::ma : Pair::db;
    } else if (word == "s") {
      continue;
    } else if (word == "y" || word == "z" || word == "h" || word == "g") {
      return "the option line gives " + std::string(words[i]) +
             " parameters; only S parameters (S11) are read";
    } else if (word == "r") {
      const std::optional<double> r =
          i + 1 < words.size() ? figure(words[i + 1]) : std::optional<double>();
      if (!r || !(*r > 0.0)) {
        return "the option line's R takes a reference resistance above 0 ohms";
      }
      options.reference = *r;
      ++i;
    } else {
      return "the option line holds \"" + std::string(words[i]) +
             "\", which is no unit (Hz, kHz, MHz, GHz), parameter (S), format (RI, MA, DB) or "
             "reference (R n)";
    }
  }
  return {};
}

ReflectionPoint point_of(double f, double a, double b, const Options& options) {
  const double degrees = std::numbers::pi / 180.0;
  switch (options.pair) {
    case Pair::ri:
      break;
    case Pair::ma:
      return {f * options.mhz_per_unit, a * std::cos(b * degrees), a * std::sin(b * degrees)};
    case Pair::db: {
      const double magnitude = std::pow(10.0, a / 20.0);
      return {f * options.mhz_per_unit, magnitude * std::cos(b * degrees),
              magnitude * std::sin(b * degrees)};
    }
  }
  return {f * options.mhz_per_unit, a, b};
}

// The three figures of a data line, or why they are not there.
std::string three_figures(const std::vector<std::string_view>& words, std::array<double, 3>& out) {
  if (words.size() != 3) {
    return "3 figures expected, " + std::to_string(words.size()) + " found";
  }
  for (std::size_t i = 0; i < 3; ++i) {
    const std::optional<double> value = figure(words[i]);
    if (!value) {
      // Built by appending: GCC 12 warns falsely (-Wrestrict) on "..." + a string.
      std::string why(1, '"');
      why += words[i];
      why += "\" is not a figure";
      return why;
    }
    out[i] = *value;
  }
  return {};
}

// Why a frequency, as the file writes it, cannot follow the one before it
// (none for the first point).
std::string frequency_error(std::optional<double> before, double frequency) {
  if (!(frequency > 0.0)) {
    return "the frequency " + exact_text(frequency) + " is not above 0";
  }
  if (before && !(frequency > *before)) {
    return "the frequency " + exact_text(frequency) + " is not above the one before it (" +
           exact_text(*before) + ")";
  }
  return {};
}

// Each line of text in turn, numbered from 1, until read gives an error.
template <class Read>
std::string each_line(std::string_view name, std::string_view text, Read read) {
  std::size_t number = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    ++number;
    if (std::string why = read(text.substr(start, end - start)); !why.empty()) {
      return std::string(name) + " line " + std::to_string(number) + ": " + why;
    }
    start = end + 1;
  }
  return {};
}

std::string no_points(std::string_view name) {
  return std::string(name) + ": no measured points in it";
}

// The unit a CSV header's first field names, if any: the last of its words
// of letters that is one.
std::optional<double> header_unit(std::string_view field) {
  std::optional<double> unit;
  std::string word;
  for (std::size_t i = 0; i <= field.size(); ++i) {
    const bool letter = i < field.size() && std::isalpha(static_cast<unsigned char>(field[i])) != 0;
    if (letter) {
      word += field[i];
    } else if (!word.empty()) {
      if (const auto u = mhz_per(word)) {
        unit = u;
      } else if (word.size() > 3) {
        // "freqMHz" and "freq_mhz": a unit at the end of a longer word.
        for (const std::string_view tail : {"khz", "mhz", "ghz", "hz"}) {
          if (lower(word).ends_with(tail)) {
            unit = mhz_per(tail);
            break;
          }
        }
      }
      word.clear();
    }
  }
  return unit;
}

}  // namespace

ReflectionPoint reflection_of(const SweepPoint& point, double z0) {
  const std::complex<double> z(point.r, point.x);
  const std::complex<double> s = (z - z0) / (z + z0);
  return {point.mhz, s.real(), s.imag()};
}

std::string touchstone_text(const std::vector<SweepPoint>& points, double z0,
                            const std::vector<std::string>& comments, int decimals) {
  std::string text;
  for (const std::string& comment : comments) {
    text += "! " + comment + "\n";
  }
  text += "# MHz S RI R " + exact_text(z0) + "\n";
  for (const SweepPoint& p : points) {
    const ReflectionPoint s = reflection_of(p, z0);
    text += mhz_text(p.mhz, decimals) + " " + exact_text(s.re + 0.0) + " " +
            exact_text(s.im + 0.0) + "\n";
  }
  return text;
}

MeasuredS11 read_touchstone(std::string_view name, std::string_view text) {
  MeasuredS11 read;
  Options options;
  bool options_read = false;
  std::optional<double> before;
  read.error = each_line(name, text, [&](std::string_view line) -> std::string {
    line = trimmed(line.substr(0, line.find('!')));
    if (line.empty()) {
      return {};
    }
    if (line.starts_with('#')) {
      if (!read.points.empty() && !options_read) {
        return "the option line comes after data; it must come before the first point";
      }
      const bool first = !std::exchange(options_read, true);
      return first ? read_options(line, options) : std::string();
    }
    if (line.starts_with('[')) {
      return "a Touchstone version 2 keyword (" + std::string(line.substr(0, line.find(']') + 1)) +
             "); save the file as version 1";
    }
    std::array<double, 3> f{};
    if (std::string why = three_figures(words_of(line, false), f); !why.empty()) {
      return why;
    }
    if (std::string why = frequency_error(std::exchange(before, f[0]), f[0]); !why.empty()) {
      return why;
    }
    read.points.push_back(point_of(f[0], f[1], f[2], options));
    return {};
  });
  read.reference_ohms = options.reference;
  if (read.error.empty() && read.points.empty()) {
    read.error = no_points(name);
  }
  return read;
}

MeasuredS11 read_measured_csv(std::string_view name, std::string_view text) {
  MeasuredS11 read;
  std::optional<double> unit;
  std::optional<double> before;
  bool first = true;
  read.error = each_line(name, text, [&](std::string_view line) -> std::string {
    line = trimmed(line);
    if (line.empty()) {
      return {};
    }
    const std::vector<std::string_view> fields = fields_of(line);
    if (std::exchange(first, false) && !figure(fields.front())) {
      unit = header_unit(fields.front());
      return {};
    }
    std::array<double, 3> f{};
    if (std::string why = three_figures(fields, f); !why.empty()) {
      return why;
    }
    if (std::string why = frequency_error(std::exchange(before, f[0]), f[0]); !why.empty()) {
      return why;
    }
    read.points.push_back({f[0], f[1], f[2]});
    return {};
  });
  if (read.error.empty() && read.points.empty()) {
    read.error = no_points(name);
  }
  if (!read.error.empty()) {
    return read;
  }
  const double scale = unit ? *unit : read.points.back().mhz >= 1e5 ? 1e-6 : 1.0;
  for (ReflectionPoint& p : read.points) {
    p.mhz *= scale;
  }
  return read;
}

MeasuredS11 read_measured(std::string_view name, std::string_view text) {
  return lower(name).ends_with(".s1p") ? read_touchstone(name, text)
                                       : read_measured_csv(name, text);
}

double vswr_against(const ReflectionPoint& point, double reference, double z0) {
  const std::complex<double> s(point.re, point.im);
  const std::complex<double> g =
      (reference * (1.0 + s) - z0 * (1.0 - s)) / (reference * (1.0 + s) + z0 * (1.0 - s));
  const double magnitude = std::abs(g);
  return magnitude >= 1.0 ? HUGE_VAL : (1.0 + magnitude) / (1.0 - magnitude);
}

}  // namespace varnolt::sim
