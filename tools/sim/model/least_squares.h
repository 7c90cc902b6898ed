// SPDX-License-Identifier: MIT
// A bounded Levenberg-Marquardt fit of a few parameters to many residuals,
// for residuals that are costly to evaluate (each point is a model solved
// over a sweep): every round asks for a whole batch of points at once, the
// trial point and a forward step of each parameter from it, so that one
// engine run solves a round and the rounds, not the points, are what a fit
// waits for. Pure arithmetic: the caller's function evaluates the points.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace varnolt::sim {

// The residuals of each point of a batch, in order (the same count for
// every point), or none for a point that cannot be evaluated (a model the
// design does not hold, an engine failure): the fit treats it as no better
// than the point before it.
using ResidualBatch = std::function<std::vector<std::optional<std::vector<double>>>(
    const std::vector<std::vector<double>>& points)>;

struct LeastSquaresProblem {
  // n parameters (1 to 8): where the fit starts, and the bounds it stays
  // strictly inside, lower < start < upper (either may be infinite).
  std::vector<double> start;
  std::vector<double> lower;
  std::vector<double> upper;
  // Each parameter's forward-difference step for the Jacobian, above 0; a
  // step that would leave the bounds is taken backwards instead.
  std::vector<double> steps;
  // Rounds after the first (each n + 1 points): the fit ends sooner when
  // the next step would change no parameter by more than a thousandth of
  // its step and a fiftieth of its uncertainty.
  int most_rounds = 4;
  // The least variance a residual is taken to have, whatever the cost: a
  // measurement is never better than its instrument, and one made from
  // the model itself would otherwise claim lengths known to a hair.
  double least_variance = 0.0;
  // The residuals as this many series interleaved (2 for the real and
  // imaginary parts of each frequency's S11, 1 for one figure a
  // frequency), each in the order of its frequencies; 0 for residuals
  // taken as independent. A model that differs from the thing measured
  // errs alike at neighbouring frequencies, and residuals that follow one
  // another hold fewer independent points than their count: the variance
  // is then raised by (1 + rho) / (1 - rho), rho the series' correlation
  // from one frequency to the next (above 0; at most m / (n + 1), so that
  // the residuals count for no fewer than n + 1 points).
  std::size_t series = 0;
};

struct LeastSquaresFit {
  std::vector<double> params;  // the best point evaluated
  // Each parameter's standard uncertainty at params: the square root of the
  // diagonal of (J^T J)^-1 times the residual variance, cost / (m - n) (m
  // residuals), raised for residuals that follow one another (series), or
  // least_variance if larger; infinite for a parameter the residuals do not determine
  // (its column of J all but zero, or m <= n).
  std::vector<double> sigma;
  // Whether a parameter lies within its step of a bound: the residuals may
  // want it beyond, and its sigma does not hold there.
  std::vector<bool> at_bound;
  double start_cost = 0.0;  // sum of squared residuals at start
  double cost = 0.0;        // and at params
  std::size_t residuals = 0;
  int rounds = 0;               // batches asked for
  std::size_t evaluations = 0;  // points asked for
  // false when start could not be evaluated: params is then start and
  // sigma infinite.
  bool evaluated = false;
};

// The fit of problem's parameters to the residuals residuals gives.
LeastSquaresFit levenberg_marquardt(const ResidualBatch& residuals,
                                    const LeastSquaresProblem& problem);

}  // namespace varnolt::sim
