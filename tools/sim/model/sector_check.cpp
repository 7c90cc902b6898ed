// SPDX-License-Identifier: MIT
#include "model/sector_check.h"

#include <cmath>
#include <complex>
#include <cstdio>

#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// model's bands only at at, asking for nothing but the impedances.
SweepModel impedances_only_at(const SweepModel& model, const std::vector<bool>& at) {
  SweepModel only = only_at(model, at);
  for (ModelBand& band : only.bands) {
    band.model.pattern = std::nullopt;
    band.average = std::nullopt;
  }
  return only;
}

}  // namespace

std::optional<SectorCheckModels> sector_check_models(const WireModel& full, const SweepModel& model,
                                                     const Sweep& sweep) {
  bool near = false;
  for (const ModelBand& band : model.bands) {
    near = near ||
           (band.model.sectors > 1 && sector_junction(band.model).margin < sector_check_margin);
  }
  if (!near || sweep.frequencies.empty()) {
    return std::nullopt;
  }
  SectorCheckModels check;
  check.at = {0};
  if (sweep.frequencies.size() > 1) {
    check.at.push_back(sweep.frequencies.size() - 1);
  }
  std::vector<bool> at(sweep.frequencies.size(), false);
  for (const std::size_t k : check.at) {
    at[k] = true;
  }
  check.symmetric = impedances_only_at(model, at);
  // Cut as the sweep's own full model would be, so that the two differ by
  // the sectors alone.
  const SweepModel whole = sweep_model(full, sweep, ModelRequest::full, Segmentation::graded);
  if (!solved_size_refusal(whole).empty()) {
    return std::nullopt;
  }
  check.full = impedances_only_at(whole, at);
  return check;
}

std::optional<SectorCheck> judge_sector_check(const Impedances& symmetric, const Impedances& full,
                                              const std::vector<double>& mhz) {
  if (symmetric.size() != mhz.size() || full.size() != mhz.size() || mhz.empty()) {
    return std::nullopt;
  }
  SectorCheck check{-1.0, mhz.front()};
  for (std::size_t i = 0; i < mhz.size(); ++i) {
    if (!symmetric[i] || !full[i]) {
      return std::nullopt;
    }
    const std::complex<double> zs(symmetric[i]->r, symmetric[i]->x);
    const std::complex<double> zf(full[i]->r, full[i]->x);
    if (std::abs(zf) == 0.0) {
      return std::nullopt;
    }
    const double percent = 100.0 * std::abs(zs - zf) / std::abs(zf);
    if (percent > check.largest_percent) {
      check = {percent, mhz[i]};
    }
  }
  return check;
}

bool sector_check_passes(const SectorCheck& check) {
  return check.largest_percent <= sector_check_percent;
}

std::string sector_check_warning(const SectorCheck& check, int decimals) {
  char percent[32];
  std::snprintf(percent, sizeof percent, "%.1f", check.largest_percent);
  return std::string(
             "the symmetric model's sectors stand close together at the feed: its "
             "impedance is ") +
         percent + " % off the full model's at " + mhz_text(check.at_mhz, decimals) +
         " MHz; use --model full";
}

}  // namespace varnolt::sim
