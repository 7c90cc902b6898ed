// SPDX-License-Identifier: MIT
#include "dimension_rules.h"

#include <bit>

namespace varnolt {
namespace {

// Each factor is the one double whose bits are written here. Five of them
// (3190.874, 0.7, 0.3, 3.1415927, 0.888158) are one unit in the last place
// above the double nearest their decimal value, and the report's third decimal
// shows it: for Fmin = 4 MHz, Ls is 797.719 with this 3190.874 and 797.718
// with the nearest double.
constexpr double quarter_wave_at_fmin = std::bit_cast<double>(0x40A6240000000000);  // 2834
// 3190.874 stands on its own: Ls is not derived from 2834 and the cutoff factor.
constexpr double quarter_wave_at_cutoff = std::bit_cast<double>(0x40A8EDBF7CED9169);  // 3190.874
constexpr double disc_factor = std::bit_cast<double>(0x3FE6666666666667);             // 0.7
constexpr double calculated_apex_ratio = std::bit_cast<double>(0x403619999999999A);   // 22.1
constexpr double least_acceptable_ratio = std::bit_cast<double>(0x4036000000000000);  // 22
constexpr double space_factor = std::bit_cast<double>(0x3FD3333333333334);            // 0.3
// pi to seven decimals, not the full-precision pi.
constexpr double circle_constant = std::bit_cast<double>(0x400921FB5A7ED198);     // 3.1415927
constexpr double cutoff_factor = std::bit_cast<double>(0x3FEC6BCA5375C8DB);       // 0.888158
constexpr double low_angle_multiple = std::bit_cast<double>(0x4010000000000000);  // 4
constexpr double bandwidth_multiple = std::bit_cast<double>(0x4024000000000000);  // 10

static_assert(quarter_wave_at_fmin == 2834.0);
static_assert(calculated_apex_ratio == 22.1);
static_assert(least_acceptable_ratio == 22.0);
static_assert(low_angle_multiple == 4.0 && bandwidth_multiple == 10.0);
// The five that differ from their plain literal, by one unit in the last place.
static_assert(quarter_wave_at_cutoff ==
              std::bit_cast<double>(std::bit_cast<std::uint64_t>(3190.874) + 1));
static_assert(disc_factor == std::bit_cast<double>(std::bit_cast<std::uint64_t>(0.7) + 1));
static_assert(space_factor == std::bit_cast<double>(std::bit_cast<std::uint64_t>(0.3) + 1));
static_assert(circle_constant ==
              std::bit_cast<double>(std::bit_cast<std::uint64_t>(3.1415927) + 1));
static_assert(cutoff_factor == std::bit_cast<double>(std::bit_cast<std::uint64_t>(0.888158) + 1));

}  // namespace

DesignResult compute_design(DesignInputs inputs) {
  DesignResult r;
  r.lv = quarter_wave_at_fmin / inputs.fmin;
  r.ls = quarter_wave_at_cutoff / inputs.fmin;
  r.cmax = r.ls;
  r.d = disc_factor * r.cmax;

  if (inputs.cmin_entered == 0.0) {  // +0 and -0 alike: none was given
    r.cmin_source = CminSource::calculated;
    r.cmin = r.ls / calculated_apex_ratio;
  } else {
    r.cmin_source = CminSource::specified;
    r.cmin = inputs.cmin_entered;
    r.ratio = r.ls / r.cmin;
    // Written so that a ratio that is not a number compares false.
    r.ratio_too_small = r.ratio <= least_acceptable_ratio;
  }

  r.s = space_factor * r.cmin;
  r.circ_cmin = circle_constant * r.cmin;
  r.circ_cmax = circle_constant * r.cmax;
  r.circ_d = circle_constant * r.d;

  const double cone_radials = inputs.cone_radials;
  const double disc_radials = inputs.disc_radials;
  r.gap_cone_at_cmin = r.circ_cmin / cone_radials;
  r.gap_cone_at_tips = r.circ_cmax / cone_radials;
  r.gap_disc_at_tips = r.circ_d / disc_radials;

  r.fc = cutoff_factor * inputs.fmin;
  r.four_fmin = low_angle_multiple * inputs.fmin;
  r.ten_fmin = bandwidth_multiple * inputs.fmin;
  return r;
}

}  // namespace varnolt
