// SPDX-License-Identifier: MIT
#include "report/pattern_summary.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <limits>

#include "model/vswr.h"
#include "report/model_check.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// nec2c prints -999.99 dB for a direction with no radiation at all.
constexpr double no_radiation_dbi = -999.0;

double elevation_of(const PatternPoint& p) { return 90.0 - p.theta; }

double gain_of(const PatternPoint& p) {
  return p.gain_dbi <= no_radiation_dbi ? -std::numeric_limits<double>::infinity() : p.gain_dbi;
}

// The sign is stripped for one and two decimals, the only counts used here: -0.04 at one decimal
// prints as "0.0". Infinities are spelled out so that the tables and the CSV read the same on
// every platform.
std::string fixed(double value, int decimals) {
  if (std::isinf(value)) {
    return value < 0 ? "-inf" : "inf";
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string text = buffer;
  if (text == "-0.0" || text == "-0.00") {
    text.erase(0, 1);  // a peak a hair below the horizon is at the horizon
  }
  return text;
}

// Text that fills or exceeds its width still gets one space in front, so neighbouring columns
// never run together, though the rest of that row then shifts right.
std::string right_aligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? " " + text : std::string(width - text.size(), ' ') + text;
}

std::string low_angle_name(double low_angle) {
  return low_angle == 0.0 ? "the horizon" : exact_text(low_angle) + " degrees";
}

// The absolute value lets a peak as far below the horizon count like one above it. Exactly 15
// degrees still counts here, while a gain of exactly -3 dBi fails the strict test below, as does
// -infinity.
bool low_peak(const PatternSummary& c) { return std::abs(c.peak_elevation) <= low_peak_degrees; }
bool strong_low_angle(const PatternSummary& c) { return c.low_angle_dbi > least_low_angle_dbi; }

// Joins neighbouring points for which holds is true into runs. If it holds at 80, 90 and 110 MHz
// but not at 100, the text is "80 to 90 MHz, 110 MHz". The ends are frequencies of the sweep
// itself; nothing is interpolated between them.
std::string ranges_text(const std::vector<PatternAt>& points, bool (*holds)(const PatternSummary&),
                        int decimals) {
  std::string text;
  for (std::size_t i = 0; i < points.size();) {
    if (!holds(points[i].pattern)) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j + 1 < points.size() && holds(points[j + 1].pattern)) {
      ++j;
    }
    text += (text.empty() ? "" : ", ") +
            (j > i ? mhz_text(points[i].mhz, decimals) + " to " : std::string()) +
            mhz_text(points[j].mhz, decimals) + " MHz";
    // Point j + 1 either fails the test or lies past the end, so the search can resume there
    // without missing a run.
    i = j + 1;
  }
  return text.empty() ? "nowhere" : text;
}

std::string multiple_text(double mhz, double fmin) { return figure_text(mhz / fmin, 3) + " Fmin"; }

// "From Fmin, the peak stays within 15 degrees of the horizon up to 135 MHz
// (1.35 Fmin)", for the points from first on.
std::string from_fmin_line(const std::vector<PatternAt>& points, std::size_t first, double fmin,
                           bool (*holds)(const PatternSummary&), const std::string& what_stays,
                           const std::string& what_is_not, int decimals) {
  // The comparison is exact, so a sweep point even slightly above Fmin is named by its own
  // frequency and multiple.
  const std::string from = points[first].mhz == fmin
                               ? std::string("Fmin")
                               : mhz_text(points[first].mhz, decimals) + " MHz (" +
                                     multiple_text(points[first].mhz, fmin) + ")";
  if (!holds(points[first].pattern)) {
    return "At " + from + ", " + what_is_not + "\n";
  }
  std::size_t last = first;
  // Stops at the first failure, even if the condition holds again further up. The line may
  // therefore end lower than the last run that ranges_text lists for the same condition.
  while (last + 1 < points.size() && holds(points[last + 1].pattern)) {
    ++last;
  }
  const std::string to = mhz_text(points[last].mhz, decimals) + " MHz";
  const std::string multiple = multiple_text(points[last].mhz, fmin);
  return "From " + from + ", " + what_stays +
         (last + 1 == points.size() ? " up to the end of the sweep, " + to + " (" + multiple + ")"
                                    : " up to " + to + " (" + multiple + ")") +
         "\n";
}

// "0.9 to 2.8", or "2.8" for a span of one figure.
std::string span_text(double low, double high, int decimals) {
  // The ends are compared as printed, so 2.81 and 2.84 at one decimal come out as the single
  // figure "2.8".
  const std::string from = fixed(low, decimals);
  const std::string to = fixed(high, decimals);
  return from == to ? from : from + " to " + to;
}

// The summary's lines on the lowest lobe, every point's there: its span over
// the sweep, and where it stands at points[first], if any.
std::string low_lobe_lines(const std::vector<PatternAt>& points, std::size_t first, double fmin,
                           int decimals) {
  // Both searches dereference low_lobe at every point, which is why pattern_summary_text checks
  // them all before calling; at least one point is needed as well.
  const auto [lowest, highest] =
      std::minmax_element(points.begin(), points.end(), [](const PatternAt& a, const PatternAt& b) {
        return a.pattern.low_lobe->elevation < b.pattern.low_lobe->elevation;
      });
  // Gain is searched separately from elevation, so the two spans in the line may take their ends
  // from different frequencies and should not be read as pairs.
  const auto [weakest, strongest] =
      std::minmax_element(points.begin(), points.end(), [](const PatternAt& a, const PatternAt& b) {
        return a.pattern.low_lobe->dbi < b.pattern.low_lobe->dbi;
      });
  std::string text =
      "Lowest lobe over the sweep: " +
      span_text(lowest->pattern.low_lobe->elevation, highest->pattern.low_lobe->elevation, 1) +
      " degrees, " +
      span_text(weakest->pattern.low_lobe->dbi, strongest->pattern.low_lobe->dbi, 2) + " dBi\n";
  // first equals the size when the sweep has no frequency at or above Fmin; indexing with it below
  // would run past the end.
  if (first == points.size()) {
    return text;
  }
  const PatternAt& at = points[first];
  const Lobe& lobe = *at.pattern.low_lobe;
  const std::string from =
      at.mhz == fmin ? std::string("Fmin")
                     : mhz_text(at.mhz, decimals) + " MHz (" + multiple_text(at.mhz, fmin) + ")";
  const std::string peak_gain = fixed(at.pattern.peak_dbi, 2);
  const std::string peak_elevation = fixed(at.pattern.peak_elevation, 1);
  const std::string gain = fixed(lobe.dbi, 2);
  const std::string elevation = fixed(lobe.elevation, 1);
  text += "At " + from + ", the lowest lobe is " + gain + " dBi at " + elevation + " degrees, ";
  // Comparing the printed texts calls the lobe the peak whenever a reader would see the same two
  // figures, whatever the digits beyond them.
  if (gain == peak_gain && elevation == peak_elevation) {
    return text + "the peak\n";
  }
  // Two lobes' parabolas may put the lower one's vertex a hair above the
  // peak's, whose grid point is the higher.
  const std::string below = fixed(at.pattern.peak_dbi - lobe.dbi, 2);
  // The difference comes from the unrounded gains, so it can be 0.01 off the printed ones: 6.004
  // less 4.096 prints as 1.91, beside 6.00 and 4.10. A tiny negative difference has already become
  // "0.00" in fixed, and larger ones keep their minus sign; both read "as high as".
  return text + (below.starts_with('-') || below == "0.00" ? "as high as" : below + " dB below") +
         " the peak (" + peak_gain + " dBi at " + peak_elevation + " degrees)\n";
}

}  // namespace

PatternSummary summarize_pattern(const std::vector<PatternPoint>& points, double low_angle) {
  assert(points.size() >= 2);
  PatternSummary s;
  std::size_t best = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const double g = gain_of(points[i]);
    const double b = gain_of(points[best]);
    // With equal gains at 20 degrees above and below the horizon neither is nearer, so the earlier
    // one stays, which is the one above since theta rises. The choice is made on grid gains,
    // before lobe_top refines the winner.
    if (g > b ||
        (g == b && std::abs(elevation_of(points[i])) < std::abs(elevation_of(points[best])))) {
      best = i;
    }
  }
  const Lobe peak = lobe_top(points, best);
  s.peak_dbi = peak.dbi;
  s.peak_elevation = peak.elevation;
  s.low_lobe = lowest_lobe(points);

  // The two directions around the low angle; theta rises through the grid.
  const double theta = 90.0 - low_angle;
  std::size_t i = 0;
  // Leaves i at the last pair that starts at or before theta. The i + 2 bound keeps i + 1 a valid
  // index, so an angle at the grid's end uses the final pair, with a fraction of 1.
  while (i + 2 < points.size() && points[i + 1].theta <= theta) {
    ++i;
  }
  const PatternPoint& a = points[i];
  const PatternPoint& b = points[i + 1];
  // Neighbouring thetas must differ, or this divides by zero. A low angle of 5 degrees is theta
  // 85, halfway between directions at 84 and 86.
  const double fraction = (theta - a.theta) / (b.theta - a.theta);
  // A low angle that falls on a grid direction takes that gain as it is. A silent horizon thus
  // stays -infinity and is not blended with the direction above it.
  if (fraction <= 0.0) {
    s.low_angle_dbi = gain_of(a);
  } else if (fraction >= 1.0) {
    s.low_angle_dbi = gain_of(b);
  } else {
    // Averaging is done on power, not on dB: halfway between 0 and -10 dBi the power is 0.55,
    // about -2.6 dBi, where averaging the dB figures would give -5. A silent direction adds zero
    // power.
    const double power = (1.0 - fraction) * std::pow(10.0, gain_of(a) / 10.0) +
                         fraction * std::pow(10.0, gain_of(b) / 10.0);
    s.low_angle_dbi =
        power > 0.0 ? 10.0 * std::log10(power) : -std::numeric_limits<double>::infinity();
  }
  return s;
}

// The widths 10, 13 and 16 are repeated in pattern_row and have to be changed together for the
// columns to line up.
std::string pattern_heading(double low_angle) {
  const std::string low =
      low_angle == 0.0 ? std::string("Horizon dBi") : "At " + exact_text(low_angle) + " deg dBi";
  return right_aligned("Peak dBi", 10) + right_aligned("Peak at deg", 13) + right_aligned(low, 16);
}

std::string pattern_row(const PatternSummary& pattern) {
  return right_aligned(fixed(pattern.peak_dbi, 2), 10) +
         right_aligned(fixed(pattern.peak_elevation, 1), 13) +
         right_aligned(fixed(pattern.low_angle_dbi, 2), 16);
}

// The pattern is used only to see whether a lobe exists. Heading and rows agree only if the
// patterns of one table all have a lobe or all lack one; the widths 14 and 13 are those of
// low_lobe_row.
std::string low_lobe_heading(const PatternSummary& pattern) {
  return pattern.low_lobe ? right_aligned("Low lobe dBi", 14) + right_aligned("Lobe at deg", 13)
                          : std::string();
}

std::string low_lobe_row(const PatternSummary& pattern) {
  if (!pattern.low_lobe) {
    return {};
  }
  return right_aligned(fixed(pattern.low_lobe->dbi, 2), 14) +
         right_aligned(fixed(pattern.low_lobe->elevation, 1), 13);
}

std::string low_lobe_csv_heading(const PatternSummary& pattern) {
  return pattern.low_lobe ? ",low_lobe_dbi,low_lobe_elevation_deg" : "";
}

// Uses the same test as low_lobe_csv_heading, so a pattern without a lobe adds no fields at all,
// not even empty ones.
std::string low_lobe_csv_row(const PatternSummary& pattern) {
  if (!pattern.low_lobe) {
    return {};
  }
  std::string row(1, ',');
  row += fixed(pattern.low_lobe->dbi, 2);
  row += ',';
  row += fixed(pattern.low_lobe->elevation, 1);
  return row;
}

// The order of these names has to match the order in which pattern_csv_row appends its fields.
std::string pattern_csv_heading() {
  return ",peak_dbi,peak_elevation_deg,low_angle_deg,low_angle_dbi";
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "," + a string.
std::string pattern_csv_row(const PatternSummary& pattern, double low_angle) {
  std::string row(1, ',');
  row += fixed(pattern.peak_dbi, 2);
  row += ',';
  row += fixed(pattern.peak_elevation, 1);
  row += ',';
  row += exact_text(low_angle);
  row += ',';
  row += fixed(pattern.low_angle_dbi, 2);
  return row;
}

PatternSummary adjusted_pattern(const PatternSummary& raw, double agt_db) {
  if (!adjusts_gains(agt_db)) {
    return raw;
  }
  // Taking the same dB figure off every gain cannot move the vertex of a parabola, so the
  // elevations stay valid. An average gain of -0.30 dB raises a raw 6.00 dBi peak to 6.30.
  PatternSummary adjusted = raw;
  adjusted.peak_dbi -= agt_db;
  adjusted.low_angle_dbi -= agt_db;
  if (adjusted.low_lobe) {
    adjusted.low_lobe->dbi -= agt_db;
  }
  return adjusted;
}

std::string gains_basis_text(bool solved, const std::vector<std::optional<double>>& average_db) {
  if (!solved) {
    return "Gains raw: the model check's average gain was not solved\n";
  }
  // A frequency whose average gain is missing counts as not adjusted, so it too brings in the "raw
  // where" ending below.
  const auto adjusting = [](const std::optional<double>& db) { return db && adjusts_gains(*db); };
  const auto adjusted = std::count_if(average_db.begin(), average_db.end(), adjusting);
  if (adjusted == 0) {
    return "Gains raw: the model check's average gain is beyond 0.5 dB, untrusted, too far off "
           "for adjusting them by it to mean anything\n";
  }
  return std::string(
             "Gains less the model check's average gain, as NEC modellers adjust them (in "
             "its band), the raw gains beside them") +
         (static_cast<std::size_t>(adjusted) == average_db.size()
              ? ""
              : "; raw where it is beyond 0.5 dB, untrusted") +
         "\n";
}

// Widths 14 and 16 go with raw_gains_row. The low angle has to be the one the patterns were
// summarized with, since a PatternSummary does not record it.
std::string raw_gains_heading(double low_angle) {
  const std::string low =
      low_angle == 0.0 ? std::string("Raw horizon") : "Raw at " + exact_text(low_angle) + " deg";
  return right_aligned("Raw peak", 14) + right_aligned(low, 16);
}

std::string raw_gains_row(const PatternSummary& raw) {
  return right_aligned(fixed(raw.peak_dbi, 2), 14) + right_aligned(fixed(raw.low_angle_dbi, 2), 16);
}

std::string raw_gains_csv_heading() { return ",raw_peak_dbi,raw_low_angle_dbi"; }

// Leaves out the peak's elevation, which adjusting does not change and pattern_csv_row already
// gives.
std::string raw_gains_csv_row(const PatternSummary& raw) {
  std::string row(1, ',');
  row += fixed(raw.peak_dbi, 2);
  row += ',';
  row += fixed(raw.low_angle_dbi, 2);
  return row;
}

std::string pattern_summary_text(const std::vector<PatternAt>& points, double fmin,
                                 double low_angle, int decimals) {
  const std::string low = low_angle_name(low_angle);
  const std::string within = "within " + exact_text(low_peak_degrees) + " degrees of the horizon";
  const std::string above = "above " + exact_text(least_low_angle_dbi) + " dBi";
  std::string text = "Peak " + within + ": " + ranges_text(points, low_peak, decimals) + "\n";
  text += "Gain at " + low + " " + above + ": " + ranges_text(points, strong_low_angle, decimals) +
          "\n";
  // Relies on rising frequencies: with Fmin at 100 and a sweep of 80, 90, 100, first becomes 2. If
  // every point is below Fmin it ends at the size, and the "From" lines are skipped.
  std::size_t first = 0;
  while (first < points.size() && points[first].mhz < fmin) {
    ++first;
  }
  if (first < points.size()) {
    text += from_fmin_line(points, first, fmin, low_peak, "the peak stays " + within,
                           "the peak is not " + within, decimals);
    text += from_fmin_line(points, first, fmin, strong_low_angle,
                           "the gain at " + low + " stays " + above,
                           "the gain at " + low + " is not " + above, decimals);
  }
  // One point without a lobe drops both lobe lines. The test also guards low_lobe_lines, which
  // reads every point's lobe unchecked.
  if (std::all_of(points.begin(), points.end(),
                  [](const PatternAt& p) { return p.pattern.low_lobe.has_value(); })) {
    text += low_lobe_lines(points, first, fmin, decimals);
  }
  // This figure depends on Fmin alone, not on the sweep, and stands as a yardstick for the lines
  // above: an Fmin of 100 gives 400 MHz.
  text += "The report gives a low radiation angle up to four times Fmin (" +
          mhz_text(4.0 * fmin, decimals) + " MHz)\n";
  return text;
}

}  // namespace varnolt::sim
