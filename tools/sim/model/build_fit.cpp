// SPDX-License-Identifier: MIT
#include "model/build_fit.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace varnolt::sim {
namespace {

FitLength length_of(std::optional<Cut> cut, double designed) {
  return {cut, designed, -0.5 * designed, 0.5 * designed, 0.01 * designed};
}

}  // namespace

std::vector<FitLength> fit_lengths(const WireModel& model, std::optional<double> line_inches) {
  const DesignResult& d = model.design;
  std::vector<FitLength> lengths;
  FitLength s = length_of(Cut::s, d.s);
  // A gap no wider than the wire is no gap: a tenth of the wire above it.
  s.lower = std::min(std::max(s.lower, 2.2 * model.radius - d.s), -1e-3 * d.s);
  lengths.push_back(s);
  FitLength ls = length_of(Cut::ls, d.ls);
  const double rim = (d.cmax - d.cmin) / 2.0;
  ls.lower = std::max(ls.lower, 1.001 * rim - d.ls);
  lengths.push_back(ls);
  lengths.push_back(length_of(Cut::disc_radial, d.d / 2.0));
  if (d.cmin > 0.0) {
    FitLength cmin = length_of(Cut::cmin, d.cmin);
    cmin.upper = std::min(cmin.upper, 0.999 * d.cmax - d.cmin);
    lengths.push_back(cmin);
  }
  if (line_inches) {
    // The line turns S11's phase by a radian every few centimetres at VHF:
    // a hundredth of a long line would step past where the phase is linear.
    // Its step costs no engine run, and its figures no engine noise.
    FitLength line = length_of(std::nullopt, *line_inches);
    line.step = std::min(line.step, line_step_inches);
    lengths.push_back(line);
  }
  return lengths;
}

std::string fit_length_name(const FitLength& length) {
  if (!length.cut) {
    return "feed line";
  }
  return *length.cut == Cut::disc_radial ? "disc radial" : cut_name(*length.cut);
}

CutSweepOutcome with_fit_errors(const SweepModel& nominal, const std::vector<FitLength>& lengths,
                                const std::vector<double>& errors) {
  assert(lengths.size() == errors.size());
  CutSweepOutcome outcome{nominal, {}};
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    if (!lengths[i].cut || errors[i] == 0.0) {
      continue;
    }
    outcome = with_cut_error(*outcome.model, length_error(*lengths[i].cut, errors[i]));
    if (!outcome.model) {
      return outcome;
    }
  }
  return outcome;
}

std::optional<Sweep> fit_sweep(double from, double to, double file_from, double file_to,
                               std::size_t count) {
  assert(count >= 2);
  const double low = std::max(from, file_from);
  const double high = std::min(to, file_to);
  if (!(high - low > 1e-3 * (to - from))) {
    return std::nullopt;
  }
  return make_sweep(low, high, (high - low) / static_cast<double>(count - 1));
}

std::vector<std::complex<double>> measured_at(const std::vector<double>& file_mhz,
                                              const std::vector<std::complex<double>>& file_s11,
                                              const std::vector<double>& mhz) {
  assert(file_mhz.size() == file_s11.size() && !file_mhz.empty());
  std::vector<std::complex<double>> at;
  at.reserve(mhz.size());
  for (const double f : mhz) {
    const auto above = std::lower_bound(file_mhz.begin(), file_mhz.end(), f);
    const auto k = static_cast<std::size_t>(above - file_mhz.begin());
    if (k == file_mhz.size()) {
      at.push_back(file_s11.back());  // the sweep's end within rounding of the file's
    } else if (k == 0 || file_mhz[k] == f) {
      at.push_back(file_s11[k]);
    } else {
      const double t = (f - file_mhz[k - 1]) / (file_mhz[k] - file_mhz[k - 1]);
      at.push_back(file_s11[k - 1] + t * (file_s11[k] - file_s11[k - 1]));
    }
  }
  return at;
}

std::complex<double> reflection(std::complex<double> z, double reference) {
  return (z - reference) / (z + reference);
}

std::vector<double> fit_residuals(const std::vector<std::complex<double>>& model,
                                  const std::vector<std::complex<double>>& measured, FitKind kind) {
  assert(model.size() == measured.size());
  std::vector<double> r;
  for (std::size_t k = 0; k < model.size(); ++k) {
    if (kind == FitKind::complex) {
      r.push_back(model[k].real() - measured[k].real());
      r.push_back(model[k].imag() - measured[k].imag());
    } else {
      r.push_back(std::abs(model[k]) - std::abs(measured[k]));
    }
  }
  return r;
}

double rms_difference(double cost, std::size_t frequencies) {
  return std::sqrt(cost / static_cast<double>(frequencies));
}

}  // namespace varnolt::sim
