// SPDX-License-Identifier: MIT
#include "model/feed.h"

#include <cassert>
#include <cmath>

namespace varnolt::sim {
namespace {

// The run of count segments from first, growing by ratio; one segment is
// always of ratio 1, so that its card needs no GC.
SegmentRun run_of(double count, double first, double ratio) {
  return {count, first, count == 1.0 ? 1.0 : ratio};
}

}  // namespace

FeedSegments feed_segments(double s, double radius) {
  assert(s > 0.0 && radius > 0.0);
  const double hub = hub_segment_in_radii * radius;
  const double q = segment_growth;
  int m = 0;
  double f = s / (3.0 * hub);
  // f falls as m grows: from the first m whose f is below 1, the next is
  // farther from 1.
  for (int next = 1; f > 1.0; ++next) {
    const double grown = std::pow(q, next);
    const double g = s / (hub * (2.0 * (grown - 1.0) / (q - 1.0) + 3.0 * grown));
    if (std::abs(std::log(g)) >= std::abs(std::log(f))) {
      break;
    }
    m = next;
    f = g;
  }
  FeedSegments cut;
  if (m == 0) {
    cut.runs = {{3.0, s / 3.0, 1.0}};
    cut.end_segment = s / 3.0;
    cut.middle_segment = s / 3.0;
    return cut;
  }
  const double end = f * hub;
  const double middle = end * std::pow(q, m);
  const SegmentRun growing = run_of(m, end, q);
  cut.runs = {growing, {3.0, middle, 1.0}, run_of(m, growing.last(), 1.0 / q)};
  cut.source_run = 1;
  cut.end_segment = end;
  cut.middle_segment = middle;
  return cut;
}

}  // namespace varnolt::sim
