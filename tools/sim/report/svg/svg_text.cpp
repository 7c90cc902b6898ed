// SPDX-License-Identifier: MIT
#include "report/svg/svg_text.h"

#include <cstdio>
#include <string>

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

std::string svg_plot_start(int width, int height, std::string_view title,
                           std::string_view subtitle) {
  const std::string w = std::to_string(width);
  const std::string h = std::to_string(height);
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
                    "\" viewBox=\"0 0 " + w + " " + h +
                    "\" font-family=\"sans-serif\" font-size=\"12\">\n"
                    "<rect width=\"" +
                    w + "\" height=\"" + h + "\" fill=\"white\"/>\n";
  const double middle = width / 2.0;
  out += svg_text(middle, 22, "middle", title, " font-size=\"15\" font-weight=\"bold\"");
  const auto fits = [&](std::size_t characters) {
    return 0.58 * 12.0 * static_cast<double>(characters) <= width - 2.0 * 16.0;
  };
  if (fits(subtitle.size())) {
    out += svg_text(middle, 42, "middle", subtitle);
    return out;
  }
  for (const std::string_view mark : {"; ", ", ", " "}) {
    for (std::size_t at = subtitle.rfind(mark); at != std::string_view::npos && at > 0;
         at = subtitle.rfind(mark, at - 1)) {
      if (fits(at + mark.size() - 1)) {
        out += svg_text(middle, 36, "middle", subtitle.substr(0, at + mark.size() - 1));
        out += svg_text(middle, 49, "middle", subtitle.substr(at + mark.size()));
        return out;
      }
    }
  }
  out += svg_text(middle, 42, "middle", subtitle);
  return out;
}

std::string svg_line(double x1, double y1, double x2, double y2, std::string_view style) {
  std::string out = "<line x1=\"" + svg_number(x1) + "\" y1=\"" + svg_number(y1) + "\" x2=\"" +
                    svg_number(x2) + "\" y2=\"" + svg_number(y2) + "\" ";
  out += style;
  out += "/>\n";
  return out;
}

}  // namespace varnolt::sim
