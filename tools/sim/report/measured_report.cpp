// SPDX-License-Identifier: MIT
#include "report/measured_report.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <initializer_list>

#include "report/vswr_table.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// Measured frequencies carry at most a hertz's decimals.
constexpr int measured_decimals = 6;

// The tolerance is relative, a billionth of each end, so a frequency that differs from the sweep's
// end only by rounding still counts: at 1000 MHz it is 0.000001 MHz.
bool inside(double mhz, double from, double to) {
  return mhz >= from * (1.0 - 1e-9) && mhz <= to * (1.0 + 1e-9);
}

// The simulated VSWR at mhz, which lies inside the sweep.
double simulated_at(const std::vector<SweepPoint>& simulated, double mhz, double z0) {
  std::size_t k = 1;
  // Stops at the first point at or above mhz, starting from 1 so that k - 1 is a valid index.
  while (k < simulated.size() && simulated[k].mhz < mhz) {
    ++k;
  }
  // Takes in a sweep of one point and a frequency that inside let through just beyond an end: both
  // get the end point's own VSWR.
  if (k >= simulated.size() || mhz <= simulated.front().mhz) {
    const SweepPoint& end = mhz <= simulated.front().mhz ? simulated.front() : simulated.back();
    return end.vswr;
  }
  const SweepPoint& a = simulated[k - 1];
  const SweepPoint& b = simulated[k];
  const double t = (mhz - a.mhz) / (b.mhz - a.mhz);
  // R and X are interpolated and the VSWR formed from them, since VSWR itself does not run
  // straight between two points.
  return vswr(a.r + t * (b.r - a.r), a.x + t * (b.x - a.x), z0);
}

SweepPoint point_of(const ReflectionPoint& p, double reference, double z0) {
  const std::complex<double> s(p.re, p.im);
  // The impedance S stands for against the file's reference: S = 0.5 at 50 ohms gives 50 * 1.5 /
  // 0.5 = 150 ohms.
  const std::complex<double> z = reference * (1.0 + s) / (1.0 - s);
  // S of exactly 1 divides by zero above, so the result is replaced by infinities. The VSWR is
  // taken from S and not from this impedance.
  const bool open = s == std::complex<double>(1.0, 0.0);
  return {p.mhz, open ? HUGE_VAL : z.real(), open ? HUGE_VAL : z.imag(),
          vswr_against(p, reference, z0)};
}

double difference(double measured, double simulated) {
  // Infinity less infinity is a NaN, which would lose every comparison in the search for the
  // largest difference. One infinite value alone gives an infinite difference.
  if (std::isinf(measured) && std::isinf(simulated)) {
    return 0.0;
  }
  return std::abs(measured - simulated);
}

// ranges cut to from..to, those outside it dropped.
std::vector<FrequencyRange> clipped(const std::vector<FrequencyRange>& ranges, double from,
                                    double to) {
  std::vector<FrequencyRange> kept;
  for (const FrequencyRange& r : ranges) {
    // A range that only touches an end is kept as a single frequency, which ranges_text writes
    // without a "to".
    if (r.to_mhz >= from && r.from_mhz <= to) {
      kept.push_back({std::max(r.from_mhz, from), std::min(r.to_mhz, to)});
    }
  }
  return kept;
}

// The measured S11 p on a line of z0: (Z - z0) / (Z + z0) for the Z that S
// stands for against reference, without forming Z (an open stays 1).
ReflectionPoint against_z0(const ReflectionPoint& p, double reference, double z0) {
  const std::complex<double> s(p.re, p.im);
  // Matched at 50 ohms (S = 0) but on a line of 75, this gives (50 - 75) / (50 + 75) = -0.2. S = 1
  // gives twice the reference over itself, and so 1.
  const std::complex<double> t =
      ((reference - z0) + (reference + z0) * s) / ((reference + z0) + (reference - z0) * s);
  return {p.mhz, t.real(), t.imag()};
}

std::optional<FrequencyOffset> offset_of(const MeasuredS11& measured,
                                         const std::vector<SweepPoint>& simulated, double z0) {
  std::vector<ReflectionPoint> m;
  for (const ReflectionPoint& p : measured.points) {
    // The same test as in compare_measured, so the offset rests on the same points as the rest of
    // the comparison.
    if (inside(p.mhz, simulated.front().mhz, simulated.back().mhz)) {
      m.push_back(against_z0(p, measured.reference_ohms, z0));
    }
  }
  std::vector<ReflectionPoint> s;
  for (const SweepPoint& p : simulated) {
    // A point without a finite impedance is left out, and the interpolation in frequency_offset
    // then runs straight between its neighbours.
    if (std::isfinite(p.r) && std::isfinite(p.x)) {
      s.push_back(reflection_of(p, z0));
    }
  }
  return frequency_offset(m, s);
}

std::string percent_text(double percent) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", percent);
  return buffer;
}

std::string offset_text(const FrequencyOffset& o) {
  // The two percentages differ because one is taken from 1/k and the other from k: k = 1.25 gives
  // 20.0 % lower in frequency but 25.0 % longer. Their signs go into the words, so the figures are
  // written as absolute values.
  const double frequency = 100.0 * (1.0 - 1.0 / o.k);
  const double lengths = 100.0 * (o.k - 1.0);
  // Below 0.05 both figures would print as 0.0 at one decimal.
  if (std::abs(frequency) < 0.05 && std::abs(lengths) < 0.05) {
    return "  Frequency offset: none; the measured curve lies where the model's does\n";
  }
  const std::string least = o.at_search_edge ? "at least " : "";
  return "  Frequency offset: the measured curve lies " + least +
         percent_text(std::abs(frequency)) + " % " + (o.k > 1.0 ? "lower" : "higher") +
         " in frequency than the model's: the antenna behaves as if every length were " + least +
         percent_text(std::abs(lengths)) + " % " + (o.k > 1.0 ? "longer" : "shorter") +
         (o.at_search_edge ? ", if it is the same antenna at all" : "") + "\n";
}

// ranges joined, each frequency to decimals, but for those in exact:
// measured frequencies, to measured_decimals.
std::string ranges_text(const std::vector<FrequencyRange>& ranges, int decimals,
                        std::initializer_list<double> exact = {}) {
  if (ranges.empty()) {
    return "nowhere";
  }
  const auto figure = [&](double mhz) {
    // Exact equality is enough, because clipped copies the span's ends into the ranges unchanged.
    const bool measured = std::find(exact.begin(), exact.end(), mhz) != exact.end();
    return mhz_text(mhz, measured ? measured_decimals : decimals);
  };
  std::string text;
  for (const FrequencyRange& r : ranges) {
    text += (text.empty() ? "" : ", ") + figure(r.from_mhz);
    if (r.to_mhz != r.from_mhz) {
      text += " to " + figure(r.to_mhz);
    }
    text += " MHz";
  }
  return text;
}

}  // namespace

MeasuredComparison compare_measured(const MeasuredS11& measured,
                                    const std::vector<SweepPoint>& simulated, double z0) {
  MeasuredComparison c;
  c.total = measured.points.size();
  // simulated must hold at least one point and be rising, since its first and last are taken as
  // the sweep's ends.
  const double from = simulated.front().mhz;
  const double to = simulated.back().mhz;
  c.sweep_from_mhz = from;
  c.sweep_to_mhz = to;
  // Runs parallel to c.inside: sims[i] is the simulated VSWR at c.inside[i], so both must be
  // appended together.
  std::vector<double> sims;
  for (const ReflectionPoint& p : measured.points) {
    if (!inside(p.mhz, from, to)) {
      ++c.outside;
      continue;
    }
    c.inside.push_back(point_of(p, measured.reference_ohms, z0));
    sims.push_back(simulated_at(simulated, p.mhz, z0));
  }
  // With nothing to compare, the span and the differences stay 0 and the offset stays empty, so
  // callers need to check inside first.
  if (c.inside.empty()) {
    return c;
  }
  c.from_mhz = c.inside.front().mhz;
  c.to_mhz = c.inside.back().mhz;
  // The largest over [first, last), the lowest frequency winning a tie.
  const auto largest = [&](std::size_t first, std::size_t last) {
    std::size_t at = first;
    for (std::size_t i = first; i < last; ++i) {
      if (difference(c.inside[i].vswr, sims[i]) > difference(c.inside[at].vswr, sims[at])) {
        at = i;
      }
    }
    return at;
  };
  const std::size_t n = c.inside.size();
  std::size_t at = largest(0, n);
  // Three points are needed for at least one to lie between the ends.
  if (n >= 3 && (at == 0 || at == n - 1)) {
    const std::size_t between = largest(1, n - 1);
    const double end = difference(c.inside[at].vswr, sims[at]);
    // With 0.80 as the largest between, an end must exceed 0.88: 0.85 gives way and 0.90 stays.
    // When both are infinite the comparison fails, and the inner point is taken.
    if (!(end > end_point_margin * difference(c.inside[between].vswr, sims[between]))) {
      at = between;
    }
  }
  c.largest_difference = difference(c.inside[at].vswr, sims[at]);
  c.largest_at_mhz = c.inside[at].mhz;
  c.measured_vswr = c.inside[at].vswr;
  c.simulated_vswr = sims[at];
  c.offset = offset_of(measured, simulated, z0);
  return c;
}

std::size_t points_outside(const MeasuredS11& measured, double from_mhz, double to_mhz) {
  std::size_t outside = 0;
  for (const ReflectionPoint& p : measured.points) {
    // Shares its test with compare_measured, so the two counts agree for the same sweep.
    if (!inside(p.mhz, from_mhz, to_mhz)) {
      ++outside;
    }
  }
  return outside;
}

std::string outside_text(const MeasuredComparison& c, double from_mhz, double to_mhz,
                         int decimals) {
  // The counts come from the comparison but the sweep's ends from the caller, so the two must
  // describe the same sweep.
  if (c.outside == 0) {
    return {};
  }
  return std::to_string(c.outside) + " of " + std::to_string(c.total) + " measured points " +
         (c.outside == 1 ? "lies" : "lie") + " outside the sweep (" + mhz_text(from_mhz, decimals) +
         " to " + mhz_text(to_mhz, decimals) + " MHz) and " + (c.outside == 1 ? "is" : "are") +
         " not compared";
}

std::string comparison_text(const MeasuredComparison& c, const SweepSummary& simulated,
                            std::string_view name, int decimals) {
  const SweepSummary measured = summarize(c.inside);
  const std::size_t count = c.inside.size();
  std::string text = "Measured (" + std::string(name) + ", " + std::to_string(count) +
                     (count == 1 ? " point" : " points") + " in the sweep):\n";
  // Asks whether either end of the sweep falls outside the measured span, with the same tolerance:
  // for a sweep of 50 to 80 MHz, points from 55 to 80 make it narrower.
  const bool narrower = !inside(c.sweep_from_mhz, c.from_mhz, c.to_mhz) ||
                        !inside(c.sweep_to_mhz, c.from_mhz, c.to_mhz);
  const std::string over = narrower ? "simulated, over the measured " +
                                          mhz_text(c.from_mhz, measured_decimals) + " to " +
                                          mhz_text(c.to_mhz, measured_decimals) + " MHz: "
                                    : "simulated: ";
  const auto simulated_text = [&](const std::vector<FrequencyRange>& ranges) {
    // Passing the span's ends as exact makes a simulated range cut there show the same figure as
    // the measured span, while its other ends keep the sweep's decimals.
    return narrower ? ranges_text(clipped(ranges, c.from_mhz, c.to_mhz), decimals,
                                  {c.from_mhz, c.to_mhz})
                    : ranges_text(ranges, decimals);
  };
  text += "  VSWR below 2:1: " + ranges_text(measured.below_2, measured_decimals) + " (" + over +
          simulated_text(simulated.below_2) + ")\n";
  text += "  VSWR below 3:1: " + ranges_text(measured.below_3, measured_decimals) + " (" + over +
          simulated_text(simulated.below_3) + ")\n";
  text += "  Largest difference in VSWR: " + vswr_figure(c.largest_difference) + " at " +
          mhz_text(c.largest_at_mhz, measured_decimals) + " MHz (measured " +
          vswr_figure(c.measured_vswr) + ", simulated " + vswr_figure(c.simulated_vswr) + ")\n";
  if (c.offset) {
    text += offset_text(*c.offset);
  }
  return text;
}

std::string measured_bands_text(const MeasuredComparison& c,
                                const std::vector<SweepPoint>& simulated,
                                const std::vector<CoverBand>& bands, int decimals) {
  std::string text;
  for (const CoverBand& b : bands) {
    text += "  Band " + mhz_text(b.low_mhz) + " to " + mhz_text(b.high_mhz) + " MHz: ";
    // The part of the band that was measured; it is empty when low comes out above high, and a
    // single frequency when they are equal.
    const double low = std::max(b.low_mhz, c.from_mhz);
    const double high = std::min(b.high_mhz, c.to_mhz);
    if (c.inside.empty() || low > high) {
      text += "not measured (the file covers " + mhz_text(c.from_mhz, measured_decimals) + " to " +
              mhz_text(c.to_mhz, measured_decimals) + " MHz)\n";
      continue;
    }
    const auto worst = [low, high](const std::vector<SweepPoint>& points) {
      const SweepPoint* w = nullptr;
      for (const SweepPoint& p : points) {
        // The strict comparison keeps the lowest frequency on a tie. The result points into the
        // vector passed in, or is null when no point falls between low and high.
        if (p.mhz >= low && p.mhz <= high && (w == nullptr || p.vswr > w->vswr)) {
          w = &p;
        }
      }
      return w;
    };
    const SweepPoint* m = worst(c.inside);
    // The span can cover a band that no measured point falls in, when the points are further apart
    // than the band is wide.
    if (m == nullptr) {
      text += "no measured point inside it\n";
      continue;
    }
    text += "worst VSWR measured " + vswr_figure(m->vswr) + " at " +
            mhz_text(m->mhz, measured_decimals) + " MHz, ";
    // Taken at the sweep's own points without interpolation, so its frequency may differ from the
    // measured one's, and a coarse sweep may have none here.
    const SweepPoint* s = worst(simulated);
    text += s == nullptr ? std::string("simulated at no frequency of the sweep there")
                         : "simulated " + vswr_figure(s->vswr) + " at " +
                               mhz_text(s->mhz, decimals) + " MHz";
    // Either limit having moved inwards means that the figures cover only part of the band.
    if (low > b.low_mhz || high < b.high_mhz) {
      text += " (measured from " + mhz_text(low, measured_decimals) + " to " +
              mhz_text(high, measured_decimals) + " MHz only)";
    }
    text += "\n";
  }
  return text;
}

}  // namespace varnolt::sim
