// SPDX-License-Identifier: MIT
// varnolt-sim as a builder runs it. The radiation pattern's columns, summary and plot through the
// stand-in engine.
#include "program/program_harness.h"

namespace {

using namespace varnolt_sim_test;

// The pattern's columns and summary, in free space and over a ground, from
// the stand-in's pattern (its peak at 10 - MHz / 10 degrees); a pattern that
// is not the cut asked for is a failure, as a spoiled table is; the plot of
// --pattern-svg is written as the VSWR's is, with --at's frequencies among
// the sweep's.
TEST(Program, ThePatternsColumnsAndSummary) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const std::vector<std::string> sweep{"--fmin", "100",    "--disc", "16",     "--cone",
                                       "16",     "--jobs", "2",      "--from", "100",
                                       "--to",   "300",    "--step", "100"};
  std::vector<std::string> args = sweep;
  args.emplace_back("--pattern");
  const ProgramRun r = run({args, engine.path(), tmp.path, {}});
  ASSERT_EQ(r.status, 0) << r.err;
  // The gains less the stand-in's average gain (-MHz / 10000 dB at each
  // band's top: 100, 200 and 300 MHz), the raw ones beside them.
  EXPECT_EQ(r.out.substr(r.out.find("       MHz")),
            "       MHz         R ohms         X ohms      VSWR  Peak dBi  Peak at deg     "
            "Horizon dBi      Raw peak     Raw horizon\n"
            "   100.000          60.00          -4.00      1.22      2.01          0.0            "
            "2.01          2.00            2.00\n"
            "   200.000          70.00          -3.00      1.41      2.02        -10.0            "
            "0.02          2.00            0.00\n"
            "   300.000          80.00          -2.00      1.60      2.03        -20.0           "
            "-5.97          2.00           -6.00\n"
            "\n"
            "VSWR stays below 2:1 from 100 MHz to the end of the sweep\n"
            "VSWR stays below 3:1 from 100 MHz to the end of the sweep\n"
            "VSWR below 2:1: 100 to 300 MHz\n"
            "VSWR below 3:1: 100 to 300 MHz\n"
            "Worst VSWR inside the band, past the fall from its lower edge (100 MHz): 1.60 at 300 "
            "MHz\n"
            // The stand-in's average gain, -MHz / 10000 dB, at the tops of the three bands.
            "Model check: average gain -0.03 to -0.01 dB over 3 bands: good\n"
            "Gains less the model check's average gain, as NEC modellers adjust them (in its "
            "band), the raw gains beside them\n"
            "Peak within 15 degrees of the horizon: 100 to 200 MHz\n"
            "Gain at the horizon above -3 dBi: 100 to 200 MHz\n"
            "From Fmin, the peak stays within 15 degrees of the horizon up to 200 MHz (2 Fmin)\n"
            "From Fmin, the gain at the horizon stays above -3 dBi up to 200 MHz (2 Fmin)\n"
            "The report gives a low radiation angle up to four times Fmin (400 MHz)\n");

  const Folder plots;
  const std::string svg = plots.path + "/pattern.svg";
  args = sweep;
  args.insert(args.end(), {"--ground", "average", "--height", "3m", "--pattern", "--csv",
                           "--pattern-svg", svg, "--at", "290"});
  const ProgramRun ground = run({args, engine.path(), tmp.path, {}});
  ASSERT_EQ(ground.status, 0) << ground.err;
  EXPECT_EQ(ground.out,
            "mhz,r_ohms,x_ohms,vswr,peak_dbi,peak_elevation_deg,low_angle_deg,low_angle_dbi,raw_"
            "peak_dbi,raw_low_angle_dbi,low_lobe_dbi,low_lobe_elevation_deg\n"
            "100,60,-4,1.2169,2.01,0.0,5,1.51,2.00,1.50,2.01,0.0\n"
            "200,70,-3,1.4052,0.02,0.0,5,-2.48,0.00,-2.50,0.02,0.0\n"
            "290,79,-2.1,1.5819,-5.19,0.0,5,-9.49,-5.22,-9.52,-5.19,0.0\n"
            "300,80,-2,1.6016,-5.97,0.0,5,-10.47,-6.00,-10.50,-5.97,0.0\n")
      << "over a ground the cut ends at the horizon, the peak's highest there, 5 degrees is the "
         "low angle, the lowest lobe the peak (its gain adjusted as the peak's), in columns after "
         "the older ones; --at 290 joins the sweep, its row in order";
  EXPECT_NE(ground.err.find("; over average ground (permittivity 13, conductivity 0.005 S/m), "
                            "its cone's tips 3 m (118.11 in) above it\n"),
            std::string::npos)
      << ground.err;
  const std::string plot = read_file(svg);
  EXPECT_NE(plot.find(">290 MHz (2.9 Fmin): peak -5.2 dBi at 0.0 deg; lowest lobe -5.2 dBi at "
                      "0.0 deg<"),
            std::string::npos)
      << "--at 290, off the sweep, solved at its exact frequency, not the nearest (300 MHz)";
  EXPECT_EQ(plot.find(">300 MHz"), std::string::npos);
  EXPECT_NE(plot.find("tips 3 m (118.11 in) above average ground"), std::string::npos);

  args = sweep;
  args.insert(args.end(), {"--pattern-svg", svg});
  const ProgramRun spoiled = run({args, engine.path(), tmp.path, {"PATTERN_LESS=1"}});
  EXPECT_EQ(spoiled.status, 1);
  EXPECT_EQ(spoiled.err,
            "varnolt-sim: nec2c failed at 100 MHz: its radiation pattern has 180 directions, not "
            "181\n"
            "varnolt-sim: nec2c failed at 200 MHz: its radiation pattern has 180 directions, not "
            "181\n"
            "varnolt-sim: nec2c failed at 300 MHz: its radiation pattern has 180 directions, not "
            "181\n"
            "varnolt-sim: not solved: 100 to 300 MHz\n");
  EXPECT_EQ(read_file(svg), plot) << "a failed run leaves the older plot";
}

// Over a ground whose lobes put the peak at 30 degrees and a lobe 1.5 dB
// below it at 3 (the stand-in's LOW_LOBE_DB), the lowest lobe stands beside
// the peak in the table, the summary and both plots: where the peak alone
// says that the pattern is high, the lowest lobe says what a builder who
// works DX gets.
TEST(Program, TheLowestLobeBesideAHighPeak) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const Folder plots;
  const std::string pattern_svg = plots.path + "/pattern.svg";
  const std::string gain_svg = plots.path + "/gain.svg";
  const std::vector<std::string> args{
      "--fmin",   "100",     "--disc",   "16",       "--cone",        "16",        "--jobs",
      "2",        "--from",  "100",      "--to",     "200",           "--step",    "100",
      "--ground", "average", "--height", "3m",       "--pattern-svg", pattern_svg, "--gain-svg",
      gain_svg,   "--at",    "100",      "--pattern"};
  const ProgramRun r = run({args, engine.path(), tmp.path, {"LOW_LOBE_DB=0.5"}});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string table = r.out.substr(r.out.find("       MHz"));
  EXPECT_EQ(table.substr(0, table.find("\n\n")),
            "       MHz         R ohms         X ohms      VSWR  Peak dBi  Peak at deg    At 5 deg "
            "dBi  Low lobe dBi  Lobe at deg      Raw peak    Raw at 5 deg\n"
            "   100.000          60.00          -4.00      1.22      2.01         29.8           "
            "-3.49          0.51          3.0          2.00           -3.50\n"
            "   200.000          70.00          -3.00      1.41      2.02         29.8           "
            "-3.48          0.52          3.0          2.00           -3.50");
  EXPECT_NE(r.out.find("At Fmin, the gain at 5 degrees is not above -3 dBi\n"
                       "Lowest lobe over the sweep: 3.0 degrees, 0.51 to 0.52 dBi\n"
                       "At Fmin, the lowest lobe is 0.51 dBi at 3.0 degrees, 1.50 dB below the "
                       "peak (2.01 dBi at 29.8 degrees)\n"
                       "The report gives a low radiation angle up to four times Fmin (400 MHz)\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(read_file(pattern_svg)
                .find(">100 MHz (1 Fmin): peak 2.0 dBi at 29.8 deg; lowest lobe 0.5 dBi at 3.0 "
                      "deg<"),
            std::string::npos);
  const std::string gains = read_file(gain_svg);
  for (const char* drawn : {">gain of the lowest lobe<", ">elevation of the lowest lobe<",
                            "<polyline fill=\"none\" stroke=\"#009e73\" stroke-width=\"2\" "
                            "stroke-dasharray=\"6 4\" points=\"70.0,554.0 780.0,554.0\"/>"}) {
    EXPECT_NE(gains.find(drawn), std::string::npos) << drawn;
  }
}

// An engine's average gain of 1e-30 (-300 dB) is no correction to make: the
// gains are shown raw, not 300 dB up, and the summary says why; the model
// check calls the model untrusted.
TEST(Program, AnUntrustedAverageGainLeavesTheGainsRaw) {
  const EngineOnPath engine("spoil.sh");
  const Folder tmp;
  const std::vector<std::string> args{"--fmin", "100",    "--disc", "16",     "--cone",
                                      "16",     "--jobs", "2",      "--from", "100",
                                      "--to",   "300",    "--step", "100",    "--pattern"};
  const ProgramRun r =
      run({args,
           engine.path(),
           tmp.path,
           {"SPOIL=s/AVERAGE POWER GAIN: *[-+.0-9E]*/AVERAGE POWER GAIN:  1.0000E-30/"}});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string out = r.out.substr(r.out.find("       MHz"));
  EXPECT_EQ(out.substr(0, out.find("\n\n")),
            "       MHz         R ohms         X ohms      VSWR  Peak dBi  Peak at deg     "
            "Horizon dBi      Raw peak     Raw horizon\n"
            "   100.000          60.00          -4.00      1.22      2.00          0.0            "
            "2.00          2.00            2.00\n"
            "   200.000          70.00          -3.00      1.41      2.00        -10.0            "
            "0.00          2.00            0.00\n"
            "   300.000          80.00          -2.00      1.60      2.00        -20.0           "
            "-6.00          2.00           -6.00");
  EXPECT_NE(r.out.find("Model check: average gain -300.00 dB over 3 bands: untrusted\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Gains raw: the model check's average gain is beyond 0.5 dB, untrusted, too "
                       "far off for adjusting them by it to mean anything\n"
                       "Peak within 15 degrees of the horizon: 100 to 200 MHz\n"
                       "Gain at the horizon above -3 dBi: 100 to 200 MHz\n"),
            std::string::npos)
      << r.out;
}

}  // namespace
