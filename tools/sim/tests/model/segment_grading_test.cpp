// SPDX-License-Identifier: MIT
// The feed's and the radials' segments: the figures of the cut that passes
// NEC's average gain test, and a radial's grading against an independent
// count of its segments one by one.
#include "model/segment_grading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <vector>

#include "model/feed.h"

namespace varnolt::sim {
namespace {

// Every segment of runs, in order.
std::vector<double> segments_of(const std::vector<SegmentRun>& runs) {
  std::vector<double> lengths;
  for (const SegmentRun& run : runs) {
    double segment = run.first;
    for (int k = 0; k < static_cast<int>(run.count); ++k, segment *= run.ratio) {
      lengths.push_back(segment);
    }
  }
  return lengths;
}

// The feeds of the designs measured (tools/sim/bench/study/RESULTS.md): from
// the cone's hub up, the segments' lengths to the fourth decimal.
TEST(SegmentGrading, TheFeedGrowsFromBothHubsToThreeEqualMiddleSegments) {
  struct Case {
    double s;
    double radius;
    std::vector<double> want;  // inches, each to within 5e-6
    std::string_view why;
  };
  const Case cases[] = {
      {0.43315, 0.125, {0.144383, 0.144383, 0.144383}, "1/4 in at 100 MHz, 3.5 radii: S / 3"},
      {0.43315, 0.09375, {0.144383, 0.144383, 0.144383}, "3/16 in: 4.6 radii, still S / 3"},
      {0.43315,
       0.03125,
       {0.07342, 0.09544, 0.09544, 0.09544, 0.07342},
       "1/16 in at 100 MHz: one growing segment each side, f = 1.175"},
      {0.43315,
       0.046875,
       {0.07342, 0.09544, 0.09544, 0.09544, 0.07342},
       "3/32 in: the same five, as every S with m = 1"},
      {3.094,
       0.125,
       {0.21234, 0.27604, 0.35885, 0.46651, 0.46651, 0.46651, 0.35885, 0.27604, 0.21234},
       "1/4 in at 14 MHz: three each side"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const FeedSegments cut = feed_segments(c.s, c.radius);
    const std::vector<double> lengths = segments_of(cut.runs);
    ASSERT_EQ(lengths.size(), c.want.size());
    double total = 0.0;
    for (std::size_t k = 0; k < lengths.size(); ++k) {
      EXPECT_NEAR(lengths[k], c.want[k], 5e-6) << "segment " << k;
      total += lengths[k];
    }
    EXPECT_NEAR(total, c.s, 1e-12 * c.s) << "the feed fills S";
    ASSERT_LT(cut.source_run, cut.runs.size());
    const SegmentRun& middle = cut.runs[cut.source_run];
    EXPECT_EQ(middle.count, 3.0);
    EXPECT_EQ(middle.ratio, 1.0);
    EXPECT_EQ(cut.source_segment, 2) << "the source on the centre one";
    EXPECT_EQ(cut.end_segment, lengths.front());
    EXPECT_EQ(cut.middle_segment, middle.first);
  }
  // 2 mm wire at 7 MHz: eight each side, from 0.086 in to three of 0.699.
  const std::vector<double> thin = segments_of(feed_segments(6.188, 0.03937).runs);
  ASSERT_EQ(thin.size(), 19U);
  EXPECT_NEAR(thin.front(), 0.086, 5e-4);
  EXPECT_NEAR(thin[9], 0.699, 5e-4);
  for (std::size_t k = 0; k < 8; ++k) {
    EXPECT_NEAR(thin[k + 1] / thin[k], segment_growth, 1e-12) << "growing by 1.3";
    EXPECT_DOUBLE_EQ(thin[18 - k], thin[k]) << "in mirror";
  }
}

// The count the grading rule gives, found one segment at a time: grow from
// first by 1.3 while at most longest, then longest, until a segment reaches
// the end; then that count or one fewer, whichever scale is nearer 1.
std::vector<double> graded_one_by_one(double length, double first, double longest) {
  std::vector<double> segments;
  double total = 0.0;
  double d = std::min(first, longest);
  while (total + d < length) {
    segments.push_back(d);
    total += d;
    d = std::min(d * segment_growth, longest);
  }
  if (total == 0.0 ||
      std::abs(std::log((total + d) / length)) <= std::abs(std::log(total / length))) {
    segments.push_back(d);
    total += d;
  }
  for (double& s : segments) {
    s *= length / total;
  }
  return segments;
}

TEST(SegmentGrading, ARadialGrowsFromItsHubUpToTheLongest) {
  struct Case {
    double length;
    double first;
    double longest;
    std::string_view why;
  };
  const Case cases[] = {
      {11.168, 0.0734, 0.5901, "a disc radial at 100 MHz for 1000 MHz: grows, then equal"},
      {11.168, 0.0734, 4.721, "the same for 125 MHz: grows all the way"},
      {0.722, 0.1444, 0.5901, "a cone spoke: a few segments"},
      {0.1, 0.1444, 0.5901, "shorter than its first segment: one segment"},
      {0.16, 0.1444, 0.5901, "one segment or two: the scale nearer 1"},
      {31.9, 0.7, 0.5, "a first segment longer than the longest: all equal"},
      {424.9, 0.086, 8.4, "a 7 MHz radial of 2 mm wire"},
      {3191.0, 1e-9, 59.0, "a hub segment a billionth of the longest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const RadialSegments cut = radial_segments(c.length, c.first, c.longest);
    const std::vector<double> got = segments_of(cut.runs);
    const std::vector<double> want = graded_one_by_one(c.length, c.first, c.longest);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
      EXPECT_NEAR(got[k], want[k], 1e-9 * want[k]) << "segment " << k;
    }
    ASSERT_GE(cut.runs.size(), 1U);
    ASSERT_LE(cut.runs.size(), 2U) << "a graded card and an equal one at most";
    EXPECT_TRUE(cut.runs.back().ratio == 1.0 || cut.runs.size() == 1);
    for (const SegmentRun& run : cut.runs) {
      EXPECT_TRUE(run.ratio == 1.0 || (run.ratio == segment_growth && run.count > 1))
          << "one segment is written without a ratio";
    }
    const double next = std::min(got.back() * segment_growth, c.longest);
    EXPECT_NEAR(cut.next, next, 1e-12 * next) << "where a wire going on from it starts";
  }
}

}  // namespace
}  // namespace varnolt::sim
