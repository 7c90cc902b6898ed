// SPDX-License-Identifier: MIT
#include "model/least_squares.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <utility>

namespace varnolt::sim {
namespace {

using Matrix = std::vector<std::vector<double>>;  // rows

double sum_of_squares(const std::vector<double>& r) {
  double sum = 0.0;
  for (const double v : r) {
    sum += v * v;
  }
  return sum;
}

// x of a x = b, by elimination with partial pivoting; none when a pivot is
// not above tiny.
std::optional<std::vector<double>> solution(Matrix a, std::vector<double> b, double tiny) {
  const std::size_t n = b.size();
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < n; ++r) {
      if (std::abs(a[r][c]) > std::abs(a[pivot][c])) {
        pivot = r;
      }
    }
    if (!(std::abs(a[pivot][c]) > tiny)) {
      return std::nullopt;
    }
    std::swap(a[pivot], a[c]);
    std::swap(b[pivot], b[c]);
    for (std::size_t r = c + 1; r < n; ++r) {
      const double f = a[r][c] / a[c][c];
      for (std::size_t k = c; k < n; ++k) {
        a[r][k] -= f * a[c][k];
      }
      b[r] -= f * b[c];
    }
  }
  std::vector<double> x(n);
  for (std::size_t c = n; c-- > 0;) {
    double v = b[c];
    for (std::size_t k = c + 1; k < n; ++k) {
      v -= a[c][k] * x[k];
    }
    x[c] = v / a[c][c];
  }
  return x;
}

// A point's residuals and the Jacobian there, by forward differences.
struct Linearised {
  std::vector<double> params;
  std::vector<double> r;
  Matrix columns;  // one per parameter, each of r's length
  double cost = 0.0;
};

// The points of a round at p: p itself, then each parameter stepped.
std::vector<std::vector<double>> round_points(const std::vector<double>& p,
                                              const LeastSquaresProblem& problem,
                                              std::vector<double>& signed_steps) {
  std::vector<std::vector<double>> points{p};
  signed_steps.assign(p.size(), 0.0);
  for (std::size_t i = 0; i < p.size(); ++i) {
    const double h = problem.steps[i];
    signed_steps[i] = p[i] + h < problem.upper[i] ? h : -h;
    std::vector<double> stepped = p;
    stepped[i] += signed_steps[i];
    points.push_back(std::move(stepped));
  }
  return points;
}

// The round at p evaluated; none when p itself could not be.
std::optional<Linearised> evaluated_round(const ResidualBatch& residuals,
                                          const std::vector<double>& p,
                                          const LeastSquaresProblem& problem,
                                          LeastSquaresFit& fit) {
  std::vector<double> signed_steps;
  const std::vector<std::vector<double>> points = round_points(p, problem, signed_steps);
  std::vector<std::optional<std::vector<double>>> got = residuals(points);
  assert(got.size() == points.size());
  ++fit.rounds;
  fit.evaluations += points.size();
  if (!got.front()) {
    return std::nullopt;
  }
  Linearised at{p, std::move(*got.front()), {}, 0.0};
  at.cost = sum_of_squares(at.r);
  for (std::size_t i = 0; i < p.size(); ++i) {
    std::vector<double> column(at.r.size(), 0.0);
    // A step that cannot be evaluated leaves its parameter undetermined.
    if (const auto& stepped = got[i + 1]; stepped && stepped->size() == at.r.size()) {
      for (std::size_t k = 0; k < column.size(); ++k) {
        column[k] = ((*stepped)[k] - at.r[k]) / signed_steps[i];
      }
    }
    at.columns.push_back(std::move(column));
  }
  return at;
}

Matrix normal_matrix(const Linearised& at) {
  const std::size_t n = at.columns.size();
  Matrix a(n, std::vector<double>(n, 0.0));
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      double sum = 0.0;
      for (std::size_t k = 0; k < at.r.size(); ++k) {
        sum += at.columns[i][k] * at.columns[j][k];
      }
      a[i][j] = sum;
    }
  }
  return a;
}

double largest_diagonal(const Matrix& a) {
  double most = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    most = std::max(most, a[i][i]);
  }
  return most;
}

// The damped Gauss-Newton step from at: (A + lambda diag(A)) d = -J^T r,
// an undetermined parameter's diagonal floored so that it is not moved.
std::vector<double> damped_step(const Linearised& at, const Matrix& a, double lambda) {
  const std::size_t n = a.size();
  const double floor = 1e-12 * largest_diagonal(a) + std::numeric_limits<double>::min();
  Matrix damped = a;
  std::vector<double> g(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    damped[i][i] += lambda * a[i][i] + floor;
    for (std::size_t k = 0; k < at.r.size(); ++k) {
      g[i] -= at.columns[i][k] * at.r[k];
    }
  }
  return solution(std::move(damped), std::move(g), 0.0).value_or(std::vector<double>(n, 0.0));
}

// p + d kept strictly inside the bounds: a parameter that would cross one
// goes halfway to it instead.
std::vector<double> bounded(const std::vector<double>& p, const std::vector<double>& d,
                            const LeastSquaresProblem& problem) {
  std::vector<double> q(p.size());
  for (std::size_t i = 0; i < p.size(); ++i) {
    q[i] = p[i] + d[i];
    if (!(q[i] > problem.lower[i])) {
      q[i] = (p[i] + problem.lower[i]) / 2.0;
    } else if (!(q[i] < problem.upper[i])) {
      q[i] = (p[i] + problem.upper[i]) / 2.0;
    }
  }
  return q;
}

// How much residuals r, as series interleaved series, hold fewer
// independent points than their count: (1 + rho) / (1 - rho) for their
// correlation rho from each point of a series to its next when above 0,
// capped at m / (n + 1); 1 for no series.
double correlated_variance_factor(const std::vector<double>& r, std::size_t series, std::size_t n) {
  if (series == 0 || r.size() <= series) {
    return 1.0;
  }
  double next = 0.0;
  double all = 0.0;
  for (std::size_t k = 0; k < r.size(); ++k) {
    all += r[k] * r[k];
    if (k + series < r.size()) {
      next += r[k] * r[k + series];
    }
  }
  if (!(all > 0.0) || !(next > 0.0)) {
    return 1.0;
  }
  const double rho = std::min(next / all, 1.0);
  const double most = static_cast<double>(r.size()) / static_cast<double>(n + 1);
  return rho >= 1.0 ? most : std::min((1.0 + rho) / (1.0 - rho), most);
}

std::vector<double> uncertainties(const Linearised& at, double least_variance, std::size_t series) {
  const std::size_t n = at.columns.size();
  const std::size_t m = at.r.size();
  std::vector<double> sigma(n, std::numeric_limits<double>::infinity());
  if (m <= n) {
    return sigma;
  }
  const Matrix a = normal_matrix(at);
  const double most = largest_diagonal(a);
  // A parameter that moves nothing is left out of the inverse, so that it
  // does not make the others' undetermined too.
  std::vector<std::size_t> moving;
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i][i] > 1e-14 * most) {
      moving.push_back(i);
    }
  }
  Matrix kept(moving.size(), std::vector<double>(moving.size()));
  for (std::size_t i = 0; i < moving.size(); ++i) {
    for (std::size_t j = 0; j < moving.size(); ++j) {
      kept[i][j] = a[moving[i]][moving[j]];
    }
  }
  const double variance =
      std::max(at.cost / static_cast<double>(m - n) * correlated_variance_factor(at.r, series, n),
               least_variance);
  for (std::size_t i = 0; i < moving.size(); ++i) {
    std::vector<double> unit(moving.size(), 0.0);
    unit[i] = 1.0;
    const auto column = solution(kept, unit, 1e-14 * most);
    if (column && (*column)[i] >= 0.0 && std::isfinite((*column)[i])) {
      sigma[moving[i]] = std::sqrt((*column)[i] * variance);
    }
  }
  return sigma;
}

}  // namespace

LeastSquaresFit levenberg_marquardt(const ResidualBatch& residuals,
                                    const LeastSquaresProblem& problem) {
  const std::size_t n = problem.start.size();
  assert(n >= 1 && n <= 8 && problem.lower.size() == n && problem.upper.size() == n &&
         problem.steps.size() == n);
  LeastSquaresFit fit;
  fit.params = problem.start;
  fit.sigma.assign(n, std::numeric_limits<double>::infinity());
  fit.at_bound.assign(n, false);
  std::optional<Linearised> at = evaluated_round(residuals, problem.start, problem, fit);
  if (!at) {
    return fit;
  }
  fit.evaluated = true;
  fit.start_cost = at->cost;
  double lambda = 1e-3;
  for (int round = 0; round < problem.most_rounds && at->cost > 0.0; ++round) {
    const std::vector<double> trial =
        bounded(at->params, damped_step(*at, normal_matrix(*at), lambda), problem);
    // A step well inside what the residuals leave uncertain changes no
    // figure a builder reads, and is not worth a round of engine runs.
    const std::vector<double> sigma = uncertainties(*at, problem.least_variance, problem.series);
    bool moves = false;
    for (std::size_t i = 0; i < n; ++i) {
      const double change = std::abs(trial[i] - at->params[i]);
      moves = moves || (change > 1e-3 * problem.steps[i] && change > 0.02 * sigma[i]);
    }
    if (!moves) {
      break;
    }
    std::optional<Linearised> next = evaluated_round(residuals, trial, problem, fit);
    if (!next || !(next->cost < at->cost)) {
      lambda *= 10.0;
      continue;
    }
    at = std::move(next);
    lambda = std::max(lambda / 10.0, 1e-7);
  }
  fit.params = at->params;
  fit.cost = at->cost;
  fit.residuals = at->r.size();
  fit.sigma = uncertainties(*at, problem.least_variance, problem.series);
  for (std::size_t i = 0; i < n; ++i) {
    fit.at_bound[i] = fit.params[i] - problem.lower[i] < problem.steps[i] ||
                      problem.upper[i] - fit.params[i] < problem.steps[i];
  }
  return fit;
}

}  // namespace varnolt::sim
