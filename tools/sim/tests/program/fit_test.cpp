// SPDX-License-Identifier: MIT
// varnolt-sim as a builder runs it. The lengths as built fitted to a
// measured S11 (--fit), and what it refuses.
#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>

#include "program/program_harness.h"

namespace {

using namespace varnolt_sim_test;

// A file as the stand-in with TOP_OHMS=100 makes it of a design whose S is
// 0.05 in long: R = 50 + MHz / 10 + 100 (0.433 + 0.05), X = MHz / 100 - 5,
// from 120 to 140 MHz.
void write_s_long(const std::string& path) {
  std::ofstream file(path);
  file << "# MHz S RI R 50\n";
  for (int mhz = 120; mhz <= 140; ++mhz) {
    const std::complex<double> z{50.0 + mhz / 10.0 + 100.0 * (0.433 + 0.05), mhz / 100.0 - 5.0};
    const std::complex<double> s = (z - 50.0) / (z + 50.0);
    char line[100];
    std::snprintf(line, sizeof line, "%d %.9f %.9f\n", mhz, s.real(), s.imag());
    file << line;
  }
}

// The stand-in with TOP_OHMS=100 raises R by 100 ohms an inch of S: a file
// made from it with S 0.05 in long (R = 50 + MHz / 10 + 100 (0.433 +
// 0.05), X = MHz / 100 - 5) is fitted with S found again and the other
// lengths, which the stand-in's impedance does not see, said to be
// undetermined; its VSWR below 3 from the trim's first frequency whatever
// the radials, no cut moves the band's edge.
TEST(Fit, FindsWhatTheMeasurementDeterminesAndSaysWhatItDoesNot) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const Folder files;
  const std::string measured = files.path + "/built.s1p";
  write_s_long(measured);
  const ProgramRun r = run({{"--fmin", "100", "--jobs", "1", "--from", "120", "--to", "140",
                             "--step", "5", "--measured", measured, "--fit", "complex"},
                            engine.path(),
                            tmp.path,
                            {"TOP_OHMS=100"}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Fit of the lengths as built to " + measured +
                " (complex S11 at 24 frequencies, 120 to 140 MHz; 15 models solved):\n"
                "  S 0.483 +- 0.00005 in (designed 0.433)\n"
                "  Ls 31.909 in, not determined by the measurement (designed 31.909 in)\n"
                "  disc radial 11.168 in, not determined by the measurement (designed 11.168 in)\n"
                "  Cmin 1.444 in, not determined by the measurement (designed 1.444 in)\n"
                "  RMS |S11 difference|: 0.01976 before the fit, 3.003e-06 after\n"
                "The cut to make, for 3:1 from 100 MHz:\n"
                "  no change of the cone's or the disc's radials solved moves the band's edge "
                "there\n");
}

// The trim solves around the band's edge, from 0.8 of it up, as a design's
// own sweep starts: below it the antenna is small for the wave and nec2c's
// figures of it are not to be trusted, and no single cut moves an edge so
// far. An engine that fails below 80 MHz leaves the fit and its trim whole.
TEST(Fit, TheTrimAsksNothingFarBelowTheEdge) {
  const EngineOnPath engine("fails-below.sh");
  const Folder tmp;
  const Folder files;
  const std::string measured = files.path + "/built.s1p";
  write_s_long(measured);
  const ProgramRun r = run({{"--fmin", "100", "--jobs", "1", "--from", "120", "--to", "140",
                             "--step", "5", "--measured", measured, "--fit", "--trim"},
                            engine.path(),
                            tmp.path,
                            {"TOP_OHMS=100", "FAIL_BELOW=80"}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("The cut to make, for 3:1 from 100 MHz:\n"), std::string::npos) << r.out;
}

// A fit cut short by --timeout fitted nothing a builder should read: no
// report, the run's status.
TEST(Fit, AFitPastItsTimeoutReportsNothing) {
  const EngineOnPath engine("slow.sh");
  const Folder tmp;
  const std::string measured = std::string(VARNOLT_SIM_FIXTURES) + "/measured-dipole.s1p";
  const ProgramRun r = run({{"--fmin", "100", "--from", "90", "--to", "300", "--measured", measured,
                             "--fit", "complex", "--timeout", "0.3"},
                            engine.path(),
                            tmp.path,
                            {}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "varnolt-sim: stopped: the run took longer than --timeout 0.3 s\n");
}

TEST(Fit, RefusesWhatItCannotFit) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
    std::string why;
  };
  const Case cases[] = {
      {{"--trim"},
       "--trim gives the cuts that bring a fitted antenna onto the band: give --fit "
       "as well",
       "a trim needs a fit"},
      {{"--fit", "complex"},
       "--fit fits the lengths as built to a measured S11: give --measured FILE as well",
       "nothing to fit to"},
      {{"--fit", "phase", "--measured", "m.s1p"},
       "--fit takes complex (S11 with its phase) or magnitude (|S11| alone), not \"phase\"",
       "a kind of fit there is not"},
      {{"--fit", "complex", "--measured", "m.s1p", "--mast", "2m"},
       "--fit moves the cone's wires, not the mast and the coax on the axis: leave out --mast",
       "the builds do not move a mast"},
      {{"--fit", "complex", "--measured", "m.s1p", "--compare", "8/8"},
       "--fit fits one design: leave out --compare",
       "one design"},
      {{"--fit", "complex", "--measured", "m.s1p", "--tolerance", "1mm"},
       "--fit and --tolerance each solve builds of the design: run them apart",
       "two analyses"},
      {{"--fit", "magnitude", "--measured", "m.s1p", "--svg", "v.svg"},
       "--fit gives the fit instead of the sweep's table and files: leave out --svg",
       "an output of the sweep that the fit does not make"},
      {{"--fit", "complex", "--measured", "m.s1p", "--csv"},
       "--fit gives the fit instead of the sweep's table and files: leave out --csv",
       "the table the fit does not print"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    expect_refused(c.args, c.error);
  }
}

// A dipole's S11 (fixtures/measured-dipole.s1p, nec2c's of
// fixtures/nec2c-dipole-for-fit.nec) is no disc-cone's: the fit says it
// cannot explain it, and reads no lengths from it.
TEST_F(RealNec2c, AnotherAntennasMeasurementIsNotExplained) {
  const char* path = std::getenv("PATH");
  const Folder tmp;
  const std::string dipole = std::string(VARNOLT_SIM_FIXTURES) + "/measured-dipole.s1p";
  const ProgramRun r = run({{"--fmin", "100", "--disc", "8", "--cone", "8", "--from", "90", "--to",
                             "300", "--measured", dipole, "--fit", "complex"},
                            path,
                            tmp.path,
                            {}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("\n  S "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" after the fit is above 0.1.\n"
                       "  No lengths are read from it. Likely causes:\n"
                       "    common-mode current on the coax (try --mast and --choke)\n"
                       "    a connector or adapter between the analyser and the feed\n"
                       "    the wrong reference impedance (the file's is 50 ohms; --z0 is the "
                       "line's)\n"),
            std::string::npos)
      << r.out;
}

}  // namespace
