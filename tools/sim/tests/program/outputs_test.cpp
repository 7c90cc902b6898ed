// SPDX-License-Identifier: MIT
// varnolt-sim as a builder runs it. The table, the plots and the labels: written whole or the run
// fails.
#include <regex>

#include "program/program_harness.h"

namespace {

using namespace varnolt_sim_test;

// The plot replaces the file only when the run succeeded; a place where it
// cannot be written is refused before any engine starts.
TEST(Program, APlotIsReplacedOnlyOnSuccess) {
  const Folder tmp;
  const Folder plots;
  const std::string svg = plots.path + "/vswr.svg";
  std::ofstream(svg) << "the plot of an earlier run\n";
  std::vector<std::string> args{"--fmin", "100", "--jobs", "1", "--svg", svg};
  args.insert(args.end(), at_126_and_131.begin(), at_126_and_131.end());

  const EngineOnPath failing("spoil.sh");
  const ProgramRun failed = run({args, failing.path(), tmp.path, {"SPOIL=", "SPOIL_STATUS=8"}});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(read_file(svg), "the plot of an earlier run\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(plots.path), {}), 1)
      << "no temporary file is left beside it";

  const EngineOnPath working("tables.sh");
  const ProgramRun solved = run({args, working.path(), tmp.path, {}});
  EXPECT_EQ(solved.status, 0) << solved.err;
  EXPECT_EQ(read_file(svg).rfind("<svg xmlns=", 0), 0U);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(plots.path), {}), 1);

  const EngineOnPath hanging("hangs.sh");
  const std::string pids =
      tmp.path + "/../" + std::filesystem::path(tmp.path).filename().string() + ".pids";
  const ProgramRun refused = run({{"--fmin", "100", "--svg", plots.path + "/no/such/folder.svg"},
                                  hanging.path(),
                                  tmp.path,
                                  {"ENGINE_PIDS=" + pids}});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "varnolt-sim: cannot write the plot to " + plots.path +
                             "/no/such/folder.svg: No such file or directory\n");
  EXPECT_FALSE(std::filesystem::exists(pids)) << "no engine was started";
}

// Every write of the table is checked: a full disk or a closed standard
// output is a failure with the reason; a reader that has gone (as with
// "| head -1") ends the table only, and the plot is still written.
TEST(Program, TheTableIsWrittenOrTheRunFails) {
  struct Case {
    Stdout out;
    int status;
    std::string_view err;
    std::string_view why;
  };
  const Case cases[] = {
      {Stdout::full_disk, 1,
       "varnolt-sim: cannot write the table to standard output: No space left on device\n",
       "a full disk"},
      {Stdout::closed, 1,
       "varnolt-sim: cannot write the table to standard output: Bad file descriptor\n",
       "a closed standard output, which the plot file must not take the place of"},
      {Stdout::reader_gone, 0, "", "a broken pipe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const EngineOnPath engine("tables.sh");
    const Folder tmp;
    const Folder plots;
    const std::string svg = plots.path + "/vswr.svg";
    std::vector<std::string> args{"--fmin", "100", "--jobs", "2", "--svg", svg};
    args.insert(args.end(), at_126_and_131.begin(), at_126_and_131.end());
    const ProgramRun r = run({args, engine.path(), tmp.path, {}, c.out});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    const std::string plot = read_file(svg);
    EXPECT_EQ(plot.rfind("<svg xmlns=", 0), 0U) << plot.substr(0, 200);
    EXPECT_EQ(plot.find("VSWR stays"), std::string::npos) << "only the plot is in its file";
  }
}

// With --csv the report's lines (the summary and the model check, and
// --tolerance's report) go to standard error: a failed write there fails the
// run as it would on standard output, the CSV on standard output whole.
TEST(Program, AReportOnStandardErrorIsWrittenOrTheRunFails) {
  const struct {
    std::vector<std::string> more;
    const char* why;
  } cases[] = {
      {{}, "the summary"},
      {{"--tolerance", "1mm"}, "the summary and the tolerance's report"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const EngineOnPath engine("tables.sh");
    const Folder tmp;
    std::vector<std::string> args{"--fmin", "100", "--csv"};
    args.insert(args.end(), at_126_and_131.begin(), at_126_and_131.end());
    args.insert(args.end(), c.more.begin(), c.more.end());
    Launch launch{args, engine.path(), tmp.path, {}, Stdout::file};
    const ProgramRun to_file = run(launch);
    EXPECT_EQ(to_file.status, 0) << to_file.err;
    launch.stderr_full = true;
    const ProgramRun full = run(launch);
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.out, to_file.out) << "the CSV is whole";
  }
}

// A TMPDIR as long as macOS's own: nec2c refuses file names of more than 75
// characters, so it is given short ones inside its private folder.
TEST(Program, ALongTmpdirStillRuns) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const std::string deep = tmp.path + "/" + std::string(60, 'd');
  std::filesystem::create_directory(deep);
  std::vector<std::string> args{"--fmin", "100", "--jobs", "1", "--csv"};
  args.insert(args.end(), at_126.begin(), at_126.end());
  const ProgramRun r = run({args, engine.path(), deep, {}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "mhz,r_ohms,x_ohms,vswr\n126,62.6,-3.74,1.2641\n");
  EXPECT_TRUE(empty_folder(deep));
}

// A step finer than a thousandth of a MHz gives labels with the decimals it
// needs, each frequency its own.
TEST(Program, FrequencyLabelsCarryTheStepsDecimals) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const ProgramRun r =
      run({{"--fmin", "100", "--from", "100", "--to", "100.001", "--step", "0.0005", "--jobs", "1"},
           engine.path(),
           tmp.path,
           {}});
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string line;
  std::vector<std::string> labels;
  while (std::getline(lines, line) && line.rfind("VSWR", 0) != 0) {
    if (line.size() > 10 && line[10] == ' ' && line.find("MHz") == std::string::npos &&
        line.rfind("Wire: ", 0) != 0) {
      labels.push_back(line.substr(0, 10));
    }
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"  100.0000", "  100.0005", "  100.0010"})) << r.out;
  EXPECT_NE(r.out.find("VSWR below 2:1: 100 to 100.001 MHz\n"), std::string::npos) << r.out;
}

const std::string table_heading = "       MHz         R ohms         X ohms      VSWR\n";

// A reader that has gone ends what goes to standard output, and nothing
// else, silently, in a design run and in --cover alike: the decks alone, or
// the table or the report with the plot still written, exit 0.
TEST(Program, AReaderThatHasGoneEndsStandardOutputAlone) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const Folder plots;
  const std::string svg = plots.path + "/vswr.svg";
  struct Case {
    std::vector<std::string> args;
    bool plot;
    std::string_view why;
  };
  const Case cases[] = {
      {{"--fmin", "100", "--deck"}, false, "the decks"},
      {{"--fmin", "100", "--deck", "--compare", "16/16"}, false, "more decks than a pipe holds"},
      {{"--fmin", "100", "--jobs", "2", "--from", "126", "--to", "131", "--step", "5", "--svg",
        svg},
       true,
       "the table, and the plot after it"},
      {{"--cover", "144-148", "--radials", "8/8,16/16", "--deck"}, false, "the search's decks"},
      {{"--cover", "144-150", "--radials", "4/8", "--max-vswr", "1.35", "--radius", "0.0625",
        "--jobs", "2", "--svg", svg},
       true,
       "the search's report, and the plot after it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::filesystem::remove(svg);
    const ProgramRun r = run({c.args, engine.path(), tmp.path, {}, Stdout::reader_gone});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_file(svg).rfind("<svg xmlns=", 0) == 0, c.plot);
    EXPECT_TRUE(empty_folder(tmp.path));
  }
}

// Two designs: the first one's table and summary, then the second's, as
// they would be were all written at the end, whichever engine ends first.
TEST(Program, ACompareRunKeepsItsOrder) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  std::vector<std::string> args{"--fmin", "100", "--jobs", "2", "--compare", "16/16"};
  args.insert(args.end(), at_126_and_131.begin(), at_126_and_131.end());
  const std::string rows =
      "   126.000          62.60          -3.74      1.26\n"
      "   131.000          63.10          -3.69      1.27\n";
  const std::string summary =
      "VSWR stays below 2:1 from 126 MHz to the end of the sweep\n"
      "VSWR stays below 3:1 from 126 MHz to the end of the sweep\n"
      "VSWR below 2:1: 126 to 131 MHz\n"
      "VSWR below 3:1: 126 to 131 MHz\n"
      "Worst VSWR inside the band, past the fall from its lower edge (126 MHz): 1.27 at 131 "
      "MHz\n"
      "Model check: average gain -0.01 dB at the sweep's two ends: good\n";
  const ProgramRun r = run({args, engine.path(), tmp.path, {}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, chosen_wire +
                       "4 disc / 8 cone radials:\nModel: 4-fold symmetric, graded segments\n" +
                       table_heading + rows + "\n" + summary +
                       "\n16 disc / 16 cone radials:\nModel: 16-fold symmetric, graded segments\n" +
                       table_heading + rows + "\n" + summary);
  EXPECT_EQ(r.err, "");

  args.emplace_back("--csv");
  const ProgramRun csv = run({args, engine.path(), tmp.path, {}});
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.out,
            "radials,mhz,r_ohms,x_ohms,vswr\n"
            "4/8,126,62.6,-3.74,1.2641\n4/8,131,63.1,-3.69,1.2734\n"
            "16/16,126,62.6,-3.74,1.2641\n16/16,131,63.1,-3.69,1.2734\n");
  EXPECT_EQ(csv.err, chosen_wire +
                         "4 disc / 8 cone radials:\nModel: 4-fold symmetric, graded segments\n" +
                         summary +
                         "16 disc / 16 cone radials:\nModel: 16-fold symmetric, graded segments\n" +
                         summary);
}

// A run stopped by a signal writes what it solved, each row as soon as it
// and those before it were, as a failed run does, and names the rest. Two
// processes, so that the sweep is cut in two.
TEST(Program, AStoppedRunKeepsItsSolvedRows) {
  const EngineOnPath engine("hangs-from.sh");
  const Folder tmp;
  const Folder notes;
  const std::string pids = notes.path + "/pids";
  for (const bool csv : {false, true}) {
    SCOPED_TRACE(csv ? "CSV" : "the table");
    std::vector<std::string> args{"--fmin", "100",    "--from", "126",    "--to",
                                  "141",    "--step", "5",      "--jobs", "2"};
    if (csv) {
      args.emplace_back("--csv");
    }
    Started started;
    start({args, engine.path(), tmp.path, {"HANG_FROM=136", "ENGINE_PIDS=" + pids}}, started);
    const std::string solved =
        csv ? std::string("mhz,r_ohms,x_ohms,vswr\n126,62.6,-3.74,1.2641\n131,63.1,-3.69,1.2734\n")
            : std::string(chosen_wire)
                  .append("Model: 4-fold symmetric, graded segments\n")
                  .append(table_heading)
                  .append(
                      "   126.000          62.60          -3.74      1.26\n"
                      "   131.000          63.10          -3.69      1.27\n");
    EXPECT_TRUE(eventually([&] { return read_file(started.io.path + "/out") == solved; }))
        << "the rows of the process that ended, while the other runs on:\n"
        << read_file(started.io.path + "/out");
    kill(started.pid, SIGTERM);
    const ProgramRun r = finish(started);
    EXPECT_EQ(r.status, 128 + SIGTERM);
    EXPECT_EQ(r.out, solved);
    EXPECT_EQ(r.err, "varnolt-sim: stopped\nvarnolt-sim: not solved: 136, 141 MHz\n");
    EXPECT_TRUE(eventually([&] { return empty_folder(tmp.path); }));
  }
}

// Standard output and error on one terminal: the rows are written between
// frames of the bar, never into one, and the bar is erased at the end, so
// that the screen shows what a file would hold.
TEST(Program, TheBarLeavesTheScreenToTheTable) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const std::vector<std::string> args{"--fmin", "100",    "--from", "126",    "--to",
                                      "141",    "--step", "5",      "--jobs", "2"};
  const ProgramRun in_file = run({args, engine.path(), tmp.path, {}});
  ASSERT_EQ(in_file.status, 0) << in_file.err;
  const TerminalRun on_terminal = run_on_terminal(args, engine.path(), tmp.path, true);
  const std::string& written = on_terminal.screen;
  ASSERT_TRUE(WIFEXITED(on_terminal.status) && WEXITSTATUS(on_terminal.status) == 0) << written;
  EXPECT_NE(written.find("frequencies"), std::string::npos) << "the bar was shown";
  // The geometry checks' warnings come first, before the run starts.
  EXPECT_EQ(screen_lines(written), screen_lines(in_file.rule_warnings + in_file.out)) << written;
}

// The bar of a design run counts its tables' rows, whatever more the run
// solves beside them at once: the twice-density check, the tolerance's
// builds, a second design. A stage's own line ("Worst corners: ") counts
// its own frequencies.
TEST(Program, TheBarCountsTheTablesRows) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const std::vector<std::string> sweep{"--fmin", "100",    "--from", "126",    "--to",
                                       "141",    "--step", "5",      "--jobs", "2"};
  const struct {
    std::vector<std::string> more;
    std::string rows;
    const char* why;
  } cases[] = {
      {{"--check"}, "4", "the twice-density sweep solved beside the design's"},
      {{"--tolerance", "1mm"}, "4", "the builds with a cut wrong solved beside it"},
      {{"--compare", "16/16", "--check"}, "8", "two designs' tables, each checked"},
  };
  const std::regex frame("\r\\[[#.]+\\] ([0-9]+)/([0-9]+) frequencies, ");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> args = sweep;
    args.insert(args.end(), c.more.begin(), c.more.end());
    const TerminalRun r = run_on_terminal(args, engine.path(), tmp.path, false);
    ASSERT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << r.screen;
    std::size_t frames = 0;
    for (auto f = std::sregex_iterator(r.screen.begin(), r.screen.end(), frame);
         f != std::sregex_iterator(); ++f, ++frames) {
      EXPECT_EQ((*f)[2], c.rows) << (*f)[0];
      EXPECT_LE(std::stoul((*f)[1]), std::stoul(c.rows)) << (*f)[0];
    }
    EXPECT_GT(frames, 0U) << "the bar was shown: " << r.screen;
  }
}

// Outputs that cannot be written are refused before any engine starts, in
// a design run and before a --cover search alike: a folder where a plot
// should be, as a folder that is not there, and a FIFO that no one reads,
// which the write would open (and find no reader: ENXIO) only at the end.
TEST(Program, AnUnwritablePlotIsRefusedFirst) {
  const EngineOnPath hanging("hangs.sh");
  const Folder tmp;
  const Folder plots;
  const Folder notes;
  const std::string pids = notes.path + "/pids";
  // A folder whose name ends in .svg, as a plot's name must.
  const std::string folder = plots.path + "/plot.svg";
  std::filesystem::create_directory(folder);
  const std::string fifo = plots.path + "/fifo.svg";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--fmin", "100", "--svg", folder},
       "varnolt-sim: cannot write the plot to " + folder + ": Is a directory\n"},
      {{"--fmin", "100", "--pattern-svg", folder},
       "varnolt-sim: cannot write the pattern's plot to " + folder + ": Is a directory\n"},
      {{"--fmin", "100", "--svg", plots.path + "/no/such/folder.svg"},
       "varnolt-sim: cannot write the plot to " + plots.path +
           "/no/such/folder.svg: No such file or directory\n"},
      {{"--cover", "144-148", "--svg", folder},
       "varnolt-sim: cannot write the plot to " + folder + ": Is a directory\n"},
      {{"--cover", "144-148", "--svg", plots.path + "/no/such/folder.svg"},
       "varnolt-sim: cannot write the plot to " + plots.path +
           "/no/such/folder.svg: No such file or directory\n"},
      {{"--fmin", "100", "--svg", fifo},
       "varnolt-sim: cannot write the plot to " + fifo + ": No such device or address\n"},
      {{"--cover", "144-148", "--svg", fifo},
       "varnolt-sim: cannot write the plot to " + fifo + ": No such device or address\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const ProgramRun r = run({c.args, hanging.path(), tmp.path, {"ENGINE_PIDS=" + pids}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    EXPECT_FALSE(std::filesystem::exists(pids)) << "no engine was started";
  }
}

// --drawing with --deck writes nothing when the model refuses the design,
// so that a run that fails leaves the older drawing.
TEST(Program, ADrawingWithARefusedDeckIsNotWritten) {
  const Folder tmp;
  const Folder nothing;
  const Folder out;
  const std::string drawing = out.path + "/d.svg";
  std::ofstream(drawing) << "older";
  const ProgramRun r = run({{"--fmin", "100", "--radius", "0.5", "--drawing", drawing, "--deck"},
                            nothing.path,
                            tmp.path,
                            {}});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("varnolt-sim: cannot model 4 disc / 8 cone radials: ", 0), 0U) << r.err;
  EXPECT_EQ(read_file(drawing), "older");
  EXPECT_EQ(out.entries(), 1U);
}

// The plot written through what its path names: a link stays a link, a
// file keeps its mode, and a device is written, not replaced.
TEST(Program, APlotKeepsWhatItsPathNames) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const Folder plots;
  const std::string target = plots.path + "/vswr.svg";
  const std::string link = plots.path + "/latest.svg";
  std::ofstream(target) << "older";
  chmod(target.c_str(), 0600);
  std::filesystem::create_symlink("vswr.svg", link);
  std::filesystem::create_symlink("/dev/null", plots.path + "/null.svg");
  for (const std::string& svg : {link, plots.path + "/null.svg"}) {
    SCOPED_TRACE(svg);
    std::vector<std::string> args{"--fmin", "100", "--jobs", "1", "--svg", svg};
    args.insert(args.end(), at_126.begin(), at_126.end());
    const ProgramRun r = run({args, engine.path(), tmp.path, {}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_symlink(svg));
  }
  EXPECT_EQ(read_file(target).rfind("<svg xmlns=", 0), 0U);
  EXPECT_EQ(std::filesystem::status(target).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(plots.entries(), 3U);
}

// A FIFO that is read is written as a file would be: held open from the
// check before the run to the plot's write after it.
TEST(Program, APlotGoesToTheReaderOfAFifo) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  const Folder plots;
  const std::string fifo = plots.path + "/vswr.svg";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opened for reading and writing, which does not wait for a writer: a
  // reader there before the run starts, whose input never ends, so it is
  // read until the plot's end.
  const int reader = open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  std::vector<std::string> args{"--fmin", "100", "--jobs", "1", "--svg", fifo};
  args.insert(args.end(), at_126_and_131.begin(), at_126_and_131.end());
  Started started;
  start({args, engine.path(), tmp.path, {}}, started);
  std::string plot;
  EXPECT_TRUE(eventually([&] {
    std::array<char, 4096> buffer{};
    for (ssize_t n = 0; (n = read(reader, buffer.data(), buffer.size())) > 0;) {
      plot.append(buffer.data(), static_cast<std::size_t>(n));
    }
    return plot.ends_with("</svg>\n");
  })) << plot;
  const ProgramRun r = finish(started);
  close(reader);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(plot.rfind("<svg xmlns=", 0), 0U) << plot.substr(0, 200);
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  EXPECT_EQ(plots.entries(), 1U);
}

// One file under two names is refused before anything is run or written,
// as one name twice is: two outputs to one file, or an output over the
// measurement it would be compared with. The names are read from a current
// folder of the test's own.
TEST(Program, OneFileUnderTwoNamesIsRefused) {
  const Folder here;
  const std::string& h = here.path;
  std::filesystem::create_directory(h + "/sub");
  std::filesystem::create_symlink("target.svg", h + "/link.svg");
  const std::string measurement = "# MHz S RI R 50\n126 0.1 0.2\n";
  std::ofstream(h + "/meas.s1p") << measurement;
  ASSERT_EQ(link((h + "/meas.s1p").c_str(), (h + "/hard.s1p").c_str()), 0);
  struct Case {
    std::vector<std::string> args;
    std::string error;
    std::string_view why;
  };
  const Case cases[] = {
      {{"--svg", "out.svg", "--smith", h + "/out.svg"},
       "--svg out.svg and --smith " + h + "/out.svg name one file; give each output its own",
       "a relative name and the absolute one"},
      {{"--svg", "sub/../out.svg", "--smith", "out.svg"},
       "--svg sub/../out.svg and --smith out.svg name one file; give each output its own",
       "\"..\" after a folder that exists"},
      {{"--svg", "link.svg", "--smith", "target.svg"},
       "--svg link.svg and --smith target.svg name one file; give each output its own",
       "a link to a file not yet written, and that file"},
      {{"--measured", "meas.s1p", "--s1p", "hard.s1p"},
       "--s1p hard.s1p and --measured meas.s1p name one file; give each output its own",
       "a hard link to the measurement: the S11 file would write over it"},
  };
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(h);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    expect_refused(c.args, c.error);
  }
  std::filesystem::current_path(before);
  EXPECT_EQ(read_file(h + "/meas.s1p"), measurement);
  EXPECT_EQ(here.entries(), 4U) << "nothing written";
}

// An output with two names whose write fails partway (a full disk; here a
// limit on the size of a file, which fails a write past it as a full disk
// does) is a failure, and leaves both names with the old text whole.
TEST(Program, AHardLinkedOutputKeepsItsTextWhenItsWriteFails) {
  const Folder tmp;
  const Folder nothing;
  const Folder out;
  const std::string drawing = out.path + "/d.svg";
  const std::string older = "the drawing of an earlier design\n";
  std::ofstream(drawing) << older;
  ASSERT_EQ(link(drawing.c_str(), (out.path + "/also.svg").c_str()), 0);
  const ProgramRun r = run_limited(
      RLIMIT_FSIZE, 1024, {{"--fmin", "100", "--drawing", drawing}, nothing.path, tmp.path, {}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "varnolt-sim: cannot write the drawing to " + drawing + ": File too large\n");
  EXPECT_EQ(read_file(drawing), older);
  EXPECT_EQ(read_file(out.path + "/also.svg"), older);
  EXPECT_EQ(out.entries(), 2U);
}

}  // namespace
