// SPDX-License-Identifier: MIT
#include "model/cut_tolerance.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "model/vswr.h"

namespace varnolt::sim {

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

std::vector<CutSensitivity> ranked_sensitivities(const std::vector<double>& mhz,
                                                 const std::vector<CutImpedances>& at,
                                                 double tolerance_inches, double z0) {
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
      }
    }
    ranked.push_back(s);
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const CutSensitivity& a, const CutSensitivity& b) {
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

}  // namespace varnolt::sim
