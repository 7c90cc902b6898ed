// SPDX-License-Identifier: MIT
// varnolt-sim as a builder runs it. The mast and the coax below the
// antenna, and a choke on the coax (through the real nec2c, skipped where
// it is not installed, except in CI).
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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

// A run's CSV table by column: each column's name and its figures, row by
// row.
std::map<std::string, std::vector<double>> csv_columns(const std::string& csv) {
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);
  std::vector<std::string> names;
  std::istringstream heading(line);
  for (std::string name; std::getline(heading, name, ',');) {
    names.push_back(name);
  }
  std::map<std::string, std::vector<double>> columns;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::size_t i = 0;
    for (std::string f; std::getline(fields, f, ','); ++i) {
      EXPECT_LT(i, names.size()) << line;
      if (i < names.size()) {
        columns[names[i]].push_back(std::stod(f));
      }
    }
  }
  return columns;
}

// The model check's line of a run's report, with its break.
std::string model_check_line(const std::string& report) {
  const std::size_t at = report.find("Model check: ");
  if (at == std::string::npos) {
    return "";
  }
  return report.substr(at, report.find('\n', at) + 1 - at);
}

// NEC's average gain test holds on the lossless structure: a choke's real
// loss is not the model's error. With a 500-ohm choke the test reads the
// same as on the same wires without it (it read 0.30 dB less at 140 MHz,
// and --pattern's gains there were raised by as much), and the line says
// the choke was left out; the run keeps it, in its VSWR and its raw gains.
// The test on a band's own deck (free space, no pattern) and on decks of
// its own (--pattern, a ground).
TEST_F(RealNec2c, TheAverageGainTestLeavesTheChokeOut) {
  const char* path = std::getenv("PATH");
  const Folder tmp;
  struct Case {
    std::vector<std::string> args;
    std::string bare_words;   // what the line says the test left out without the choke
    std::string choke_words;  // and with it
    std::string_view why;
  };
  const Case cases[] = {
      {{},
       "",
       ", solved without its choke (the test needs the structure lossless)",
       "in free space, where the band's own deck would solve the test"},
      {{"--pattern"},
       "",
       ", solved without its choke (the test needs the structure lossless)",
       "with a pattern, on the test's own decks, whose average adjusts the gains"},
      {{"--pattern", "--ground", "average", "--height", "3m"},
       ", solved in free space (the test needs it)",
       ", solved in free space and without its choke (the test needs both)",
       "over a ground"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> args{"--fmin", "146", "--disc", "4",   "--cone", "8",
                                  "--mast", "1m",  "--from", "140", "--to",   "150",
                                  "--step", "10",  "--jobs", "2",   "--csv"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramRun bare = run({args, path, tmp.path, {}});
    ASSERT_EQ(bare.status, 0) << bare.err;
    args.insert(args.end(), {"--choke", "500"});
    const ProgramRun choked = run({args, path, tmp.path, {}});
    ASSERT_EQ(choked.status, 0) << choked.err;
    std::string want = model_check_line(bare.err);
    const std::size_t grade = want.rfind(": ");
    ASSERT_NE(grade, std::string::npos) << bare.err;
    ASSERT_EQ(want.substr(grade - c.bare_words.size(), c.bare_words.size()), c.bare_words) << want;
    want.replace(grade - c.bare_words.size(), c.bare_words.size(), c.choke_words);
    EXPECT_EQ(model_check_line(choked.err), want) << choked.err;

    const auto without = csv_columns(bare.out);
    const auto with = csv_columns(choked.out);
    ASSERT_EQ(with.at("vswr").size(), 2U) << choked.out;
    ASSERT_EQ(without.at("vswr").size(), 2U) << bare.out;
    EXPECT_GT(with.at("vswr")[0], 1.01 * without.at("vswr")[0])
        << "the choke's loss is in the run:\n"
        << choked.out << bare.out;
    if (!with.contains("peak_dbi")) {
      continue;
    }
    for (std::size_t k = 0; k < 2; ++k) {
      SCOPED_TRACE(with.at("mhz")[k]);
      EXPECT_NE(with.at("raw_peak_dbi")[k], without.at("raw_peak_dbi")[k]) << choked.out;
      // The same average adjusts both runs' gains; each figure is to
      // hundredths.
      for (const auto& [adjusted, raw] : {std::pair{"peak_dbi", "raw_peak_dbi"},
                                          std::pair{"low_angle_dbi", "raw_low_angle_dbi"}}) {
        EXPECT_NEAR(with.at(adjusted)[k] - with.at(raw)[k],
                    without.at(adjusted)[k] - without.at(raw)[k], 0.0101)
            << adjusted << "\n"
            << choked.out << bare.out;
      }
    }
  }
  EXPECT_TRUE(empty_folder(tmp.path));
}

// The wire card of a deck's mast, the last GW card, split into its fields.
std::vector<std::string> mast_card(const std::string& deck) {
  const std::size_t gm = deck.find("\nGM ");
  const std::size_t at = deck.rfind("\nGW ", gm) + 1;
  std::istringstream card(deck.substr(at, deck.find('\n', at) - at));
  std::vector<std::string> fields;
  for (std::string f; card >> f;) {
    fields.push_back(f);
  }
  return fields;
}

// Every 146 MHz design on a mast was refused at the default sweep's top
// ("a mast of 1 in is too thick ... at 1460 MHz"): the default diameter is
// now the thickest that fits, and a mast that reaches the ground stands on
// it (it was refused: "its mast's foot ... would reach the ground").
TEST(MastOptions, TheDefaultMastFitsTheRunAndMayStandOnTheGround) {
  const ProgramRun fits = run({"--fmin", "146", "--mast", "2m", "--deck"});
  ASSERT_EQ(fits.status, 0) << fits.err;
  EXPECT_NE(fits.out.find("CM with a 2 m (78.7402 in) mast of 0.75 in (1 in is too thick for its "
                          "segments at 1460 MHz; --mast-diameter sets another),\n"),
            std::string::npos)
      << fits.out;
  EXPECT_EQ(mast_card(fits.out).back(), "0.375");

  const ProgramRun given = run({"--fmin", "146", "--mast", "2m", "--mast-diameter", "1in"});
  EXPECT_EQ(given.status, 2);
  EXPECT_EQ(given.err,
            "varnolt-sim: cannot model 4 disc / 8 cone radials: a mast of 1 in is too thick for "
            "segments of at most a tenth of a wavelength at 1460 MHz (0.8084 in) and at least 2 "
            "mast radii; give a thinner --mast-diameter or a lower --to\n")
      << "a diameter given is refused as before";

  const ProgramRun grounded = run({"--fmin", "146", "--to", "440", "--ground", "average",
                                   "--height", "2m", "--mast", "3m", "--deck"});
  ASSERT_EQ(grounded.status, 0) << grounded.err;
  const std::vector<std::string> card = mast_card(grounded.out);
  ASSERT_EQ(card.size(), 10U) << grounded.out;
  const std::string gm_card = "\nGM 0 0 0 0 0 0 0 ";
  const std::size_t gm = grounded.out.find(gm_card) + gm_card.size();
  ASSERT_NE(gm, std::string::npos + gm_card.size());
  const std::string lift = grounded.out.substr(gm, grounded.out.find('\n', gm) - gm);
  EXPECT_EQ(card[8], "-" + lift) << "the mast's foot where GM lifts it to the ground";
  EXPECT_NE(grounded.out.find("\nGE 1\n"), std::string::npos) << "which joins it there";
  EXPECT_NE(grounded.out.find("inside the cone; grounded,\nCM its foot on the ground, modelled "
                              "78.74 in long\n"),
            std::string::npos)
      << grounded.out;
}

// A grounded mast as nec2c solves it, at three frequencies: the deck's
// mast ends on the ground, which nec2c joins it to (the segment's own
// number after it in the segmentation data), and the run's Mast line says
// it stands there.
TEST_F(RealNec2c, AMastStandsOnTheGround) {
  const char* path = std::getenv("PATH");
  const Folder tmp;
  const std::vector<std::string> args{"--fmin", "146", "--from",   "140",     "--to",     "440",
                                      "--step", "150", "--ground", "average", "--height", "2m",
                                      "--mast", "2m",  "--jobs",   "2"};
  const ProgramRun r = run({args, path, tmp.path, {}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Mast: 2 m (78.7402 in) mast of 1 in, joined to the cone, the coax's "
                       "shield down the axis inside the cone; grounded, its foot on the ground; "
                       "Icoax/Ifeed is the coax's common-mode current below the cone over the "
                       "feed's\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("failed"), std::string::npos) << r.out;

  std::vector<std::string> deck_args = args;
  deck_args.emplace_back("--deck");
  const ProgramRun deck = run({deck_args, path, tmp.path, {}});
  ASSERT_EQ(deck.status, 0) << deck.err;
  const std::string solved = nec2c_output_of(deck.out.substr(0, deck.out.find("EN\n") + 3));
  const std::vector<std::string> card = mast_card(deck.out);
  ASSERT_EQ(card.size(), 10U);
  // The mast's last segment's row: its number, centre, length, angles and
  // radius, then I- I I+ and its tag.
  const std::string& tag = card[1];
  std::istringstream lines(solved.substr(solved.find("SEGMENTATION DATA")));
  std::vector<std::string> last;
  for (std::string line; std::getline(lines, line) && line.find("- - -") == std::string::npos;) {
    std::istringstream row(line);
    std::vector<std::string> fields;
    for (std::string f; row >> f;) {
      fields.push_back(f);
    }
    if (fields.size() == 12 && fields.back() == tag) {
      last = fields;
    }
  }
  ASSERT_EQ(last.size(), 12U) << solved;
  EXPECT_EQ(last[10], last[0]) << "the foot's segment joined to the ground";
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
