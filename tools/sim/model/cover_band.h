// SPDX-License-Identifier: MIT
// A band the antenna must cover, with the VSWR it must stay below there:
// what --cover searches for and --bands marks on a design run.
#pragma once

namespace varnolt::sim {

// The VSWR must stay below max_vswr from low_mhz to high_mhz (0 < low_mhz
// <= high_mhz, max_vswr > 1).
struct CoverBand {
  double low_mhz = 0.0;
  double high_mhz = 0.0;
  double max_vswr = 3.0;
};

}  // namespace varnolt::sim
