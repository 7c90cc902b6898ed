// SPDX-License-Identifier: MIT
#include "model/cut_tolerance.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "model/vswr.h"

namespace varnolt::sim {
namespace {

std::complex<double> z_of(const FeedImpedance& z) { return {z.r, z.x}; }

// model with every cut of cuts off by its sign of signs times tolerance
// (0: as designed); the refusal of the first cut refused.
CutSweepOutcome with_signs(const SweepModel& model, const std::vector<Cut>& cuts,
                           const Signs& signs, double tolerance) {
  CutSweepOutcome outcome{model, {}};
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    if (signs[i] == 0) {
      continue;
    }
    outcome = with_cut_error(*outcome.model,
                             length_error(cuts[i], static_cast<double>(signs[i]) * tolerance));
    if (!outcome.model) {
      return outcome;
    }
  }
  return outcome;
}

// The impedances at frequency k of the nominal and every single build, when
// all were solved.
std::optional<CutImpedances> impedances_at(std::size_t k, std::size_t cuts,
                                           const Impedances& nominal_z,
                                           const std::vector<Impedances>& build_z) {
  if (!nominal_z[k]) {
    return std::nullopt;
  }
  CutImpedances z;
  z.nominal = z_of(*nominal_z[k]);
  for (std::size_t i = 0; i < cuts; ++i) {
    const auto& longer = build_z[2 * i][k];
    const auto& shorter = build_z[2 * i + 1][k];
    if (!longer || !shorter) {
      return std::nullopt;
    }
    z.longer.push_back(z_of(*longer));
    z.shorter.push_back(z_of(*shorter));
  }
  return z;
}

}  // namespace

std::string cut_name(Cut cut) {
  switch (cut) {
    case Cut::ls:
      return "Ls";
    case Cut::disc_radial:
      return "the disc radial";
    case Cut::cmin:
      return "Cmin";
    case Cut::s:
      return "S";
  }
  return {};
}

CutError length_error(Cut cut, double inches) {
  switch (cut) {
    case Cut::ls:
      return {CutLength::ls, inches};
    case Cut::disc_radial:
      return {CutLength::d, 2.0 * inches};
    case Cut::cmin:
      return {CutLength::cmin, inches};
    case Cut::s:
      return {CutLength::s, inches};
  }
  return {};
}

std::complex<double> predicted_impedance(const CutImpedances& z, const Signs& signs) {
  assert(signs.size() == z.longer.size() && signs.size() == z.shorter.size());
  std::complex<double> predicted = z.nominal;
  for (std::size_t i = 0; i < signs.size(); ++i) {
    predicted += static_cast<double>(signs[i]) * (z.longer[i] - z.shorter[i]) / 2.0;
  }
  return predicted;
}

double vswr_of(std::complex<double> z, double z0) { return vswr(z.real(), z.imag(), z0); }

PredictedCorner worst_predicted_corner(const CutImpedances& z, double z0) {
  const std::size_t n = z.longer.size();
  assert(n >= 1 && n <= 16);
  PredictedCorner worst;
  for (unsigned corner = 0; corner < (1U << n); ++corner) {
    Signs signs(n);
    for (std::size_t i = 0; i < n; ++i) {
      signs[i] = (corner >> (n - 1 - i) & 1U) != 0 ? -1 : 1;
    }
    const double v = vswr_of(predicted_impedance(z, signs), z0);
    if (corner == 0 || v > worst.vswr) {
      worst = {signs, v};
    }
  }
  return worst;
}

namespace {

// A unit of the last of five significant digits of v, as nec2c prints
// impedances (%.4E); the smallest number it prints for 0.
double printed_unit(double v) {
  const double magnitude = std::abs(v);
  return magnitude > 0.0 ? std::pow(10.0, std::floor(std::log10(magnitude)) - 4.0) : 1e-99;
}

// The variance of the VSWR of z over the rounding of each of its parts,
// printed as sectors times themselves: a spread of a unit u, evenly, moves it
// by its slope times u, of variance (slope u)^2 / 12.
double vswr_rounding_variance(std::complex<double> z, double z0, int sectors) {
  const double k = sectors;
  const double r = printed_unit(k * z.real()) / k / 2.0;
  const double x = printed_unit(k * z.imag()) / k / 2.0;
  const double by_r = vswr_of(z + r, z0) - vswr_of(z - r, z0);
  const double by_x =
      vswr_of(z + std::complex<double>(0.0, x), z0) - vswr_of(z - std::complex<double>(0.0, x), z0);
  return (by_r * by_r + by_x * by_x) / 12.0;
}

}  // namespace

double vswr_change_uncertainty(std::complex<double> a, std::complex<double> b, double z0,
                               int sectors) {
  return std::sqrt(vswr_rounding_variance(a, z0, sectors) + vswr_rounding_variance(b, z0, sectors));
}

std::vector<CutSensitivity> ranked_sensitivities(const std::vector<double>& mhz,
                                                 const std::vector<CutImpedances>& at,
                                                 double tolerance_inches, double z0, int sectors) {
  assert(!at.empty() && mhz.size() == at.size());
  const double span_mm = 2.0 * tolerance_inches * 25.4;
  std::vector<CutSensitivity> ranked;
  for (std::size_t cut = 0; cut < at.front().longer.size(); ++cut) {
    CutSensitivity s{cut, 0.0, mhz.front()};
    for (std::size_t k = 0; k < at.size(); ++k) {
      const double per_mm =
          (vswr_of(at[k].longer[cut], z0) - vswr_of(at[k].shorter[cut], z0)) / span_mm;
      if (k == 0 || std::abs(per_mm) > std::abs(s.per_mm)) {
        s.per_mm = per_mm;
        s.mhz = mhz[k];
        const double change = std::abs(per_mm) * span_mm;
        s.resolved = change > 0.0 &&
                     change >= 10.0 * vswr_change_uncertainty(at[k].longer[cut], at[k].shorter[cut],
                                                              z0, sectors);
      }
    }
    ranked.push_back(s);
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const CutSensitivity& a, const CutSensitivity& b) {
                     if (a.resolved != b.resolved) {
                       return a.resolved;
                     }
                     return std::abs(a.per_mm) > std::abs(b.per_mm);
                   });
  return ranked;
}

SolvedBuild worst_build(const std::vector<SolvedBuild>& builds) {
  assert(!builds.empty());
  const SolvedBuild* worst = &builds.front();
  for (const SolvedBuild& b : builds) {
    if (b.vswr > worst->vswr || (b.vswr == worst->vswr && b.mhz < worst->mhz)) {
      worst = &b;
    }
  }
  return *worst;
}

std::vector<bool> tolerance_band(const std::vector<CoverBand>& bands, const Sweep& sweep) {
  std::vector<bool> in(sweep.frequencies.size(), bands.empty());
  for (std::size_t k = 0; k < in.size(); ++k) {
    for (const CoverBand& b : bands) {
      in[k] = in[k] || (sweep.frequencies[k] >= b.low_mhz && sweep.frequencies[k] <= b.high_mhz);
    }
  }
  return in;
}

TolerancePlan plan_tolerance(const SweepModel& nominal, double tolerance,
                             std::vector<bool> in_band) {
  TolerancePlan plan;
  plan.tolerance = tolerance;
  plan.in_band = std::move(in_band);
  plan.sectors = nominal.bands.front().model.sectors;
  const bool point = nominal.bands.front().model.design.cmin == 0.0;
  for (const Cut cut : {Cut::ls, Cut::disc_radial, Cut::cmin, Cut::s}) {
    if (!(point && cut == Cut::cmin)) {
      plan.cuts.push_back(cut);
    }
  }
  for (std::size_t i = 0; i < plan.cuts.size(); ++i) {
    for (const int sign : {1, -1}) {
      Signs signs(plan.cuts.size(), 0);
      signs[i] = sign;
      CutSweepOutcome built = with_signs(nominal, plan.cuts, signs, tolerance);
      if (!built.model) {
        plan.refusal = std::move(built.refusal);
        return plan;
      }
      for (ModelBand& band : built.model->bands) {
        band.model.pattern.reset();  // the builds are solved for their impedance alone
      }
      plan.builds.push_back(only_at(*built.model, plan.in_band));
    }
  }
  const CutSweepOutcome shortest =
      with_signs(nominal, plan.cuts, Signs(plan.cuts.size(), -1), tolerance);
  if (!shortest.model) {
    plan.refusal = shortest.refusal;
  }
  return plan;
}

CornerPlan plan_corners(const TolerancePlan& plan, const SweepModel& nominal,
                        const Impedances& nominal_z, const std::vector<Impedances>& build_z,
                        double z0) {
  CornerPlan corners;
  const std::size_t count = plan.in_band.size();
  corners.at.resize(count);
  std::vector<std::vector<bool>> where;
  for (std::size_t k = 0; k < count; ++k) {
    const std::optional<CutImpedances> z =
        plan.in_band[k] ? impedances_at(k, plan.cuts.size(), nominal_z, build_z) : std::nullopt;
    if (!z) {
      continue;
    }
    const Signs signs = worst_predicted_corner(*z, z0).signs;
    auto found = std::find(corners.corners.begin(), corners.corners.end(), signs);
    if (found == corners.corners.end()) {
      corners.corners.push_back(signs);
      where.emplace_back(count, false);
      found = corners.corners.end() - 1;
    }
    const auto c = static_cast<std::size_t>(found - corners.corners.begin());
    corners.at[k] = c;
    where[c][k] = true;
  }
  for (std::size_t c = 0; c < corners.corners.size(); ++c) {
    // plan_tolerance has made the corner of every cut short: a corner of
    // the same lengths is held too.
    CutSweepOutcome built = with_signs(nominal, plan.cuts, corners.corners[c], plan.tolerance);
    for (ModelBand& band : built.model->bands) {
      band.model.pattern.reset();
    }
    corners.models.push_back(only_at(*built.model, where[c]));
  }
  return corners;
}

ToleranceFigures tolerance_figures(const TolerancePlan& plan, const CornerPlan& corners,
                                   const Impedances& nominal_z,
                                   const std::vector<Impedances>& build_z,
                                   const std::vector<Impedances>& corner_z, const Sweep& sweep,
                                   double z0) {
  ToleranceFigures f;
  f.cuts = plan.cuts;
  f.tolerance = plan.tolerance;
  f.corners = corners.corners.size();
  const std::size_t count = sweep.frequencies.size();
  const std::size_t n = plan.cuts.size();
  f.worst_at.resize(count);
  f.nominal_at.resize(count);
  f.singles.resize(count);
  f.z0 = z0;
  f.sectors = plan.sectors;
  std::vector<bool> solved_build(build_z.size() + 1, false);
  for (std::size_t k = 0; k < count; ++k) {
    if (!plan.in_band[k]) {
      continue;
    }
    const double at = sweep.frequencies[k];
    bool all = nominal_z[k].has_value();
    std::vector<SolvedBuild> builds;
    if (nominal_z[k]) {
      solved_build[0] = true;
      f.nominal_at[k] = vswr_of(z_of(*nominal_z[k]), z0);
      builds.push_back({Signs(n, 0), at, *f.nominal_at[k]});
    }
    for (std::size_t b = 0; b < build_z.size(); ++b) {
      if (!build_z[b][k]) {
        all = false;
        continue;
      }
      solved_build[b + 1] = true;
      Signs signs(n, 0);
      signs[b / 2] = b % 2 == 0 ? 1 : -1;
      builds.push_back({signs, at, vswr_of(z_of(*build_z[b][k]), z0)});
    }
    f.singles[k] = impedances_at(k, n, nominal_z, build_z);
    const std::optional<std::size_t> c = corners.at[k];
    if (c && *c < corner_z.size() && corner_z[*c][k]) {
      builds.push_back({corners.corners[*c], at, vswr_of(z_of(*corner_z[*c][k]), z0)});
    } else {
      all = false;
    }
    if (!all) {
      f.unsolved.push_back(k);
    }
    if (nominal_z[k]) {
      f.worst_at[k] = worst_build(builds);
    }
  }
  f.builds = static_cast<std::size_t>(std::count(solved_build.begin(), solved_build.end(), true));
  return f;
}

std::vector<CutSensitivity> sensitivities_between(const ToleranceFigures& f, const Sweep& sweep,
                                                  std::size_t first, std::size_t last) {
  std::vector<double> mhz;
  std::vector<CutImpedances> at;
  for (std::size_t k = first; k <= last && k < f.singles.size(); ++k) {
    if (f.singles[k]) {
      mhz.push_back(sweep.frequencies[k]);
      at.push_back(*f.singles[k]);
    }
  }
  return at.empty() ? std::vector<CutSensitivity>()
                    : ranked_sensitivities(mhz, at, f.tolerance, f.z0, f.sectors);
}

std::optional<SolvedBuild> worst_between(const ToleranceFigures& f, std::size_t first,
                                         std::size_t last) {
  std::vector<SolvedBuild> builds;
  for (std::size_t k = first; k <= last && k < f.worst_at.size(); ++k) {
    if (f.worst_at[k]) {
      builds.push_back(*f.worst_at[k]);
    }
  }
  return builds.empty() ? std::nullopt : std::optional(worst_build(builds));
}

}  // namespace varnolt::sim
