// SPDX-License-Identifier: MIT
// varnolt-sim as a builder runs it. The deck for other NEC2 programs:
// the whole structure, solved by nec2c as such a program would, gives the
// impedance the program reports, 8/8 radials at 200 and 400 MHz (through the real nec2c, skipped
// where it is not installed, except in CI).
#include <complex>

#include "program/program_harness.h"

namespace {

using namespace varnolt_sim_test;

struct Reported {
  double mhz;
  std::complex<double> z;
};

// Reads the first three columns of the program's --csv output as frequency, R and X, and ignores
// any columns after them. A line that does not begin with three numbers is skipped without a word,
// so callers must check how many rows came back.
std::vector<Reported> csv_impedances(const std::string& csv) {
  std::vector<Reported> rows;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);  // the heading
  while (std::getline(in, line)) {
    double f = 0;
    double r = 0;
    double x = 0;
    if (std::sscanf(line.c_str(), "%lf,%lf,%lf", &f, &r, &x) == 3) {
      rows.push_back({f, {r, x}});
    }
  }
  return rows;
}

// Compares two routes to one impedance: what the program reports from its own run, and what nec2c
// gives when handed the file from --nec directly.
TEST_F(RealNec2c, TheNecDeckGivesTheImpedanceTheProgramReports) {
  struct Case {
    std::vector<std::string> model;
    // The largest difference allowed, as a fraction of the reported impedance's magnitude and
    // taken on the complex values, so an error in X counts as much as one in R. For 50 ohms, 0.02
    // allows 1 ohm and 0.002 allows 0.1 ohm.
    double within;
    std::string_view why;
  };
  const Case cases[] = {
      {{}, 0.02, "the symmetric model that the program solves, against the whole structure"},
      {{"--model", "full"},
       0.002,
       "the full model: the same structure, cut once for the sweep's top where the run cuts "
       "each band for its own"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const char* path = std::getenv("PATH");
    const Folder tmp;
    const Folder files;
    const std::string nec = files.path + "/discone.nec";
    // From 200 to 400 MHz in steps of 200 is two frequencies, which is why the FR card below reads
    // 2, 200, 200 and two tables are expected.
    std::vector<std::string> args{"--fmin", "100",    "--disc", "8",     "--cone",
                                  "8",      "--from", "200",    "--to",  "400",
                                  "--step", "200",    "--csv",  "--nec", nec};
    args.insert(args.end(), c.model.begin(), c.model.end());
    const ProgramRun r = run({args, path, tmp.path, {}});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string deck = read_file(nec);
    // A GR card would have the solver build the structure by rotating one sector; the whole
    // structure must come with its wires written out.
    EXPECT_EQ(deck.find("GR "), std::string::npos) << "no sectors";
    const std::size_t first_source = deck.find("\nEX 0 ");
    EXPECT_NE(first_source, std::string::npos);
    // Starting one past the first match finds a second EX card of any kind, if there is one.
    EXPECT_EQ(deck.find("\nEX", first_source + 1), std::string::npos) << "one source";
    EXPECT_NE(deck.find("\nFR 0 2 0 0 200 200\n"), std::string::npos) << "the sweep";
    const std::vector<Reported> reported = csv_impedances(r.out);
    const varnolt::sim::NecOutput solved = solved_by_nec2c(deck);
    // These sizes are asserted, not just expected, because the loop below indexes both lists.
    ASSERT_EQ(reported.size(), 2U);
    ASSERT_EQ(solved.tables.size(), 2U);
    for (std::size_t k = 0; k < 2; ++k) {
      const auto& source = solved.tables[k].sources;
      // With a single source its R and X are the feed impedance as they stand, with no parallel
      // sources to combine.
      ASSERT_EQ(source.size(), 1U);
      const std::complex<double> z(source.front().r, source.front().x);
      EXPECT_LT(std::abs(z - reported[k].z) / std::abs(reported[k].z), c.within)
          << reported[k].mhz << " MHz: nec2c " << z << ", the program " << reported[k].z;
    }
  }
}

TEST(NecDeck, SymmetricDecksSayWhatTheyAreAndPointToTheWholeOne) {
  const ProgramRun r = run(std::vector<std::string>{"--fmin", "100", "--disc", "16", "--cone", "16",
                                                    "--from", "200", "--to", "200", "--deck"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // output begins with these two comment cards.
  EXPECT_EQ(r.out.rfind("CM varnolt-sim: disc-cone for Fmin 100.000 MHz, 16 disc and 16 cone "
                        "radials; one sector of the symmetric model with its sources,\n"
                        "CM which varnolt-sim solves and sums: for another NEC2 program, --nec "
                        "FILE writes the whole structure\n",
                        0),
            0U)
      << r.out.substr(0, 300);
  const ProgramRun misnamed = run(std::vector<std::string>{"--fmin", "100", "--nec", "d.txt"});
  EXPECT_EQ(misnamed.status, 2);
  EXPECT_EQ(misnamed.err,
            "varnolt-sim: --nec takes a file name that ends in .nec (it writes a NEC2 deck), not "
            "\"d.txt\"; see varnolt-sim --help\n");
}

// The whole deck solves the frequencies the run solved: one of --at off the
// sweep's steps after an FR card of its own, between its neighbours'.
TEST(NecDeck, TheWholeDeckSolvesTheRunsFrequencies) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const Folder out;
  const std::string deck = out.path + "/whole.nec";
  const ProgramRun r = run({{"--fmin", "100", "--from", "100", "--to", "110", "--step", "10",
                             "--pattern-svg", out.path + "/p.svg", "--at", "105", "--nec", deck},
                            engine.path(),
                            tmp.path,
                            {}});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string frequencies;
  std::istringstream in(read_file(deck));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("FR ", 0) == 0) {
      frequencies += line + "\n";
    }
  }
  // Each card asks for one frequency. The sweep's 100 and 110 MHz would fit on one card of two
  // steps, but 105 has to come between them, so the sweep is split around it; its own card has a
  // step of 0.
  EXPECT_EQ(frequencies, "FR 0 1 0 0 100 10\nFR 0 1 0 0 105 0\nFR 0 1 0 0 110 10\n");
}

// The deck written for another NEC2 program keeps, in its comments, the
// rules its model breaks with their tags and segments, which the console
// says only in the builder's words (without --verbose).
TEST(NecDeck, TheFileKeepsTheRulesItsModelBreaks) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const Folder files;
  const std::string nec = files.path + "/thick.nec";
  const ProgramRun r =
      run({{"--fmin", "100", "--radius", "0.125", "--from", "100", "--to", "100", "--nec", nec},
           engine.path(),
           tmp.path,
           {}});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string deck = read_file(nec);
  const std::size_t rule = deck.find("\nCM warning: segments shorter than 8 wire radii, ");
  EXPECT_NE(rule, std::string::npos) << deck.substr(0, 2000);
  EXPECT_LT(rule, deck.find("\nCE\n")) << "among the comments";
  EXPECT_EQ(r.rule_warnings.find("tags"), std::string::npos) << r.rule_warnings;
  EXPECT_NE(r.rule_warnings.find("varnolt-sim: warning: the tube is thick for "), std::string::npos)
      << r.rule_warnings;
}

}  // namespace
