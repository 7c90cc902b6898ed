// SPDX-License-Identifier: MIT
// The pieces of SVG text that the plots and the drawing share, so that a
// coordinate or a label is written the same way in each.
#pragma once

#include <string>
#include <string_view>

namespace varnolt::sim {

// text with the characters that mean something to XML escaped: & < > and ".
std::string xml_escaped(std::string_view text);

// A coordinate to one decimal ("12.3", "-4.0"), never "-0.0": a tenth of a
// unit is finer than any screen shows.
std::string svg_number(double value);

// A text element at (x, y) with its anchor ("start", "middle", "end"), and a
// line break; attributes, when given, start with a space.
std::string svg_text(double x, double y, std::string_view anchor, std::string_view text,
                     std::string_view attributes = "");

// The start of a plot of width by height units: the svg element, a white
// background, and the title (bold) and subtitle centred at its top, above
// y = 56. A subtitle wider than the plot less a margin of 16 units each
// side, by the estimate of 0.58 of the font size a character, is wrapped
// into two lines at its last "; " (else ", ", else " ") that leaves the
// first line within the width, so that nothing is cut off at the edges. The
// caller closes the svg element.
std::string svg_plot_start(int width, int height, std::string_view title,
                           std::string_view subtitle);

// A line element from (x1, y1) to (x2, y2) with its style attributes, and a
// line break.
std::string svg_line(double x1, double y1, double x2, double y2, std::string_view style);

}  // namespace varnolt::sim
