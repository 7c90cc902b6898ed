// SPDX-License-Identifier: MIT
#include "report/measured_report.h"

#include <cmath>
#include <complex>
#include <cstdio>

#include "report/vswr_table.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// Measured frequencies carry at most a hertz's decimals.
constexpr int measured_decimals = 6;

// The margin is relative, so that a sweep end which picked up a rounding error in a unit
// conversion still counts as inside: at 1000 MHz it is 0.000001 MHz, or 1 Hz.
bool inside(double mhz, double from, double to) {
  return mhz >= from * (1.0 - 1e-9) && mhz <= to * (1.0 + 1e-9);
}

// The simulated VSWR at mhz, which lies inside the sweep.
double simulated_at(const std::vector<SweepPoint>& simulated, double mhz, double z0) {
  // Finds the first point from index 1 on that is not below mhz, so that k - 1 and k enclose it.
  std::size_t k = 1;
  while (k < simulated.size() && simulated[k].mhz < mhz) {
    ++k;
  }
  // No extrapolation: a frequency at the first point or just past either end, as inside allows,
  // takes that end's VSWR. A sweep of one point ends here too.
  if (k >= simulated.size() || mhz <= simulated.front().mhz) {
    const SweepPoint& end = mhz <= simulated.front().mhz ? simulated.front() : simulated.back();
    return end.vswr;
  }
  const SweepPoint& a = simulated[k - 1];
  const SweepPoint& b = simulated[k];
  // Here a.mhz < mhz <= b.mhz, so the divisor is above zero and t lies in (0, 1]. The impedance is
  // interpolated and not the VSWR, which can dip between points: on 50 ohms, R 50 with X -20 and
  // then +20 has a VSWR of about 1.5 at both points but 1 halfway.
  const double t = (mhz - a.mhz) / (b.mhz - a.mhz);
  return vswr(a.r + t * (b.r - a.r), a.x + t * (b.x - a.x), z0);
}

SweepPoint point_of(const ReflectionPoint& p, double reference, double z0) {
  const std::complex<double> s(p.re, p.im);
  // The impedance follows from the reflection against the measurement's own reference, not z0: 0.2
  // on 50 ohms is 50 * 1.2 / 0.8 = 75 ohms. A reflection of exactly 1 divides by zero, so the open
  // case below replaces both parts with infinity.
  const std::complex<double> z = reference * (1.0 + s) / (1.0 - s);
  const bool open = s == std::complex<double>(1.0, 0.0);
  return {p.mhz, open ? HUGE_VAL : z.real(), open ? HUGE_VAL : z.imag(),
          vswr_against(p, reference, z0)};
}

double difference(double measured, double simulated) {
  // Infinity minus infinity is not a number and would lose every later comparison; one infinite
  // VSWR alone gives an infinite difference.
  if (std::isinf(measured) && std::isinf(simulated)) {
    return 0.0;
  }
  return std::abs(measured - simulated);
}

std::string ranges_text(const std::vector<FrequencyRange>& ranges, int decimals) {
  if (ranges.empty()) {
    return "nowhere";
  }
  std::string text;
  for (const FrequencyRange& r : ranges) {
    text += (text.empty() ? "" : ", ") + mhz_text(r.from_mhz, decimals);
    if (r.to_mhz != r.from_mhz) {
      text += " to " + mhz_text(r.to_mhz, decimals);
    }
    text += " MHz";
  }
  return text;
}

}  // namespace

// Needs at least one simulated point, in rising order, since the ends of the sweep are read from
// the first and last.
MeasuredComparison compare_measured(const MeasuredS11& measured,
                                    const std::vector<SweepPoint>& simulated, double z0) {
  MeasuredComparison c;
  c.total = measured.points.size();
  const double from = simulated.front().mhz;
  const double to = simulated.back().mhz;
  for (const ReflectionPoint& p : measured.points) {
    if (!inside(p.mhz, from, to)) {
      ++c.outside;
      continue;
    }
    const SweepPoint point = point_of(p, measured.reference_ohms, z0);
    const double sim = simulated_at(simulated, p.mhz, z0);
    const double apart = difference(point.vswr, sim);
    // The first point inside is taken even when it differs by 0, so the fields describe a real
    // point. After that only a larger difference replaces it, so a tie keeps the earlier point.
    // The emptiness test relies on push_back coming last.
    if (c.inside.empty() || apart > c.largest_difference) {
      c.largest_difference = apart;
      c.largest_at_mhz = p.mhz;
      c.measured_vswr = point.vswr;
      c.simulated_vswr = sim;
    }
    c.inside.push_back(point);
  }
  return c;
}

// Shares inside with compare_measured, so the two counts agree for the same ends.
std::size_t points_outside(const MeasuredS11& measured, double from_mhz, double to_mhz) {
  std::size_t outside = 0;
  for (const ReflectionPoint& p : measured.points) {
    if (!inside(p.mhz, from_mhz, to_mhz)) {
      ++outside;
    }
  }
  return outside;
}

std::string outside_text(const MeasuredComparison& c, double from_mhz, double to_mhz,
                         int decimals) {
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
  // The measured points go through summarize, so their ranges are found among them alone, and the
  // simulated ones come from the caller's summary of the whole sweep.
  const SweepSummary measured = summarize(c.inside);
  const std::size_t count = c.inside.size();
  std::string text = "Measured (" + std::string(name) + ", " + std::to_string(count) +
                     (count == 1 ? " point" : " points") + " in the sweep):\n";
  text += "  VSWR below 2:1: " + ranges_text(measured.below_2, measured_decimals) +
          " (simulated: " + ranges_text(simulated.below_2, decimals) + ")\n";
  text += "  VSWR below 3:1: " + ranges_text(measured.below_3, measured_decimals) +
          " (simulated: " + ranges_text(simulated.below_3, decimals) + ")\n";
  text += "  Largest difference in VSWR: " + vswr_figure(c.largest_difference) + " at " +
          mhz_text(c.largest_at_mhz, measured_decimals) + " MHz (measured " +
          vswr_figure(c.measured_vswr) + ", simulated " + vswr_figure(c.simulated_vswr) + ")\n";
  return text;
}

}  // namespace varnolt::sim
