// SPDX-License-Identifier: MIT
// The coaxial line from the antenna's feed down to the radio: what it does
// to the impedance a radio or an analyser sees at its end, and what it
// loses on the way.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/vswr.h"

namespace varnolt::sim {

// A cable: its impedance, velocity factor and matched loss, in dB per 100
// m, k1 sqrt(f) + k2 f with f in MHz (conductor loss grows with the root
// of frequency, the dielectric's with frequency itself).
struct Cable {
  std::string name;  // "RG-58", or "50 ohms, VF 0.8, 5 dB/100 m at 100 MHz"
  double z0 = 50.0;
  double velocity_factor = 0.66;
  double k1 = 0.0;
  double k2 = 0.0;
};

// What a line or a cable the program takes can be: every one built lies
// well inside, and nothing beyond is a line, only a slip of the keyboard
// whose figures would overflow (shown as inf):
//   - an impedance from 1 to 1000 ohms: coax is 50 or 75 ohms, matching
//     sections 25 to 100, twin lead 300, ladder and open-wire line 450 to
//     800;
//   - a velocity factor above 0, at most 1 (the speed of light);
//   - a matched loss at 100 MHz from 0 to 100 dB per 100 m: RG-174, among
//     the thinnest common coax, loses about 30, RG-178 about 45;
//   - a length above 0 and up to 10 km: no feed line is a tenth as long.
inline constexpr double least_line_ohms = 1.0;
inline constexpr double most_line_ohms = 1000.0;
inline constexpr double most_cable_db_per_100m = 100.0;
inline constexpr double most_feed_line_metres = 10000.0;

// The cables known by name, in the order the usage lists them: RG-58,
// RG-8X, RG-213, LMR-400, Aircell 7 (50 ohms) and RG-6 (75 ohms), each
// fitted to two published points of its matched loss (feed_line.cpp
// gives them and their sources).
const std::vector<Cable>& named_cables();

// A cable by its name, in any case, or none.
std::optional<Cable> cable_named(std::string_view name);

// A cable of one's own: impedance, velocity factor (above 0, at most 1)
// and loss in dB per 100 m at 100 MHz, taken as conductor loss alone (k2
// = 0), the larger part at VHF of most cables.
Cable custom_cable(double z0, double velocity_factor, double db_per_100m_at_100mhz);

// The cable's matched loss at mhz, dB per 100 m.
double matched_loss_db_per_100m(const Cable& cable, double mhz);

struct FeedLine {
  Cable cable;
  double length_inches = 0.0;  // above 0
};

// The line's matched loss at mhz over its whole length, dB: what it loses
// into a load of its own Z0.
double matched_loss_db(const FeedLine& line, double mhz);

// The load's impedance seen at the radio's end of the line, and the
// line's loss with that load: the power into the line over the power that
// reaches the load, in dB (the matched loss, and more when the load is
// mismatched to the line's Z0).
struct RadioEnd {
  double r = 0.0;  // ohms
  double x = 0.0;
  double loss_db = 0.0;
};

// Z_in = Z0 (ZL + Z0 tanh(gl)) / (Z0 + ZL tanh(gl)), g = a + jb, a from the
// matched loss, b = 2 pi f / (VF c), Z0 taken real; the loss from the
// reflections at both ends, 10 log10((1 - |G_in|^2) / (e^(-2al) (1 -
// |G_L|^2))), G against the line's Z0; where e^(-2al) is below the
// doubles (a line of thousands of dB), the same in dB, 20 al / ln 10 - 10
// log10(1 - |G_L|^2): finite for every line the program takes.
RadioEnd at_radio_end(const FeedLine& line, double mhz, double r, double x);

// Each point as the radio sees it through line, its VSWR on a line of z0.
std::vector<SweepPoint> at_radio_end(const FeedLine& line, const std::vector<SweepPoint>& points,
                                     double z0);

}  // namespace varnolt::sim
