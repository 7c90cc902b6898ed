// SPDX-License-Identifier: MIT
#include "model/segment_grading.h"

#include <algorithm>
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

double SegmentRun::length() const {
  return ratio == 1.0 ? first * count : first * (std::pow(ratio, count) - 1.0) / (ratio - 1.0);
}

double SegmentRun::last() const { return first * std::pow(ratio, count - 1.0); }

RadialSegments radial_segments(double length, double first, double longest) {
  assert(length > 0.0 && first > 0.0 && longest > 0.0);
  const double q = segment_growth;
  const double start = std::min(first, longest);
  // The growing segments, while they are at most longest; a hub segment of
  // a thousand-millionth of longest grows to it in 80 steps.
  double grown = 0.0;  // their length so far
  double count = 0.0;
  double segment = start;
  double before = 0.0;  // the length of one segment fewer
  while (segment <= longest && grown + segment < length) {
    grown += segment;
    count += 1.0;
    segment *= q;
  }
  double equal = 0.0;
  double total = 0.0;
  if (grown + std::min(segment, longest) >= length && segment <= longest) {
    // The next growing segment reaches the end: it, or one fewer.
    before = grown;
    total = grown + segment;
    count += 1.0;
  } else {
    // Equal segments of longest after the grown ones, the count that
    // reaches the end or one fewer.
    equal = std::max(1.0, std::ceil((length - grown) / longest));
    total = grown + equal * longest;
    before = total - longest;
  }
  const bool fewer =
      before > 0.0 && std::abs(std::log(before / length)) < std::abs(std::log(total / length));
  if (fewer) {
    if (equal > 0.0) {
      equal -= 1.0;
    } else {
      count -= 1.0;
    }
    total = before;
  }
  const double scale = length / total;
  RadialSegments cut;
  if (count > 0.0 && !(count == 1.0 && start == longest && equal > 0.0)) {
    cut.runs.push_back(run_of(count, start * scale, q));
  } else if (count > 0.0) {
    equal += 1.0;  // the first segment is already longest: all are equal
  }
  if (equal > 0.0) {
    cut.runs.push_back({equal, longest * scale, 1.0});
  }
  cut.next = std::min(cut.runs.back().last() * q, longest);
  return cut;
}

}  // namespace varnolt::sim
