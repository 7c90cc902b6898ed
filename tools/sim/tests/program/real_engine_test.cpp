// SPDX-License-Identifier: MIT
// varnolt-sim as a builder runs it. The real nec2c on short sweeps of small designs (skipped where
// it is not installed, except in CI).
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <tuple>

#include "cli/design_of.h"
#include "design/design_models.h"
#include "engine/simulation.h"
#include "model/model_checks.h"
#include "program/program_harness.h"
#include "report/model_check.h"

namespace {

using namespace varnolt_sim_test;

// The real engine on a coarse sweep of the 100 MHz design with 16 and 16
// radials: the VSWR at 200 MHz that a careful model gives is about 1.6.
TEST_F(RealNec2c, Sweep) {
  const char* path = std::getenv("PATH");
  const Folder tmp;
  const Folder plot;
  const std::string svg = plot.path + "/vswr.svg";
  const ProgramRun r = run({{"--fmin", "100", "--disc", "16", "--cone", "16", "--from", "150",
                             "--to", "250", "--step", "50", "--jobs", "3", "--csv", "--svg", svg},
                            path,
                            tmp.path,
                            {}});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<double> mhz;
  double at_200 = 0.0;
  for (const auto& [f, vswr] : csv_vswr(r.out)) {
    mhz.push_back(f);
    at_200 = f == 200 ? vswr : at_200;
  }
  EXPECT_EQ(mhz, (std::vector<double>{150, 200, 250})) << "in order across the three processes";
  EXPECT_GT(at_200, 1.3);
  EXPECT_LT(at_200, 2.0);
  EXPECT_EQ(r.err.find('\r'), std::string::npos) << "no progress bar when stderr is a file";
  EXPECT_NE(r.err.find("Worst VSWR inside the band"), std::string::npos)
      << "with --csv the summary goes to stderr:\n"
      << r.err;
  EXPECT_EQ(read_file(svg).rfind("<svg xmlns=", 0), 0U);
  EXPECT_TRUE(empty_folder(tmp.path)) << "the private folder is removed";
}

// A frequency of --at off the sweep's steps joins the sweep: nec2c solves
// it on the same deck as its neighbours, after an FR card of its own, and
// gives it the impedance it has when solved alone.
TEST_F(RealNec2c, AnAtFrequencyOffTheStepsIsSolvedAmongThem) {
  const char* path = std::getenv("PATH");
  const Folder tmp;
  const Folder plot;
  const std::string svg = plot.path + "/pattern.svg";
  const std::vector<std::string> design{"--fmin", "100",    "--disc", "8",    "--cone",
                                        "8",      "--jobs", "1",      "--csv"};
  std::vector<std::string> args = design;
  args.insert(args.end(), {"--from", "150", "--to", "250", "--step", "100", "--pattern-svg", svg,
                           "--at", "175"});
  const ProgramRun among = run({args, path, tmp.path, {}});
  ASSERT_EQ(among.status, 0) << among.err;
  args = design;
  args.insert(args.end(), {"--from", "175", "--to", "175", "--pattern-svg", svg});
  const ProgramRun alone = run({args, path, tmp.path, {}});
  ASSERT_EQ(alone.status, 0) << alone.err;
  const std::string row_175 = alone.out.substr(alone.out.find("\n175,") + 1);
  ASSERT_EQ(row_175.rfind("175,", 0), 0U) << alone.out;
  const std::size_t at_150 = among.out.find("\n150,");
  const std::size_t at_175 = among.out.find("\n" + row_175);
  const std::size_t at_250 = among.out.find("\n250,");
  EXPECT_LT(at_150, at_175) << among.out;
  EXPECT_LT(at_175, at_250) << among.out << "\nwant:\n" << row_175;
  EXPECT_NE(at_250, std::string::npos) << among.out;
}

// The symmetric model against the full one, through the real engine, at a
// few frequencies across the band: the VSWR within 0.5 % at each (0.1 %
// measured over the default sweeps of 4/8 to 24/12 radials, VHF and HF), thin
// wires included, which the full model solved alone before the feed was
// graded (2 % was the most it kept then).
TEST_F(RealNec2c, SymmetricModelAgreesWithTheFull) {
  const char* path = std::getenv("PATH");
  const struct {
    std::vector<std::string> design;
    const char* why;
  } cases[] = {
      {{"--fmin", "100", "--disc", "16", "--cone", "16", "--from", "150", "--to", "900", "--step",
        "250"},
       "16 sectors at VHF"},
      {{"--fmin", "100", "--disc", "6", "--cone", "12", "--from", "150", "--to", "900", "--step",
        "250"},
       "two cone radials in each of 6 sectors"},
      {{"--fmin", "7", "--disc", "8", "--cone", "8", "--radius", "0.03937", "--from", "7", "--to",
        "70", "--step", "21"},
       "2 mm wire at 7 MHz: S is 157 radii"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> args = c.design;
    args.insert(args.end(), {"--jobs", "4", "--csv"});
    std::vector<std::vector<std::pair<double, double>>> tables;
    for (const char* model : {"full", "symmetric"}) {
      const Folder tmp;
      std::vector<std::string> with_model = args;
      with_model.insert(with_model.end(), {"--model", model});
      const ProgramRun r = run({with_model, path, tmp.path, {}});
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err.find("Model: full") != std::string::npos, std::string(model) == "full")
          << r.err;
      tables.push_back(csv_vswr(r.out));
    }
    ASSERT_EQ(tables[0].size(), 4U);
    ASSERT_EQ(tables[1].size(), 4U);
    for (std::size_t k = 0; k < 4; ++k) {
      SCOPED_TRACE(tables[0][k].first);
      EXPECT_EQ(tables[1][k].first, tables[0][k].first);
      EXPECT_NEAR(tables[1][k].second / tables[0][k].second, 1.0, 0.005)
          << "full " << tables[0][k].second << ", symmetric " << tables[1][k].second;
    }
  }
}

// The impedance of each row of a --csv table: MHz, R and X.
std::vector<std::tuple<double, double, double>> csv_impedances(const std::string& out) {
  std::vector<std::tuple<double, double, double>> rows;
  std::istringstream lines(out);
  std::string line;
  std::getline(lines, line);  // the header
  while (std::getline(lines, line)) {
    double f = 0.0;
    double r = 0.0;
    double x = 0.0;
    char comma = 0;
    std::istringstream row(line);
    if (row >> f >> comma >> r >> comma >> x) {
      rows.emplace_back(f, r, x);
    }
  }
  return rows;
}

// Many sectors on long and short feeds, through the real engine: the
// symmetric model's impedance within 2 % of the full model's, or the
// symmetric model refused and the full one solved. On a long feed in thin
// wire (S 160 radii) the middle segments' junction tolerance reached past
// the sectors' feeds, a twentieth of a radius from the axis, and nec2c
// joined them from 25 sectors up (it failed or ran out of memory).
TEST_F(RealNec2c, ManySectorsAgreeWithTheFullModelOrAreRefused) {
  const char* path = std::getenv("PATH");
  const struct {
    std::vector<std::string> design;
    const char* why;
  } cases[] = {
      {{"--disc", "24", "--cone", "24", "--s", "0.8", "--wire", "30awg"}, "24 on a long feed"},
      {{"--disc", "25", "--cone", "25", "--s", "0.8", "--wire", "30awg"}, "25 on a long feed"},
      {{"--disc", "26", "--cone", "26", "--s", "0.8", "--wire", "30awg"}, "26 on a long feed"},
      {{"--disc", "32", "--cone", "32", "--s", "0.8", "--wire", "30awg"}, "32 on a long feed"},
      {{"--disc", "25", "--cone", "25"}, "25 on the default short feed"},
      {{"--disc", "32", "--cone", "32"}, "32 on the default short feed"},
      {{"--disc", "25", "--cone", "25", "--cmin", "0", "--s", "0.8", "--wire", "30awg"},
       "a point apex under a long feed"},
      {{"--disc", "32", "--cone", "32", "--cmin", "0", "--s", "0.3", "--wire", "24awg"},
       "a point apex under a short feed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> args{"--fmin", "100", "--from", "100", "--to", "150", "--step", "50"};
    args.insert(args.end(), c.design.begin(), c.design.end());
    args.insert(args.end(), {"--jobs", "2", "--csv", "--solve-every"});
    std::vector<std::vector<std::tuple<double, double, double>>> tables;
    bool refused = false;
    for (const char* model : {"full", "symmetric"}) {
      const Folder tmp;
      std::vector<std::string> with_model = args;
      with_model.insert(with_model.end(), {"--model", model});
      const ProgramRun r = run({with_model, path, tmp.path, {}});
      ASSERT_EQ(r.status, 0) << r.err;
      refused = r.err.find("Model: full, since") != std::string::npos;
      tables.push_back(csv_impedances(r.out));
    }
    ASSERT_EQ(tables[0].size(), 2U);
    ASSERT_EQ(tables[1].size(), 2U);
    for (std::size_t k = 0; k < 2; ++k) {
      const auto [f, r, x] = tables[0][k];
      const auto [f_sym, r_sym, x_sym] = tables[1][k];
      SCOPED_TRACE(f);
      EXPECT_EQ(f_sym, f);
      const double off = std::hypot(r_sym - r, x_sym - x) / std::hypot(r, x);
      EXPECT_TRUE(refused || off <= 0.02)
          << "full " << r << " " << x << ", symmetric " << r_sym << " " << x_sym;
    }
  }
}

// NEC's average gain test on the model of the 100 MHz design with 16/16
// radials, as the program builds it: its deck at the bottom and the top of
// the default sweep, in free space, the pattern over the whole sphere with
// averaging (XNDA 1001), must radiate what it is fed within 0.2 dB. The
// one-segment feed of 1/4-inch tube gave -0.5 dB; the graded feed in its
// tube gives +0.12 dB.
TEST_F(RealNec2c, TheModelPassesTheAverageGainTest) {
  const char* path = std::getenv("PATH");
  for (const char* mhz : {"80", "1000"}) {
    SCOPED_TRACE(mhz);
    const Folder tmp;
    const ProgramRun r = run(
        {{"--fmin", "100", "--disc", "16", "--cone", "16", "--from", mhz, "--to", mhz, "--deck"},
         path,
         tmp.path,
         {}});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string deck;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("FR ", 0) == 0 || line.rfind("XQ", 0) == 0 || line.rfind("EN", 0) == 0) {
        continue;
      }
      deck += line + "\n";
    }
    ASSERT_NE(deck.find("\nGE 0\n"), std::string::npos) << "free space";
    deck += "FR 0 1 0 0 " + std::string(mhz) + " 0\nRP 0 37 73 1001 0 0 5 5\nEN\n";
    const std::string out = nec2c_output_of(deck);
    const std::string label = "AVERAGE POWER GAIN:";
    const auto at = out.find(label);
    ASSERT_NE(at, std::string::npos) << out;
    const double gain = std::stod(out.substr(at + label.size()));
    const double db = 10 * std::log10(gain);
    EXPECT_LE(std::abs(db), 0.2) << "average gain " << gain << " (" << db << " dB)";
  }
}

// The real engine's pattern at Fmin: in free space the 100 MHz design's
// peak lies within 3 degrees of the horizon; over a perfect ground its
// image adds to the wave at a low angle, so the gain there is higher.
TEST_F(RealNec2c, PatternNearTheHorizon) {
  const char* path = std::getenv("PATH");
  const std::vector<std::string> args{"--fmin",    "100",         "--disc", "16",   "--cone", "16",
                                      "--from",    "100",         "--to",   "100",  "--step", "1",
                                      "--pattern", "--low-angle", "5",      "--csv"};
  const Folder tmp;
  const ProgramRun free = run({args, path, tmp.path, {}});
  ASSERT_EQ(free.status, 0) << free.err;
  std::vector<std::string> over = args;
  over.insert(over.end(), {"--ground", "perfect", "--height", "2m"});
  const ProgramRun perfect = run({over, path, tmp.path, {}});
  ASSERT_EQ(perfect.status, 0) << perfect.err;
  const auto in_free_space = csv_pattern(free.out);
  const auto over_perfect_ground = csv_pattern(perfect.out);
  ASSERT_EQ(in_free_space.size(), 1U);
  ASSERT_EQ(over_perfect_ground.size(), 1U);
  EXPECT_LE(std::abs(in_free_space[0][2]), 3.0) << "peak at " << in_free_space[0][2] << " degrees";
  EXPECT_GT(over_perfect_ground[0][3], in_free_space[0][3] + 2.0)
      << "at 5 degrees: " << over_perfect_ground[0][3] << " dBi over perfect ground, "
      << in_free_space[0][3] << " in free space";
}

// The known case: a horizontal half-wave dipole half a wavelength over a
// perfect ground has its first peak at 30 degrees, where its image's wave
// arrives in phase (a path half a wavelength longer, and the image
// reversed). 1 m is a wavelength at 299.792458 MHz.
TEST_F(RealNec2c, DipoleOverPerfectGroundPeaksAt30Degrees) {
  using namespace varnolt::sim;
  const PatternGrid cut = pattern_grid(GroundKind::perfect);
  const varnolt::sim::NecOutput out = solved_by_nec2c(
      "CM half-wave dipole along y, half a wavelength over a perfect ground\n"
      "CE\n"
      "GW 1 21 0 -0.24 0.5 0 0.24 0.5 0.001\n"
      "GE 1\n"
      "GN 1\n"
      "EX 0 1 11 0 1 0\n"
      "FR 0 1 0 0 299.792458 0\n" +
      pattern_card(cut) + "EN\n");
  ASSERT_EQ(out.tables.size(), 1U);
  EXPECT_EQ(pattern_fault(out.tables[0].pattern, cut), "");
  const PatternSummary s = summarize_pattern(out.tables[0].pattern, 5.0);
  EXPECT_NEAR(s.peak_elevation, 30.0, 1.5);
  EXPECT_GT(s.peak_dbi, 7.0) << "a dipole's 2.15 dBi, and up to 6 dB from its image";
}

// The cut is fine enough for the height: a vertical half-wave dipole 13.25
// wavelengths over average ground (its lobes 2.2 degrees apart near the
// horizon), its peak read off the cut for that height within 0.2 degree
// and 0.1 dB of the one read off a cut ten times finer.
TEST_F(RealNec2c, ThePeakOfACutForTheHeightIsThatOfAFinerOne) {
  using namespace varnolt::sim;
  const PatternGrid cut = pattern_grid_over(GroundKind::real, 13.25);
  PatternGrid fine = cut;
  fine.count = (cut.count - 1) * 10 + 1;
  fine.theta_step = cut.theta_step / 10.0;
  std::vector<PatternSummary> peaks;
  for (const PatternGrid& c : {cut, fine}) {
    const NecOutput out = solved_by_nec2c(
        "CM vertical half-wave dipole, its centre 13 wavelengths over average ground\n"
        "CE\n"
        "GW 1 21 0 0 12.76 0 0 13.24 0.001\n"
        "GE 1\n"
        "GN 0 0 0 0 13 0.005\n"
        "EX 0 1 11 0 1 0\n"
        "FR 0 1 0 0 299.792458 0\n" +
        pattern_card(c) + "EN\n");
    ASSERT_EQ(out.tables.size(), 1U);
    EXPECT_EQ(pattern_fault(out.tables[0].pattern, c), "");
    peaks.push_back(summarize_pattern(out.tables[0].pattern, 5.0));
  }
  EXPECT_NEAR(peaks[0].peak_elevation, peaks[1].peak_elevation, 0.2);
  EXPECT_NEAR(peaks[0].peak_dbi, peaks[1].peak_dbi, 0.1);
}

// One cut stands for the whole round: on a radial and between two, the
// patterns of the symmetric model of the 100 MHz design with 4/8 radials
// (the fewest, where the difference is the largest) agree within 0.5 dB
// wherever the gain is within 20 dB of its peak.
TEST_F(RealNec2c, PatternIsRoundEnough) {
  using namespace varnolt::sim;
  const ParsedCommandLine p =
      parse_command_line({"--fmin", "100", "--from", "200", "--to", "400", "--step", "200"}, 1);
  ASSERT_EQ(p.request, Request::run) << p.error;
  const ModelsOutcome built =
      build_wire_models(designs_of(design_of(p.options)), std::nullopt, p.options.to);
  ASSERT_EQ(built.models.size(), 1U) << built.refusal;
  const SymmetricOutcome symmetric = symmetric_model(built.models.front());
  ASSERT_TRUE(symmetric.model) << symmetric.refusal;
  std::vector<NecOutput> outputs;
  // Between: half way from a cone radial to the next, a quarter of the way
  // between two disc radials.
  for (const double phi : {0.0, 22.5}) {
    WireModel model = *symmetric.model;
    model.pattern = pattern_grid(GroundKind::free_space, phi);
    outputs.push_back(solved_by_nec2c(nec_deck(model, 200, 200, 2)));
    for (const FrequencyTable& t : outputs.back().tables) {
      EXPECT_EQ(pattern_fault(t.pattern, *model.pattern), "");
    }
  }
  ASSERT_EQ(outputs[0].tables.size(), 2U);
  ASSERT_EQ(outputs[1].tables.size(), 2U);
  for (std::size_t k = 0; k < 2; ++k) {
    const auto& on = outputs[0].tables[k].pattern;
    const auto& between = outputs[1].tables[k].pattern;
    const double peak = summarize_pattern(on, 0.0).peak_dbi;
    double widest = 0.0;
    for (std::size_t i = 0; i < on.size(); ++i) {
      if (on[i].gain_dbi > peak - 20.0) {
        widest = std::max(widest, std::abs(on[i].gain_dbi - between[i].gain_dbi));
      }
    }
    EXPECT_LT(widest, 0.5) << "at " << outputs[0].tables[k].mhz << " MHz";
  }
}

// A short search through the real engine, whose proposal the test then
// simulates itself on its band: the VSWR below 3 at every frequency.
TEST_F(RealNec2c, CoverSearch) {
  const char* path = std::getenv("PATH");
  const Folder tmp;
  const Folder plot;
  const std::string svg = plot.path + "/cover.svg";
  const ProgramRun r =
      run({{"--cover", "144-148", "--radials", "8/8,16/16", "--jobs", "4", "--svg", svg},
           path,
           tmp.path,
           {}});
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  const std::string lead = "  Its band alone, on the grid it was confirmed on: varnolt-sim ";
  const auto at = r.out.find(lead);
  ASSERT_NE(at, std::string::npos) << r.out;
  std::istringstream words(r.out.substr(at + lead.size(), r.out.find('\n', at) - at - lead.size()));
  std::vector<std::string> args;
  for (std::string word; words >> word;) {
    args.push_back(word);
  }
  EXPECT_EQ(args.front(), "--fmin");
  args.insert(args.end(), {"--jobs", "4", "--csv"});
  const ProgramRun band = run({args, path, tmp.path, {}});
  ASSERT_EQ(band.status, 0) << band.err;
  const auto rows = csv_vswr(band.out);
  ASSERT_GE(rows.size(), 2U);
  EXPECT_EQ(rows.front().first, 144.0);
  EXPECT_EQ(rows.back().first, 148.0);
  for (const auto& [mhz, vswr] : rows) {
    EXPECT_LT(vswr, 3.0) << mhz << " MHz";
  }
  const std::string plotted = read_file(svg);
  EXPECT_NE(plotted.find(">VSWR of the disc-cone proposed for 144 to 148 MHz</text>"),
            std::string::npos);
  EXPECT_NE(plotted.find(" fill=\"#006d50\">148</text>"), std::string::npos) << "HIGH marked";
  EXPECT_GE(rows.size(), 11U) << "a narrow band confirmed at a tenth of it, not its ends alone";
  EXPECT_TRUE(empty_folder(tmp.path));
}

}  // namespace

namespace {

using namespace varnolt_sim_test;

// The model check through the real engine: its full-sphere pattern is read
// and believed, and its line follows the summary. (Today's hub gives the
// 100 MHz 16/16 design about -0.5 dB; the line's figure is the engine's.)
TEST_F(RealNec2c, TheModelCheckFollowsTheSummary) {
  const char* path = std::getenv("PATH");
  const Folder tmp;
  const ProgramRun r = run({{"--fmin", "100", "--disc", "16", "--cone", "16", "--from", "110",
                             "--to", "115", "--step", "5", "--jobs", "2"},
                            path,
                            tmp.path,
                            {}});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string line = "Model check: average gain ";
  const std::size_t at = r.out.find(line);
  ASSERT_NE(at, std::string::npos) << r.out;
  const double db = std::stod(r.out.substr(at + line.size()));
  EXPECT_GT(db, -1.0) << r.out;
  EXPECT_LT(db, 0.3) << r.out;
  EXPECT_NE(r.out.find(" dB at the sweep's two ends: ", at), std::string::npos) << r.out;
}

}  // namespace

namespace {

using namespace varnolt_sim_test;

// The model check averages over the slice of the sphere that the radials'
// symmetry repeats: on the real engine, the same figure as the whole sphere
// on the same 15-degree grid, for the symmetric model of 4/8 radials and
// the full model of 3/6 (3-fold).
TEST_F(RealNec2c, TheAverageGainOfTheSliceIsTheSpheres) {
  using namespace varnolt::sim;
  for (const auto& [disc, cone, model, symmetry] :
       {std::tuple{"4", "8", "symmetric", 4}, std::tuple{"3", "6", "full", 3}}) {
    SCOPED_TRACE(std::string(disc) + "/" + cone);
    const ProgramRun decks = run({"--fmin", "100", "--disc", disc, "--cone", cone, "--from", "400",
                                  "--to", "400", "--model", model, "--deck"});
    ASSERT_EQ(decks.status, 0) << decks.err;
    std::string body;
    std::istringstream lines(decks.out);
    for (std::string line; std::getline(lines, line) && !line.starts_with("FR");) {
      body += line + "\n";
    }
    PatternGrid sphere = average_gain_grid(1);
    sphere.phi_count = 25;  // the whole sphere, phi 0 to 360
    const auto average = [&](const PatternGrid& cut) {
      const NecOutput out =
          solved_by_nec2c(body + "FR 0 1 0 0 400 0\n" + pattern_card(cut) + "EN\n");
      EXPECT_EQ(out.tables.size(), 1U);
      return out.tables.empty() || !out.tables[0].average ? 0.0 : out.tables[0].average->gain;
    };
    const double slice = average(average_gain_grid(symmetry));
    const double whole = average(sphere);
    ASSERT_GT(whole, 0.0);
    EXPECT_NEAR(10.0 * std::log10(slice / whole), 0.0, 0.001);
  }
}

// The average gain test on the bands' own decks through the real engine
// gives the separate test's figures: the same line of the model check, and
// each average within 1e-4 dB. Each design is the program's own for its
// options, on a few frequencies.
TEST_F(RealNec2c, TheTestOnTheBandsDecksIsTheSeparateTests) {
  using namespace varnolt::sim;
  const struct {
    std::vector<std::string_view> args;
    std::size_t bands;
    const char* why;
  } cases[] = {
      {{"--fmin", "100", "--disc", "16", "--cone", "16", "--from", "100", "--to", "150", "--step",
        "25"},
       2,
       "two bands, each tested at its top"},
      {{"--fmin", "100", "--disc", "4", "--cone", "8", "--from", "110", "--to", "120", "--step",
        "5"},
       1,
       "one band: the sweep's two ends, the first before the band's other frequencies"},
      {{"--fmin", "146", "--disc", "4", "--cone", "8", "--mast", "1m", "--from", "140", "--to",
        "150", "--step", "10"},
       1,
       "the full model with a mast in free space: the coax's current, then the test"},
  };
  Engine engine{real_engine_path(), run_jobs};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedCommandLine p = parse_command_line(c.args, 1);
    ASSERT_EQ(p.request, Request::run) << p.error;
    const Design design = design_of(p.options);
    const DesignModels made = models_of(design, false);
    ASSERT_EQ(made.models.size(), 1U) << made.refusal;
    const Sweep sweep = sweep_of(design);
    const SweepModel model = sweep_model(made.models.front(), sweep, design.model, design.segments);
    ASSERT_EQ(model.bands.size(), c.bands);
    const AverageGainPlan plan = with_average_gain(model);
    ASSERT_TRUE(plan.apart.empty());
    SimulationLimits limits;
    limits.processes = 4;
    const SimulationResult r =
        simulate(engine, {plan.model, average_gain_model(model)}, sweep, limits, {});
    ASSERT_EQ(r.end, SimulationEnd::solved);
    std::vector<double> own;
    std::vector<double> separate;
    for (const std::vector<std::size_t>& at : average_gain_frequencies(model)) {
      for (const std::size_t k : at) {
        SCOPED_TRACE(sweep.frequencies[k]);
        ASSERT_TRUE(r.averages[0][k] && r.averages[1][k]);
        own.push_back(r.averages[0][k]->gain);
        separate.push_back(r.averages[1][k]->gain);
        EXPECT_NEAR(10.0 * std::log10(own.back() / separate.back()), 0.0, 1e-4);
        EXPECT_EQ(r.averages[0][k]->solid_angle, r.averages[1][k]->solid_angle);
      }
    }
    const std::string line = average_gain_text(check_average_gains(own, c.bands, false));
    EXPECT_EQ(line, average_gain_text(check_average_gains(separate, c.bands, false)));
    EXPECT_EQ(line.rfind("Model check: average gain ", 0), 0U) << line;
  }
}

// The tolerance through the real engine on a small design at two
// frequencies: every build's figures in their places, and no build better
// than the design as designed at its worst.
TEST_F(RealNec2c, ToleranceOfASmallDesign) {
  const char* path = std::getenv("PATH");
  const Folder tmp;
  const ProgramRun r = run({{"--fmin", "146", "--disc", "4", "--cone", "8", "--from", "250", "--to",
                             "300", "--step", "50", "--tolerance", "2mm", "--jobs", "3"},
                            path,
                            tmp.path,
                            {}});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::size_t at = r.out.find(
      "\nTolerance: each cut off by up to +-0.07874 in (2 mm; Ls, "
      "the disc radial, Cmin, S): 9 builds and ");
  ASSERT_NE(at, std::string::npos) << r.out;
  const std::string report = r.out.substr(at + 1);
  double worst = 0.0;
  double nominal_worst = 0.0;
  const std::size_t line = report.find("\nWorst build over the sweep: VSWR ");
  ASSERT_NE(line, std::string::npos) << report;
  ASSERT_EQ(std::sscanf(report.c_str() + line, "\nWorst build over the sweep: VSWR %lf", &worst),
            1);
  const std::size_t nominal = report.find("at worst ", line);
  ASSERT_EQ(std::sscanf(report.c_str() + nominal, "at worst %lf", &nominal_worst), 1);
  EXPECT_GE(worst, nominal_worst) << report;
  EXPECT_LT(worst, 2.0 * nominal_worst) << "2 mm moves the VSWR, not beyond recognition";
  for (const char* cut : {"\n  S    ", "\n  Ls    ", "\n  the disc radial  ", "\n  Cmin    ",
                          "\n  the disc hub     "}) {
    EXPECT_NE(report.find(cut), std::string::npos) << cut << " ranked:\n" << report;
  }
  EXPECT_TRUE(empty_folder(tmp.path));
}

// What the real engine writes is believed: its echoes of the ground and
// the choke are the deck's, and its source rows agree as a sane solve's do,
// over each kind of ground, with a mast and a choke, at twice the segment
// density, for the tolerance's builds, and where its symmetric solve leaves
// the sectors furthest apart of the designs and frequencies tried.
TEST_F(RealNec2c, ItsOutputsAreBelieved) {
  const char* path = std::getenv("PATH");
  struct Case {
    std::vector<std::string> args;
    std::string_view why;
  };
  const std::vector<std::string> at_146_and_150{"--from", "146", "--to", "150", "--step", "4"};
  const auto with = [&](std::vector<std::string> more) {
    more.insert(more.end(), at_146_and_150.begin(), at_146_and_150.end());
    return more;
  };
  const Case cases[] = {
      {with({"--ground", "average", "--height", "3m", "--check"}),
       "over average ground, by the Sommerfeld/Norton method, at twice the segment density too"},
      {with({"--ground", "perfect", "--height", "3m", "--check"}), "over a perfect ground"},
      {with({"--ground", "average", "--height", "3m", "--mast", "2m", "--choke", "500"}),
       "with a mast and a choke"},
      {with({"--tolerance", "2mm"}), "the tolerance's builds in free space"},
      {{"--disc", "64", "--cone", "64", "--from", "393.97", "--to", "394.2", "--step", "0.23"},
       "64 sectors where a mode that the feeds do not excite resonates: their impedances part to "
       "6 times one another's at 393.97 MHz, their sum the feed's as nec2c solves it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> args{"--fmin", "146", "--jobs", "4"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Folder tmp;
    const ProgramRun r = run({args, path, tmp.path, {}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("failed"), std::string::npos) << r.err;
    EXPECT_TRUE(empty_folder(tmp.path));
  }
}

}  // namespace
