// SPDX-License-Identifier: MIT
// Adaptive sampling of a sweep's feed impedance, as model-based parameter
// estimation does it in NEC practice: the engine solves a coarse set of the
// sweep's frequencies, then, round by round, more where two local estimates
// of the impedance disagree, until they agree everywhere within a tolerance;
// the other frequencies are estimated from low-order rational functions
// fitted to solved neighbours of their own band. Pure arithmetic on solved
// impedances: which frequencies a round asks for is decided here, the engine
// runs that solve them are the caller's.
//
// A caller's loop, each round one batch of engine runs:
//   SampledSweep sampled = nothing_sampled(plan);
//   for (auto ask = next_frequencies(plan, sampled); !ask.empty();
//        ask = next_frequencies(plan, sampled)) {
//     for (std::size_t k : ask) sampled.asked[k] = true;
//     ... solve them at once (only_at(model, ...) gives their decks), and
//     store each one solved in sampled.solved[k] ...
//   }
//   const Curve curve = interpolated(plan, sampled);
#pragma once

#include <complex>
#include <cstddef>
#include <optional>
#include <vector>

#include "model/sweep_model.h"

namespace varnolt::sim {

// Frequencies [first, first + count) of a sweep that one deck solves: an
// impedance is never estimated across the boundary of two, whose decks'
// segmentations differ and whose impedances may step there.
struct SampledBand {
  std::size_t first = 0;
  std::size_t count = 0;
};

// model's bands, in order.
std::vector<SampledBand> sampled_bands(const SweepModel& model);

struct SamplingPlan {
  std::vector<double> mhz;          // the sweep's frequencies, rising, the first above 0
  std::vector<SampledBand> bands;   // consecutive, from frequency 0 to the last, none empty
  std::vector<std::size_t> always;  // frequencies (indices into mhz) solved whatever the curve
  // How far two estimates of a frequency's VSWR on a line of z0 ohms may
  // disagree (vswr_disagreement) before more is solved near it, above 0:
  // 0.002, 0.2 %, is well under what the model itself is sure of. The
  // estimates' true error is most often a fraction of that, now and then
  // somewhat more: over real disc-cones' sweeps at most 0.23 % for 0.2 %.
  double tolerance = 0.002;
  double z0 = 50.0;  // ohms, above 0
  // The most frequencies that a round after the first asks for, above 0:
  // those of the stretches whose estimates disagree most. The first round
  // asks for all of first_frequencies.
  std::size_t most_per_round = 32;
};

// What the rounds so far asked for and what came back, one entry per
// frequency of the plan. A frequency asked for but not solved (the engine
// failed there) is estimated like one never asked for, and never asked for
// again; a band where none of those asked for was solved is given up.
struct SampledSweep {
  std::vector<std::optional<std::complex<double>>> solved;  // ohms
  std::vector<bool> asked;
};

// Nothing asked for yet, sized for plan.
SampledSweep nothing_sampled(const SamplingPlan& plan);

// The coarse set that the first round solves, rising: each band of 5
// frequencies or fewer whole; of a larger one its first and last and
// frequencies between, spread evenly in frequency (each the nearest to its
// place, the lower of two as near), 5 in all at least and no two
// neighbours more than a quarter of an octave apart; and the always-solved
// ones.
std::vector<std::size_t> first_frequencies(const SamplingPlan& plan);

// The frequencies the next round solves, rising: those of the first set not
// asked for yet, if any; else, in each stretch of a band's unsolved
// frequencies (between two solved ones, or a solved one and the band's
// end) with an estimate whose error exceeds plan.tolerance, the one nearest
// the middle of the stretch that was not asked for yet; from the stretches
// of the largest errors first (of equal ones the lowest), plan.most_per_round
// at most. Empty when every estimate is within the tolerance or nothing is
// left to ask for where one is not: the rounds are over.
std::vector<std::size_t> next_frequencies(const SamplingPlan& plan, const SampledSweep& sampled);

struct CurvePoint {
  // Ohms: as solved, or estimated; none in a band given up.
  std::optional<std::complex<double>> z;
  bool solved = false;
  // The estimate's likely error in VSWR on the plan's line, as a fraction
  // of the VSWR: the largest disagreement (vswr_disagreement) between it
  // and each estimate of the next lower order. 0 where solved; +infinity
  // where nothing checks it (one frequency solved in the band) or there is
  // no estimate.
  double error = 0.0;
};

// Every frequency of plan, in order.
using Curve = std::vector<CurvePoint>;

// The sweep's curve from sampled's solved frequencies (sampled sized for
// plan): each other one estimated from the solved ones of its own band
// alone, as the rational function of the highest order that its nearest of
// them determine (a [2/2] through the 5 around it; where they do not
// determine one, or it has a pole they cannot resolve, a [2/1] through 4,
// else a [1/2], then a [1/1] through 3, a line through 2, the nearest
// one), its error from the estimates of the next lower order through fewer
// of them (a [2/1] and a [1/2] through 4 for a [2/2]). Exact, to rounding,
// where the band's curve is such a function and the solved frequencies
// resolve its poles.
Curve interpolated(const SamplingPlan& plan, const SampledSweep& sampled);

// How far the VSWR on a line of z0 ohms of an impedance estimated as a or
// b may be off, as a fraction of a's, to first order: 2 |G(a) - G(b)| /
// (1 - |G(a)|^2), G the reflection coefficient. That bounds the relative
// change in VSWR that an error of that size in G makes whichever way it
// points, where the VSWR alone (|G|) would hide an error in Z along its
// circle, which a feed line turns into one at the radio. +infinity when
// |G(a)| >= 1 or either is not finite.
double vswr_disagreement(std::complex<double> a, std::complex<double> b, double z0);

// The rational function of degrees numerator/denominator (each 0 to 2) in
// frequency, with complex coefficients, through points (mhz, z), or
// nearest them by linearised least squares where there are more points
// than coefficients, evaluated at at_mhz. None when the points do not
// determine it (fewer of them than its coefficients; data of lower degree
// than asked for, which leave a common factor free), or when it has a pole
// that they cannot resolve: one between two neighbouring points and closer
// to the axis than half their distance apart, most often half of a
// spurious pole-zero pair. Exact, to rounding, for points of such a
// function that resolve its poles. mhz distinct and rising, as many as z.
std::optional<std::complex<double>> rational_estimate(const std::vector<double>& mhz,
                                                      const std::vector<std::complex<double>>& z,
                                                      std::size_t numerator,
                                                      std::size_t denominator, double at_mhz);

}  // namespace varnolt::sim
