// SPDX-License-Identifier: MIT
// varnolt-sim solving a sweep where its curve needs it: what the table, the
// CSV and the summary say of the rows it interpolated, and --solve-every,
// which solves every row and writes what a run that interpolates nothing
// writes.
#include <regex>

#include "program/program_harness.h"

namespace {

using namespace varnolt_sim_test;

// The rows of a table that end in the mark of an interpolated row, and
// those that do not.
std::pair<std::size_t, std::size_t> marked_and_not(const std::string& table) {
  std::size_t marked = 0;
  std::size_t solved = 0;
  const std::regex row(R"(^ +[0-9]+\.[0-9]+ +-?[0-9.]+ +-?[0-9.]+ +[0-9.inf]+( \*)?$)");
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_match(line, m, row)) {
      ++(m[1].matched ? marked : solved);
    }
  }
  return {marked, solved};
}

TEST(Program, InterpolatedRowsAreMarkedAndCounted) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const std::vector<std::string> design{"--fmin", "100", "--disc", "4", "--cone", "8"};
  const ProgramRun sampled = run({design, engine.path(), tmp.path, {"RIPPLE_OHMS=20"}});
  ASSERT_EQ(sampled.status, 0) << sampled.err;
  const auto [marked, solved] = marked_and_not(sampled.out);
  EXPECT_EQ(marked + solved, 185U);
  EXPECT_GT(marked, 0U);
  std::smatch line;
  ASSERT_TRUE(std::regex_search(
      sampled.out, line,
      std::regex("\nSampling: solved at ([0-9]+) of 185 frequencies; the others \\(marked \\*\\) "
                 "interpolated, their estimated error at most 0\\.[0-2][0-9] % in VSWR\n")))
      << sampled.out;
  EXPECT_EQ(std::stoul(line[1].str()), solved);

  std::vector<std::string> csv = design;
  csv.emplace_back("--csv");
  const ProgramRun sampled_csv = run({csv, engine.path(), tmp.path, {"RIPPLE_OHMS=20"}});
  ASSERT_EQ(sampled_csv.status, 0) << sampled_csv.err;
  EXPECT_EQ(sampled_csv.out.substr(0, sampled_csv.out.find('\n')), "mhz,r_ohms,x_ohms,vswr,solved");
  std::size_t no = 0;
  for (std::size_t at = sampled_csv.out.find(",no\n"); at != std::string::npos;
       at = sampled_csv.out.find(",no\n", at + 1)) {
    ++no;
  }
  EXPECT_EQ(no, marked) << "the CSV says no of the rows the table marks";

  csv.emplace_back("--solve-every");
  const ProgramRun every_csv = run({csv, engine.path(), tmp.path, {"RIPPLE_OHMS=20"}});
  ASSERT_EQ(every_csv.status, 0) << every_csv.err;
  EXPECT_EQ(every_csv.out.substr(0, every_csv.out.find('\n')), "mhz,r_ohms,x_ohms,vswr");
  EXPECT_EQ(every_csv.err.find("Sampling:"), std::string::npos) << every_csv.err;
}

// --solve-every writes, byte for byte, what a run writes that has nothing to
// interpolate: its table unmarked, its summary without a sampling line.
TEST(Program, SolveEveryWritesWhatARunThatInterpolatesNothingWrites) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  struct Case {
    std::vector<std::string> args;
    const char* why;
  };
  const Case cases[] = {
      {{"--fmin", "100", "--from", "126", "--to", "141", "--step", "5"},
       "a sweep of four frequencies: each band's deck solves them all at once"},
      {{"--fmin", "100", "--from", "126", "--to", "141", "--step", "5", "--csv"}, "its CSV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> every = c.args;
    every.emplace_back("--solve-every");
    const ProgramRun a = run({c.args, engine.path(), tmp.path, {"RIPPLE_OHMS=20"}});
    const ProgramRun b = run({every, engine.path(), tmp.path, {"RIPPLE_OHMS=20"}});
    EXPECT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(a.err, b.err);
  }
  // A long sweep solved at every frequency: nothing marked, no sampling line.
  const ProgramRun every = run({{"--fmin", "100", "--solve-every"}, engine.path(), tmp.path, {}});
  ASSERT_EQ(every.status, 0) << every.err;
  EXPECT_EQ(marked_and_not(every.out), std::make_pair(std::size_t{0}, std::size_t{185}));
  EXPECT_EQ(every.out.find("Sampling:"), std::string::npos);
}

}  // namespace
