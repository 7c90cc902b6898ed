// SPDX-License-Identifier: MIT
// The lobes of an elevation cut (model/pattern_grid's, as nec2c prints it):
// where one tops out, and the lowest over a ground, the one a builder who
// works DX cares for, which is the peak only when the ground's lobes rise
// from the horizon to it.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "nec/nec_output.h"

namespace varnolt::sim {

struct Lobe {
  double dbi = 0.0;        // -infinity where nec2c found no radiation (-999.99)
  double elevation = 0.0;  // degrees above the horizon, 90 - theta
};

// The lobe whose top is direction top of points (theta rising, at least
// two): the direction's gain and elevation, moved to the vertex of the
// parabola through it and its neighbours (in dB) when it has both, both
// radiate and they curve down (a neighbour as high puts it half way).
Lobe lobe_top(const std::vector<PatternPoint>& points, std::size_t top);

// The lowest lobe of a cut over a ground, counted up from the horizon: going
// up from the cut's last direction, the highest gain met before the gain
// falls more than lobe_dip_db below it, at lobe_top. A ripple or a grid
// point that dips less is part of the lobe, and a gain that only rises to
// the cut's first direction makes that the lobe (then the peak). A lobe that
// tops out at the horizon (a perfect ground's) is the horizon's. None for a
// cut with a direction below the horizon (free space's), where no ground
// makes lobes and the horizon is no floor to count them from.
std::optional<Lobe> lowest_lobe(const std::vector<PatternPoint>& points);

// How far the gain must fall below a lobe's top for it to end there: more
// than a half-degree grid's steps on a smooth lobe, less than any lobe of the
// ground's two-ray pattern dips (a real ground's reflection is weakest at low
// angles, and still dips several dB between its lobes).
inline constexpr double lobe_dip_db = 0.5;

}  // namespace varnolt::sim
