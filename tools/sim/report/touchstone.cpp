// SPDX-License-Identifier: MIT
#include "report/touchstone.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <complex>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <utility>

#include "text/file_text.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

enum class Pair { ri, ma, db };

constexpr double per_degree = std::numbers::pi / 180.0;

struct Options {
  double mhz_per_unit = 1000.0;  // GHz, the format's default
  Pair pair = Pair::ma;
  double reference = 50.0;
  double radians_per_unit = per_degree;  // of MA's and DB's angle
  // A CSV's columns the other way round: the angle before the magnitude,
  // the imaginary part before the real.
  bool swapped = false;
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

// Why a CSV whose columns are parted by semicolons, as analysers set up for
// decimal commas write it, is not read: its figures would be misread, or
// refused one by one for what the separator does. Told by two semicolons
// or more on a line, so that a header's field may hold one ("Freq (GHz);x").
constexpr std::string_view semicolons =
    "the file uses \";\" between its columns; save it with commas (\",\") between them and "
    "points (\".\") in its figures";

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
      return "the option line gives " + visible_text(words[i]) +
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
      return "the option line holds " + quoted_text(words[i]) +
             ", which is no unit (Hz, kHz, MHz, GHz), parameter (S), format (RI, MA, DB) or "
             "reference (R n)";
    }
  }
  return {};
}

// "0.5 + j0.25", "3 - j4".
std::string complex_text(double re, double im) {
  return exact_text(re) + (std::signbit(im) ? " - j" : " + j") + exact_text(std::abs(im));
}

// S11 from a data line's pair of figures, into s, or why no passive antenna
// reflects it. The magnitude is checked before the parts are made, so that
// no overflow makes an infinite or undefined part of them.
std::string reflection(double a, double b, const Options& options, ReflectionPoint& s) {
  if (options.swapped) {
    std::swap(a, b);
  }
  const std::string passive = ": a passive antenna reflects no more than it receives";
  switch (options.pair) {
    case Pair::ri: {
      const double magnitude = std::hypot(a, b);
      if (!(magnitude <= most_measured_reflection)) {
        // Eight digits tell the least refused magnitude, 1.000001, from 1.
        return "the reflection " + complex_text(a, b) + " is of magnitude " +
               (std::isfinite(magnitude) ? figure_text(magnitude, 8) + ", " : std::string()) +
               "above 1" + passive;
      }
      s.re = a;
      s.im = b;
      return {};
    }
    case Pair::ma:
      if (!(std::abs(a) <= most_measured_reflection)) {
        return "the magnitude " + exact_text(a) + (a > 0.0 ? " is above 1" : " is below -1") +
               passive;
      }
      break;
    case Pair::db: {
      const double magnitude = std::pow(10.0, a / 20.0);
      if (!(magnitude <= most_measured_reflection)) {
        return "the magnitude " + exact_text(a) + " dB is above 0 dB" + passive;
      }
      a = magnitude;
      break;
    }
  }
  const double angle = b * options.radians_per_unit;
  s.re = a * std::cos(angle);
  s.im = a * std::sin(angle);
  return {};
}

// The three figures of a data line, or why they are not there.
std::string three_figures(const std::vector<std::string_view>& words, std::array<double, 3>& out) {
  if (words.size() != 3) {
    return "3 figures expected, " + std::to_string(words.size()) + " found";
  }
  for (std::size_t i = 0; i < 3; ++i) {
    const std::optional<double> value = figure(words[i]);
    if (!value) {
      return quoted_text(words[i]) + " is not a figure";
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

std::string line_error(std::string_view name, std::size_t number, std::string_view why) {
  return std::string(name) + " line " + std::to_string(number) + ": " + std::string(why);
}

// What an editor or an analyser's app on Windows may put before UTF-8 text.
constexpr std::string_view utf8_byte_order_mark = "\xef\xbb\xbf";

// Each line of text in turn, with its number from 1, until read gives an
// error. A line ends at LF, at CRLF, or at a CR alone, as old Mac files end
// theirs; a UTF-8 byte-order mark before the first line is no part of it.
// UTF-16 and UTF-32 text, which no line of figures is in, is refused by
// its byte-order mark.
template <class Read>
std::string each_line(std::string_view name, std::string_view text, Read read) {
  if (text.starts_with(utf8_byte_order_mark)) {
    text.remove_prefix(utf8_byte_order_mark.size());
  }
  if (text.starts_with("\xff\xfe") || text.starts_with("\xfe\xff")) {
    return line_error(name, 1, "the file is UTF-16 or UTF-32 text; save it as UTF-8 or ASCII");
  }
  std::size_t number = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    ++number;
    if (std::string why = read(text.substr(start, end - start), number); !why.empty()) {
      return line_error(name, number, why);
    }
    start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
  }
  return {};
}

// The points' frequencies, as the file writes them (above 0 and rising),
// times scale, in MHz; or why one cannot be, by the line it is on (lines[i]
// for points[i]): the unit makes it too large or too small for a double, or
// no longer above the one before it.
std::string in_mhz(std::string_view name, std::vector<ReflectionPoint>& points,
                   const std::vector<std::size_t>& lines, double scale) {
  double before = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double given = points[i].mhz;
    const double mhz = given * scale;
    std::string why;
    if (!std::isfinite(mhz)) {
      why = "the frequency " + exact_text(given) + " is too high to be read";
    } else if (!(mhz > 0.0)) {
      why = "the frequency " + exact_text(given) + " is too low to be read";
    } else if (i > 0 && !(mhz > points[i - 1].mhz)) {
      why = "the frequency " + exact_text(given) + " is too close to the one before it (" +
            exact_text(before) + ") to tell them apart";
    }
    if (!why.empty()) {
      return line_error(name, lines[i], why);
    }
    points[i].mhz = mhz;
    before = given;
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

// What a column of a CSV header names.
enum class Column { none, real, imaginary, db, magnitude, degrees, radians, several };

struct ColumnName {
  Column column = Column::none;
  std::string not_s11;  // what it names instead of S11's figures ("VSWR", "S21")
};

bool any_of(const std::string& word, std::initializer_list<std::string_view> words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// A header's column by the words in it, runs of letters in any case and
// runs of digits ("S11 dB", "Phase (deg)", "Re(S11)", "S11_imag", "|S11|"):
// a figure it names, several (a magnitude and a phase), or something that
// is not S11.
ColumnName column_of(std::string_view field) {
  ColumnName name;
  bool db = false;
  bool magnitude = field.find('|') != std::string_view::npos;
  bool phase = false;
  bool in_degrees = false;
  bool in_radians = false;
  bool real = false;
  bool imaginary = false;
  std::string before;  // the word before, for the S of "S21"
  for (std::size_t i = 0; i < field.size();) {
    const auto kind = [&field](std::size_t k) {
      const auto c = static_cast<unsigned char>(field[k]);
      return std::isalpha(c) != 0 ? 1 : std::isdigit(c) != 0 ? 2 : 0;
    };
    const int first = kind(i);
    std::size_t end = i + 1;
    while (first != 0 && end < field.size() && kind(end) == first) {
      ++end;
    }
    const std::string word = lower(field.substr(i, end - i));
    i = end;
    if (first == 2 && before == "s" && word != "11") {
      name.not_s11 = "S" + word;
    }
    db = db || any_of(word, {"db", "logmag"});
    magnitude = magnitude || any_of(word, {"mag", "magnitude", "linmag", "lin", "linear", "abs"});
    phase = phase || any_of(word, {"phase", "ang", "angle", "arg"});
    in_degrees = in_degrees || any_of(word, {"deg", "degree", "degrees"});
    in_radians = in_radians || any_of(word, {"rad", "radian", "radians"});
    real = real || any_of(word, {"re", "real"});
    imaginary = imaginary || any_of(word, {"im", "imag", "imaginary"});
    if (any_of(word, {"vswr", "swr"})) {
      name.not_s11 = "VSWR";
    } else if (any_of(word,
                      {"z", "r", "x", "ohm", "ohms", "impedance", "resistance", "reactance"})) {
      name.not_s11 = "an impedance";
    } else if (any_of(word, {"loss", "rl"})) {
      // Return loss is written positive by some apps, negative by others.
      name.not_s11 = "a loss";
    }
    before = first == 0 ? std::string() : word;
  }
  const bool angle = phase || in_degrees || in_radians;
  const int figures =
      (db || magnitude ? 1 : 0) + (angle ? 1 : 0) + (real ? 1 : 0) + (imaginary ? 1 : 0);
  if (figures > 1 || (in_degrees && in_radians)) {
    name.column = Column::several;
  } else if (db || magnitude) {
    name.column = db ? Column::db : Column::magnitude;
  } else if (angle) {
    name.column = in_radians ? Column::radians : Column::degrees;
  } else if (real || imaginary) {
    name.column = real ? Column::real : Column::imaginary;
  }
  return name;
}

constexpr std::string_view pairs_read =
    "S11 is read as real and imaginary, dB and phase, or magnitude and phase";

// The pair a CSV header's second and third columns name, into options: real
// and imaginary when they name none; or why they name no pair that is read.
std::string header_columns(const std::vector<std::string_view>& fields, Options& options) {
  const std::string_view a = fields.size() > 1 ? fields[1] : std::string_view();
  const std::string_view b = fields.size() > 2 ? fields[2] : std::string_view();
  const ColumnName first = column_of(a);
  const ColumnName second = column_of(b);
  for (const auto& [field, name] : {std::pair(a, first), std::pair(b, second)}) {
    if (!name.not_s11.empty()) {
      return "the header's " + quoted_text(field) + " is " + name.not_s11 + ", not S11; " +
             std::string(pairs_read);
    }
    if (name.column == Column::several) {
      return "the header's " + quoted_text(field) + " names more than one figure; " +
             std::string(pairs_read);
    }
  }
  const auto magnitude = [](Column c) { return c == Column::db || c == Column::magnitude; };
  const auto angle = [](Column c) { return c == Column::degrees || c == Column::radians; };
  const Column x = first.column;
  const Column y = second.column;
  if (x == Column::none && y == Column::none) {
    return {};  // the columns as the format has them
  }
  if ((x == Column::real && y == Column::imaginary) ||
      (x == Column::imaginary && y == Column::real)) {
    options.swapped = x == Column::imaginary;
    return {};
  }
  if ((magnitude(x) && angle(y)) || (angle(x) && magnitude(y))) {
    options.swapped = angle(x);
    const Column m = options.swapped ? y : x;
    options.pair = m == Column::db ? Pair::db : Pair::ma;
    options.radians_per_unit = (options.swapped ? x : y) == Column::radians ? 1.0 : per_degree;
    return {};
  }
  return "the header's " + quoted_text(a) + " and " + quoted_text(b) +
         " are no pair of S11's figures; " + std::string(pairs_read);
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
  std::vector<std::size_t> lines;
  read.error = each_line(name, text, [&](std::string_view line, std::size_t number) -> std::string {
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
      return "a Touchstone version 2 keyword (" + visible_text(line.substr(0, line.find(']') + 1)) +
             "); save the file as version 1";
    }
    std::array<double, 3> f{};
    if (std::string why = three_figures(words_of(line, false), f); !why.empty()) {
      return why;
    }
    if (std::string why = frequency_error(std::exchange(before, f[0]), f[0]); !why.empty()) {
      return why;
    }
    ReflectionPoint s{f[0], 0.0, 0.0};
    if (std::string why = reflection(f[1], f[2], options, s); !why.empty()) {
      return why;
    }
    read.points.push_back(s);
    lines.push_back(number);
    return {};
  });
  read.reference_ohms = options.reference;
  if (read.error.empty() && read.points.empty()) {
    read.error = no_points(name);
  }
  if (read.error.empty()) {
    read.error = in_mhz(name, read.points, lines, options.mhz_per_unit);
  }
  return read;
}

MeasuredS11 read_measured_csv(std::string_view name, std::string_view text) {
  MeasuredS11 read;
  Options options;
  options.pair = Pair::ri;
  std::optional<double> unit;
  std::optional<double> before;
  std::vector<std::size_t> lines;
  bool first = true;
  read.error = each_line(name, text, [&](std::string_view line, std::size_t number) -> std::string {
    line = trimmed(line);
    if (line.empty()) {
      return {};
    }
    if (std::ranges::count(line, ';') >= 2) {
      return std::string(semicolons);
    }
    const std::vector<std::string_view> fields = fields_of(line);
    if (std::exchange(first, false) && !figure(fields.front())) {
      unit = header_unit(fields.front());
      return header_columns(fields, options);
    }
    std::array<double, 3> f{};
    if (std::string why = three_figures(fields, f); !why.empty()) {
      return why;
    }
    if (std::string why = frequency_error(std::exchange(before, f[0]), f[0]); !why.empty()) {
      return why;
    }
    ReflectionPoint s{f[0], 0.0, 0.0};
    if (std::string why = reflection(f[1], f[2], options, s); !why.empty()) {
      return why;
    }
    read.points.push_back(s);
    lines.push_back(number);
    return {};
  });
  if (read.error.empty() && read.points.empty()) {
    read.error = no_points(name);
  }
  if (!read.error.empty()) {
    return read;
  }
  const double scale = unit ? *unit : read.points.back().mhz >= 1e5 ? 1e-6 : 1.0;
  read.error = in_mhz(name, read.points, lines, scale);
  return read;
}

MeasuredS11 read_measured(std::string_view name, std::string_view text) {
  return lower(name).ends_with(".s1p") ? read_touchstone(name, text)
                                       : read_measured_csv(name, text);
}

double vswr_against(const ReflectionPoint& point, double reference, double z0) {
  const std::complex<double> s(point.re, point.im);
  const bool reference_larger = reference >= z0;
  const double ratio = reference_larger ? z0 / reference : reference / z0;
  const std::complex<double> a = reference_larger ? 1.0 + s : ratio * (1.0 + s);
  const std::complex<double> b = reference_larger ? ratio * (1.0 - s) : 1.0 - s;
  const double magnitude = std::abs((a - b) / (a + b));
  // Not below 1 takes in 0 / 0: a short (a = 0) against a ratio of 0.
  return !(magnitude < 1.0) ? HUGE_VAL : (1.0 + magnitude) / (1.0 - magnitude);
}

}  // namespace varnolt::sim
