// SPDX-License-Identifier: MIT
// The pieces of SVG text that the plots and the drawing share, so that a
// coordinate or a label is written the same way in each.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// The subtitle of a plot width units wide as the lines it is shown in,
// each within the width less a margin of 16 units each side by the
// estimate of 0.58 of the 12-unit font a character, so that nothing is cut
// off at the edges: one line where it fits; else two, split at its last
// "; " (else ", ", else " ") that leaves the first line within the width,
// where the rest fits too; else as many as it takes, each ending at the
// last "; " or ", " that fits, else the last " ", else cut where the width
// ends. A mark at a split is dropped but for its ";" or ",".
std::vector<std::string> subtitle_lines(int width, std::string_view subtitle);

// A plot's start and end: the svg element, a white background, the title
// (bold) and the subtitle's lines centred at its top, above y = 56 for one
// or two lines. A subtitle of n > 2 lines makes the plot 13 (n - 2) units
// taller, and the plot drawn after start is moved down as much in a group
// that end closes; end closes the svg element.
struct PlotStart {
  std::string svg;
  std::string end;
};
PlotStart svg_plot_start(int width, int height, std::string_view title, std::string_view subtitle);

// A line element from (x1, y1) to (x2, y2) with its style attributes, and a
// line break.
std::string svg_line(double x1, double y1, double x2, double y2, std::string_view style);

}  // namespace varnolt::sim
