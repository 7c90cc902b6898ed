// SPDX-License-Identifier: MIT
#include "model/cut_errors.h"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <functional>
#include <numbers>
#include <vector>

#include "text/message_figures.h"

namespace varnolt::sim {
namespace {

bool same_point(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// The fraction of the way from a to b that p lies at, p on that line.
double fraction_along(const Point& a, const Point& b, const Point& p) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double dz = b.z - a.z;
  return ((p.x - a.x) * dx + (p.y - a.y) * dy + (p.z - a.z) * dz) / (dx * dx + dy * dy + dz * dz);
}

// The point at the same fraction of the way from a2 to b2 as p is from a to
// b; the ends exactly.
Point laid_again(const Point& a, const Point& b, const Point& p, const Point& a2, const Point& b2) {
  if (same_point(p, a)) {
    return a2;
  }
  if (same_point(p, b)) {
    return b2;
  }
  const double t = fraction_along(a, b, p);
  return {a2.x + t * (b2.x - a2.x), a2.y + t * (b2.y - a2.y), a2.z + t * (b2.z - a2.z)};
}

// Each radial of that kind in wires (a run of its wires, each starting
// where the one before ends) laid again from the ends new_ends gives for its old
// ends.
using NewEnds =
    std::function<void(const Point& from, const Point& to, Point& new_from, Point& new_to)>;
void lay_again(std::vector<Wire>& wires, WirePart kind, const NewEnds& new_ends) {
  for (std::size_t first = 0; first < wires.size();) {
    if (wires[first].part != kind) {
      ++first;
      continue;
    }
    std::size_t last = first;
    while (last + 1 < wires.size() && wires[last + 1].part == kind &&
           same_point(wires[last + 1].start, wires[last].end)) {
      ++last;
    }
    const Point from = wires[first].start;
    const Point to = wires[last].end;
    Point new_from;
    Point new_to;
    new_ends(from, to, new_from, new_to);
    for (std::size_t i = first; i <= last; ++i) {
      wires[i].start = laid_again(from, to, wires[i].start, new_from, new_to);
      wires[i].end = laid_again(from, to, wires[i].end, new_from, new_to);
    }
    first = last + 1;
  }
}

// A ring point of the apex (z = 0) moved out from the axis by factor.
Point scaled_out(const Point& p, double factor) { return {p.x * factor, p.y * factor, p.z}; }

void cut_s(WireModel& m, double factor) {
  for (Wire& w : m.wires) {
    for (Point* p : {&w.start, &w.end}) {
      if (p->z >= 0.0) {
        p->z *= factor;
      }
    }
  }
}

void cut_d(WireModel& m, double factor) {
  const Point top{m.feed_offset, 0.0, m.design.s};
  for (Wire& w : m.wires) {
    if (w.part != WirePart::disc_radial) {
      continue;
    }
    for (Point* p : {&w.start, &w.end}) {
      *p = {top.x + (p->x - top.x) * factor, top.y + (p->y - top.y) * factor,
            top.z + (p->z - top.z) * factor};
    }
  }
}

// The slant wires laid from their ring points, moved out by ring_factor, to
// their tips' circle at new_height below the apex.
void lay_slants(WireModel& m, double ring_factor, double new_height) {
  lay_again(m.wires, WirePart::cone_slant,
            [&](const Point& from, const Point& to, Point& new_from, Point& new_to) {
              new_from = ring_factor == 1.0 ? from : scaled_out(from, ring_factor);
              new_to = {to.x, to.y, -new_height};
            });
}

void cut_cmin(WireModel& m, double factor, double new_height) {
  lay_again(m.wires, WirePart::cone_spoke,
            [&](const Point& from, const Point& to, Point& new_from, Point& new_to) {
              new_from = from;
              new_to = scaled_out(to, factor);
            });
  lay_slants(m, factor, new_height);
}

// Why a length as cut cannot be modelled; empty when it can.
std::string cut_refusal(const WireModel& m, const CutError& e, const DesignResult& d, double rim) {
  const std::string by =
      figure_text(std::abs(e.inches)) + " in " + (e.inches < 0 ? "short" : "long");
  const double wire = 2.0 * m.radius;
  switch (e.length) {
    case CutLength::s:
      if (!(d.s > wire)) {
        return "S cut " + by + " (" + figure_text(d.s) +
               " in) is not larger than the wire diameter (" + figure_text(wire) + " in)";
      }
      break;
    case CutLength::d:
      if (!(d.d > 0.0)) {
        return "D cut " + by + " is no length";
      }
      break;
    case CutLength::cmin:
      if (m.design.cmin == 0.0) {
        return "a cone whose radials meet at a point (Cmin 0) has no apex ring to cut";
      }
      if (!(d.cmin > 0.0) || !(d.cmin < d.cmax)) {
        return "Cmin cut " + by + " (" + figure_text(d.cmin) + " in) is not between 0 and Cmax";
      }
      [[fallthrough]];
    case CutLength::ls:
      if (!(d.ls > rim)) {
        return (e.length == CutLength::ls ? "Ls" : "Cmin") + std::string(" cut ") + by +
               " leaves Ls (" + figure_text(d.ls) + " in) no longer than the cone's rim (" +
               figure_text(rim) + " in)";
      }
      break;
  }
  return {};
}

}  // namespace

CutOutcome with_cut_error(const WireModel& model, const CutError& error) {
  assert(!model.mast);
  CutOutcome outcome;
  WireModel m = model;
  DesignResult d = model.design;
  const double e = error.inches;
  switch (error.length) {
    case CutLength::ls:
      d.ls += e;
      break;
    case CutLength::d:
      d.d += e;
      break;
    case CutLength::cmin:
      d.cmin += e;
      break;
    case CutLength::s:
      d.s += e;
      break;
  }
  const double rim = (d.cmax - d.cmin) / 2.0;
  outcome.refusal = cut_refusal(model, error, d, rim);
  if (!outcome.refusal.empty()) {
    return outcome;
  }
  const double height = std::sqrt((d.ls - rim) * (d.ls + rim));
  switch (error.length) {
    case CutLength::s:
      cut_s(m, d.s / model.design.s);
      break;
    case CutLength::d:
      cut_d(m, d.d / model.design.d);
      break;
    case CutLength::cmin:
      cut_cmin(m, d.cmin / model.design.cmin, height);
      break;
    case CutLength::ls:
      lay_slants(m, 1.0, height);
      break;
  }
  m.design = with_following_figures(d, model.inputs);
  m.cone_height = height;
  m.half_angle = std::asin(rim / d.ls) * 180.0 / std::numbers::pi;
  outcome.model = std::move(m);
  return outcome;
}

CutSweepOutcome with_cut_error(const SweepModel& model, const CutError& error) {
  CutSweepOutcome outcome;
  SweepModel cut = model;
  for (ModelBand& band : cut.bands) {
    CutOutcome one = with_cut_error(band.model, error);
    if (!one.model) {
      outcome.refusal = std::move(one.refusal);
      return outcome;
    }
    band.model = std::move(*one.model);
  }
  outcome.model = std::move(cut);
  return outcome;
}

}  // namespace varnolt::sim
