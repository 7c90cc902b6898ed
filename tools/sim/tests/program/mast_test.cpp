// SPDX-License-Identifier: MIT
// varnolt-sim as a builder runs it. The mast and the coax below the
// antenna, and a choke on the coax (through the real nec2c, skipped where
// it is not installed, except in CI).
#include "program/program_harness.h"

namespace {

using namespace varnolt_sim_test;

// The coax's column: the last figure of each row of the table.
double coax_current_at(const std::string& table, std::string_view mhz) {
  const std::size_t row = table.find("\n   " + std::string(mhz) + " ");
  if (row == std::string::npos) {
    return -1;
  }
  const std::size_t end = table.find('\n', row + 1);
  const std::size_t last = table.rfind(' ', end);
  return std::stod(table.substr(last + 1, end - last - 1));
}

// The 100 MHz design on a 2 m mast at 200 MHz, where the mast carries the
// most common-mode current: a third of the feed's without a choke, a few
// per cent with 500 ohms at the cone's tips.
TEST_F(RealNec2c, AChokeAtTheTipsKeepsTheCurrentOffTheMast) {
  const char* path = std::getenv("PATH");
  const Folder tmp;
  const std::vector<std::string> at_200{"--fmin", "100",    "--from", "200",    "--to",
                                        "200",    "--jobs", "1",      "--mast", "2m"};
  const ProgramRun bare = run({at_200, path, tmp.path, {}});
  ASSERT_EQ(bare.status, 0) << bare.err;
  EXPECT_NE(bare.out.find("Model: full, since the mast and the coax stand on the axis, which the "
                          "symmetric model's sectors cannot hold\n"
                          "Mast: 2 m (78.7402 in) mast of 1 in, joined to the cone, the coax's "
                          "shield down the axis inside the cone; Icoax/Ifeed is the coax's "
                          "common-mode current below the cone over the feed's\n"
                          "       MHz         R ohms         X ohms      VSWR  Icoax/Ifeed\n"),
            std::string::npos)
      << bare.out;
  std::vector<std::string> choked = at_200;
  choked.insert(choked.end(), {"--choke", "500"});
  const ProgramRun with_choke = run({choked, path, tmp.path, {}});
  ASSERT_EQ(with_choke.status, 0) << with_choke.err;
  const double without = coax_current_at(bare.out, "200.000");
  const double with = coax_current_at(with_choke.out, "200.000");
  EXPECT_GT(without, 0.2) << bare.out;
  EXPECT_LT(without, 0.5);
  EXPECT_GT(with, 0.0) << with_choke.out;
  EXPECT_LT(with, without / 3) << with_choke.out;
}

// --check solves the model at twice the segment density, whose graded
// radials are many more wires: the choke and the coax's current stay on the
// coax's own segments there, so the check solves and reads a small
// difference (a choke left on a disc radial read 17.5 %; a current asked of
// a segment the radial piece has not, an engine failure).
TEST_F(RealNec2c, TheConvergenceCheckOfAMastKeepsItsChokeOnTheCoax) {
  const char* path = std::getenv("PATH");
  const Folder tmp;
  struct Case {
    std::vector<std::string> choke;
    std::string_view why;
  };
  const Case cases[] = {
      {{"--choke", "500"}, "at the cone's tips, on the mast's first segment"},
      {{"--choke", "500", "--choke-at", "1in"}, "on the shield inside the cone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> args{"--fmin", "146", "--from", "140", "--to",   "160", "--step", "10",
                                  "--jobs", "2",   "--mast", "2m",  "--check"};
    args.insert(args.end(), c.choke.begin(), c.choke.end());
    const ProgramRun r = run({args, path, tmp.path, {}});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("failed"), std::string::npos) << r.err;
    const std::string check =
        "Convergence check: at twice the segment density the VSWR differs by at most ";
    const std::size_t at = r.out.find(check);
    ASSERT_NE(at, std::string::npos) << r.out;
    const double percent = std::stod(r.out.substr(at + check.size()));
    EXPECT_LT(percent, 5.0) << r.out;
  }
}

// An engine that prints no current for the coax's segment has not solved
// what was asked: the frequency fails, as one without its pattern does.
TEST(MastOptions, AnOutputWithoutTheCoaxsCurrentIsRefused) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  std::vector<std::string> args{"--fmin", "100", "--jobs", "1", "--mast", "2m"};
  args.insert(args.end(), at_126_and_131.begin(), at_126_and_131.end());
  const ProgramRun r = run({args, engine.path(), tmp.path, {}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "varnolt-sim: nec2c failed at 126 MHz: its output has no current for the coax's "
            "segment below the cone\n"
            "varnolt-sim: not solved: 126, 131 MHz\n");
}

// A mast too short for one segment of 2 mast radii is refused by its
// length, not as a mast too thick: --mast is what was mistyped.
TEST(MastOptions, AMastTooShortForItsSegmentIsRefusedByItsLength) {
  const ProgramRun r = run({"--fmin", "146", "--to", "500", "--mast", "1e-9in"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "varnolt-sim: cannot model 4 disc / 8 cone radials: a mast of 1e-09 in (--mast) is "
            "shorter than one segment of at least 2 mast radii (1 in); give a longer --mast or a "
            "thinner --mast-diameter\n");
  EXPECT_EQ(r.out, "");
}

TEST(MastOptions, TheMastsOptionsGoWithIt) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--choke", "500"}, "--choke describes the mast: give --mast LENGTH as well"},
      {{"--mast-insulated"}, "--mast-insulated describes the mast: give --mast LENGTH as well"},
      {{"--mast", "2m", "--choke-at", "30"},
       "--choke-at places the choke: give --choke OHMS as well"},
      {{"--mast", "2 yd"},
       "--mast takes a length above 0 in inches, or with its unit, one of in, \", mm, cm, m, ft or "
       "' (such as 2m, 6ft or 80), not \"2 yd\""},
      {{"--mast", "2m", "--choke", "-5"},
       "--choke takes the choke's impedance in ohms, above 0 (such as 500), not \"-5\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    expect_refused(c.args, c.error);
  }
}

}  // namespace
