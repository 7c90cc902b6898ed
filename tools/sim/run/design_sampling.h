// SPDX-License-Identifier: MIT
// How a design's engine runs sample their sweeps (run/sampled_run): which
// models are solved at every frequency, which frequencies always are, and
// which of a design's figures are worst cases, to be read from solved
// frequencies only.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "design/design.h"
#include "model/cover_band.h"
#include "model/feed_impedance.h"
#include "model/sweep.h"
#include "model/sweep_model.h"
#include "run/sampled_run.h"

namespace varnolt::sim {

// Whether a design's own sweep is solved at every frequency: with
// --solve-every, with the pattern (solved at each), and with a mast (each
// row shows the coax's current, which is not estimated).
bool solves_every_frequency(const Design& design, const Analyses& analyses);

// Whether a design's run may estimate some of its sweep's frequencies
// rather than solve them: it is not solved at every frequency, and model
// (its own, over sweep) has a band wider than its first round solves whole.
bool may_estimate(const Design& design, const Analyses& analyses, const SweepModel& model,
                  const Sweep& sweep);

// The indices in sweep of the design's --at frequencies (sweep_of put them
// in it).
std::vector<std::size_t> at_frequencies(const Design& design, const Sweep& sweep);

// The indices in sweep of the frequencies a design's sampled sweeps solve
// whatever their curves: its --at frequencies, and the edges of each of its
// bands that lie inside the sweep (sweep_of put them in it), where a
// builder reads a band's match against its limit. Rising, none twice.
std::vector<std::size_t> always_solved(const Design& design, const Sweep& sweep);

// The frequencies whose figures a design's summary gives as worst cases,
// from its impedances at the sweep's frequencies, solved or estimated (none
// where neither): the worst VSWR of the summary, the highest of each of its
// bands and of the whole sweep, at the feed and, with a feed line, at the
// radio's end when the run compares there.
std::vector<std::size_t> worst_frequencies(const Design& design,
                                           const std::vector<std::optional<FeedImpedance>>& z,
                                           const Sweep& sweep);

// The frequency of the highest VSWR on a line of z0 ohms inside each of
// bands, or over the whole sweep when there are none, from impedances at
// the sweep's frequencies, solved or estimated (none where neither); one
// each, rising, none twice.
std::vector<std::size_t> highest_in_bands(const std::vector<CoverBand>& bands,
                                          const std::vector<std::optional<FeedImpedance>>& z,
                                          const Sweep& sweep, double z0);

// A request that samples every model of a run (unless solve_every), the
// models after the first following it when follow_first (a nominal's
// builds), and solves the highest VSWR of each model inside each of bands
// (highest_in_bands).
SamplingRequest sampling_of(std::size_t models, bool solve_every, bool follow_first,
                            const std::vector<CoverBand>& bands, const Sweep& sweep, double z0);

// Where two sweeps of one design (the design's and its twice-density
// sweep's) differ most in VSWR, as the convergence check reports it; none
// unless both are whole.
std::optional<std::size_t> largest_difference_at(const std::vector<std::optional<FeedImpedance>>& a,
                                                 const std::vector<std::optional<FeedImpedance>>& b,
                                                 const Sweep& sweep, double z0);

}  // namespace varnolt::sim
