// SPDX-License-Identifier: MIT
#include "report/fit_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

// The unit that ends a length's text (" mm", " in", " m"), or empty.
std::string_view unit_of(std::string_view text) {
  // The last space starts the unit, and the unit keeps that space, which is why fitted_length_text
  // compares with " mm" and " m". The result is a view into the caller's string and must not
  // outlive it.
  const std::size_t space = text.rfind(' ');
  return space == std::string_view::npos ? std::string_view() : text.substr(space);
}

// v (above 0) to one significant digit, never in exponent notation: a
// builder reads "0.00005", not "5e-05".
std::string spread_text(double v) {
  // Only a text that comes back in exponent notation needs the fixed form below.
  std::string text = figure_text(v, 1);
  if (text.find('e') == std::string::npos) {
    return text;
  }
  // The decimals that just reach the first significant digit: for 0.00005, -log10 is 4.3, so 5
  // decimals and "0.00005". For 50 it is -1.7, rounded up to -1 and clamped to 0, which gives
  // "50".
  const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(v))), 0, 15);
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return buffer;
}

// Drops as many characters as unit has without comparing them, so text must end with unit. The
// result points into text.
std::string_view without(std::string_view text, std::string_view unit) {
  return text.substr(0, text.size() - unit.size());
}

// Any value that is not finite, a NaN included, reads "inf".
std::string vswr_text(double v) {
  if (!std::isfinite(v)) {
    return "inf";
  }
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  return buffer;
}

}  // namespace

// choices must come ranked, since only the first is asked whether it reaches the target and the
// loop takes them in order. Each choice's worst is indexed by band, so it needs an entry for every
// one of target.bands.
std::string trim_text(const TrimTarget& target, const std::vector<TrimChoice>& choices,
                      std::size_t shown, int decimals, LengthSystem units) {
  // The edge to a thousandth of the band's at least, so that a trim within
  // a per cent of it reads so.
  const int places = std::max(1, static_cast<int>(std::ceil(-std::log10(1e-3 * target.low_mhz))));
  const std::string limit = figure_text(target.max_vswr) + ":1";
  std::string text =
      "The cut to make, for " + limit + " from " + mhz_text(target.low_mhz, decimals) + " MHz:\n";
  // Returning here also keeps choices.front() below from being called on an empty vector.
  if (choices.empty()) {
    return text +
           "  no change of the cone's or the disc's radials solved moves the band's "
           "edge there\n";
  }
  if (!choices.front().reaches) {
    text += "  no change of the cone's or the disc's radials alone brings the edge within " +
            figure_text(100.0 * trim_reach) + " % of " + mhz_text(target.low_mhz, decimals) +
            " MHz; the nearest solved:\n";
  }
  // Both limits count: shown may be larger than the number of choices.
  for (std::size_t i = 0; i < choices.size() && i < shown; ++i) {
    const TrimChoice& c = choices[i];
    // The verb carries the sign, so the length after it is written from the absolute value. A
    // change of exactly 0 reads as a shortening.
    text += c.change <= 0.0 ? "  shorten" : "  lengthen";
    text += c.cut == Cut::ls ? " each cone radial by " : " each disc radial by ";
    text += cut_length_text(std::abs(c.change), units);
    if (c.change > 0.0) {
      // The new piece is measured from the length as fitted, not as designed: the fitted length
      // plus the change.
      text += ": tube is not lengthened, so cut new ones " +
              cut_length_text(c.fitted + c.change, units) + " long";
    }
    // An edge is written to places decimals: for a target of 144 MHz a thousandth is 0.144, -log10
    // of it is 0.84, and so 1 decimal; for 7 MHz it is 2.15, and so 3.
    text += ": " + limit + " from " + (c.edge ? mhz_text(*c.edge, places) + " MHz" : "nowhere");
    for (std::size_t b = 0; b < target.bands.size(); ++b) {
      const CoverBand& band = target.bands[b];
      text += std::string(b == 0 ? ", worst " : ", ") +
              (c.worst[b] ? vswr_text(*c.worst[b]) : "nowhere") + " in " +
              mhz_text(band.low_mhz, decimals) + "-" + mhz_text(band.high_mhz, decimals) + " MHz";
    }
    text += "\n";
  }
  return text;
}

bool fit_explains(const LeastSquaresFit& fit, std::size_t frequencies) {
  // Written as a negated <= so that a NaN difference counts as unexplained; a plain > would let it
  // through.
  if (!fit.evaluated || !(rms_difference(fit.cost, frequencies) <= unexplained_rms)) {
    return false;
  }
  // A length held at a bound shows where the search was stopped, not what the measurement says, so
  // one is enough to reject the fit.
  for (const bool held : fit.at_bound) {
    if (held) {
      return false;
    }
  }
  return true;
}

std::string fitted_length_text(const FitLength& length, double error, double sigma,
                               LengthSystem units) {
  // error is signed and added to the design: a negative one means a part built short.
  const std::string fitted = cut_length_text(length.designed + error, units);
  const std::string designed = cut_length_text(length.designed, units);
  const std::string name = fit_length_name(length) + " ";
  if (!std::isfinite(sigma)) {
    return name + fitted + ", not determined by the measurement (designed " + designed + ")";
  }
  const std::string_view unit = unit_of(fitted);
  // sigma is in inches, and this turns it into the unit the fitted text ended with: 0.016 becomes
  // 0.4064 for " mm", written "0.4 mm".
  const double per_inch = unit == " mm" ? 25.4 : unit == " m" ? 0.0254 : 1.0;
  const std::string spread = spread_text(sigma * per_inch) + std::string(unit);
  // The two texts can end in different units; then each keeps its own, as a bare design figure
  // would be read in the wrong one.
  if (unit == unit_of(designed)) {
    return name + std::string(without(fitted, unit)) + " +- " + spread + " (designed " +
           std::string(without(designed, unit)) + ")";
  }
  return name + fitted + " +- " + spread + " (designed " + designed + ")";
}

std::string fit_text(const std::vector<FitLength>& lengths, const LeastSquaresFit& fit,
                     const Sweep& sweep, FitKind kind, std::string_view name, double reference_ohms,
                     std::size_t models, LengthSystem units) {
  // The sweep must have at least one frequency, for front() and back() below, and fit's params,
  // sigma and at_bound are indexed in step with lengths.
  const std::size_t count = sweep.frequencies.size();
  std::string text = "Fit of the lengths as built to " + std::string(name) + " (" +
                     (kind == FitKind::complex ? "complex S11" : "|S11| alone") + " at " +
                     std::to_string(count) + " frequencies, " +
                     mhz_text(sweep.frequencies.front(), sweep.label_decimals) + " to " +
                     mhz_text(sweep.frequencies.back(), sweep.label_decimals) + " MHz; " +
                     std::to_string(models) + " models solved):\n";
  // Must come before params and the costs are read, which mean something only for an evaluated
  // fit.
  if (!fit.evaluated) {
    return text + "  not fitted: the design as designed was not solved\n";
  }
  const bool explained = fit_explains(fit, count);
  // explained stands in the loop's condition, so an unexplained fit lists no length at all.
  for (std::size_t i = 0; explained && i < lengths.size(); ++i) {
    text += "  " + fitted_length_text(lengths[i], fit.params[i], fit.sigma[i], units) + "\n";
  }
  const std::string rms =
      kind == FitKind::complex ? "RMS |S11 difference|" : "RMS difference of |S11|";
  const double after = rms_difference(fit.cost, count);
  text += "  " + rms + ": " + figure_text(rms_difference(fit.start_cost, count)) +
          " before the fit, " + figure_text(after) + " after\n";
  if (explained) {
    return text;
  }
  std::string why;
  // The same negated test as in fit_explains. With the bounds checked below, each way an evaluated
  // fit can fail there leaves a reason here, so why is not empty when it is written.
  if (!(after <= unexplained_rms)) {
    why = figure_text(after) + " after the fit is above " + figure_text(unexplained_rms);
  }
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    if (fit.at_bound[i]) {
      // params holds the error against the design, so its sign tells which bound was hit: below
      // zero the lower, otherwise the upper.
      why += (why.empty() ? "" : "; ") + fit_length_name(lengths[i]) + " went to the bound of " +
             (fit.params[i] < 0.0 ? "half" : "one and a half times") + " its design";
    }
  }
  text += "  The model does not explain this measurement: " + why +
          ".\n  No lengths are read from it. Likely causes:\n"
          "    common-mode current on the coax (try --mast and --choke)\n"
          "    a connector or adapter between the analyser and the feed\n"
          "    the wrong reference impedance (the file's is " +
          figure_text(reference_ohms) + " ohms; --z0 is the line's)\n";
  // Only a last length without a cut brings in this cause, so the order of lengths matters here.
  if (!lengths.empty() && !lengths.back().cut) {
    // The line turns the phase so fast that a fit started a wavelength's
    // share off settles in another minimum.
    text += "    --feedline's length more than a few centimetres from the line's\n";
  }
  return text;
}

}  // namespace varnolt::sim
