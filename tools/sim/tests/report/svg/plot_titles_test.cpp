// SPDX-License-Identifier: MIT
// The titles of the plots: a subtitle of any length stays on the canvas,
// wrapped, and the plot under it moves down to make room.
#include <gtest/gtest.h>

#include <cstddef>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "report/captions.h"
#include "report/svg/gain_plot.h"
#include "report/svg/pattern_plot.h"
#include "report/svg/smith_chart.h"
#include "report/svg/svg_plot.h"
#include "report/svg/svg_text.h"
#include "run/recording_sink.h"
#include "run/stand_in.h"

namespace varnolt::sim {
namespace {

TEST(SubtitleLines, EachFitsAndTogetherTheyAreTheSubtitle) {
  struct Case {
    int width;
    std::string_view subtitle;
    std::vector<std::string> want;
    std::string_view why;
  };
  // 800 units hold 110 characters, 640 units 87.
  const std::string a(60, 'a');
  const std::string b(60, 'b');
  const std::string c(60, 'c');
  const std::string word(100, 'w');
  // 60 + 2 + 60 = 122 characters, 12 more than a line of 800 units holds, so it must split once.
  const std::string ab = a + "; " + b;
  const std::string abc = a + ", " + b + "; " + c;
  const std::string s(10, 's');
  // 134 characters in all. A split after the first mark would leave 122 for the second line, over
  // the 110 allowed; one after the comma gives lines of 73 and 60.
  const std::string short_abc = s + "; " + b + ", " + c;
  const std::string long_word = word + " " + word;
  // In the wanted lines a mark stays at the end of its line and the space after it is dropped. A
  // cut inside a word drops nothing: 87 + 13 gives back the 100.
  const Case cases[] = {
      {800, "Ls 31.909 in", {"Ls 31.909 in"}, "short: one line"},
      {800, ab, {a + ";", b}, "two lines at the \"; \""},
      {640, abc, {a + ",", b + ";", c}, "three at 640, each at a mark"},
      {800,
       short_abc,
       {s + "; " + b + ",", c},
       "the first \"; \" would leave more than a line: the latest mark that fits"},
      {640,
       long_word,
       {std::string(87, 'w'), std::string(13, 'w'), std::string(87, 'w'), std::string(13, 'w')},
       "a word wider than the line is cut where the line ends"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.why);
    EXPECT_EQ(subtitle_lines(k.width, k.subtitle), k.want);
  }
}

// A text of a plot: where its box by the checker's estimate (0.58 of its
// font size a character) reaches, with the plot's move down.
struct TextBox {
  // The content with each entity reduced to one character, so it can differ from what the SVG
  // holds.
  std::string text;
  double left = 0.0;
  double right = 0.0;
  // The baseline, from which top is reckoned as 0.8 of the font size higher.
  double y = 0.0;
  double top = 0.0;
};

// Reads the texts back from the SVG by regular expression, in the order written, which the caller
// relies on to find the title first and the subtitle's lines next. A text whose x, y and
// text-anchor are not in this order is not found.
std::vector<TextBox> text_boxes(const std::string& svg) {
  std::vector<TextBox> boxes;
  const std::regex group("<g transform=\"translate\\(0 ([0-9]+)\\)\">");
  std::smatch moved;
  const bool grouped = std::regex_search(svg, moved, group);
  // With no moved group the position is the end of the SVG, so no text counts as being inside one.
  const auto group_at = grouped ? static_cast<std::size_t>(moved.position(0)) : svg.size();
  const double drop = grouped ? std::stod(moved[1]) : 0.0;
  const std::regex text(
      "<text x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" text-anchor=\"(\\w+)\"([^>]*)>([^<]*)</text>");
  for (auto t = std::sregex_iterator(svg.begin(), svg.end(), text); t != std::sregex_iterator();
       ++t) {
    const std::smatch& m = *t;
    const std::string attributes = m[4];
    // A text with a transform of its own, such as a rotation, does not lie along x, so this box
    // would be wrong for it.
    if (attributes.find("transform") != std::string::npos) {
      continue;
    }
    // An entity such as "&amp;" is drawn as one character and must count as one in the width.
    std::string content = std::regex_replace(std::string(m[5]), std::regex("&[a-z]+;"), "&");
    const std::smatch::difference_type at = m.position(0);
    // A text without one of these two sizes is measured as 12.
    const double size = attributes.find("font-size=\"15\"") != std::string::npos   ? 15.0
                        : attributes.find("font-size=\"10\"") != std::string::npos ? 10.0
                                                                                   : 12.0;
    const double width = 0.58 * size * static_cast<double>(content.size());
    const double x = std::stod(m[1]);
    const std::string anchor = m[3];
    // Ten characters at size 12 are 69.6 wide: at x = 400 they reach from 365.2 to 434.8 if
    // anchored in the middle, and from 330.4 to 400 if anchored at the end.
    const double left = anchor == "middle" ? x - width / 2 : anchor == "end" ? x - width : x;
    // Only what is written after the group opens moves down with it; the texts before it keep
    // their y. The group is taken to run to the end of the SVG.
    const double dy = static_cast<std::size_t>(at) > group_at ? drop : 0.0;
    const double y = std::stod(m[2]) + dy;
    boxes.push_back({content, left, left + width, y, y - 0.8 * size});
  }
  return boxes;
}

// The first attribute of that name is taken. The space before the name keeps "width" from matching
// inside "stroke-width", and the 3 skips that space, the equals sign and the opening quote.
double svg_size(const std::string& svg, const std::string& name) {
  const auto at = svg.find(" " + name + "=\"");
  return std::stod(svg.substr(at + name.size() + 3));
}

// The longest subtitles the program makes: every length given, a ground of
// its own, a feed line of its own seen from the radio, beside a mast, two
// designs and a band.
TEST(PlotTitles, TheLongestSubtitlesStayOnTheCanvas) {
  RecordingSink sink;
  const DesignPlan plan = planned(
      {"--fmin",     "146.125",     "--ls",     "21.9375in", "--cmax",     "22.0625in",
       "--d",        "15.3125in",   "--cmin",   "1.0625in",  "--s",        "0.3125in",
       "--disc",     "16",          "--cone",   "16",        "--wire",     "12awg",
       "--ground",   "13.5,0.0055", "--height", "10.5ft",    "--feedline", "75.5,0.66,10.5:65.5ft",
       "--at-radio", "--z0",        "75.5",     "--mast",    "2m",         "--compare",
       "4/8",        "--bands",     "2m",       "--units",   "metric",     "--from",
       "140",        "--to",        "460",      "--step",    "20"},
      sink);
  // Taking front() of an empty vector is undefined, so a plan without models must end the test
  // here.
  ASSERT_FALSE(plan.models.empty());
  const WireModel& m = plan.models.front();
  // A few made-up points will do, as only the place of the texts is checked, not the curves.
  const std::vector<SweepPoint> points{{140, 30, -20, 1.9}, {300, 60, 10, 1.3}, {460, 80, 5, 1.7}};
  const std::vector<PatternAt> gains{{140, {4.0, 10.0, 3.0}}, {460, {5.0, 20.0, 2.0}}};
  std::vector<PatternPoint> cut;
  for (int theta = 0; theta <= 90; theta += 5) {
    cut.push_back({static_cast<double>(theta), 0.0, -static_cast<double>(90 - theta) / 10});
  }
  const Caption vswr = vswr_caption(plan.design, m);
  const Caption smith = smith_caption(plan.design, m);
  const Caption pattern = pattern_caption(plan.design, m);
  const Caption gain = gain_caption(plan.design, m);
  // Each plot is kept with the subtitle it was given, so the lines drawn can be held against their
  // source.
  const struct {
    std::string svg;
    std::string subtitle;
    const char* why;
  } plots[] = {
      {svg_plot_bands(vswr.title, vswr.subtitle, 146.125, {{"16 disc / 16 cone radials", points}},
                      {{144, 146, 3}}),
       vswr.subtitle, "the VSWR plot"},
      {smith_chart(smith.title, smith.subtitle, 146.125, 75.5, points), smith.subtitle,
       "the Smith chart, the narrowest"},
      {pattern_plot(pattern.title, pattern.subtitle, true, {{"140 MHz", cut}}), pattern.subtitle,
       "the pattern over a ground"},
      {gain_plot(gain.title, gain.subtitle, 146.125, 5, true, gains), gain.subtitle,
       "the gain plot"},
  };
  for (const auto& p : plots) {
    SCOPED_TRACE(p.why);
    // Should the captions become shorter, this fails, where the checks below would pass without
    // testing much wrapping.
    ASSERT_GT(p.subtitle.size(), 200U) << "a subtitle long enough to wrap at least twice";
    const double width = svg_size(p.svg, "width");
    const double height = svg_size(p.svg, "height");
    const std::vector<TextBox> boxes = text_boxes(p.svg);
    for (const TextBox& b : boxes) {
      EXPECT_GE(b.left, 0.0) << b.text;
      EXPECT_LE(b.right, width) << b.text;
      EXPECT_LE(b.y, height) << b.text;
    }
    // The subtitle's lines under the title, each after the one before, the
    // first thing of the plot below the last.
    std::string joined;
    double last_y = 22.0;
    // The split is made again at the width read from the SVG, so a plot that wrapped for another
    // width shows different lines.
    const std::vector<std::string> lines = subtitle_lines(static_cast<int>(width), p.subtitle);
    ASSERT_GE(lines.size(), 3U);
    // Box 0 is skipped as the title, so the subtitle's lines are boxes 1 to lines.size(), and the
    // last index must exist.
    ASSERT_GT(boxes.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(boxes[1 + i].text, lines[i]);
      EXPECT_GT(boxes[1 + i].y, last_y);
      last_y = boxes[1 + i].y;
      joined += lines[i];
    }
    for (std::size_t i = 1 + lines.size(); i < boxes.size(); ++i) {
      // The last line's letters may hang a quarter of the font size, 3 units, below its baseline;
      // the top of each later text must clear that.
      EXPECT_GT(boxes[i].top, last_y + 0.25 * 12) << "below the subtitle: " << boxes[i].text;
    }
    // Each of the n - 1 splits drops one space: 122 characters split once leave 61 + 60 = 121, and
    // 121 + 2 - 1 is 122 again. A cut inside a word would drop none and fail here.
    EXPECT_EQ(joined.size() + lines.size() - 1, p.subtitle.size())
        << "only the spaces at splits dropped";
  }
}

}  // namespace
}  // namespace varnolt::sim
