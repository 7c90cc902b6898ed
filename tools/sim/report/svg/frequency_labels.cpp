// SPDX-License-Identifier: MIT
#include "report/svg/frequency_labels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// Chooses the figures and the grid lines of a logarithmic frequency axis. frequency_labels places
// the ends and the band edges first, then fills in values at 1, 2 and 5 times powers of ten, or at
// linear steps when those leave fewer than four figures on the first row. Labels placed earlier
// win, because place drops a newcomer that finds no room. frequency_grid takes the finished
// labels, so it runs after them and draws labelled values as major lines. Comparisons allow a
// relative 1e-9, so that rounding in the powers of ten does not lose an end.
double text_width(const FrequencyLabel& label) {
  return 7.0 * static_cast<double>(label.text.size());
}

// Labels on different rows never touch. On one row, two labels of three characters (21 units each)
// touch when their centres are less than 27 units apart.
bool touches(const FrequencyLabel& a, const FrequencyLabel& b) {
  return a.second_row == b.second_row &&
         std::abs(a.x - b.x) < (text_width(a) + text_width(b)) / 2 + 6;
}

// The tolerance scales with the larger value, 1e-7 MHz at 100 MHz, so both must be positive: two
// equal negative values would compare as different.
bool same(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(a, b); }

// Widened at both ends, so that a power of ten computed a hair past an end still counts as on the
// axis.
bool inside(const LogAxis& axis, double mhz) {
  return mhz >= axis.low * (1 - 1e-9) && mhz <= axis.high * (1 + 1e-9);
}

// Narrowed at both ends, so that a value equal to an end but for rounding does not count: the ends
// are labelled on their own.
bool between(const LogAxis& axis, double mhz) {
  return mhz > axis.low * (1 + 1e-9) && mhz < axis.high * (1 - 1e-9);
}

FrequencyLabel label_at(const LogAxis& axis, double mhz, bool band_edge) {
  return {mhz, axis_x(axis, mhz), false, band_edge, mhz_text(mhz)};
}

// label added to placed on the first row where it touches none and stays
// on the canvas, the second only for a band's edge; false when neither has
// room.
bool place(const LogAxis& axis, FrequencyLabel label, std::vector<FrequencyLabel>& placed) {
  for (const bool second : {false, true}) {
    if (second && !label.band_edge) {
      break;
    }
    label.second_row = second;
    // The text is centred on x, so half its width must fit on either side of it within 0 and the
    // canvas width.
    if (std::none_of(placed.begin(), placed.end(),
                     [&label](const FrequencyLabel& p) { return touches(label, p); }) &&
        label.x - text_width(label) / 2 >= 0.0 && label.x + text_width(label) / 2 <= axis.width) {
      placed.push_back(label);
      return true;
    }
  }
  return false;
}

std::vector<double> one_two_five(const LogAxis& axis) {
  std::vector<double> values;
  // Rounding outwards covers decades only partly in the span, and inside drops the excess: 140 to
  // 460 MHz runs over the decades of 100 and 1000 and keeps only 200.
  for (int decade = static_cast<int>(std::floor(std::log10(axis.low)));
       decade <= static_cast<int>(std::ceil(std::log10(axis.high))); ++decade) {
    for (const int mantissa : {1, 2, 5}) {
      const double mhz = mantissa * std::pow(10.0, decade);
      if (inside(axis, mhz)) {
        values.push_back(mhz);
      }
    }
  }
  return values;
}

// The multiples of mantissa times 10^power strictly inside the span, each
// the double nearest its decimal figure (0.3, not 3 * 0.1).
std::vector<double> multiples(const LogAxis& axis, int mantissa, int power) {
  const double scale = std::pow(10.0, std::abs(power));
  const double step = power >= 0 ? mantissa * scale : mantissa / scale;
  std::vector<double> values;
  // Starts at or below the low end, so the first value may lie outside and is left to between. For
  // 140 to 460 MHz in steps of 200, n runs from 0 to 2 and keeps 200 and 400.
  for (double n = std::floor(axis.low / step); n * step <= axis.high * (1 + 1e-9); ++n) {
    const double mhz = power >= 0 ? n * mantissa * scale : n * mantissa / scale;
    if (between(axis, mhz)) {
      values.push_back(mhz);
    }
  }
  return values;
}

// Enough to read the band by: four figures on the axis's own row.
bool enough(const std::vector<FrequencyLabel>& labels) {
  return std::count_if(labels.begin(), labels.end(),
                       [](const FrequencyLabel& l) { return !l.second_row; }) >= 4;
}

}  // namespace

double axis_x(const LogAxis& axis, double mhz) {
  const double span = std::log10(axis.high) - std::log10(axis.low);
  // With low equal to high the division below would be by zero.
  if (!(span > 0.0)) {
    return axis.from;
  }
  return axis.from + (std::log10(mhz) - std::log10(axis.low)) / span * (axis.to - axis.from);
}

std::vector<FrequencyLabel> frequency_labels(const LogAxis& axis,
                                             const std::vector<double>& band_edges) {
  std::vector<double> edges;
  for (const double edge : band_edges) {
    if (inside(axis, edge)) {
      edges.push_back(edge);
    }
  }
  std::vector<double> ends{axis.low};
  if (!same(axis.low, axis.high)) {
    ends.push_back(axis.high);
  }
  std::vector<FrequencyLabel> musts;
  for (const double end : ends) {
    // An end that is also a band's edge is skipped here and labelled as the edge, which may move
    // to the second row where a plain end may not.
    if (std::none_of(edges.begin(), edges.end(), [end](double e) { return same(e, end); })) {
      place(axis, label_at(axis, end, false), musts);
    }
  }
  for (const double edge : edges) {
    place(axis, label_at(axis, edge, true), musts);
  }
  // Each trial starts from a fresh copy of the ends and edges, so a step that is given up leaves
  // no labels behind.
  const auto with = [&](const std::vector<double>& values) {
    std::vector<FrequencyLabel> labels = musts;
    for (const double mhz : values) {
      place(axis, label_at(axis, mhz, false), labels);
    }
    return labels;
  };
  std::vector<FrequencyLabel> best = with(one_two_five(axis));
  if (enough(best)) {
    return best;
  }
  // Below a decade or so: linear steps, coarsest first, down to the
  // thousandth of a MHz that mhz_text shows.
  for (int power = static_cast<int>(std::ceil(std::log10(axis.high))); power >= -3; --power) {
    for (const int mantissa : {5, 2, 1}) {
      const std::vector<double> values = multiples(axis, mantissa, power);
      for (std::size_t k = 1; k < values.size(); ++k) {
        // Finer steps would only crowd the axis more, so the search ends with the best set so far.
        if (touches(label_at(axis, values[k - 1], false), label_at(axis, values[k], false))) {
          return best;
        }
      }
      std::vector<FrequencyLabel> labels = with(values);
      if (enough(labels)) {
        return labels;
      }
      // Only a larger count replaces the best, so on a tie the coarser step stays.
      if (labels.size() > best.size()) {
        best = std::move(labels);
      }
    }
  }
  return best;
}

std::vector<GridLine> frequency_grid(const LogAxis& axis,
                                     const std::vector<FrequencyLabel>& labels) {
  const auto labelled = [&labels](double mhz) {
    return std::any_of(labels.begin(), labels.end(),
                       [mhz](const FrequencyLabel& l) { return same(l.mhz, mhz); });
  };
  std::vector<GridLine> grid;
  for (int decade = static_cast<int>(std::floor(std::log10(axis.low)));
       decade <= static_cast<int>(std::ceil(std::log10(axis.high))); ++decade) {
    for (int mantissa = 1; mantissa <= 9; ++mantissa) {
      const double mhz = mantissa * std::pow(10.0, decade);
      if (inside(axis, mhz)) {
        grid.push_back({mhz, mantissa == 1 || mantissa == 2 || mantissa == 5 || labelled(mhz)});
      }
    }
  }
  // Fixed before the labels' own lines are appended, so the check below compares each label with
  // the decade lines alone.
  const std::size_t decades = grid.size();
  for (const FrequencyLabel& l : labels) {
    if (!l.band_edge && between(axis, l.mhz) &&
        std::none_of(grid.begin(), grid.begin() + static_cast<std::ptrdiff_t>(decades),
                     [&l](const GridLine& g) { return same(g.mhz, l.mhz); })) {
      grid.push_back({l.mhz, true});
    }
  }
  // The labels' lines were appended after the decade lines, so the order has to be restored.
  std::sort(grid.begin(), grid.end(),
            [](const GridLine& a, const GridLine& b) { return a.mhz < b.mhz; });
  return grid;
}

}  // namespace varnolt::sim
