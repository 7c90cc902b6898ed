// SPDX-License-Identifier: MIT
#include "model/feed_line.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace varnolt::sim {
namespace {

constexpr double speed_of_light = 299792458.0;  // m/s
constexpr double metres_per_inch = 0.0254;
constexpr double metres_per_foot = 0.3048;
// dB per neper: 20 / ln 10.
const double db_per_neper = 20.0 / std::numbers::ln10;

// Two published points of a cable's matched loss, dB per 100 m.
struct LossPoint {
  double mhz;
  double db_per_100m;
};

double per_100m_from_per_100ft(double db_per_100ft) {
  return db_per_100ft * 100.0 / (100.0 * metres_per_foot);
}

// k1 sqrt(f) + k2 f through both points.
Cable fitted(std::string name, double z0, double velocity_factor, LossPoint a, LossPoint b) {
  const double ra = std::sqrt(a.mhz);
  const double rb = std::sqrt(b.mhz);
  const double k1 = (a.db_per_100m * b.mhz - b.db_per_100m * a.mhz) / (ra * b.mhz - rb * a.mhz);
  const double k2 = (a.db_per_100m - k1 * ra) / a.mhz;
  return {std::move(name), z0, velocity_factor, k1, k2};
}

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

const std::vector<Cable>& named_cables() {
  // Matched loss as the makers' data sheets and the ARRL Antenna Book's
  // table of common lines give it (typical figures; a given reel differs by
  // some per cent):
  //   RG-58 (solid PE, Belden 8240 class): 4.9 dB/100 ft at 100 MHz,
  //     11.2 at 400 MHz; VF 0.66.
  //   RG-8X (foam PE, Belden 9258 class): 3.7 dB/100 ft at 100 MHz, 8.0 at
  //     400 MHz; VF 0.78.
  //   RG-213 (solid PE): 2.2 dB/100 ft at 100 MHz, 4.7 at 400 MHz; VF 0.66.
  //   LMR-400 (Times Microwave data sheet): 1.5 dB/100 ft at 150 MHz, 2.7
  //     at 450 MHz; VF 0.85.
  //   Aircell 7 (SSB-Electronic data sheet): 7.9 dB/100 m at 144 MHz, 14.1
  //     at 432 MHz; VF 0.83.
  //   RG-6 (75 ohms, foam PE, Belden 1694A class): 2.0 dB/100 ft at 100
  //     MHz, 4.2 at 400 MHz; VF 0.82.
  static const std::vector<Cable> cables{
      fitted("RG-58", 50, 0.66, {100, per_100m_from_per_100ft(4.9)},
             {400, per_100m_from_per_100ft(11.2)}),
      fitted("RG-8X", 50, 0.78, {100, per_100m_from_per_100ft(3.7)},
             {400, per_100m_from_per_100ft(8.0)}),
      fitted("RG-213", 50, 0.66, {100, per_100m_from_per_100ft(2.2)},
             {400, per_100m_from_per_100ft(4.7)}),
      fitted("LMR-400", 50, 0.85, {150, per_100m_from_per_100ft(1.5)},
             {450, per_100m_from_per_100ft(2.7)}),
      fitted("Aircell 7", 50, 0.83, {144, 7.9}, {432, 14.1}),
      fitted("RG-6", 75, 0.82, {100, per_100m_from_per_100ft(2.0)},
             {400, per_100m_from_per_100ft(4.2)}),
  };
  return cables;
}

std::optional<Cable> cable_named(std::string_view name) {
  const std::string wanted = lower(name);
  for (const Cable& c : named_cables()) {
    std::string spaced = lower(c.name);
    std::string joined = spaced;
    std::erase(joined, ' ');
    if (wanted == spaced || wanted == joined) {
      return c;
    }
  }
  return std::nullopt;
}

Cable custom_cable(double z0, double velocity_factor, double db_per_100m_at_100mhz) {
  return {"", z0, velocity_factor, db_per_100m_at_100mhz / std::sqrt(100.0), 0.0};
}

double matched_loss_db_per_100m(const Cable& cable, double mhz) {
  return cable.k1 * std::sqrt(mhz) + cable.k2 * mhz;
}

double matched_loss_db(const FeedLine& line, double mhz) {
  return matched_loss_db_per_100m(line.cable, mhz) * line.length_inches * metres_per_inch / 100.0;
}

RadioEnd at_radio_end(const FeedLine& line, double mhz, double r, double x) {
  const double length = line.length_inches * metres_per_inch;
  const double alpha = matched_loss_db_per_100m(line.cable, mhz) / 100.0 / db_per_neper;
  const double beta =
      2.0 * std::numbers::pi * mhz * 1e6 / (line.cable.velocity_factor * speed_of_light);
  const std::complex<double> gl(alpha * length, beta * length);
  const std::complex<double> t = std::tanh(gl);
  const std::complex<double> zl(r, x);
  const double z0 = line.cable.z0;
  const std::complex<double> zin = z0 * (zl + z0 * t) / (z0 + zl * t);
  const double gamma_load = std::abs((zl - z0) / (zl + z0));
  const double round_trip = std::exp(-2.0 * alpha * length);
  const double gamma_in = gamma_load * round_trip;
  // A line of thousands of dB (10 km of thin coax at UHF) takes the matched
  // loss in dB as it is, alpha l in nepers, where e^(-2 alpha l) is below
  // the doubles: the loss is finite, only too large to write as a ratio.
  const double loss =
      round_trip >= std::numeric_limits<double>::min()
          ? 10.0 * std::log10((1.0 - gamma_in * gamma_in) /
                              (round_trip * (1.0 - gamma_load * gamma_load)))
          : alpha * length * db_per_neper - 10.0 * std::log10(1.0 - gamma_load * gamma_load);
  return {zin.real(), zin.imag(), loss};
}

std::vector<SweepPoint> at_radio_end(const FeedLine& line, const std::vector<SweepPoint>& points,
                                     double z0) {
  std::vector<SweepPoint> seen;
  seen.reserve(points.size());
  for (const SweepPoint& p : points) {
    const RadioEnd end = at_radio_end(line, p.mhz, p.r, p.x);
    seen.push_back({p.mhz, end.r, end.x, vswr(end.r, end.x, z0)});
  }
  return seen;
}

}  // namespace varnolt::sim
