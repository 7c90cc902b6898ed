// SPDX-License-Identifier: MIT
// The check of a symmetric model whose sectors' feeds stand near nec2c's
// junction tolerance of each other: symmetric_model keeps them
// symmetric_feeds_apart tolerances apart, but a feed a few tolerances from
// its neighbours can still break the model down once the hub segments are
// short, so there the run solves the full model at two frequencies beside
// the sweep and compares the two.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/cut_tolerance.h"
#include "model/sweep.h"
#include "model/sweep_model.h"
#include "model/wire_model.h"

namespace varnolt::sim {

// Below this many junction tolerances (sector_junction's margin) on any
// band's deck, a symmetric model is checked against the full one: the
// model keeps them 5 apart at least (nec2c joins them below 1); the
// default designs' stand 9.3 (16/16 at 146 MHz) to 35 apart, and cost
// nothing more.
inline constexpr double sector_check_margin = 8.0;
// Beyond this difference (per cent of |Z| of the full model) the symmetric
// model is not believed as good.
inline constexpr double sector_check_percent = 2.0;

// The models that check model (a sweep_model of full over sweep) against
// full: model itself and the full model (its bands as sweep_model cuts them,
// ModelRequest::full), both only at at, the sweep's first and last
// frequencies (one, for a sweep of one), without a pattern or an average
// gain test. None where model is not symmetric or every band's deck keeps
// its sectors at least sector_check_margin tolerances apart, or where the
// full model is too large to solve (solved_size_refusal): the default
// designs' feeds stand far apart, and their run solves nothing more.
struct SectorCheckModels {
  std::vector<std::size_t> at;  // indices into the sweep, rising
  SweepModel symmetric;
  SweepModel full;
};
std::optional<SectorCheckModels> sector_check_models(const WireModel& full, const SweepModel& model,
                                                     const Sweep& sweep);

// The largest difference of the symmetric model's impedance from the full
// model's, 100 |Z_sym - Z_full| / |Z_full|, over the frequencies mhz (as
// many as either's impedances), and where; none where either is unsolved
// at any of them or |Z_full| is 0.
struct SectorCheck {
  double largest_percent = 0.0;
  double at_mhz = 0.0;
};
std::optional<SectorCheck> judge_sector_check(const Impedances& symmetric, const Impedances& full,
                                              const std::vector<double>& mhz);

// Whether check passes: a difference of at most sector_check_percent.
bool sector_check_passes(const SectorCheck& check);

// The warning for a check that does not pass, without "warning: " and the
// line's break: "the symmetric model's sectors stand close together at the
// feed: its impedance is 3.4 % off the full model's at 7 MHz; use --model
// full" (the percentage to one decimal, the frequency as mhz_text writes it
// with decimals).
std::string sector_check_warning(const SectorCheck& check, int decimals = 3);

}  // namespace varnolt::sim
