// SPDX-License-Identifier: MIT
#include "model/least_squares.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <ios>
#include <limits>
#include <string_view>
#include <vector>

namespace varnolt::sim {
namespace {

using Model = std::function<std::optional<std::vector<double>>(const std::vector<double>&)>;

// The batch of a model evaluated point by point, with the sizes of the
// batches asked for kept.
ResidualBatch batch_of(const Model& model, std::vector<std::size_t>* sizes = nullptr) {
  return [model, sizes](const std::vector<std::vector<double>>& points) {
    if (sizes != nullptr) {
      sizes->push_back(points.size());
    }
    std::vector<std::optional<std::vector<double>>> out;
    out.reserve(points.size());
    for (const auto& p : points) {
      out.push_back(model(p));
    }
    return out;
  };
}

// A repeatable noise of unit variance, even from -sqrt(3) to sqrt(3): a
// linear congruential sequence of its own (a library generator's
// distributions may differ between standard libraries).
double noise(std::size_t k) {
  std::uint32_t x = 12345U;
  for (std::size_t i = 0; i <= k; ++i) {
    x = 1664525U * x + 1013904223U;
  }
  return (static_cast<double>(x) / 4294967296.0 * 2.0 - 1.0) * std::sqrt(3.0);
}

constexpr double inf = std::numeric_limits<double>::infinity();

// a exp(-b t) + c at t = 0, 0.25, ... 4.75, less the data.
Model decay(double a, double b, double c, double noise_size) {
  return [=](const std::vector<double>& p) -> std::optional<std::vector<double>> {
    std::vector<double> r;
    for (std::size_t k = 0; k < 20; ++k) {
      const double t = 0.25 * static_cast<double>(k);
      r.push_back(p[0] * std::exp(-p[1] * t) + p[2] -
                  (a * std::exp(-b * t) + c + noise_size * noise(k)));
    }
    return r;
  };
}

TEST(LevenbergMarquardt, RecoversAKnownFunctionFromAFarStart) {
  struct Case {
    std::vector<double> start;
    int rounds;
    std::string_view why;
  };
  const Case cases[] = {
      {{2.0, 0.8, 0.5}, 8, "near the truth: Gauss-Newton's own steps"},
      {{0.5, 3.0, -1.0}, 20, "far from it: the damping must carry the first steps"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const LeastSquaresFit fit = levenberg_marquardt(
        batch_of(decay(2.5, 0.7, 0.3, 0.0)),
        {c.start, {-inf, 0.0, -inf}, {inf, inf, inf}, {1e-6, 1e-6, 1e-6}, c.rounds});
    ASSERT_TRUE(fit.evaluated);
    EXPECT_NEAR(fit.params[0], 2.5, 1e-6) << std::hexfloat << fit.params[0];
    EXPECT_NEAR(fit.params[1], 0.7, 1e-6);
    EXPECT_NEAR(fit.params[2], 0.3, 1e-6);
    EXPECT_LT(fit.cost, 1e-12);
    EXPECT_GT(fit.start_cost, 0.1);
  }
}

// A straight line's uncertainties have a closed form: the fit's must be
// those, and the line's least-squares coefficients its parameters.
TEST(LevenbergMarquardt, UncertaintiesAreThoseOfOrdinaryLeastSquares) {
  std::vector<double> t;
  std::vector<double> y;
  for (std::size_t k = 0; k < 12; ++k) {
    t.push_back(static_cast<double>(k));
    y.push_back(1.5 + 0.25 * t.back() + 0.1 * noise(k));
  }
  const Model line = [&](const std::vector<double>& p) -> std::optional<std::vector<double>> {
    std::vector<double> r;
    for (std::size_t k = 0; k < t.size(); ++k) {
      r.push_back(p[0] + p[1] * t[k] - y[k]);
    }
    return r;
  };
  const LeastSquaresFit fit =
      levenberg_marquardt(batch_of(line), {{0.0, 0.0}, {-inf, -inf}, {inf, inf}, {0.1, 0.1}, 6});
  double mean_t = 0.0;
  double mean_y = 0.0;
  for (std::size_t k = 0; k < t.size(); ++k) {
    mean_t += t[k] / 12.0;
    mean_y += y[k] / 12.0;
  }
  double stt = 0.0;
  double sty = 0.0;
  for (std::size_t k = 0; k < t.size(); ++k) {
    stt += (t[k] - mean_t) * (t[k] - mean_t);
    sty += (t[k] - mean_t) * (y[k] - mean_y);
  }
  const double b = sty / stt;
  const double a = mean_y - b * mean_t;
  double ssr = 0.0;
  for (std::size_t k = 0; k < t.size(); ++k) {
    ssr += (a + b * t[k] - y[k]) * (a + b * t[k] - y[k]);
  }
  const double s2 = ssr / 10.0;
  // The fit stops within a fiftieth of an uncertainty of the minimum.
  EXPECT_NEAR(fit.params[0], a, 0.02 * fit.sigma[0]);
  EXPECT_NEAR(fit.params[1], b, 0.02 * fit.sigma[1]);
  EXPECT_NEAR(fit.cost, ssr, 1e-3 * ssr);
  EXPECT_NEAR(fit.sigma[1], std::sqrt(s2 / stt), 1e-9);
  EXPECT_NEAR(fit.sigma[0], std::sqrt(s2 * (1.0 / 12.0 + mean_t * mean_t / stt)), 1e-9);
  EXPECT_EQ(fit.residuals, 12U);
}

// A straight line fitted to a parabola errs alike at neighbouring points,
// as a model errs against the thing measured: with the residuals read as a
// series, the variance is raised by (1 + rho) / (1 - rho), rho their
// correlation from each point to the next; read as independent, it is not.
TEST(LevenbergMarquardt, ResidualsThatFollowOneAnotherCountForFewerPoints) {
  std::vector<double> t;
  for (std::size_t k = 0; k < 40; ++k) {
    t.push_back(static_cast<double>(k) / 39.0);
  }
  const Model line = [&](const std::vector<double>& p) -> std::optional<std::vector<double>> {
    std::vector<double> r;
    for (const double x : t) {
      r.push_back(p[0] + p[1] * x - x * x);
    }
    return r;
  };
  LeastSquaresProblem problem{{0.0, 0.0}, {-inf, -inf}, {inf, inf}, {0.01, 0.01}, 6};
  const LeastSquaresFit independent = levenberg_marquardt(batch_of(line), problem);
  problem.series = 1;
  const LeastSquaresFit series = levenberg_marquardt(batch_of(line), problem);
  const std::optional<std::vector<double>> r = line(series.params);
  ASSERT_TRUE(r.has_value());
  double next = 0.0;
  double all = 0.0;
  for (std::size_t k = 0; k < r->size(); ++k) {
    all += (*r)[k] * (*r)[k];
    next += k + 1 < r->size() ? (*r)[k] * (*r)[k + 1] : 0.0;
  }
  const double rho = next / all;
  ASSERT_GT(rho, 0.8) << "a smooth misfit";
  const double factor = std::min((1.0 + rho) / (1.0 - rho), 40.0 / 3.0);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(series.sigma[i], independent.sigma[i] * std::sqrt(factor), 1e-6 * series.sigma[i]);
  }
}

TEST(LevenbergMarquardt, WhatTheResidualsCannotTellIsSaid) {
  // The third parameter moves nothing: it is left where it started, with
  // no uncertainty that would read as known.
  const Model deaf = [](const std::vector<double>& p) -> std::optional<std::vector<double>> {
    return decay(2.5, 0.7, 0.0, 0.0)({p[0], p[1], 0.0});
  };
  const LeastSquaresFit blind = levenberg_marquardt(
      batch_of(deaf),
      {{2.0, 0.5, 7.0}, {-inf, 0.0, -inf}, {inf, inf, inf}, {1e-6, 1e-6, 1e-6}, 10});
  EXPECT_NEAR(blind.params[0], 2.5, 1e-6);
  EXPECT_EQ(blind.params[2], 7.0);
  EXPECT_EQ(blind.sigma[2], inf);
  EXPECT_FALSE(blind.at_bound[2]);

  // The truth (b = 0.7) beyond an upper bound of 0.5: the fit stays inside
  // and says the parameter is at its bound.
  const LeastSquaresFit held = levenberg_marquardt(
      batch_of(decay(2.5, 0.7, 0.3, 0.0)),
      {{2.0, 0.3, 0.3}, {-inf, 0.0, -inf}, {inf, 0.5, inf}, {1e-3, 1e-3, 1e-3}, 12});
  EXPECT_LT(held.params[1], 0.5);
  EXPECT_TRUE(held.at_bound[1]);
  EXPECT_FALSE(held.at_bound[0]);
  EXPECT_GT(held.cost, 1e-6) << "held from the truth, it cannot explain the data";

  // A start that cannot be evaluated is no fit.
  const LeastSquaresFit none = levenberg_marquardt(
      batch_of([](const std::vector<double>&) { return std::optional<std::vector<double>>(); }),
      {{1.0}, {-inf}, {inf}, {0.1}, 4});
  EXPECT_FALSE(none.evaluated);
  EXPECT_EQ(none.sigma[0], inf);
  EXPECT_EQ(none.rounds, 1);
}

// Points that cannot be evaluated (a model the design does not hold) are
// not stepped to, and every round asks for the trial and one step of each
// parameter at once.
TEST(LevenbergMarquardt, ARoundIsOneBatchAndUnevaluablePointsAreRefused) {
  const Model fenced = [](const std::vector<double>& p) -> std::optional<std::vector<double>> {
    if (p[0] > 3.0) {
      return std::nullopt;
    }
    return decay(2.5, 0.7, 0.3, 0.05)(p);
  };
  std::vector<std::size_t> sizes;
  const LeastSquaresFit fit = levenberg_marquardt(
      batch_of(fenced, &sizes),
      {{1.0, 0.7, 0.3}, {-inf, 0.0, -inf}, {inf, inf, inf}, {1e-4, 1e-4, 1e-4}, 12});
  ASSERT_TRUE(fit.evaluated);
  EXPECT_LE(fit.params[0], 3.0);
  EXPECT_EQ(sizes, std::vector<std::size_t>(sizes.size(), 4U));
  EXPECT_EQ(fit.rounds, static_cast<int>(sizes.size()));
  EXPECT_EQ(fit.evaluations, 4U * sizes.size());
  EXPECT_LE(fit.rounds, 13);
  // With noise, the truth within three of its standard uncertainties.
  EXPECT_LT(std::abs(fit.params[0] - 2.5), 3.0 * fit.sigma[0]);
  EXPECT_LT(std::abs(fit.params[1] - 0.7), 3.0 * fit.sigma[1]);
  EXPECT_GT(fit.sigma[1], 0.0);
}

}  // namespace
}  // namespace varnolt::sim
