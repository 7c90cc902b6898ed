// SPDX-License-Identifier: MIT
// varnolt-sim as a builder runs it. A missing engine, and engines whose output is spoiled,
// incomplete or not the deck's: each a failure with the engine's own words, and what was solved
// kept.
#include <sys/resource.h>

#include <set>

#include "program/program_harness.h"

namespace {

using namespace varnolt_sim_test;

TEST(Program, MissingEngineSaysHowToInstallItWithStatus3) {
  const ProgramRun r = run({"--fmin", "100"});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "varnolt-sim: nec2c, the NEC2 engine, is not on the PATH. Install it with:\n"
            "  apt-get install nec2c\n");
}

// 126 and 131 MHz on the 100 MHz design, each through the stand-in engine
// whose output is spoiled by a sed script.
struct Spoiled {
  std::string spoil;
  std::vector<std::string> env;
  std::vector<std::string> sweep;
  std::string_view err;
  std::string_view why;
};

// The 100 MHz design's full model, whose one source row the sed scripts
// spoil, through the stand-in engine that spoils its output.
ProgramRun run_spoiled(const Spoiled& c) {
  const EngineOnPath engine("spoil.sh");
  const Folder tmp;
  std::vector<std::string> args{"--fmin", "100", "--jobs", "1", "--model", "full"};
  args.insert(args.end(), c.sweep.begin(), c.sweep.end());
  std::vector<std::string> env{"SPOIL=" + c.spoil};
  env.insert(env.end(), c.env.begin(), c.env.end());
  ProgramRun r = run({args, engine.path(), tmp.path, env});
  EXPECT_TRUE(empty_folder(tmp.path)) << "the private folder is removed after a failure too";
  return r;
}

TEST(Program, SpoiledEngineOutputIsAFailure) {
  const Spoiled cases[] = {
      {"/-3\\.7400E+00/{s/\\(-3\\.7\\).*/\\1/;q}",
       {},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: the row of its input-parameter table is cut short "
       "(8 of 11 fields)\n",
       "cut by a full disk inside the reactance: -3.7 is not -3.74"},
      {"/^    2     3 /s/  [^ ]*$//",
       {},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: the row of its input-parameter table is cut short "
       "(10 of 11 fields)\n",
       "a row lacks its last field"},
      {"/TOTAL RUN TIME/d",
       {},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: its output stops before nec2c's closing run-time "
       "line\n",
       "whole tables, but the run did not end as nec2c ends one"},
      {"s/6\\.2600E+01/nan/",
       {},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: its resistance R = nan is not a finite number\n",
       "nan"},
      {"s/6\\.2600E+01/inf/",
       {},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: its resistance R = inf is not a finite number\n",
       "infinite"},
      {"s/ 6\\.2600E+01/-6.2600E+01/",
       {},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: its resistance R = -6.2600E+01 is below zero\n",
       "a negative resistance"},
      {"s/-3\\.7400E+00/nan/",
       {},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: its reactance X = nan is not a finite number\n",
       "a reactance of nan"},
      {"s/1\\.2600E+02 MHz/1.2700E+02 MHz/",
       {},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: the table in its place is for 1.2700E+02 MHz\n",
       "a frequency that was not asked for"},
      {"s/1\\.2600E+02 MHz/@/;s/1\\.3100E+02 MHz/1.2600E+02 MHz/;s/@/1.3100E+02 MHz/",
       {},
       at_126_and_131,
       "varnolt-sim: nec2c failed at 126 MHz: the table in its place is for 1.3100E+02 MHz\n",
       "the right frequencies in the wrong order"},
      {"/FREQUENCY : 1\\.3100E+02/,/^    2     3 /d",
       {},
       at_126_and_131,
       // The 131 MHz table gone, the model check's pattern after it is left
       // without one.
       "varnolt-sim: nec2c failed at 126 MHz: it has a radiation pattern with no input-parameter "
       "table of its own before it\n",
       "fewer tables than asked"},
      {"",
       {"EXTRA_TABLES=1"},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: its output has 2 tables for 1 frequency\n",
       "more tables than asked"},
  };
  for (const Spoiled& c : cases) {
    SCOPED_TRACE(c.why);
    const ProgramRun r = run_spoiled(c);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, chosen_wire + "Model: full (--model full)\n")
        << "no row of a spoiled run is shown, only what came before the run";
    const std::string not_solved = c.sweep.size() == 4 ? "varnolt-sim: not solved: 126 MHz\n"
                                                       : "varnolt-sim: not solved: 126, 131 MHz\n";
    EXPECT_EQ(r.err, std::string(c.err) + not_solved);
  }
}

// The symmetric model's table has a row for each sector's source, in
// order: a row missing or out of place is a failure, as a spoiled row is,
// and so is one that no sane solve writes: an impedance that is not its
// voltage over its current, or one sector unlike the others.
TEST(Program, EverySectorsSourceIsInItsTable) {
  const Spoiled cases[] = {
      {"/^   22   119 /d",
       {},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: its table has 3 source rows, not one on each of "
       "the 4 sectors' feed wires\n",
       "a sector's row missing"},
      {"s/^   12    61 /   13    61 /",
       {},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: its table's source is on tag 13, segment 61, not "
       "on the feed wire of sector 2 (tag 12, segment 61)\n",
       "a row on another wire"},
      {"/^   32   177 /s/ 2\\.5040E+02/ nan/",
       {},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: its resistance R = nan is not a finite number\n",
       "a figure of the last sector's row"},
      {"s/^   22   119  1\\.0000E+00  0\\.0000E+00  3\\.9794E-03  2\\.3775E-04  2\\.5040E+02 "
       "-1\\.4960E+01/   22   119  1.0000E+00  0.0000E+00  3.0611E-03  1.8288E-04  3.2552E+02 "
       "-1.9448E+01/",
       {},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: its sector 3's source impedance 325.52 - j19.448 "
       "ohms differs from sector 1's 250.4 - j14.96 ohms: the sectors are alike by symmetry\n",
       "one sector's impedance 1.3 times the others', its current with it, which moved a cover "
       "run's proposal and a tolerance's worst build"},
      {"/^   22   119 /s/ 2\\.5040E+02/ 1.0000E+30/",
       {},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: its sector 3's source impedance 1e+30 - j14.96 ohms "
       "is not its voltage over its current, 250.4 - j14.96 ohms\n",
       "an absurd resistance in one sector's row"},
  };
  for (const Spoiled& c : cases) {
    SCOPED_TRACE(c.why);
    const EngineOnPath engine("spoil.sh");
    const Folder tmp;
    std::vector<std::string> args{"--fmin", "100", "--jobs", "1"};
    args.insert(args.end(), c.sweep.begin(), c.sweep.end());
    const ProgramRun r = run({args, engine.path(), tmp.path, {"SPOIL=" + c.spoil}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, chosen_wire + "Model: 4-fold symmetric, graded segments\n");
    EXPECT_EQ(r.err, std::string(c.err) + "varnolt-sim: not solved: 126 MHz\n");
  }
}

// The real engine made to ignore a card of its deck: its output, whole and
// sane but for its echo of that card, is refused as an output of another
// deck is, and the run says which card it ignored.
TEST_F(RealNec2c, AnOutputThatIgnoredTheDecksGroundOrChokeIsAFailure) {
  const std::string wire =
      "Wire: 1/16 in tube or rod (radius 0.03125 in), the thickest common size whose model passes; "
      "--radius sets another\n"
      "  As aluminium rod, its 21.9 in (555 mm) cone radials sag about 0.54 in (14 mm) under their "
      "own weight, more than --max-sag 0.197 in (5 mm): use it as a model, or give the tube you "
      "will build with (--tube)\n";
  const std::string mast =
      "Model: full, since the mast and the coax stand on the axis, which the symmetric model's "
      "sectors cannot hold\n"
      "Mast: 2 m (78.7402 in) mast of 1 in, joined to the cone, the coax's shield down the axis "
      "inside the cone; a 500-ohm choke at the cone's tips (19.2 in below the apex); Icoax/Ifeed "
      "is the coax's common-mode current below the cone over the feed's\n";
  struct Case {
    std::vector<std::string> args;
    std::string deck_edit;
    std::string out;
    std::string_view err;
    std::string_view why;
  };
  const Case cases[] = {
      {{"--ground", "average", "--height", "3m"},
       "/^GN/d",
       wire + "Model: 4-fold symmetric, graded segments; over average ground (permittivity 13, "
              "conductivity 0.005 S/m), its cone's tips 3 m (118.11 in) above it\n",
       "varnolt-sim: nec2c failed at 146 MHz: its echo of the deck's ground is free space, not "
       "average ground (permittivity 13, conductivity 0.005 S/m)\n"
       "varnolt-sim: not solved: 146 MHz\n",
       "a run without the GN card: free-space figures for a run over average ground"},
      {{"--mast", "2m", "--choke", "500"},
       "/^LD/d",
       wire + mast,
       "varnolt-sim: nec2c failed at 146 MHz: its echo of the deck's loading lacks the deck's load "
       "1, a fixed impedance of 500 ohms on tag 25, segment 1\n"
       "varnolt-sim: not solved: 146 MHz\n",
       "a run without the LD card: the mast's figures without its choke"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const EngineOnPath engine("real-edited.sh");
    const Folder tmp;
    std::vector<std::string> args{"--fmin", "146", "--from", "146", "--to", "146", "--jobs", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramRun r = run({args,
                              engine.path(),
                              tmp.path,
                              {"REAL_NEC2C=" + real_engine_path(), "DECK_EDIT=" + c.deck_edit}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_TRUE(empty_folder(tmp.path));
  }
}

// What the engine says of its failure, on its console and in the ERROR lines
// of its output, is shown under the failure.
TEST(Program, TheEnginesOwnDiagnosticIsShown) {
  const EngineOnPath engine("spoil.sh");
  const Folder tmp;
  std::vector<std::string> args{"--fmin", "100", "--jobs", "1", "--model", "full"};
  args.insert(args.end(), at_126.begin(), at_126.end());
  const ProgramRun r =
      run({args,
           engine.path(),
           tmp.path,
           {"SPOIL=s/.*FREQUENCY : 1\\.2600E+02 MHz/  GEOMETRY DATA CARD \"GX\" ERROR:/;/TOTAL/d",
            "SPOIL_SAYS=nec2c: Error reading input file - aborting", "SPOIL_STATUS=255"}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, chosen_wire + "Model: full (--model full)\n");
  EXPECT_EQ(r.err,
            "varnolt-sim: nec2c failed at 126 MHz: it ended with status 255\n"
            "  nec2c: Error reading input file - aborting\n"
            "  GEOMETRY DATA CARD \"GX\" ERROR:\n"
            "varnolt-sim: not solved: 126 MHz\n");
}

// Four frequencies in two processes, of which the second fails: the first
// one's two frequencies are still shown, and the others named.
TEST(Program, FinishedWorkSurvivesAFailedProcess) {
  const EngineOnPath engine("fails-from.sh");
  const Folder tmp;
  const ProgramRun r =
      run({{"--fmin", "100", "--from", "126", "--to", "141", "--step", "5", "--jobs", "2", "--csv"},
           engine.path(),
           tmp.path,
           {"FAIL_FROM=136"}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "mhz,r_ohms,x_ohms,vswr\n"
            "126,62.6,-3.74,1.2641\n"
            "131,63.1,-3.69,1.2734\n");
  EXPECT_EQ(r.err,
            "varnolt-sim: nec2c failed at 136, 141 MHz: it ended with status 8\n"
            "  nec2c: floating point exception\n"
            "varnolt-sim: not solved: 136, 141 MHz\n");
  EXPECT_TRUE(empty_folder(tmp.path));
}

// An output that is implausible, or that is another deck's, is an engine
// failure at the frequency it is in, not a figure to show.
TEST(Program, ImplausibleOrForeignOutputIsAFailure) {
  // The total gain of the horizon's row, at theta 90 (tables.sh writes
  // theta, phi, vertical, horizontal and total gains).
  const std::string horizon = "^\\(   90\\.00      0\\.00  .\\{8\\}  -999\\.99  \\).\\{8\\}";
  const std::vector<std::string> patterns_at_126{"--from", "126", "--to", "126", "--pattern"};
  const std::vector<std::string> patterns_at_126_and_131{"--from", "126", "--to",     "131",
                                                         "--step", "5",   "--pattern"};
  const Spoiled cases[] = {
      {"s/" + horizon + "/\\1  2.0E17/",
       {},
       patterns_at_126,
       "varnolt-sim: nec2c failed at 126 MHz: its radiation pattern has a gain of 2.0E17 dBi at "
       "theta 90.00, more than this antenna can have (40 dBi at most)\n"
       "varnolt-sim: not solved: 126 MHz\n",
       "an absurd gain, which drew the plot's rings without end"},
      {"s/" + horizon + "/\\1 5000.00/",
       {},
       patterns_at_126,
       "varnolt-sim: nec2c failed at 126 MHz: its radiation pattern has a gain of 5000.00 dBi at "
       "theta 90.00, more than this antenna can have (40 dBi at most)\n"
       "varnolt-sim: not solved: 126 MHz\n",
       "a gain no antenna of its size has"},
      {"s/^\\(.\\{8\\}  .\\{8\\}  \\).\\{8\\}  -999\\.99  .\\{8\\}/\\1 -999.99  -999.99   -999.99/",
       {},
       patterns_at_126,
       "varnolt-sim: nec2c failed at 126 MHz: its radiation pattern radiates in no direction "
       "(every gain -999.99 dB)\n"
       "varnolt-sim: not solved: 126 MHz\n",
       "a cut that radiates nowhere: no peak, no angle"},
      {"/^   90\\.00      0\\.00 /{s/" + horizon + "/\\1     nan/;:a;n;ba}",
       {},
       patterns_at_126_and_131,
       "varnolt-sim: nec2c failed at 126 MHz: its radiation pattern has a figure that is not a "
       "finite number, nan\n"
       "varnolt-sim: not solved: 126, 131 MHz\n",
       "a fault in the first frequency's cut is the first frequency's, not the next one's"},
      {"s/TOTAL SEGMENTS USED: 217/TOTAL SEGMENTS USED: 434/",
       {},
       at_126_and_131,
       "varnolt-sim: nec2c failed at 126, 131 MHz: its echo of the structure has 434 segments, "
       "not the deck's 217\n"
       "varnolt-sim: not solved: 126, 131 MHz\n",
       "the output of a deck with twice the segments"},
      {"s/^\\(     4     0\\.00000    0\\.00000    0\\.43315\\)   11\\.16806/\\1   22.33612/",
       {},
       at_126_and_131,
       "varnolt-sim: nec2c failed at 126, 131 MHz: its echo of the deck's wire 4 has x2 = "
       "22.33612, not 11.168059\n"
       "varnolt-sim: not solved: 126, 131 MHz\n",
       "the output of a deck whose disc radial is twice as long"},
      {"/^  WIRE /,/TOTAL SEGMENTS/d",
       {},
       at_126_and_131,
       "varnolt-sim: nec2c failed at 126, 131 MHz: its output has no echo of the deck's "
       "structure\n"
       "varnolt-sim: not solved: 126, 131 MHz\n",
       "an output that does not say which structure it solved"},
  };
  for (const Spoiled& c : cases) {
    SCOPED_TRACE(c.why);
    const ProgramRun r = run_spoiled(c);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, chosen_wire + "Model: full (--model full)\n")
        << "no row of a failed run is shown, only what came before the run";
    EXPECT_EQ(r.err, c.err);
  }
}

// With few descriptors, every job's output is closed when the job ends and
// none is inherited: the run of twelve engine processes, one after another,
// is whole, and its private folder goes.
TEST(Program, FewDescriptorsAreEnough) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const ProgramRun r = run_limited(RLIMIT_NOFILE, 12,
                                   {{"--fmin", "100", "--jobs", "1"}, engine.path(), tmp.path, {}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("\n  1000.000 "), std::string::npos) << "every row, to the sweep's end";
  EXPECT_TRUE(eventually([&] { return empty_folder(tmp.path); })) << "the folder stays";
}

// An engine holds no file of the program's private folder but its own
// console: not another job's output or console.
TEST(Program, EnginesInheritNoOtherDescriptors) {
  const EngineOnPath engine("lists-descriptors.sh");
  const Folder tmp;
  const Folder notes;
  const std::string fds = notes.path + "/fds";
  const ProgramRun r =
      run({{"--fmin", "100", "--jobs", "2"}, engine.path(), tmp.path, {"ENGINE_FDS=" + fds}});
  EXPECT_EQ(r.status, 0) << r.err;
  std::istringstream lines(read_file(fds));
  std::set<std::string> engines;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string folder;
    std::string fd;
    std::string target;
    fields >> folder >> fd >> target;
    engines.insert(folder);
    if (target.starts_with(tmp.path)) {
      EXPECT_EQ(target, folder + ".console") << line;
    }
  }
  EXPECT_GT(engines.size(), 10U) << "the default sweep's engine processes, one after another";
}

// Out of memory, the program says so in one line and ends with status 1,
// wherever it ran out. Each limit of a ladder from where the program cannot
// even be loaded to where it finishes: the run either is not loaded (127),
// fails in its engines, finishes, or says it is out of memory; at least one
// of them does say so.
TEST(Program, OutOfMemoryIsSaidInOneLine) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than any limit here";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the address sanitizer reserves more address space than any limit here";
#endif
#endif
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const Folder plots;
  std::size_t said = 0;
  // In steps of 512 KiB, and of 64 KiB where the program starts: an
  // allocation that fails there (before main, or where even the exception
  // that says so cannot be made) once aborted it at one limit in sixty-four.
  std::vector<rlim_t> limits;
  for (rlim_t kib = 4096; kib <= 32768; kib += 512) {
    limits.push_back(kib);
  }
  for (rlim_t kib = 7168 + 64; kib < 10240; kib += 64) {
    if (kib % 512 != 0) {
      limits.push_back(kib);
    }
  }
  for (const rlim_t kib : limits) {
    SCOPED_TRACE("a limit of " + std::to_string(kib) + " KiB");
    const ProgramRun r = run_limited(RLIMIT_AS, kib << 10,
                                     {{"--fmin", "100", "--pattern", "--pattern-svg",
                                       plots.path + "/p.svg", "--svg", plots.path + "/s.svg"},
                                      engine.path(),
                                      tmp.path,
                                      {}});
    EXPECT_TRUE(r.status == 0 || r.status == 1 || r.status == 127) << r.status << "\n" << r.err;
    EXPECT_EQ(r.err.find("terminate called"), std::string::npos) << r.err;
    // A limit too small to load the program at all is the loader's to say
    // (status 127, "error while loading shared libraries: ... Cannot
    // allocate memory").
    if (r.status != 127 && r.err.find("memory") != std::string::npos) {
      EXPECT_EQ(r.err, "varnolt-sim: out of memory\n");
      EXPECT_EQ(r.status, 1);
      ++said;
    }
  }
  EXPECT_GT(said, 0U) << "no limit of the ladder ran the program out of memory";
}

}  // namespace
