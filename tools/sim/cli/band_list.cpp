// SPDX-License-Identifier: MIT
#include "cli/band_list.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "cli/option_values.h"
#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// A band's edges in regions 1, 2 and 3; 0 to 0 where the region has none.
struct BandRow {
  std::string_view name;
  std::string_view what;
  double edges[3][2];
};

// The amateur bands are the allocations to the amateur service in the
// Table of Frequency Allocations of the ITU Radio Regulations (Article 5),
// as amended by WRC-19; the others are the broadcasting, aeronautical and
// maritime allocations the same way, and the CEPT/FCC citizens band.
constexpr BandRow band_rows[] = {
    // 1810-2000 kHz in Region 1 (1810-1850 primary, 1850-2000 shared under
    // footnotes); 1800-2000 kHz in Regions 2 and 3.
    {"160m", "amateur", {{1.81, 2.0}, {1.8, 2.0}, {1.8, 2.0}}},
    // 3500-3800 kHz in Region 1, 3500-4000 in Region 2, 3500-3900 in Region 3.
    {"80m", "amateur", {{3.5, 3.8}, {3.5, 4.0}, {3.5, 3.9}}},
    // 5351.5-5366.5 kHz, secondary, in each region since WRC-15.
    {"60m", "amateur", {{5.3515, 5.3665}, {5.3515, 5.3665}, {5.3515, 5.3665}}},
    // 7000-7200 kHz in Regions 1 and 3, 7000-7300 in Region 2.
    {"40m", "amateur", {{7.0, 7.2}, {7.0, 7.3}, {7.0, 7.2}}},
    {"30m", "amateur", {{10.1, 10.15}, {10.1, 10.15}, {10.1, 10.15}}},
    {"20m", "amateur", {{14.0, 14.35}, {14.0, 14.35}, {14.0, 14.35}}},
    {"17m", "amateur", {{18.068, 18.168}, {18.068, 18.168}, {18.068, 18.168}}},
    {"15m", "amateur", {{21.0, 21.45}, {21.0, 21.45}, {21.0, 21.45}}},
    {"12m", "amateur", {{24.89, 24.99}, {24.89, 24.99}, {24.89, 24.99}}},
    // Citizens band: the 40 channels of CEPT and the FCC, 26.965-27.405 MHz.
    {"cb", "citizens band", {{26.965, 27.405}, {26.965, 27.405}, {26.965, 27.405}}},
    {"10m", "amateur", {{28.0, 29.7}, {28.0, 29.7}, {28.0, 29.7}}},
    // 50-52 MHz in Region 1 (secondary, WRC-19), 50-54 in Regions 2 and 3.
    {"6m", "amateur", {{50.0, 52.0}, {50.0, 54.0}, {50.0, 54.0}}},
    // 70-70.5 MHz: Region 1 only, by the footnotes of the countries that
    // allocate it.
    {"4m", "amateur", {{70.0, 70.5}, {0.0, 0.0}, {0.0, 0.0}}},
    // FM broadcasting in Band II, 87.5-108 MHz (Japan's 76-95 aside).
    {"fm", "FM broadcast", {{87.5, 108.0}, {87.5, 108.0}, {87.5, 108.0}}},
    // The aeronautical bands, radionavigation and mobile (R): 108-137 MHz.
    {"airband", "airband", {{108.0, 137.0}, {108.0, 137.0}, {108.0, 137.0}}},
    // 144-146 MHz in Region 1, 144-148 in Regions 2 and 3.
    {"2m", "amateur", {{144.0, 146.0}, {144.0, 148.0}, {144.0, 148.0}}},
    // The maritime mobile VHF channels of Appendix 18, 156-162.025 MHz.
    {"marine", "marine VHF", {{156.0, 162.025}, {156.0, 162.025}, {156.0, 162.025}}},
    // DAB in Band III, 174-240 MHz (channels 5A to 13F).
    {"dab", "DAB", {{174.0, 240.0}, {174.0, 240.0}, {174.0, 240.0}}},
    // 220-225 MHz: Region 2 only.
    {"1.25m", "amateur", {{0.0, 0.0}, {220.0, 225.0}, {0.0, 0.0}}},
    // 430-440 MHz in Regions 1 and 3, 420-450 in Region 2.
    {"70cm", "amateur", {{430.0, 440.0}, {420.0, 450.0}, {430.0, 440.0}}},
    // 902-928 MHz: Region 2 only.
    {"33cm", "amateur", {{0.0, 0.0}, {902.0, 928.0}, {0.0, 0.0}}},
    // 1240-1300 MHz, secondary, in each region.
    {"23cm", "amateur", {{1240.0, 1300.0}, {1240.0, 1300.0}, {1240.0, 1300.0}}},
};

std::string lower(std::string_view text) {
  std::string low(text);
  std::transform(low.begin(), low.end(), low.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return low;
}

const BandRow* row_named(std::string_view name) {
  const std::string low = lower(name);
  for (const BandRow& row : band_rows) {
    if (row.name == low) {
      return &row;
    }
  }
  return nullptr;
}

std::string ordinal(std::size_t n) {
  const char* suffix = n % 100 >= 11 && n % 100 <= 13 ? "th"
                       : n % 10 == 1                  ? "st"
                       : n % 10 == 2                  ? "nd"
                       : n % 10 == 3                  ? "rd"
                                                      : "th";
  return std::to_string(n) + suffix;
}

// "LOW-HIGH" into band, or why not; the dash is the first not after an
// exponent's e.
std::string read_numeric(std::string_view option, std::string_view item, CoverBand& band) {
  std::string usage = std::string(option) + " takes bands LOW-HIGH in MHz or by name " +
                      "(see varnolt-sim --bands), such as 144-148,70cm, not " + quoted(item);
  std::size_t dash = std::string_view::npos;
  for (std::size_t i = 1; i < item.size() && dash == std::string_view::npos; ++i) {
    if (item[i] == '-' && item[i - 1] != 'e' && item[i - 1] != 'E') {
      dash = i;
    }
  }
  if (dash == std::string_view::npos) {
    return usage;
  }
  const NumberRead low = read_number(item.substr(0, dash));
  const NumberRead high = read_number(item.substr(dash + 1));
  if (low.reading != Reading::number || high.reading != Reading::number || !(low.value > 0.0) ||
      !(high.value > 0.0)) {
    return usage;
  }
  if (high.value < low.value) {
    return std::string(option) + " " + typed_text(item) + ": its top (" + exact_text(high.value) +
           " MHz) is below its bottom (" + exact_text(low.value) + " MHz)";
  }
  band.low_mhz = low.value;
  band.high_mhz = high.value;
  return {};
}

// One item of the list into band, or why not.
std::string read_item(std::string_view option, std::string_view item, int region, double limit,
                      CoverBand& band) {
  const std::size_t colon = item.find(':');
  const std::string_view what = item.substr(0, colon);
  band.max_vswr = limit;
  if (colon != std::string_view::npos) {
    const NumberRead own = read_number(item.substr(colon + 1));
    if (own.reading != Reading::number || !(own.value > 1.0)) {
      return std::string(option) + " " + quoted(item) +
             ": a band's limit after the colon is a VSWR above 1, such as 2.5, not " +
             quoted(item.substr(colon + 1));
    }
    band.max_vswr = own.value;
  }
  if (const BandRow* row = row_named(what)) {
    const auto& edges = row->edges[region - 1];
    if (edges[1] == 0.0) {
      return std::string(option) + ": " + std::string(row->name) + " is no band of ITU region " +
             std::to_string(region) + " (--region)";
    }
    band.low_mhz = edges[0];
    band.high_mhz = edges[1];
    return {};
  }
  return read_numeric(option, what, band);
}

std::string band_words(const CoverBand& b) {
  return exact_text(b.low_mhz) + " to " + exact_text(b.high_mhz) + " MHz";
}

}  // namespace

std::vector<NamedBand> named_bands(int region) {
  std::vector<NamedBand> bands;
  for (const BandRow& row : band_rows) {
    const auto& edges = row.edges[region - 1];
    if (edges[1] != 0.0) {
      bands.push_back({row.name, row.what, edges[0], edges[1]});
    }
  }
  return bands;
}

std::string named_bands_text(int region) {
  std::string text = "Named bands in ITU region " + std::to_string(region) +
                     " (--region 1, 2 or 3; default " + std::to_string(default_region) + "):\n";
  for (const NamedBand& b : named_bands(region)) {
    char line[96];
    std::snprintf(line, sizeof line, "  %-8s %9s to %-9s MHz  %s\n", std::string(b.name).c_str(),
                  exact_text(b.low_mhz).c_str(), exact_text(b.high_mhz).c_str(),
                  std::string(b.what).c_str());
    text += line;
  }
  return text;
}

BandListRead read_band_list(std::string_view option, std::string_view text, int region,
                            double limit) {
  BandListRead read;
  std::size_t n = 0;
  for (std::string_view rest = text;;) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    ++n;
    if (item.empty()) {
      return {{},
              std::string(option) + " " + quoted(text) + ": its " + ordinal(n) + " band is empty"};
    }
    CoverBand band;
    if (std::string error = read_item(option, item, region, limit, band); !error.empty()) {
      return {{}, error};
    }
    read.bands.push_back(band);
    if (comma == std::string_view::npos) {
      break;
    }
    rest.remove_prefix(comma + 1);
  }
  std::stable_sort(
      read.bands.begin(), read.bands.end(), [](const CoverBand& a, const CoverBand& b) {
        return a.low_mhz != b.low_mhz ? a.low_mhz < b.low_mhz : a.high_mhz < b.high_mhz;
      });
  for (std::size_t b = 1; b < read.bands.size(); ++b) {
    if (read.bands[b].low_mhz <= read.bands[b - 1].high_mhz) {
      read.error = std::string(option) + ": " + band_words(read.bands[b - 1]) + " and " +
                   band_words(read.bands[b]) + " overlap: give them as one band";
      read.bands.clear();
      return read;
    }
  }
  return read;
}

}  // namespace varnolt::sim
