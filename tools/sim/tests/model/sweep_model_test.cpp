// SPDX-License-Identifier: MIT
// A design's model over a sweep: which model, its bands, their grading, and
// what the builder is told of it.
#include "model/sweep_model.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/design_of.h"
#include "design/design_models.h"
#include "model/segment_grading.h"

namespace varnolt::sim {
namespace {

struct Made {
  Sweep sweep;
  SweepModel model;
};

Made made_for(const std::vector<std::string_view>& args) {
  const ParsedCommandLine p = parse_command_line(args, 1);
  EXPECT_EQ(p.request, Request::run) << p.error;
  const RawOptions& o = p.options;
  const ModelsOutcome built = build_wire_models(designs_of(design_of(o)), o.radius, o.to);
  EXPECT_FALSE(built.models.empty()) << built.refusal;
  Made made{make_sweep(o.from, o.to, o.step), {}};
  if (!built.models.empty()) {
    made.model = sweep_model(built.models.front(), made.sweep, o.model, o.segments);
  }
  return made;
}

// The bands follow one another from the sweep's first frequency to its
// last.
void expect_the_whole_sweep(const Made& m) {
  std::size_t next = 0;
  for (const ModelBand& band : m.model.bands) {
    EXPECT_EQ(band.first, next);
    EXPECT_GT(band.count, 0U);
    next = band.first + band.count;
  }
  EXPECT_EQ(next, m.sweep.frequencies.size());
}

// What is refused for its size is the matrix nec2c would solve: 60/60
// radials at 100 MHz in 0.03-inch wire are 4025 segments in all at the top
// of the sweep but 72 in each of the 60 like sectors the symmetric model
// solves; only the full model of them is too large.
TEST(SweepModel, WhatIsRefusedForItsSizeIsTheMatrixSolved) {
  const std::vector<std::string_view> design{"--fmin", "100", "--disc",   "60",
                                             "--cone", "60",  "--radius", "0.03"};
  const Made symmetric = made_for(design);
  EXPECT_EQ(symmetric.model.description, "60-fold symmetric, graded segments");
  EXPECT_EQ(solved_size_refusal(symmetric.model), "");
  std::vector<std::string_view> full = design;
  full.insert(full.end(), {"--model", "full"});
  EXPECT_EQ(solved_size_refusal(made_for(full).model),
            "its full model would have 4025 segments in one matrix, more than 4000 that a run "
            "can solve in reasonable time and memory. Use fewer radials or a larger Cmin.");
}

// Every band's deck is cut for its top: the radials' segments grow up to a
// wavelength there over radial_segments_per_wavelength, so the bands from the top down have ever
// fewer segments (neighbours with as many are one band); the full model is
// cut in the same bands.
TEST(SweepModel, BandsAreCutForTheirTops) {
  struct Case {
    std::vector<std::string_view> args;
    int sectors;
    std::string_view description;
  };
  const Case cases[] = {
      {{"--fmin", "100", "--disc", "16", "--cone", "16"}, 16, "16-fold symmetric, graded segments"},
      {{"--fmin", "100", "--disc", "16", "--cone", "16", "--model", "full"},
       1,
       "full (--model full)"},
      {{"--fmin", "100", "--disc", "3", "--cone", "6"},
       1,
       "full, since 3 disc radials and 6 cone radials make only 3 like sectors, and it takes 4 "
       "or more to picture the hub"},
      {{"--fmin", "7", "--disc", "8", "--cone", "8", "--radius", "0.03937"},
       8,
       "8-fold symmetric, graded segments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    const Made m = made_for(c.args);
    expect_the_whole_sweep(m);
    EXPECT_EQ(m.model.description, c.description);
    ASSERT_GT(m.model.bands.size(), 5U);
    int above = 1 << 30;
    for (auto band = m.model.bands.rbegin(); band != m.model.bands.rend(); ++band) {
      const double highest = m.sweep.frequencies[band->first + band->count - 1];
      SCOPED_TRACE(highest);
      EXPECT_EQ(band->model.sectors, c.sectors);
      EXPECT_EQ(band->model.top_mhz, highest) << "cut for the band's top";
      EXPECT_EQ(band->model.longest_segment,
                wavelength_inches(highest) / radial_segments_per_wavelength);
      EXPECT_LT(band->model.total_segments, above) << "neighbours with as many are one band";
      above = band->model.total_segments;
    }
    EXPECT_EQ(m.model.bands.back().model.top_mhz, m.sweep.frequencies.back());
  }
}

// --segments equal: one deck for the whole sweep, its radials' segments no
// longer than S.
TEST(SweepModel, EqualSegmentsAreOneBand) {
  const Made m = made_for({"--fmin", "100", "--disc", "16", "--cone", "16", "--segments", "equal"});
  expect_the_whole_sweep(m);
  ASSERT_EQ(m.model.bands.size(), 1U);
  const WireModel& model = m.model.bands[0].model;
  EXPECT_EQ(model.sectors, 16);
  EXPECT_EQ(model.longest_segment, model.design.s);
  EXPECT_EQ(m.model.description, "16-fold symmetric, equal segments (--segments equal)");
  EXPECT_EQ(solved_size_refusal(m.model), "");
  // Segments of at most S on radials a hundred thousand times longer: far
  // more than graded ones, refused before a wire of them is made.
  const Made fine = made_for({"--fmin", "1", "--cmin", "1e-3", "--radius", "1e-5", "--to", "11",
                              "--step", "1", "--segments", "equal"});
  EXPECT_EQ(solved_size_refusal(fine.model),
            "a sector of its model would have 24995212 segments in one matrix with --segments "
            "equal, more than 4000 that a run can solve in reasonable time and memory. Leave out "
            "--segments equal.");
}

// A sweep of its own: the bands are the sweep's, from its top down.
TEST(SweepModel, BandsFollowTheSweep) {
  const Made m = made_for({"--fmin", "100", "--disc", "8", "--cone", "8", "--from", "300", "--to",
                           "400", "--step", "1"});
  expect_the_whole_sweep(m);
  ASSERT_EQ(m.model.bands.size(), 3U) << "400 down to 348, to 303, and 300 to 302";
  EXPECT_EQ(m.model.bands[2].first, 48U);
  EXPECT_EQ(m.model.bands[2].model.top_mhz, 400);
  EXPECT_EQ(m.model.bands[1].model.top_mhz, 347);
}

// only_at cuts each band into its runs of the frequencies asked, each on the
// band's own model; the band's average gain test goes with the run that
// holds its frequency, and is dropped where that is not asked.
TEST(SweepModel, OnlyAtKeepsTheTestWithItsFrequency) {
  const Made m = made_for({"--fmin", "100", "--disc", "8", "--cone", "8", "--from", "300", "--to",
                           "310", "--step", "1"});
  ASSERT_EQ(m.model.bands.size(), 1U);
  SweepModel model = m.model;
  model.bands[0].average = BandAverage{{0, 5, 10}, average_gain_grid(8)};
  struct Run {
    std::size_t first;
    std::size_t count;
    std::vector<std::size_t> average;  // empty: none
  };
  struct Case {
    std::string_view at;  // '+' for a frequency asked
    std::vector<Run> want;
    std::string_view why;
  };
  const Case cases[] = {
      {"+++++++++++", {{0, 11, {0, 5, 10}}}, "the whole band: the whole test"},
      {"++...+...++", {{0, 2, {0}}, {5, 1, {5}}, {9, 2, {10}}}, "each run its own"},
      {".++++.++++.", {{1, 4, {}}, {6, 4, {}}}, "none asked: none kept"},
      {"...+++++...", {{3, 5, {5}}}, "the middle alone"},
      {"...........", {}, "nothing asked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<bool> at;
    for (const char a : c.at) {
      at.push_back(a == '+');
    }
    const SweepModel only = only_at(model, at);
    ASSERT_EQ(only.bands.size(), c.want.size());
    for (std::size_t b = 0; b < c.want.size(); ++b) {
      SCOPED_TRACE(b);
      const ModelBand& band = only.bands[b];
      EXPECT_EQ(band.first, c.want[b].first);
      EXPECT_EQ(band.count, c.want[b].count);
      EXPECT_EQ(band.model.total_segments, model.bands[0].model.total_segments);
      if (c.want[b].average.empty()) {
        EXPECT_FALSE(band.average);
      } else {
        ASSERT_TRUE(band.average);
        EXPECT_EQ(band.average->at, c.want[b].average);
        EXPECT_EQ(band.average->grid.phi_count, model.bands[0].average->grid.phi_count);
        EXPECT_TRUE(band.average->grid.averaged);
      }
    }
  }
}

// gathered_at numbers the frequencies asked by their places among them, as
// a sweep of them alone would: each band one band over its frequencies
// asked, whatever lay between them, its test at the places of the test's
// frequencies asked.
TEST(SweepModel, GatheredAtKeepsTheTestAtItsPlace) {
  const Made two = made_for({"--fmin", "110", "--disc", "16", "--cone", "16", "--from", "100",
                             "--to", "150", "--step", "25"});
  ASSERT_EQ(two.model.bands.size(), 2U);
  SweepModel tops = two.model;
  tops.bands[0].average = BandAverage{{1}, average_gain_grid(16)};
  tops.bands[1].average = BandAverage{{2}, average_gain_grid(16)};
  const Made one = made_for({"--fmin", "100", "--disc", "8", "--cone", "8", "--from", "300", "--to",
                             "310", "--step", "1"});
  ASSERT_EQ(one.model.bands.size(), 1U);
  SweepModel ends = one.model;
  ends.bands[0].average = BandAverage{{0, 5, 10}, average_gain_grid(8)};
  struct Band {
    std::size_t first;
    std::size_t count;
    std::size_t of;                    // the band of model it is cut from
    std::vector<std::size_t> average;  // empty: none
  };
  struct Case {
    const SweepModel& model;
    std::vector<std::size_t> at;
    std::vector<Band> want;
    std::string_view why;
  };
  const Case cases[] = {
      {tops, {0, 1, 2}, {{0, 2, 0, {1}}, {2, 1, 1, {2}}}, "every frequency: as the model is"},
      {tops, {0, 2}, {{0, 1, 0, {}}, {1, 1, 1, {1}}}, "a top not asked: its test dropped"},
      {tops, {2}, {{0, 1, 1, {0}}}, "the second band alone, first in the gathered sweep"},
      {ends, {0, 3, 5, 9}, {{0, 4, 0, {0, 2}}}, "gaps closed, the test at its places"},
      {tops, {}, {}, "nothing asked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const SweepModel gathered = gathered_at(c.model, c.at);
    EXPECT_EQ(gathered.description, c.model.description);
    ASSERT_EQ(gathered.bands.size(), c.want.size());
    for (std::size_t b = 0; b < c.want.size(); ++b) {
      SCOPED_TRACE(b);
      const ModelBand& band = gathered.bands[b];
      EXPECT_EQ(band.first, c.want[b].first);
      EXPECT_EQ(band.count, c.want[b].count);
      EXPECT_EQ(band.model.total_segments, c.model.bands[c.want[b].of].model.total_segments);
      EXPECT_EQ(band.average ? band.average->at : std::vector<std::size_t>{}, c.want[b].average);
    }
  }
}

}  // namespace
}  // namespace varnolt::sim
