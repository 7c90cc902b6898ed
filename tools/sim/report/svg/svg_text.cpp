// SPDX-License-Identifier: MIT
#include "report/svg/svg_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace varnolt::sim {

std::string xml_escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string svg_number(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", value);
  std::string text = buffer;
  return text == "-0.0" ? "0.0" : text;
}

std::string svg_text(double x, double y, std::string_view anchor, std::string_view text,
                     std::string_view attributes) {
  std::string out = "<text x=\"" + svg_number(x) + "\" y=\"" + svg_number(y) + "\" text-anchor=\"";
  out += anchor;
  out += '"';
  out += attributes;
  out += '>';
  out += xml_escaped(text);
  out += "</text>\n";
  return out;
}

std::vector<std::string> subtitle_lines(int width, std::string_view subtitle) {
  const auto fits = [width](std::size_t characters) {
    return 0.58 * 12.0 * static_cast<double>(characters) <= width - 2.0 * 16.0;
  };
  if (fits(subtitle.size())) {
    return {std::string(subtitle)};
  }
  // The end of the longest first line of text that ends at mark and fits,
  // and where the rest starts; none when there is none.
  const auto split_at =
      [&fits](std::string_view text,
              std::string_view mark) -> std::optional<std::pair<std::size_t, std::size_t>> {
    for (std::size_t at = text.rfind(mark); at != std::string_view::npos && at > 0;
         at = text.rfind(mark, at - 1)) {
      if (fits(at + mark.size() - 1)) {
        return std::pair{at + mark.size() - 1, at + mark.size()};
      }
    }
    return std::nullopt;
  };
  for (const std::string_view mark : {"; ", ", ", " "}) {
    if (const auto split = split_at(subtitle, mark)) {
      if (fits(subtitle.size() - split->second)) {
        return {std::string(subtitle.substr(0, split->first)),
                std::string(subtitle.substr(split->second))};
      }
      break;
    }
  }
  std::vector<std::string> lines;
  std::string_view rest = subtitle;
  while (!fits(rest.size())) {
    const auto semicolon = split_at(rest, "; ");
    const auto comma = split_at(rest, ", ");
    auto split = semicolon && (!comma || semicolon->first > comma->first) ? semicolon : comma;
    if (!split) {
      split = split_at(rest, " ");
    }
    if (!split) {
      std::size_t n = 1;
      while (fits(n + 1)) {
        ++n;
      }
      split = std::pair{n, n};
    }
    lines.emplace_back(rest.substr(0, split->first));
    rest.remove_prefix(split->second);
  }
  lines.emplace_back(rest);
  return lines;
}

PlotStart svg_plot_start(int width, int height, std::string_view title, std::string_view subtitle) {
  const std::vector<std::string> lines = subtitle_lines(width, subtitle);
  const int drop = 13 * std::max(0, static_cast<int>(lines.size()) - 2);
  const std::string w = std::to_string(width);
  const std::string h = std::to_string(height + drop);
  PlotStart start;
  start.svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
              "\" viewBox=\"0 0 " + w + " " + h +
              "\" font-family=\"sans-serif\" font-size=\"12\">\n"
              "<rect width=\"" +
              w + "\" height=\"" + h + "\" fill=\"white\"/>\n";
  const double middle = width / 2.0;
  start.svg += svg_text(middle, 22, "middle", title, " font-size=\"15\" font-weight=\"bold\"");
  if (lines.size() == 1) {
    start.svg += svg_text(middle, 42, "middle", lines.front());
  } else {
    for (std::size_t k = 0; k < lines.size(); ++k) {
      start.svg += svg_text(middle, 36.0 + 13.0 * static_cast<double>(k), "middle", lines[k]);
    }
  }
  start.end = "</svg>\n";
  if (drop > 0) {
    start.svg += "<g transform=\"translate(0 " + std::to_string(drop) + ")\">\n";
    start.end = "</g>\n" + start.end;
  }
  return start;
}

std::string svg_line(double x1, double y1, double x2, double y2, std::string_view style) {
  std::string out = "<line x1=\"" + svg_number(x1) + "\" y1=\"" + svg_number(y1) + "\" x2=\"" +
                    svg_number(x2) + "\" y2=\"" + svg_number(y2) + "\" ";
  out += style;
  out += "/>\n";
  return out;
}

}  // namespace varnolt::sim
