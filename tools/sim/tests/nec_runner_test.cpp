/*
 * Tests the runner's helpers without starting the engine: dividing a sweep into runs, finding an
 * executable along a path list, and wording the progress line. Splitting and progress are checked
 * on plain numbers, while the path search needs real files with real permissions and so builds a
 * temporary folder tree, which it removes at the end.
 */
#include "nec_runner.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace varnolt::sim {
namespace {

TEST(NecRunner, SplitsTheSweepIntoNearlyEqualRuns) {
  struct Case {
    std::size_t count;
    unsigned jobs;
    std::vector<std::size_t> sizes;
    std::string_view why;
  };
  // The remainder goes to the first runs, one each: 185 = 15 * 12 + 5, so five runs of 13 come
  // before ten of 12.
  const Case cases[] = {
      {185, 15, {13, 13, 13, 13, 13, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12}, "the default sweep"},
      {185, 1, {185}, "one job takes all"},
      {3, 15, {1, 1, 1}, "never more runs than frequencies"},
      {10, 5, {2, 2, 2, 2, 2}, "an even split"},
      {0, 4, {}, "nothing to run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::vector<Chunk> chunks = split_sweep(c.count, c.jobs);
    ASSERT_EQ(chunks.size(), c.sizes.size());
    // Where the next run must start; with the sizes checked too, this rules out gaps and overlaps.
    std::size_t next = 0;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
      EXPECT_EQ(chunks[i].first, next) << "consecutive, in order";
      EXPECT_EQ(chunks[i].count, c.sizes[i]);
      next += chunks[i].count;
    }
  }
}

TEST(NecRunner, FindsAnExecutableOnThePath) {
  // A writable array, because mkdtemp replaces the X's in place.
  char pattern[] = "/tmp/varnolt-sim-path-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string root = pattern;
  std::filesystem::create_directories(root + "/a");
  std::filesystem::create_directories(root + "/b");
  std::filesystem::create_directories(root + "/c/nec2c");  // a folder of that name
  // Each temporary stream closes at the end of its statement, so the files are complete before the
  // search.
  std::ofstream(root + "/a/nec2c") << "not executable\n";
  std::ofstream(root + "/b/nec2c") << "#!/bin/sh\n";
  chmod((root + "/b/nec2c").c_str(), 0700);
  struct Case {
    std::string path;
    std::string want;
    std::string_view why;
  };
  // The unusable entry comes first in the two mixed paths, so the search has to go on past it.
  const Case cases[] = {
      {root + "/a:" + root + "/b", root + "/b/nec2c",
       "a file without execute permission is skipped"},
      {root + "/c:" + root + "/b", root + "/b/nec2c", "so is a folder"},
      {root + "/a", "", "none found"},
      {"", "", "an empty PATH is only the current folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(find_on_path("nec2c", c.path), c.want);
  }
  std::filesystem::remove_all(root);
}

TEST(NecRunner, ProgressLine) {
  struct Case {
    std::size_t done;
    std::size_t total;
    double elapsed;
    std::string_view want;
  };
  // Time left is elapsed / done * remaining: 30 s / 37 * 148 = 120 s. With none done there is no
  // rate to go by. The bar rounds down: 92 * 10 / 185 = 4.97 gives four marks.
  const Case cases[] = {
      {0, 185, 0.4, "[..........] 0/185 frequencies, estimating time left"},
      {37, 185, 30.0, "[##........] 37/185 frequencies, 2 min 0 s left"},
      {92, 185, 10.0, "[####......] 92/185 frequencies, 10 s left"},
      {185, 185, 75.0, "[##########] 185/185 frequencies, 0 s left"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(progress_line(c.done, c.total, c.elapsed, 10), c.want);
  }
}

}  // namespace
}  // namespace varnolt::sim
