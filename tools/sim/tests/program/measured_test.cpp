// SPDX-License-Identifier: MIT
// varnolt-sim as a builder runs it. The simulated S11 as a Touchstone file,
// and a measured one beside the simulation.
#include <complex>
#include <iomanip>

#include "program/program_harness.h"

namespace {

using namespace varnolt_sim_test;
using namespace std::string_view_literals;

// The stand-in's 126 and 131 MHz: R = 62.6 and 63.1, X = -3.74 and -3.69
// ohms (K sources each K times as much, in parallel).
TEST(Measured, TheS1pFileIsTheSweepsS11AgainstZ0) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const Folder files;
  // The ending in capitals is deliberate: the name must be accepted as well as one in .s1p.
  const std::string s1p = files.path + "/sim.S1P";
  // A Z0 other than 50 shows that both the header's R and the figures follow the option. At 126
  // MHz S11 is (62.6 - j3.74 - 75) / (62.6 - j3.74 + 75), which is -0.0893 - j0.0296.
  std::vector<std::string> args{"--fmin", "100", "--jobs", "1", "--z0", "75", "--s1p", s1p};
  args.insert(args.end(), at_126_and_131.begin(), at_126_and_131.end());
  const ProgramRun r = run({args, engine.path(), tmp.path, {}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(s1p),
            "! varnolt-sim: S11 of the disc-cone for Fmin 100 MHz, 4 disc / 8 cone radials, at "
            "its feed\n"
            "! Ls = Cmax 31.909 in, D 22.336 in, Cmin 1.444 in, S 0.433 in, wire radius 0.047 in "
            "(3/32 in); free space\n"
            "# MHz S RI R 75\n"
            "126 -0.08931153378884991 -0.029607740816644613\n"
            "131 -0.08539452933177463 -0.02900149032030593\n");

  // The folder in this path does not exist, so the options are valid but the file cannot be
  // opened. That is a failed run, status 1, where the misnamed file below is a command line
  // refused, status 2.
  const ProgramRun refused = run(
      {{"--fmin", "100", "--s1p", files.path + "/no/such/sim.s1p"}, engine.path(), tmp.path, {}});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "varnolt-sim: cannot write the S11 file to " + files.path +
                             "/no/such/sim.s1p: No such file or directory\n");
  EXPECT_EQ(refused.out, "") << "refused before any engine starts";
  const ProgramRun misnamed = run(std::vector<std::string>{"--fmin", "100", "--s1p", "sim.txt"});
  EXPECT_EQ(misnamed.status, 2);
  EXPECT_EQ(misnamed.err,
            "varnolt-sim: --s1p takes a file name that ends in .s1p (it writes Touchstone), not "
            "\"sim.txt\"; see varnolt-sim --help\n");
}

// The measured points outside the sweep are said, those inside compared in
// the summary and drawn dashed on the plot.
TEST(Measured, AMeasuredS11IsComparedWithTheSimulation) {
  // The sweep has two frequencies, 126 and 131 MHz, and the measured file is laid out around them:
  // one point below, one above, one on each end and one between.
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const Folder files;
  const std::string measured = files.path + "/discone.csv";
  // The unnamed stream is destroyed at the end of this statement, which writes the file out and
  // closes it before the program reads it. The columns are S11: 0.1 is a VSWR of 1.1 / 0.9 = 1.22,
  // 0.4 is 1.4 / 0.6 = 2.33, and 0 is 1.
  std::ofstream(measured) << "Frequency (Hz),Re,Im\n"
                             "120000000,0.5,0\n"
                             "126000000,0.1,0\n"
                             "128500000,0.4,0\n"
                             "131000000,0,0\n"
                             "140000000,0,0\n";
  const std::string svg = files.path + "/vswr.svg";
  std::vector<std::string> args{"--fmin",     "100",    "--jobs", "1",
                                "--measured", measured, "--svg",  svg};
  args.insert(args.end(), at_126_and_131.begin(), at_126_and_131.end());
  const ProgramRun r = run({args, engine.path(), tmp.path, {}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "varnolt-sim: " + measured +
                       ": 2 of 5 measured points lie outside the sweep (126 to 131 MHz) and are "
                       "not compared\n");
  // If the comparison were absent, find would give npos and substr would throw, which fails the
  // test.
  const std::string summary = r.out.substr(r.out.find("Measured ("));
  // The 2.33 at 128.5 MHz splits the measured band below 2:1 into two single points, yet stays
  // below 3:1, so that band is whole. The largest difference is at the same point: 2.33 - 1.27 =
  // 1.06.
  EXPECT_EQ(summary, "Measured (" + measured +
                         ", 3 points in the sweep):\n"
                         "  VSWR below 2:1: 126 MHz, 131 MHz (simulated: 126 to 131 MHz)\n"
                         "  VSWR below 3:1: 126 to 131 MHz (simulated: 126 to 131 MHz)\n"
                         "  Largest difference in VSWR: 1.06 at 128.5 MHz (measured 2.33, "
                         "simulated 1.27)\n"
                         "Model check: average gain -0.01 dB at the sweep's two ends: good\n")
      << "the model check ends the summary, after the measured comparison";
  const std::string plot = read_file(svg);
  EXPECT_NE(plot.find("stroke-dasharray=\"8 4\" points="), std::string::npos) << plot;
  EXPECT_NE(plot.find(">measured</text>"), std::string::npos);
}

// The stand-in's own curve, R = 50 + F / 10 and X = F / 100 - 5 ohms, as
// an antenna built 5 % long measures it: each point's S11 that of the
// stand-in at 1.05 times its frequency, from 105 to 195 MHz in a sweep of
// 100 to 200. Every figure is over the span both cover, the simulated
// ranges cut to it; the difference, which grows with the frequency, is
// named at 190 MHz, not at the file's last point beside it; the offset
// found is the 5 %; and each band is compared where it was measured.
TEST(Measured, TheComparisonIsOverTheSpanBothCover) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const Folder files;
  const std::string measured = files.path + "/long.s1p";
  {
    std::ofstream file(measured);
    file << std::setprecision(17) << "# MHz S RI R 50\n";
    for (int f = 105; f <= 195; f += 5) {
      const std::complex<double> z(50 + 1.05 * f / 10, 1.05 * f / 100 - 5);
      const std::complex<double> s = (z - 50.0) / (z + 50.0);
      file << f << " " << s.real() << " " << s.imag() << "\n";
    }
  }
  const ProgramRun r = run({{"--fmin", "100", "--jobs", "1", "--from", "100", "--to", "200",
                             "--step", "10", "--bands", "2m,190-250,70cm", "--measured", measured},
                            engine.path(),
                            tmp.path,
                            {}});
  EXPECT_EQ(r.status, 0) << r.err;
  const auto at = r.out.find("Measured (");
  ASSERT_NE(at, std::string::npos) << r.out;
  EXPECT_EQ(r.out.substr(at, r.out.find("Model check") - at),
            "Measured (" + measured +
                ", 19 points in the sweep):\n"
                "  VSWR below 2:1: 105 to 195 MHz (simulated, over the measured 105 to 195 MHz: "
                "105 to 195 MHz)\n"
                "  VSWR below 3:1: 105 to 195 MHz (simulated, over the measured 105 to 195 MHz: "
                "105 to 195 MHz)\n"
                "  Largest difference in VSWR: 0.02 at 190 MHz (measured 1.40, simulated 1.39)\n"
                "  Frequency offset: the measured curve lies 4.8 % lower in frequency than the "
                "model's: the antenna behaves as if every length were 5.0 % longer\n"
                "  Band 144 to 146 MHz: worst VSWR measured 1.31 at 145 MHz, simulated 1.30 at "
                "146 MHz\n"
                "  Band 190 to 250 MHz: worst VSWR measured 1.41 at 195 MHz, simulated 1.40 at "
                "195 MHz (measured from 190 to 195 MHz only)\n"
                "  Band 430 to 440 MHz: not measured (the file covers 105 to 195 MHz)\n");
}

// The stand-in's curve measured at k times each frequency, from 105 to
// 195 MHz, into file.
void write_scaled_measurement(const std::string& file, double k) {
  std::ofstream out(file);
  out << std::setprecision(17) << "# MHz S RI R 50\n";
  for (int f = 105; f <= 195; f += 5) {
    const std::complex<double> z(50 + k * f / 10, k * f / 100 - 5);
    const std::complex<double> s = (z - 50.0) / (z + 50.0);
    out << f << " " << s.real() << " " << s.imag() << "\n";
  }
}

// Before and after a trim: each file compared in the summary after the
// other, in the order given, and drawn on the plot and the Smith chart
// under its own name; one alone is "measured" there.
TEST(Measured, SeveralMeasurementsAreEachComparedAndDrawn) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const Folder files;
  const std::string before = files.path + "/before.s1p";
  const std::string after = files.path + "/after.s1p";
  write_scaled_measurement(before, 1.05);
  write_scaled_measurement(after, 1.0);
  const std::string svg = files.path + "/vswr.svg";
  const std::string smith = files.path + "/smith.svg";
  const std::vector<std::string> sweep{"--fmin", "100",  "--jobs",  "1",      "--from",
                                       "100",    "--to", "200",     "--step", "10",
                                       "--svg",  svg,    "--smith", smith};
  std::vector<std::string> args = sweep;
  args.insert(args.end(), {"--measured", before, "--measured", after});
  const ProgramRun r = run({args, engine.path(), tmp.path, {}});
  EXPECT_EQ(r.status, 0) << r.err;
  const auto at = r.out.find("Measured (");
  ASSERT_NE(at, std::string::npos) << r.out;
  const std::string over = "(simulated, over the measured 105 to 195 MHz: 105 to 195 MHz)\n";
  EXPECT_EQ(r.out.substr(at, r.out.find("Model check") - at),
            "Measured (" + before + ", 19 points in the sweep):\n" +
                "  VSWR below 2:1: 105 to 195 MHz " + over + "  VSWR below 3:1: 105 to 195 MHz " +
                over +
                "  Largest difference in VSWR: 0.02 at 190 MHz (measured 1.40, simulated 1.39)\n"
                "  Frequency offset: the measured curve lies 4.8 % lower in frequency than the "
                "model's: the antenna behaves as if every length were 5.0 % longer\n"
                "Measured (" +
                after + ", 19 points in the sweep):\n" + "  VSWR below 2:1: 105 to 195 MHz " +
                over + "  VSWR below 3:1: 105 to 195 MHz " + over +
                "  Largest difference in VSWR: 0.00 at 135 MHz (measured 1.28, simulated 1.28)\n"
                "  Frequency offset: none; the measured curve lies where the model's does\n");
  for (const std::string& picture : {svg, smith}) {
    SCOPED_TRACE(picture);
    const std::string drawn = read_file(picture);
    EXPECT_NE(drawn.find(">" + before + "</text>"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find(">" + after + "</text>"), std::string::npos);
    EXPECT_EQ(drawn.find(">measured</text>"), std::string::npos);
  }

  args = sweep;
  args.insert(args.end(), {"--measured", before});
  const ProgramRun one = run({args, engine.path(), tmp.path, {}});
  EXPECT_EQ(one.status, 0) << one.err;
  const std::string chart = read_file(smith);
  EXPECT_NE(chart.find(">measured</text>"), std::string::npos) << chart;
  EXPECT_NE(chart.find("stroke-dasharray=\"8 4\" points="), std::string::npos);
}

// A measured file that is of no use ends the run with status 2 and nothing on standard output, as
// a wrong option does, whether it is malformed, outside the sweep or absent.
TEST(Measured, AFileThatCannotBeReadIsRefusedBeforeTheRun) {
  struct Case {
    std::string_view text;  // none: no file
    std::string_view err;   // after "varnolt-sim: ", the file's name in place of @
    std::string_view why;
  };
  const Case cases[] = {
      {"# MHz S RI R 50\n126 0.1 0.2\n131 0.1\n",
       "--measured @ line 3: 3 figures expected, 2 found\n", "a broken line"},
      {"# MHz S RI R 50\n200 0.1 0.2\n",
       "--measured @: none of its 1 points lies inside the sweep "
       "(126 to 131 MHz); give --from and --to around them\n",
       "nothing to compare"},
      {"", "cannot read --measured @: No such file or directory\n", "no file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const EngineOnPath engine("tables.sh");
    const Folder tmp;
    const Folder files;
    const std::string measured = files.path + "/m.s1p";
    // An empty text stands for a file that is never created, so this table cannot also hold a case
    // for a file that exists but is empty.
    if (!c.text.empty()) {
      std::ofstream(measured) << c.text;
    }
    std::vector<std::string> args{"--fmin", "100", "--measured", measured};
    args.insert(args.end(), at_126_and_131.begin(), at_126_and_131.end());
    const ProgramRun r = run({args, engine.path(), tmp.path, {}});
    EXPECT_EQ(r.status, 2);
    std::string err(c.err);
    // The folder's name is known only at run time, hence the placeholder. Each expected text needs
    // an @, as replace throws when find gives npos; only the first one is replaced.
    err.replace(err.find('@'), 1, measured);
    EXPECT_EQ(r.err, "varnolt-sim: " + err);
    EXPECT_EQ(r.out, "");
  }
}

// A CSV as an analyser set up for decimal commas saves it, its columns
// parted by semicolons, is refused before the run by what it is.
TEST(Measured, ACsvOfSemicolonsIsRefusedByItsSeparator) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const std::string measured = std::string(VARNOLT_SIM_FIXTURES) + "/measured-semicolons.csv";
  std::vector<std::string> args{"--fmin", "100", "--measured", measured};
  args.insert(args.end(), at_126_and_131.begin(), at_126_and_131.end());
  const ProgramRun r = run({args, engine.path(), tmp.path, {}});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "varnolt-sim: --measured " + measured +
                       " line 1: the file uses \";\" between its columns; save it with commas "
                       "(\",\") between them and points (\".\") in its figures\n");
  EXPECT_EQ(r.out, "");
}

// The points of AMeasuredS11IsComparedWithTheSimulation in the other forms
// an analyser writes them: the same summary from each. 131 and 140 MHz,
// matched there, are -180 dB here (|S11| 1e-9), which no VSWR to two
// decimals tells from a match.
TEST(Measured, TheSameMeasurementReadsTheSameInEveryForm) {
  struct Case {
    std::string_view name;
    std::string_view text;
    std::string_view why;
  };
  const Case cases[] = {
      {"m.csv",
       "\xef\xbb\xbf"
       "Frequency (Hz),S11 dB,S11 phase\r120000000,-6.0205999132796239,0\r"
       "126000000,-20,0\r128500000,-7.9588001734407516,0\r131000000,-180,0\r140000000,-180,0\r",
       "a CSV of dB and phase, with a byte-order mark and a CR alone at each line's end"},
      {"m.csv",
       "\xef\xbb\xbf"
       "120000000,0.5,0\r\n126000000,0.1,0\r\n128500000,0.4,0\r\n131000000,0,0\r\n"
       "140000000,0,0\r\n",
       "a header-less CSV after a byte-order mark, its first point no header"},
      {"m.s1p",
       "\xef\xbb\xbf# MHz S MA R 50\r120 0.5 0\r126 0.1 0\r128.5 0.4 0\r131 0 0\r140 0 0\r",
       "Touchstone with a byte-order mark and old Mac line ends"},
      {"m.s1p",
       "# Hz S DB R 50\r\n120e6 -6.0205999132796239 0\r\n126e6 -20 0\r\n"
       "128.5e6 -7.9588001734407516 0\r\n131e6 -180 0\r\n140e6 -180 0\r\n",
       "Touchstone in dB with CRLF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const EngineOnPath engine("tables.sh");
    const Folder tmp;
    const Folder files;
    const std::string measured = files.path + "/" + std::string(c.name);
    std::ofstream(measured, std::ios::binary) << c.text;
    std::vector<std::string> args{"--fmin", "100", "--jobs", "1", "--measured", measured};
    args.insert(args.end(), at_126_and_131.begin(), at_126_and_131.end());
    const ProgramRun r = run({args, engine.path(), tmp.path, {}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "varnolt-sim: " + measured +
                         ": 2 of 5 measured points lie outside the sweep (126 to 131 MHz) and are "
                         "not compared\n");
    const auto at = r.out.find("Measured (");
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_EQ(r.out.substr(at, r.out.find("Model check") - at),
              "Measured (" + measured +
                  ", 3 points in the sweep):\n"
                  "  VSWR below 2:1: 126 MHz, 131 MHz (simulated: 126 to 131 MHz)\n"
                  "  VSWR below 3:1: 126 to 131 MHz (simulated: 126 to 131 MHz)\n"
                  "  Largest difference in VSWR: 1.06 at 128.5 MHz (measured 2.33, "
                  "simulated 1.27)\n");
  }
}

// What no antenna reflects, and a file's bytes in the refusal: refused by
// the line, before any engine starts, the bytes quoted.
TEST(Measured, AnImpossibleOrHostileFileIsRefusedByItsLine) {
  struct Case {
    std::string_view name;
    std::string_view text;
    std::string_view err;  // after "varnolt-sim: --measured " and the file's name
    std::string_view why;
  };
  const Case cases[] = {
      {"m.s1p", "# MHz S MA R 50\n126 5 0\n131 0.1 0\n",
       " line 2: the magnitude 5 is above 1: a passive antenna reflects no more than it receives",
       "MA 5, once a VSWR difference of inf"},
      {"m.s1p", "# MHz S RI R 50\n126 1e308 1e308\n131 0.1 0\n",
       " line 2: the reflection 1e+308 + j1e+308 is of magnitude 1.4142136e+308, above 1: a "
       "passive antenna reflects no more than it receives",
       "RI 1e308, once nan"},
      {"m.csv", "Frequency (Hz),S11 dB,S11 phase\n126000000,6,0\n131000000,-12,40\n",
       " line 2: the magnitude 6 dB is above 0 dB: a passive antenna reflects no more than it "
       "receives",
       "a CSV's dB column, once read as a real part"},
      {"m.csv", "Frequency (Hz),Return Loss (dB),Phase\n126000000,10,30\n",
       " line 1: the header's \"Return Loss (dB)\" is a loss, not S11; S11 is read as real and "
       "imaginary, dB and phase, or magnitude and phase",
       "a column that is not S11, refused by name"},
      {"m.s1p", "# MHz S RI R 50\n126 \x1b]0;pwned\x07 0.2\n",
       " line 2: \"\\x1b]0;pwned\\x07\" is not a figure", "an escape that sets a terminal's title"},
      {"m.s1p", "# MHz S RI R 50\n126 0.1\x1b[2J\x1b[H 0.2\n",
       " line 2: \"0.1\\x1b[2J\\x1b[H\" is not a figure", "one that clears the screen"},
      {"m.s1p", "# MHz S RI R 50\n126 0.\0\xff 0.2\n"sv, " line 2: \"0.\\0\\xff\" is not a figure",
       "NUL and a byte that is no UTF-8"},
      {"m.s1p", "\xef\xbb\xbf# MHz S RI R 50\r126 0.1 0.2\r131 0.1\r",
       " line 3: 3 figures expected, 2 found", "lines counted at a CR alone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const EngineOnPath engine("tables.sh");
    const Folder tmp;
    const Folder files;
    const std::string measured = files.path + "/" + std::string(c.name);
    std::ofstream(measured, std::ios::binary) << c.text;
    std::vector<std::string> args{"--fmin", "100", "--measured", measured};
    args.insert(args.end(), at_126_and_131.begin(), at_126_and_131.end());
    const ProgramRun r = run({args, engine.path(), tmp.path, {}});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "varnolt-sim: --measured " + measured + std::string(c.err) + "\n");
    EXPECT_EQ(r.out, "");
  }
}

// What is no regular file, or is one too large for an analyser's, is
// refused by what it is before any of it is read: nothing waits on a FIFO
// with no writer (under --timeout, which a wait would outlast), nothing
// reads /dev/zero or a large file until memory runs out.
TEST(Measured, WhatIsNoFileOrTooLargeIsRefusedAtOnce) {
  struct Case {
    std::string_view make;  // folder, fifo, zero, or a size in bytes
    std::string_view err;   // after "varnolt-sim: ", the file's name in place of @
    std::string_view why;
  };
  const Case cases[] = {
      {"folder", "cannot read --measured @: it is a folder, not a file\n",
       "a folder, once an uncaught exception"},
      {"fifo", "cannot read --measured @: it is a FIFO, not a file\n",
       "a FIFO that no one writes, once waited on past --timeout"},
      {"zero", "cannot read --measured @: it is a character device, not a file\n",
       "a link to /dev/zero, once read until memory ran out"},
      {"17825792",
       "cannot read --measured @: it holds 17825792 bytes, more than the 16 MiB (16777216 bytes) "
       "read at most\n",
       "a file past the cap, by its size"},
      {"16777216", "--measured @: no measured points in it\n",
       "a file at the cap is read, here 16 MiB of NUL on one line, a header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const EngineOnPath engine("tables.sh");
    const Folder tmp;
    const Folder files;
    const std::string measured = files.path + "/m.csv";
    if (c.make == "folder") {
      std::filesystem::create_directory(measured);
    } else if (c.make == "fifo") {
      ASSERT_EQ(mkfifo(measured.c_str(), 0600), 0) << std::strerror(errno);
    } else if (c.make == "zero") {
      std::filesystem::create_symlink("/dev/zero", measured);
    } else {
      const std::ofstream created(measured);
      std::filesystem::resize_file(measured, std::stoull(std::string(c.make)));
    }
    std::vector<std::string> args{"--fmin", "100", "--timeout", "1", "--measured", measured};
    args.insert(args.end(), at_126_and_131.begin(), at_126_and_131.end());
    const ProgramRun r = run({args, engine.path(), tmp.path, {}});
    EXPECT_EQ(r.status, 2);
    std::string err(c.err);
    err.replace(err.find('@'), 1, measured);
    EXPECT_EQ(r.err, "varnolt-sim: " + err);
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
