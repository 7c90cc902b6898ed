// SPDX-License-Identifier: MIT
// The cut that brings a fitted antenna onto its band (--fit's trim): the
// band's lower edge to meet, where a model's VSWR first falls below the
// band's limit, and the secant step of a cut's length that moves it there.
// Pure arithmetic; the engine runs are run/trim_run's.
#pragma once

#include <optional>
#include <vector>

#include "model/cover_band.h"
#include "model/cut_tolerance.h"
#include "model/vswr.h"

namespace varnolt::sim {

// The band a trim brings the antenna onto: the lowest of bands (by its
// lower edge), whose edge and limit it meets, and every band judged after
// the trim; without bands, the design's own, from fmin to the sweep's top
// at 3:1.
struct TrimTarget {
  double low_mhz = 0.0;
  double max_vswr = 3.0;
  std::vector<CoverBand> bands;
};
TrimTarget trim_target(const std::vector<CoverBand>& bands, double fmin, double sweep_top);

// Where points (rising) first fall below limit: the frequency between the
// last point at or above it and the first below, linear in VSWR; the first
// point's own when it is below already; none when none is.
std::optional<double> falls_below(const std::vector<SweepPoint>& points, double limit);

// The highest VSWR of points from low_mhz to high_mhz (each end within a
// billionth); none when no point lies there.
std::optional<double> worst_between(const std::vector<SweepPoint>& points, double low_mhz,
                                    double high_mhz);

// The change of a cut that moves the edge to target, from two of its
// lengths' edges (a at change ta, b at tb, ta != tb): the secant's; none
// where the two edges are equal, so that the cut does not move it.
std::optional<double> secant_change(double ta, double edge_a, double tb, double edge_b,
                                    double target);

// A cut a trim makes, as its trimmed model was solved.
struct TrimChoice {
  Cut cut = Cut::ls;
  double change = 0.0;  // of the cut's own length, inches: negative shortens
  double fitted = 0.0;  // the cut's length as fitted, inches
  // The trimmed model's: where its VSWR first falls below the target's
  // limit (none when nowhere in the trim's sweep), and its worst VSWR in
  // each of the target's bands (none where it was not solved).
  std::optional<double> edge;
  std::vector<std::optional<double>> worst;
  // Whether that edge lies within trim_reach of the target's.
  bool reaches = false;
};

// How near the target's edge a trimmed model's must come for its cut to
// be the one to make: a per cent, a few millimetres of a VHF cone's
// radials.
inline constexpr double trim_reach = 0.01;

// The cuts a trim may change, in the order their choices are ranked when
// equal: the cone's radials, then the disc's.
inline constexpr Cut trim_cuts[] = {Cut::ls, Cut::disc_radial};

}  // namespace varnolt::sim
