// SPDX-License-Identifier: MIT
// Wire by its American Wire Gauge, as a builder buys it: "12awg" for
// --wire, beside --radius.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace varnolt::sim {

struct WireGauge {
  // The gauge number: 0 to 40, and -1, -2, -3 for 00, 000 and 0000
  // (2/0 to 4/0), the sizes the standard's formula spans.
  int awg = 0;
  // d = 0.005 in x 92^((36 - n) / 39), as the formula gives it, unrounded:
  // 0.08081 in for 12 AWG to four significant digits.
  double diameter = 0.0;
};

// The gauge a builder names: its number then "awg" in any case, a space
// between them allowed ("12awg", "12 AWG", "0000awg"); none for anything
// else ("12", "12swg", "41awg", "12.5awg").
std::optional<WireGauge> wire_gauge_named(std::string_view name);

// The gauge as the outputs show it: "12 AWG", "0000 AWG".
std::string gauge_text(const WireGauge& gauge);

}  // namespace varnolt::sim
