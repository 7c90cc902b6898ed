// SPDX-License-Identifier: MIT
// read_measured on any bytes, as a measured file is the builder's, from any
// app or none: what is read is sane, every refusal names its line and shows
// the file's bytes only as a terminal cannot act on them, and the way lines
// end or a byte-order mark before them changes nothing.
//
//   - a read gives at least one point, each frequency finite, above 0 and
//     above the one before it, each part of S11 finite and |S11| at most
//     most_measured_reflection, the reference finite and above 0;
//   - a refusal is "NAME line N: ..." with N from 1 to the file's count of
//     lines, or "NAME: no measured points in it"; no byte of it is a
//     control, DEL, or outside ASCII anything but well-formed UTF-8 that is
//     not a C1 control or a bidirectional control;
//   - the same lines ended by LF, by CRLF or by a CR alone read the same
//     (the same points, bit for bit, or the same refusal), and so does the
//     file with a UTF-8 byte-order mark put before it.
//
// Input bytes: the first chooses the reader by its lowest bit (0 the
// Touchstone reader, as 't' does, 1 the CSV reader, as 'c' does), the rest
// are the file.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "report/touchstone.h"
#include "support/shown_text.h"

namespace {

using varnolt_test::only_shown;

using varnolt::sim::MeasuredS11;

bool same_figure(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool same(const MeasuredS11& a, const MeasuredS11& b) {
  if (a.error != b.error || !same_figure(a.reference_ohms, b.reference_ohms)) {
    return false;
  }
  // A refusal's partial points are no part of its contract.
  if (!a.error.empty()) {
    return true;
  }
  if (a.points.size() != b.points.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.points.size(); ++i) {
    if (!same_figure(a.points[i].mhz, b.points[i].mhz) ||
        !same_figure(a.points[i].re, b.points[i].re) ||
        !same_figure(a.points[i].im, b.points[i].im)) {
      return false;
    }
  }
  return true;
}

// The file's lines, split here as the reader's contract says they end, so
// that they can be joined again with other ends.
struct Lines {
  std::vector<std::string_view> lines;
  bool ended = false;  // the last line has an end of its own
};

Lines lines_of(std::string_view text) {
  Lines out;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') {
      ++end;
    }
    out.lines.push_back(text.substr(start, end - start));
    out.ended = end < text.size();
    start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
  }
  return out;
}

std::string joined(const Lines& split, std::string_view end) {
  std::string text;
  for (std::size_t i = 0; i < split.lines.size(); ++i) {
    text += split.lines[i];
    if (i + 1 < split.lines.size() || split.ended) {
      text += end;
    }
  }
  return text;
}

bool sane(const MeasuredS11& read) {
  if (read.points.empty() || !std::isfinite(read.reference_ohms) || !(read.reference_ohms > 0.0)) {
    return false;
  }
  double before = 0.0;
  for (const auto& p : read.points) {
    // MA's and DB's parts come of a magnitude within the bound by a cosine
    // and a sine, which may round a little past it.
    if (!std::isfinite(p.mhz) || !(p.mhz > before) || !std::isfinite(p.re) ||
        !std::isfinite(p.im) ||
        !(std::hypot(p.re, p.im) <= varnolt::sim::most_measured_reflection * (1.0 + 1e-12))) {
      return false;
    }
    before = p.mhz;
  }
  return true;
}

// "NAME line N: why" with 1 <= N <= lines, or NAME's "no points" refusal.
bool names_its_line(std::string_view error, std::string_view name, std::size_t lines) {
  if (error == std::string(name) + ": no measured points in it") {
    return true;
  }
  const std::string head = std::string(name) + " line ";
  if (!error.starts_with(head)) {
    return false;
  }
  error.remove_prefix(head.size());
  std::size_t number = 0;
  std::size_t digits = 0;
  for (; digits < error.size() && varnolt_fuzz::is_digit(error[digits]) && digits < 12; ++digits) {
    number = number * 10 + static_cast<std::size_t>(error[digits] - '0');
  }
  return digits > 0 && error[0] != '0' && error.substr(digits).starts_with(": ") && number >= 1 &&
         number <= lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = varnolt_fuzz::as_text(data, size);
  if (input.empty()) {
    return 0;
  }
  const std::string_view name = (input[0] & 1) == 0 ? "m.s1p" : "m.csv";
  const std::string_view text = input.substr(1);

  const MeasuredS11 read = varnolt::sim::read_measured(name, text);
  const Lines split = lines_of(text);
  if (read.error.empty()) {
    varnolt_fuzz::check(sane(read), "every point read is finite, rising and |S11| <= 1", input);
  } else {
    varnolt_fuzz::check(names_its_line(read.error, name, split.lines.size()),
                        "a refusal names a line of the file", input);
    varnolt_fuzz::check(only_shown(read.error), "a refusal shows no byte a terminal acts on",
                        input);
  }
  for (const std::string_view end : {"\n", "\r\n", "\r"}) {
    varnolt_fuzz::check(same(read, varnolt::sim::read_measured(name, joined(split, end))),
                        "lines read the same whatever ends them", input);
  }
  if (!text.starts_with("\xef\xbb\xbf")) {
    varnolt_fuzz::check(
        same(read, varnolt::sim::read_measured(name, "\xef\xbb\xbf" + std::string(text))),
        "a byte-order mark before the file changes nothing", input);
  }
  return 0;
}
