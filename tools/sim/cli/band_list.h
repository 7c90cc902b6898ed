// SPDX-License-Identifier: MIT
// The bands a builder names on the command line: a list such as
// "2m,430-440:2.5", each item a band's name or LOW-HIGH in MHz, with its own
// VSWR limit after a colon if wanted; and the named bands themselves, with
// their edges in each ITU region.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/cover_band.h"

namespace varnolt::sim {

// The ITU region whose allocations a band's name stands for when none is
// given: Region 1 (Europe, Africa, the Middle East, northern Asia), whose
// 2 m band is the narrowest of the three.
constexpr int default_region = 1;

struct NamedBand {
  std::string_view name;  // as typed: "2m", "70cm", "airband"
  std::string_view what;  // "amateur", "citizens band", ...
  double low_mhz = 0.0;
  double high_mhz = 0.0;
};

// The named bands of ITU region 1, 2 or 3, rising: the amateur bands from
// 160 m to 23 cm (those of the region only: 4 m is region 1's, 1.25 m and
// 33 cm region 2's), then citizens band, FM broadcast, airband, marine VHF
// and DAB, which are the same in each.
std::vector<NamedBand> named_bands(int region);

// The list of --bands: each named band of the region with its edges, one a
// line, under a line that names the region.
std::string named_bands_text(int region);

struct BandListRead {
  std::vector<CoverBand> bands;  // rising and apart, when error is empty
  std::string error;             // one line naming option, else empty
};

// The bands of text, given to option: items separated by commas, each a
// name of region's bands (in any case) or LOW-HIGH in MHz (0 < LOW <=
// HIGH), with ":V" after it for its own limit (V > 1), else limit. The
// bands are sorted; refused: an empty item, a name the region does not
// have, a reversed band, a bad limit, two bands that overlap or touch.
BandListRead read_band_list(std::string_view option, std::string_view text, int region,
                            double limit);

}  // namespace varnolt::sim
