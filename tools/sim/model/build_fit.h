// SPDX-License-Identifier: MIT
// What a measured S11 says was built (--fit): the lengths a fit moves
// (model/cut_tolerance's cuts, and the feed line's length where the file
// was measured through it), their bounds and steps, the models of a point
// of the fit (the nominal model's own wires moved, model/cut_errors), and
// the residuals between a model's S11 and the measured one. Pure arithmetic;
// the engine runs are run/fit_run's, the fit model/least_squares's.
#pragma once

#include <complex>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/cut_tolerance.h"
#include "model/sweep.h"
#include "model/sweep_model.h"
#include "model/wire_model.h"

namespace varnolt::sim {

// Complex S11 (both parts of the difference), or |S11| alone for a file
// whose phase cannot be trusted.
enum class FitKind { complex, magnitude };

// A length the fit moves: a cut (the error in that cut's own length, a
// disc radial's D / 2), or with no cut the feed line's length. Inches.
struct FitLength {
  std::optional<Cut> cut;
  double designed = 0.0;
  // The error's bounds, strictly inside which the model is built: the
  // length above half and below one and a half times its design (a build
  // farther off is another antenna), S above the wire's diameter, Ls longer
  // than the cone's rim, Cmin below Cmax; and its Jacobian's step, a
  // hundredth of the length (a feed line's at most line_step_inches).
  double lower = 0.0;
  double upper = 0.0;
  double step = 0.0;
};

// The feed line's Jacobian step at most: about a millimetre.
inline constexpr double line_step_inches = 0.04;

// The lengths a fit of model moves, in order: S, Ls, the disc radial, Cmin
// (not on a point apex, which has no ring), and, with line_inches, the feed
// line's length.
std::vector<FitLength> fit_lengths(const WireModel& model, std::optional<double> line_inches);

// "S", "Ls", "disc radial", "Cmin", "feed line".
std::string fit_length_name(const FitLength& length);

// nominal with each cut of lengths off by the error of errors beside it (a
// length without a cut is not the model's, and is skipped), or the refusal
// of the first that the design does not hold.
CutSweepOutcome with_fit_errors(const SweepModel& nominal, const std::vector<FitLength>& lengths,
                                const std::vector<double>& errors);

// The sweep a fit solves: count (2 or more) equal steps' frequencies over
// the span both [from, to] and [file_from, file_to] cover, its ends
// included; none when they share less than a thousandth of the sweep's
// span.
std::optional<Sweep> fit_sweep(double from, double to, double file_from, double file_to,
                               std::size_t count);

// The measured S11 at each of mhz (each inside the file's span, rising),
// linear in its real and imaginary parts between the file's points either
// side (file_mhz rising, one S11 each).
std::vector<std::complex<double>> measured_at(const std::vector<double>& file_mhz,
                                              const std::vector<std::complex<double>>& file_s11,
                                              const std::vector<double>& mhz);

// S11 = (Z - R) / (Z + R) of z against reference R ohms.
std::complex<double> reflection(std::complex<double> z, double reference);

// The residuals of a model's S11 against the measured one, frequency by
// frequency: complex, the real then the imaginary part of model -
// measured; magnitude, |model| - |measured|.
std::vector<double> fit_residuals(const std::vector<std::complex<double>>& model,
                                  const std::vector<std::complex<double>>& measured, FitKind kind);

// The RMS over frequencies of |S11 difference| (complex) or of the
// difference of |S11| (magnitude), from the sum of squared residuals.
double rms_difference(double cost, std::size_t frequencies);

// The RMS difference above which a fit does not explain a measurement: a
// tenth of full reflection is a VSWR off by about 0.2 near a match, far
// beyond what a length within the fit's bounds leaves unexplained.
inline constexpr double unexplained_rms = 0.1;

// The least a measured S11's part is taken to be uncertain by: -80 dB, the
// noise and calibration floor of a good analyser, and far above the
// engine's five printed digits.
inline constexpr double least_measured_noise = 1e-4;

}  // namespace varnolt::sim
