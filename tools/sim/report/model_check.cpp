// SPDX-License-Identifier: MIT
#include "report/model_check.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <limits>
#include <tuple>

#include "report/vswr_table.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// Grades a model by its average gain, measures how far the VSWR moves when the segment density
// doubles, and words both results for the report. check_average_gains turns gain ratios into a
// graded check, with_sectors_off may lower that grade, and average_gain_text prints whatever grade
// it is handed, so any lowering has to come before the printing. check_convergence hands its
// largest difference to convergence_text in the same way, while summary_range_text sets the band
// edges of two sweeps side by side. The functions share no state beyond the two limits here.
constexpr double good_db = 0.2;
// The warnings in average_gain_text and gains_basis_text spell out 0.2 and 0.5 in words, so a
// changed limit needs those texts changed with it.
constexpr double usable_db = 0.5;

// A dB figure to hundredths, halves away from zero, as the line prints it.
double hundredths(double db) { return std::round(db * 100.0) / 100.0; }

// "+0.03", "-0.05", "0.00" (no sign where it rounds to zero).
std::string db_text(double db) {
  const double h = hundredths(db);
  // A small negative figure such as -0.004 rounds to -0.0, which equals 0.0 here, so no sign
  // reaches the format below.
  if (h == 0.0) {
    return "0.00";
  }
  char buffer[32];
  // The value printed is already rounded, so the text agrees with the grade: 0.125 becomes 0.13 in
  // hundredths, where formatting the raw tie could give 0.12.
  std::snprintf(buffer, sizeof buffer, "%+.2f", h);
  return buffer;
}

const char* grade_word(ModelGrade grade) {
  switch (grade) {
    case ModelGrade::good:
      return "good";
    case ModelGrade::usable:
      return "usable";
    case ModelGrade::untrusted:
      return "untrusted";
  }
  return "untrusted";
}

// Two frequencies as one figure when they print alike, else a range.
std::string mhz_range(double a, double b, int decimals) {
  const std::string low = mhz_text(std::min(a, b), decimals);
  const std::string high = mhz_text(std::max(a, b), decimals);
  return low == high ? low : low + " to " + high;
}

// a is the model's edge and b the twice-density one; an empty one means that sweep never stays
// below the ratio. The order of the tests matters, since the last return relies on exactly one of
// the two being set.
std::string stays_range(const std::optional<double>& a, const std::optional<double>& b,
                        const char* ratio, int decimals, VswrEnd end) {
  const std::string head = vswr_words(end) + " stays below " + ratio;
  if (a && b) {
    return head + " from " + mhz_range(*a, *b, decimals) +
           " MHz to the end of the sweep (the model and at twice the segment density)\n";
  }
  if (!a && !b) {
    return vswr_words(end) + " never stays below " + ratio +
           " to the end of the sweep (the model nor at twice the segment density)\n";
  }
  return head + " from " + mhz_text(a ? *a : *b, decimals) + " MHz to the end of the sweep " +
         (a ? "(the model; never at twice the segment density)\n"
            : "(at twice the segment density; never in the model)\n");
}

std::string runs_text(const std::vector<FrequencyRange>& runs, int decimals) {
  if (runs.empty()) {
    return "nowhere";
  }
  std::string text;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    text += (i > 0 ? ", " : "") + mhz_range(runs[i].from_mhz, runs[i].to_mhz, decimals) + " MHz";
  }
  return text;
}

std::string worst_text(const SweepSummary& s, int decimals) {
  return vswr_figure(s.worst_vswr) + " at " + mhz_text(s.worst_mhz, decimals) + " MHz";
}

// What the test left out of the run's model, which the builder would
// otherwise read as the model's fault or its figures' own.
std::string left_out_text(const AverageGainCheck& c) {
  // The case of both has to be tested first, or one of the single cases would match and hide the
  // other omission.
  if (c.over_ground && c.without_choke) {
    return ", solved in free space and without its choke (the test needs both)";
  }
  if (c.over_ground) {
    return ", solved in free space (the test needs it)";
  }
  if (c.without_choke) {
    return ", solved without its choke (the test needs the structure lossless)";
  }
  return "";
}

}  // namespace

ModelGrade grade_average_gain(double lowest_db, double highest_db) {
  const double furthest =
      std::max(std::abs(hundredths(lowest_db)), std::abs(hundredths(highest_db)));
  if (furthest <= good_db) {
    return ModelGrade::good;
  }
  return furthest <= usable_db ? ModelGrade::usable : ModelGrade::untrusted;
}

// Passing the one figure as both ends reuses the grade's own limits, so gains stop being adjusted
// exactly where the grade turns untrusted. A grade lowered for the sectors plays no part.
bool adjusts_gains(double average_db) {
  return grade_average_gain(average_db, average_db) != ModelGrade::untrusted;
}

AverageGainCheck check_average_gains(const std::vector<double>& gains, std::size_t bands,
                                     bool over_ground, bool without_choke) {
  // An empty list would leave both iterators at its end, and they are dereferenced below.
  assert(!gains.empty());
  const auto [low, high] = std::minmax_element(gains.begin(), gains.end());
  AverageGainCheck check;
  // The logarithm rises with the ratio, so the smallest ratio gives the lowest figure: 1.0 is 0 dB
  // and 0.9 is about -0.46 dB.
  check.lowest_db = 10.0 * std::log10(*low);
  check.highest_db = 10.0 * std::log10(*high);
  check.bands = bands;
  check.over_ground = over_ground;
  check.without_choke = without_choke;
  check.grade = grade_average_gain(check.lowest_db, check.highest_db);
  return check;
}

AverageGainCheck with_sectors_off(AverageGainCheck check) {
  check.sectors_off = true;
  // Only good is lowered; an untrusted grade must stay, as raising it to usable would hide the
  // stronger warning.
  if (check.grade == ModelGrade::good) {
    check.grade = ModelGrade::usable;
  }
  return check;
}

std::string average_gain_text(const AverageGainCheck& c) {
  const std::string low = db_text(c.lowest_db);
  const std::string high = db_text(c.highest_db);
  std::string line = "Model check: average gain " + (low == high ? low : low + " to " + high) +
                     " dB " +
                     (c.bands == 1 ? std::string("at the sweep's two ends")
                                   : "over " + std::to_string(c.bands) + " bands") +
                     left_out_text(c) + ": " + grade_word(c.grade) + "\n";
  switch (c.grade) {
    case ModelGrade::good:
      break;
    case ModelGrade::usable:
      // Grading the figures again tells why the check is usable. Figures of -0.05 and +0.03 dB
      // grade good, so the sectors lowered it and a warning about the gain would be untrue.
      if (grade_average_gain(c.lowest_db, c.highest_db) == ModelGrade::good) {
        break;  // usable by its sectors alone (sectors_off)
      }
      line +=
          "warning: an average gain beyond 0.2 dB: the impedances, and so the VSWR, may be a few "
          "per cent off; read the band edges as approximate\n";
      break;
    case ModelGrade::untrusted:
      line +=
          "warning: an average gain beyond 0.5 dB: the model's impedances and gains are not to be "
          "trusted; the band edges are given from it and from the same wires at twice the "
          "segment density\n";
      break;
  }
  return line;
}

ConvergenceCheck check_convergence(const std::vector<SweepPoint>& points,
                                   const std::vector<SweepPoint>& denser) {
  // Points are paired by index and only the counts are compared, so the caller has to supply both
  // sweeps at the same frequencies in the same order.
  assert(!points.empty() && points.size() == denser.size());
  // Starting below zero lets the first point replace this even when it differs by 0 %; later equal
  // differences keep the earlier frequency.
  ConvergenceCheck check{-1.0, points.front().mhz};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double a = points[i].vswr;
    const double b = denser[i].vswr;
    double percent = 0.0;
    // Infinite figures are handled apart because the formula would give NaN for two of them, and
    // NaN never wins the comparison below. For finite ones, 2.0 against 2.1 is 5 %.
    if (std::isinf(a) || std::isinf(b)) {
      percent = std::isinf(a) && std::isinf(b) ? 0.0 : std::numeric_limits<double>::infinity();
    } else {
      percent = 100.0 * std::abs(b - a) / a;
    }
    if (percent > check.largest_percent) {
      check = {percent, points[i].mhz};
    }
  }
  return check;
}

std::string convergence_text(const ConvergenceCheck& c, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.1f", c.largest_percent);
  return std::string(
             "Convergence check: at twice the segment density the VSWR differs by at "
             "most ") +
         (std::isinf(c.largest_percent) ? std::string("an infinite VSWR")
                                        : buffer + std::string(" %")) +
         " (at " + mhz_text(c.at_mhz, decimals) + " MHz)\n";
}

std::string summary_range_text(const SweepSummary& model, const SweepSummary& denser, int decimals,
                               VswrEnd end) {
  const SweepSummary& a = model;
  const SweepSummary& b = denser;
  std::string text = stays_range(a.stays_below_2_from, b.stays_below_2_from, "2:1", decimals, end) +
                     stays_range(a.stays_below_3_from, b.stays_below_3_from, "3:1", decimals, end);
  // The tuples hold pointers, so the vectors of runs are not copied; both summaries outlive the
  // loop.
  for (const auto& [ratio, runs_a, runs_b] :
       {std::tuple{"2:1", &a.below_2, &b.below_2}, std::tuple{"3:1", &a.below_3, &b.below_3}}) {
    text += vswr_words(end) + " below " + ratio + ": " + runs_text(*runs_a, decimals) +
            "; at twice the segment density " + runs_text(*runs_b, decimals) + "\n";
  }
  text += "Worst " + vswr_words(end) + " inside the band: " + worst_text(a, decimals) +
          "; at twice the segment density " + worst_text(b, decimals) + "\n";
  return text;
}

}  // namespace varnolt::sim
