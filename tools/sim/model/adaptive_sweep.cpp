// SPDX-License-Identifier: MIT
#include "model/adaptive_sweep.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace varnolt::sim {
namespace {

// The fits work in long double, so that their own rounding (about 1e-19 on
// x86) stays well below the data's and far below rank_floor; where a long
// double is a double, 1e-16 still is.
using Real = long double;
using Cx = std::complex<long double>;

constexpr double infinity = std::numeric_limits<double>::infinity();

// A column that the ones before it span to within this fraction of its
// length leaves the fit undetermined: the data are of lower degree than
// the fit (a [1/1] fitted as a [2/2] has a common factor free to take any
// value). Data exact to a double's rounding leave about 1e-16, so this
// keeps well clear of it, and a [2/2] that differs from a [1/1] by a part
// in 1e10 is still fitted as itself; nec2c's five digits leave about 1e-5.
constexpr Real rank_floor = 1e-13L;

// A pole between two neighbouring points, nearer the axis than this times
// their distance apart, is one that they cannot resolve: most often half
// of a spurious pole-zero pair, else a resonance that more solves must
// find. The distance is that of the two around the pole, not the widest
// in the window: solves crowded at a resonance resolve it however far
// apart the others are. Over real disc-cones' sweeps a quarter, a half or
// a whole change little.
constexpr Real pole_reach = 0.5L;

// A band of more than this many frequencies starts with this many solved,
// as many as a [2/2] has coefficients; a smaller band is solved whole. And
// no two first neighbours more than this many octaves apart, for a band
// much wider than the program's own of 1.15:1 (one deck for the sweep, as
// --segments equal and a mast make: 16 of 80 to 1000 MHz). Over real
// disc-cones' sweeps, a sparser start ends with about as many solves after
// more rounds, a denser one with more solves.
constexpr std::size_t first_per_band = 5;
constexpr double first_octaves = 0.25;

struct Degrees {
  std::size_t numerator = 0;
  std::size_t denominator = 0;
};

std::size_t coefficients(Degrees d) { return d.numerator + d.denominator + 1; }

// The fits by how many coefficients they have, most first, each over as
// many solved neighbours as it has coefficients: an estimate is the first
// level's that its neighbours determine (the first of two that do), and it
// is checked against the next level's.
struct Level {
  std::array<Degrees, 2> fits;
  std::size_t count = 1;
};
constexpr std::array<Level, 5> levels{{{{Degrees{2, 2}}, 1},
                                       {{Degrees{2, 1}, Degrees{1, 2}}, 2},
                                       {{Degrees{1, 1}}, 1},
                                       {{Degrees{1, 0}}, 1},
                                       {{Degrees{0, 0}}, 1}}};

std::size_t neighbours(const Level& level) { return coefficients(level.fits[0]); }

// A fitted rational function of t = (f - centre) / half: sum a_i t^i over
// 1 + sum b_j t^j (b_j from j = 1), times scale.
struct Rational {
  std::vector<Cx> a;
  std::vector<Cx> b;
  Real centre = 0;
  Real half = 1;
  Real scale = 1;
};

Cx widened(std::complex<double> z) {
  return {static_cast<Real>(z.real()), static_cast<Real>(z.imag())};
}

Cx value_at(const Rational& r, double f) {
  const Cx t((static_cast<Real>(f) - r.centre) / r.half);
  Cx numerator = 0;
  for (std::size_t i = r.a.size(); i-- > 0;) {
    numerator = numerator * t + r.a[i];
  }
  Cx denominator = 0;
  for (std::size_t j = r.b.size(); j-- > 0;) {
    denominator = (denominator + r.b[j]) * t;
  }
  return r.scale * numerator / (denominator + Cx(1));
}

// The roots of 1 + b_1 t + b_2 t^2 (b holding b_1 and b_2, or b_1 alone, or
// nothing), the quadratic's taken without cancellation.
std::vector<Cx> denominator_roots(const std::vector<Cx>& b) {
  if (b.size() == 2 && b[1] != Cx(0)) {
    const Cx d = std::sqrt(b[0] * b[0] - Real(4) * b[1]);
    const Cx q = Real(-0.5) * (std::abs(b[0] + d) >= std::abs(b[0] - d) ? b[0] + d : b[0] - d);
    if (q == Cx(0)) {
      return {};
    }
    return {q / b[1], Cx(1) / q};
  }
  if (!b.empty() && b[0] != Cx(0)) {
    return {Cx(-1) / b[0]};
  }
  return {};
}

// Applies to column, from row c on, the reflection I - 2 v v^H / |v|^2.
void reflect(std::vector<Cx>& column, const std::vector<Cx>& v, std::size_t c) {
  Cx dot = 0;
  Real vv = 0;
  for (std::size_t r = c; r < column.size(); ++r) {
    dot += std::conj(v[r - c]) * column[r];
    vv += std::norm(v[r - c]);
  }
  const Cx k = Real(2) * dot / vv;
  for (std::size_t r = c; r < column.size(); ++r) {
    column[r] -= k * v[r - c];
  }
}

// The x of least |A x - y| by Householder QR, A given by its columns (as
// many rows as y, at least as many as columns); none when A is rank
// deficient to rank_floor. Each column is scaled to unit length first, so
// that the rank test compares like with like.
std::optional<std::vector<Cx>> least_squares(std::vector<std::vector<Cx>> a, std::vector<Cx> y) {
  const std::size_t cols = a.size();
  assert(cols >= 1 && y.size() >= cols);
  std::vector<Real> lengths(cols);
  for (std::size_t c = 0; c < cols; ++c) {
    Real sum = 0;
    for (const Cx& e : a[c]) {
      sum += std::norm(e);
    }
    lengths[c] = std::sqrt(sum);
    if (!(lengths[c] > 0) || !std::isfinite(lengths[c])) {
      return std::nullopt;
    }
    for (Cx& e : a[c]) {
      e /= lengths[c];
    }
  }
  for (std::size_t c = 0; c < cols; ++c) {
    Real sum = 0;
    for (std::size_t r = c; r < y.size(); ++r) {
      sum += std::norm(a[c][r]);
    }
    const Real rest = std::sqrt(sum);
    if (rest < rank_floor) {
      return std::nullopt;
    }
    const Real lead = std::abs(a[c][c]);
    const Cx phase = lead > 0 ? a[c][c] / lead : Cx(1);
    std::vector<Cx> v(a[c].begin() + static_cast<std::ptrdiff_t>(c), a[c].end());
    v[0] += phase * rest;  // away from a[c][c], so that nothing cancels
    for (std::size_t d = c; d < cols; ++d) {
      reflect(a[d], v, c);
    }
    reflect(y, v, c);
  }
  std::vector<Cx> x(cols);
  for (std::size_t c = cols; c-- > 0;) {
    Cx sum = y[c];
    for (std::size_t d = c + 1; d < cols; ++d) {
      sum -= a[d][c] * x[d];
    }
    x[c] = sum / a[c][c];
  }
  for (std::size_t c = 0; c < cols; ++c) {
    x[c] /= lengths[c];
  }
  return x;
}

// Points of one band's solved frequencies, rising.
struct Points {
  std::vector<double> mhz;
  std::vector<std::complex<double>> z;
};

// Whether one of r's poles lies where t's points (rising) cannot resolve
// it: between two neighbours, nearer the axis than pole_reach times their
// distance apart.
bool unresolved_pole(const Rational& r, const std::vector<Real>& t) {
  for (const Cx& root : denominator_roots(r.b)) {
    for (std::size_t i = 1; i < t.size(); ++i) {
      if (root.real() >= t[i - 1] && root.real() <= t[i] &&
          std::abs(root.imag()) < pole_reach * (t[i] - t[i - 1])) {
        return true;
      }
    }
  }
  return false;
}

// The rational function of degrees d nearest p by linearised least squares
// (sum a_i t^i - z_k sum b_j t^j = z_k at each point), in t from -1 to 1
// over p's span, z scaled by its largest magnitude; none when p does not
// determine it or it has a pole that p cannot resolve.
std::optional<Rational> fitted(const Points& p, Degrees d) {
  const std::size_t rows = p.mhz.size();
  if (rows < coefficients(d)) {
    return std::nullopt;
  }
  Rational r;
  r.centre = (static_cast<Real>(p.mhz.front()) + static_cast<Real>(p.mhz.back())) / 2;
  r.half =
      rows > 1 ? (static_cast<Real>(p.mhz.back()) - static_cast<Real>(p.mhz.front())) / 2 : Real(1);
  Real largest = 0;
  for (const std::complex<double>& z : p.z) {
    largest = std::max(largest, static_cast<Real>(std::abs(z)));
  }
  r.scale = largest > 0 ? largest : Real(1);
  std::vector<Real> t(rows);
  std::vector<Cx> y(rows);
  for (std::size_t i = 0; i < rows; ++i) {
    t[i] = (static_cast<Real>(p.mhz[i]) - r.centre) / r.half;
    y[i] = widened(p.z[i]) / r.scale;
  }
  std::vector<std::vector<Cx>> columns;
  for (std::size_t i = 0; i <= d.numerator; ++i) {
    columns.emplace_back(rows);
    for (std::size_t k = 0; k < rows; ++k) {
      columns.back()[k] = std::pow(t[k], static_cast<int>(i));
    }
  }
  for (std::size_t j = 1; j <= d.denominator; ++j) {
    columns.emplace_back(rows);
    for (std::size_t k = 0; k < rows; ++k) {
      columns.back()[k] = -y[k] * std::pow(t[k], static_cast<int>(j));
    }
  }
  const std::optional<std::vector<Cx>> x = least_squares(std::move(columns), y);
  if (!x) {
    return std::nullopt;
  }
  const auto split = x->begin() + static_cast<std::ptrdiff_t>(d.numerator + 1);
  r.a.assign(x->begin(), split);
  r.b.assign(split, x->end());
  if (unresolved_pole(r, t)) {
    return std::nullopt;
  }
  return r;
}

std::optional<std::complex<double>> finite(Cx v) {
  const std::complex<double> z(static_cast<double>(v.real()), static_cast<double>(v.imag()));
  if (!std::isfinite(z.real()) || !std::isfinite(z.imag())) {
    return std::nullopt;
  }
  return z;
}

// The estimates at f of the fits of level that p determines, each finite
// there, in level's order.
std::vector<std::complex<double>> level_estimates(const Points& p, const Level& level, double f) {
  std::vector<std::complex<double>> estimates;
  for (std::size_t i = 0; i < level.count; ++i) {
    if (const std::optional<Rational> r = fitted(p, level.fits[i])) {
      if (const std::optional<std::complex<double>> z = finite(value_at(*r, f))) {
        estimates.push_back(*z);
      }
    }
  }
  return estimates;
}

// wanted of band's points (all, when it has fewer) around f, consecutive:
// holding the nearest below f and the nearest above where there are both,
// its ends as nearly as far from f as they can be, of two as near the
// lower.
Points window(const Points& band, double f, std::size_t wanted) {
  const std::size_t n = band.mhz.size();
  const std::size_t size = std::min(wanted, n);
  const auto above = static_cast<std::size_t>(
      std::lower_bound(band.mhz.begin(), band.mhz.end(), f) - band.mhz.begin());
  // Starts that keep the nearest point below f and the nearest above.
  std::size_t lo = above >= size ? above - size + 1 : 0;
  std::size_t hi = above == 0 ? 0 : above - 1;
  lo = std::min(lo, n - size);
  hi = std::min(std::max(hi, lo), n - size);
  std::size_t best = lo;
  for (std::size_t s = lo + 1; s <= hi; ++s) {
    const auto reach = [&](std::size_t from) {
      return std::max(f - band.mhz[from], band.mhz[from + size - 1] - f);
    };
    if (reach(s) < reach(best)) {
      best = s;
    }
  }
  const auto from = static_cast<std::ptrdiff_t>(best);
  const auto to = static_cast<std::ptrdiff_t>(best + size);
  return {{band.mhz.begin() + from, band.mhz.begin() + to},
          {band.z.begin() + from, band.z.begin() + to}};
}

struct Estimated {
  std::optional<std::complex<double>> z;
  double error = infinity;
};

// The estimate at f from band's solved points: the highest level's fit
// over as many neighbours as it has coefficients, checked against each fit
// of the next level down that determines one over its own fewer
// neighbours (lower still where none does); its error the largest
// disagreement, +infinity where nothing checks it.
Estimated estimated(const Points& band, double f, double z0) {
  Estimated out;
  std::size_t level = 0;
  for (; level < levels.size() && !out.z; ++level) {
    const std::vector<std::complex<double>> e =
        level_estimates(window(band, f, neighbours(levels[level])), levels[level], f);
    if (!e.empty()) {
      out.z = e.front();
    }
  }
  for (; level < levels.size(); ++level) {
    const std::vector<std::complex<double>> checks =
        level_estimates(window(band, f, neighbours(levels[level])), levels[level], f);
    if (!checks.empty()) {
      out.error = 0.0;
      for (const std::complex<double>& c : checks) {
        out.error = std::max(out.error, vswr_disagreement(*out.z, c, z0));
      }
      break;
    }
  }
  return out;
}

Points solved_in(const SampledBand& band, const SampledSweep& sampled,
                 const std::vector<double>& mhz) {
  Points p;
  for (std::size_t k = band.first; k < band.first + band.count; ++k) {
    if (sampled.solved[k]) {
      p.mhz.push_back(mhz[k]);
      p.z.push_back(*sampled.solved[k]);
    }
  }
  return p;
}

// The frequency of [first, last] nearest mhz, the lower of two as near.
std::size_t nearest(const std::vector<double>& mhz, std::size_t first, std::size_t last, double f) {
  std::size_t best = first;
  for (std::size_t k = first + 1; k <= last; ++k) {
    if (std::abs(mhz[k] - f) < std::abs(mhz[best] - f)) {
      best = k;
    }
  }
  return best;
}

// Marks band's first frequencies in chosen: all of a band of
// first_per_band or fewer (which spreading would miss where the
// frequencies are not evenly spaced), else its ends and as many between as
// first_per_band and first_octaves ask, evenly spread.
void mark_first(const SampledBand& band, const std::vector<double>& mhz,
                std::vector<bool>& chosen) {
  const std::size_t last = band.first + band.count - 1;
  if (band.count <= first_per_band) {
    std::fill(chosen.begin() + static_cast<std::ptrdiff_t>(band.first),
              chosen.begin() + static_cast<std::ptrdiff_t>(last + 1), true);
    return;
  }
  const double octaves = std::log2(mhz[last] / mhz[band.first]);
  // The millionth keeps a band of exactly a whole number of steps from one
  // more.
  const auto by_octaves = static_cast<std::size_t>(std::ceil(octaves / first_octaves - 1e-6));
  const std::size_t gaps = std::min(band.count - 1, std::max(first_per_band - 1, by_octaves));
  for (std::size_t g = 0; g <= gaps; ++g) {
    const double f = mhz[band.first] + (mhz[last] - mhz[band.first]) * static_cast<double>(g) /
                                           static_cast<double>(gaps);
    chosen[nearest(mhz, band.first, last, f)] = true;
  }
}

// Unsolved frequencies [from, to) of a band between two solved ones (or
// its end), the largest estimated error among them, and the one to solve
// next there.
struct Stretch {
  double error = 0.0;
  std::size_t pick = 0;
};

std::vector<Stretch> stretches_over(const SamplingPlan& plan, const SampledSweep& sampled,
                                    const Curve& curve) {
  std::vector<Stretch> stretches;
  for (const SampledBand& band : plan.bands) {
    const std::size_t end = band.first + band.count;
    const auto first = curve.begin() + static_cast<std::ptrdiff_t>(band.first);
    if (std::none_of(first, first + static_cast<std::ptrdiff_t>(band.count),
                     [](const CurvePoint& p) { return p.solved; })) {
      continue;  // the engine failed at all it was asked for there: given up
    }
    for (std::size_t from = band.first; from < end;) {
      std::size_t to = from;
      double worst = 0.0;
      while (to < end && !curve[to].solved) {
        worst = std::max(worst, curve[to].error);
        ++to;
      }
      if (to == from) {
        ++from;
        continue;
      }
      if (worst > plan.tolerance) {
        // The middle of the stretch between its solved neighbours.
        const double lo = plan.mhz[from > band.first ? from - 1 : from];
        const double hi = plan.mhz[to < end ? to : to - 1];
        const double middle = (lo + hi) / 2.0;
        std::optional<std::size_t> pick;
        for (std::size_t k = from; k < to; ++k) {
          if (!sampled.asked[k] &&
              (!pick || std::abs(plan.mhz[k] - middle) < std::abs(plan.mhz[*pick] - middle))) {
            pick = k;
          }
        }
        if (pick) {
          stretches.push_back({worst, *pick});
        }
      }
      from = to;
    }
  }
  return stretches;
}

[[maybe_unused]] bool well_formed(const SamplingPlan& plan) {
  std::size_t next = 0;
  for (const SampledBand& band : plan.bands) {
    if (band.first != next || band.count == 0) {
      return false;
    }
    next += band.count;
  }
  const auto not_rising = [](double a, double b) { return !(a < b); };
  return next == plan.mhz.size() && !plan.mhz.empty() && plan.mhz.front() > 0.0 &&
         std::adjacent_find(plan.mhz.begin(), plan.mhz.end(), not_rising) == plan.mhz.end() &&
         std::all_of(plan.always.begin(), plan.always.end(),
                     [&](std::size_t k) { return k < plan.mhz.size(); }) &&
         plan.tolerance > 0.0 && plan.z0 > 0.0 && plan.most_per_round > 0;
}

}  // namespace

std::vector<SampledBand> sampled_bands(const SweepModel& model) {
  std::vector<SampledBand> bands;
  for (const ModelBand& band : model.bands) {
    bands.push_back({band.first, band.count});
  }
  return bands;
}

SampledSweep nothing_sampled(const SamplingPlan& plan) {
  return {std::vector<std::optional<std::complex<double>>>(plan.mhz.size()),
          std::vector<bool>(plan.mhz.size(), false)};
}

std::vector<std::size_t> first_frequencies(const SamplingPlan& plan) {
  assert(well_formed(plan));
  std::vector<bool> chosen(plan.mhz.size(), false);
  for (const SampledBand& band : plan.bands) {
    mark_first(band, plan.mhz, chosen);
  }
  for (const std::size_t k : plan.always) {
    chosen[k] = true;
  }
  std::vector<std::size_t> first;
  for (std::size_t k = 0; k < chosen.size(); ++k) {
    if (chosen[k]) {
      first.push_back(k);
    }
  }
  return first;
}

std::vector<std::size_t> next_frequencies(const SamplingPlan& plan, const SampledSweep& sampled) {
  std::vector<std::size_t> next;
  for (const std::size_t k : first_frequencies(plan)) {
    if (!sampled.asked[k]) {
      next.push_back(k);
    }
  }
  if (!next.empty()) {
    return next;
  }
  std::vector<Stretch> stretches = stretches_over(plan, sampled, interpolated(plan, sampled));
  std::stable_sort(stretches.begin(), stretches.end(),
                   [](const Stretch& x, const Stretch& y) { return x.error > y.error; });
  for (std::size_t i = 0; i < stretches.size() && i < plan.most_per_round; ++i) {
    next.push_back(stretches[i].pick);
  }
  std::sort(next.begin(), next.end());
  return next;
}

Curve interpolated(const SamplingPlan& plan, const SampledSweep& sampled) {
  assert(well_formed(plan) && sampled.solved.size() == plan.mhz.size() &&
         sampled.asked.size() == plan.mhz.size());
  Curve curve(plan.mhz.size());
  for (const SampledBand& band : plan.bands) {
    const Points solved = solved_in(band, sampled, plan.mhz);
    for (std::size_t k = band.first; k < band.first + band.count; ++k) {
      if (sampled.solved[k]) {
        curve[k] = {sampled.solved[k], true, 0.0};
      } else {
        const Estimated e = estimated(solved, plan.mhz[k], plan.z0);
        curve[k] = {e.z, false, e.error};
      }
    }
  }
  return curve;
}

double vswr_disagreement(std::complex<double> a, std::complex<double> b, double z0) {
  if (!std::isfinite(a.real()) || !std::isfinite(a.imag()) || !std::isfinite(b.real()) ||
      !std::isfinite(b.imag())) {
    return infinity;
  }
  const std::complex<double> ga = (a - z0) / (a + z0);
  const std::complex<double> gb = (b - z0) / (b + z0);
  const double m = std::abs(ga);
  if (!(m < 1.0)) {
    return infinity;
  }
  return 2.0 * std::abs(ga - gb) / (1.0 - m * m);
}

std::optional<std::complex<double>> rational_estimate(const std::vector<double>& mhz,
                                                      const std::vector<std::complex<double>>& z,
                                                      std::size_t numerator,
                                                      std::size_t denominator, double at_mhz) {
  assert(mhz.size() == z.size() && numerator <= 2 && denominator <= 2);
  const std::optional<Rational> r = fitted({mhz, z}, {numerator, denominator});
  if (!r) {
    return std::nullopt;
  }
  return finite(value_at(*r, at_mhz));
}

}  // namespace varnolt::sim
