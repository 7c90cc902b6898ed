// SPDX-License-Identifier: MIT
#include "report/vswr_table.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <functional>

#include "text/message_figures.h"

namespace varnolt::sim {

std::string vswr_figure(double value) {
  if (std::isinf(value)) {
    return "inf";
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

std::string vswr_words(VswrEnd end) { return end == VswrEnd::radio ? "VSWR at the radio" : "VSWR"; }

namespace {

std::string stays_line(const std::optional<double>& from, const char* ratio, int decimals,
                       VswrEnd end) {
  if (!from) {
    return vswr_words(end) + " never stays below " + ratio + " to the end of the sweep\n";
  }
  return vswr_words(end) + " stays below " + ratio + " from " + mhz_text(*from, decimals) +
         " MHz to the end of the sweep\n";
}

std::string ranges_line(const std::vector<FrequencyRange>& ranges, const char* ratio, int decimals,
                        VswrEnd end) {
  std::string line = vswr_words(end) + " below " + ratio + ": ";
  if (ranges.empty()) {
    return line + "nowhere\n";
  }
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    if (i > 0) {
      line += ", ";
    }
    if (ranges[i].from_mhz != ranges[i].to_mhz) {
      line += mhz_text(ranges[i].from_mhz, decimals) + " to ";
    }
    line += mhz_text(ranges[i].to_mhz, decimals) + " MHz";
  }
  return line + "\n";
}

}  // namespace

std::string summary_text(const SweepSummary& s, int decimals, VswrEnd end) {
  std::string text = stays_line(s.stays_below_2_from, "2:1", decimals, end) +
                     stays_line(s.stays_below_3_from, "3:1", decimals, end) +
                     ranges_line(s.below_2, "2:1", decimals, end) +
                     ranges_line(s.below_3, "3:1", decimals, end);
  const std::string worst =
      vswr_figure(s.worst_vswr) + " at " + mhz_text(s.worst_mhz, decimals) + " MHz";
  const std::string head = "Worst " + vswr_words(end);
  if (!s.lower_edge) {
    text += head + " (never below 3:1): " + worst + "\n";
  } else if (s.falls_to_the_end) {
    text += head + " inside the band: " + vswr_figure(s.worst_vswr) + " at its lower edge (" +
            mhz_text(*s.lower_edge, decimals) +
            " MHz), falling from there to the end of the sweep\n";
  } else {
    text += head + " inside the band, past the fall from its lower edge (" +
            mhz_text(*s.lower_edge, decimals) + " MHz): " + worst + "\n";
  }
  return text;
}

std::string table_text(const std::vector<SweepPoint>& points, int decimals,
                       const MoreColumns& more) {
  const bool extra = !more.rows.empty();
  std::string text = "       MHz         R ohms         X ohms      VSWR";
  text += (extra ? more.heading : "") + "\n";
  char buffer[128];
  for (std::size_t i = 0; i < points.size(); ++i) {
    const SweepPoint& p = points[i];
    std::snprintf(buffer, sizeof buffer, "%10.*f %14.2f %14.2f %9s", decimals, p.mhz, p.r, p.x,
                  vswr_figure(p.vswr).c_str());
    text += buffer;
    text += (extra ? more.rows.at(i) : "") + "\n";
  }
  return text;
}

std::string csv_text(const std::vector<SweepPoint>& points, bool header,
                     const std::optional<std::string>& label, const MoreColumns& more) {
  const bool extra = !more.rows.empty();
  std::string text;
  if (header) {
    text = label ? "radials,mhz,r_ohms,x_ohms,vswr" : "mhz,r_ohms,x_ohms,vswr";
    text += (extra ? more.heading : "") + "\n";
  }
  char buffer[128];
  for (std::size_t i = 0; i < points.size(); ++i) {
    const SweepPoint& p = points[i];
    if (std::isinf(p.vswr)) {
      std::snprintf(buffer, sizeof buffer, "%.9g,%.6g,%.6g,inf", p.mhz, p.r, p.x);
    } else {
      std::snprintf(buffer, sizeof buffer, "%.9g,%.6g,%.6g,%.4f", p.mhz, p.r, p.x, p.vswr);
    }
    text += label ? *label + "," + buffer : std::string(buffer);
    text += (extra ? more.rows.at(i) : "") + "\n";
  }
  return text;
}

namespace {

// A line for each band, its worst over points (the VSWR given by words)
// and, after it, what tail says of the worst point's index in points.
std::string band_lines(const std::vector<SweepPoint>& points, const std::vector<CoverBand>& bands,
                       int decimals, const std::string& words,
                       const std::function<std::string(std::size_t)>& tail) {
  std::string text;
  for (const CoverBand& b : bands) {
    text += "Band " + mhz_text(b.low_mhz) + " to " + mhz_text(b.high_mhz) + " MHz: ";
    std::optional<std::size_t> worst;
    std::size_t inside = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const SweepPoint& p = points[i];
      if (p.mhz >= b.low_mhz && p.mhz <= b.high_mhz) {
        ++inside;
        worst = !worst || p.vswr > points[*worst].vswr ? i : worst;
      }
    }
    if (!worst) {
      text += "no frequency of the sweep inside it\n";
      continue;
    }
    const SweepPoint& w = points[*worst];
    text += "worst " + words + " " + vswr_figure(w.vswr) + " at " + mhz_text(w.mhz, decimals) +
            " MHz over " + std::to_string(inside) + (inside == 1 ? " point" : " points") + ", " +
            (w.vswr < 3.0 ? "below 3:1" : "not below 3:1") + ", " +
            (w.vswr < 2.0 ? "below 2:1" : "not below 2:1") + tail(*worst) + "\n";
  }
  return text;
}

}  // namespace

std::string bands_summary_text(const std::vector<SweepPoint>& points,
                               const std::vector<CoverBand>& bands, int decimals) {
  return band_lines(points, bands, decimals, vswr_words(VswrEnd::antenna),
                    [](std::size_t) { return std::string(); });
}

std::string bands_at_radio_text(const std::vector<SweepPoint>& points, const FeedLine& line,
                                double z0, const std::vector<CoverBand>& bands, int decimals) {
  const std::vector<SweepPoint> at_radio = at_radio_end(line, points, z0);
  const auto losses = [&](std::size_t worst) {
    const SweepPoint& p = points[worst];
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "; the line loses %.2f dB there, %.2f dB of it matched",
                  at_radio_end(line, p.mhz, p.r, p.x).loss_db, matched_loss_db(line, p.mhz));
    return std::string(buffer);
  };
  return band_lines(at_radio, bands, decimals, vswr_words(VswrEnd::radio), losses);
}

}  // namespace varnolt::sim
