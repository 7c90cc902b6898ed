// SPDX-License-Identifier: MIT
// varnolt-sim as a builder runs it: started with an argument vector and an
// environment of the test's choosing, its output and status kept. Faulty
// engines are the small /bin/sh stand-ins in engines/, put first on the PATH
// under the name nec2c.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "nec_output.h"
#include "process_pool.h"
#include "radiation_pattern.h"
#include "sim_options.h"
#include "support/read_file.h"
#include "sweep_model.h"
#include "temporary_folder.h"
#include "wire_model.h"

namespace {

using varnolt::sim::Folder;
using varnolt_test::read_file;

bool empty_folder(const std::string& path) { return std::filesystem::is_empty(path); }

// A folder holding one program, nec2c, that is the stand-in engine script.
struct EngineOnPath {
  Folder bin;
  explicit EngineOnPath(const std::string& script) {
    std::filesystem::create_symlink(std::string(VARNOLT_SIM_STAND_INS) + "/" + script,
                                    bin.path + "/nec2c");
  }
  std::string path() const { return bin.path + ":/usr/bin:/bin"; }
};

enum class Stdout { file, full_disk, closed, reader_gone };

struct Launch {
  std::vector<std::string> args;
  std::string path;              // the PATH the program gets
  std::string tmpdir;            // its TMPDIR, where its private folders must go
  std::vector<std::string> env;  // more of its environment, as NAME=value
  Stdout out = Stdout::file;
  // A process group of its own, with this test outside it: a group that is
  // not orphaned, where a stop signal stops the program wherever the tests
  // were started from (Linux ignores SIGTSTP in an orphaned group, as a run
  // with no terminal and no job control may well be).
  bool own_group = false;
};

struct Started {
  pid_t pid = -1;
  Folder io;
  int pipe_reader = -1;  // for Stdout::reader_gone, closed at once
};

struct ProgramRun {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string out;
  std::string err;
};

void start(const Launch& launch, Started& started) {
  std::vector<std::string> all{VARNOLT_SIM_PROGRAM};
  all.insert(all.end(), launch.args.begin(), launch.args.end());
  std::vector<char*> argv;
  argv.reserve(all.size() + 1);
  for (std::string& a : all) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  std::vector<std::string> env{"PATH=" + launch.path, "TMPDIR=" + launch.tmpdir,
                               "STAND_INS=" + std::string(VARNOLT_SIM_STAND_INS)};
  env.insert(env.end(), launch.env.begin(), launch.env.end());
  std::vector<char*> envp;
  envp.reserve(env.size() + 1);
  for (std::string& e : env) {
    envp.push_back(e.data());
  }
  envp.push_back(nullptr);

  const std::string out = started.io.path + "/out";
  const std::string err = started.io.path + "/err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::array<int, 2> pipe_ends{-1, -1};
  switch (launch.out) {
    case Stdout::file:
      posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0600);
      break;
    case Stdout::full_disk:
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
      break;
    case Stdout::closed:
      posix_spawn_file_actions_addclose(&actions, 1);
      break;
    case Stdout::reader_gone:
      if (pipe(pipe_ends.data()) == 0) {
        posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
        posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
      }
      break;
  }
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (launch.own_group) {
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  if (posix_spawn(&started.pid, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) {
    started.pid = -1;
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (pipe_ends[0] >= 0) {
    close(pipe_ends[0]);  // the reader is gone before the first byte
    close(pipe_ends[1]);
  }
}

// Waits for the program to end, at most bound; a program still running then
// is killed, and the run fails.
ProgramRun finish(Started& started, std::chrono::seconds bound = std::chrono::seconds(60)) {
  ProgramRun r;
  if (started.pid <= 0) {
    ADD_FAILURE() << "the program did not start";
    return r;
  }
  const auto give_up = std::chrono::steady_clock::now() + bound;
  int status = 0;
  while (waitpid(started.pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > give_up) {
      ADD_FAILURE() << "the program was still running after " << bound.count() << " s";
      kill(started.pid, SIGKILL);
      waitpid(started.pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = read_file(started.io.path + "/out");
  r.err = read_file(started.io.path + "/err");
  return r;
}

ProgramRun run(const Launch& launch) {
  Started started;
  start(launch, started);
  return finish(started);
}

// No engine at all: the PATH is an empty folder.
ProgramRun run(const std::vector<std::string>& args) {
  const Folder tmp;
  const Folder nothing;
  return run({args, nothing.path, tmp.path, {}, Stdout::file});
}

// A process that has ended, even if no one has reaped it yet, is not running.
bool running(pid_t pid) {
  if (kill(pid, 0) != 0) {
    return false;
  }
  const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
  const auto close_paren = stat.rfind(')');
  return close_paren == std::string::npos || stat.compare(close_paren, 4, ") Z ") != 0;
}

std::vector<pid_t> pids_in(const std::string& file) {
  std::vector<pid_t> pids;
  std::istringstream in(read_file(file));
  for (pid_t pid = 0; in >> pid;) {
    pids.push_back(pid);
  }
  return pids;
}

// Polls, at most bound, until done() holds; returns whether it did.
template <class Done>
bool eventually(Done done, std::chrono::seconds bound = std::chrono::seconds(20)) {
  const auto give_up = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The lines of a screen after text was written to a terminal: a carriage
// return goes back to the start of the line, ESC [ K erases from the cursor
// to the end of it, other characters overwrite.
std::vector<std::string> screen_lines(std::string_view text) {
  std::vector<std::string> lines(1);
  std::size_t column = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      lines.emplace_back();
      column = 0;
    } else if (c == '\r') {
      column = 0;
    } else if (c == '\x1b' && text.substr(i, 3) == "\x1b[K") {
      lines.back().resize(column);
      i += 2;
    } else {
      if (column < lines.back().size()) {
        lines.back()[column] = c;
      } else {
        lines.back() += c;
      }
      ++column;
    }
  }
  return lines;
}

TEST(Program, HelpAndVersion) {
  const ProgramRun help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: varnolt-sim --fmin MHZ", 0), 0U) << help.out;
  EXPECT_NE(help.out.find("--timeout SECONDS"), std::string::npos) << help.out;
  EXPECT_EQ(help.err, "");
  const ProgramRun version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "varnolt-sim 1.0\n");
}

TEST(Program, BadOptionsGiveTheUsageAndStatus2) {
  const ProgramRun r = run({"--fmin", "100", "--cone", "none"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("varnolt-sim: --cone takes a whole number from 1 to 999, not \"none\"\n"
                        "\nusage: varnolt-sim --fmin MHZ",
                        0),
            0U)
      << r.err;
}

// What the model cannot hold is refused with status 2 and the reason, in
// figures that show the comparison; nothing is refused that it can hold.
TEST(Program, TheModelRefusesWhatItCannotHold) {
  struct Case {
    std::vector<std::string> args;
    std::string_view err;
    std::string_view why;
  };
  const Case cases[] = {
      {{"--fmin", "100", "--radius", "0.25"},
       "varnolt-sim: cannot model 4 disc / 8 cone radials: the disc-to-cone space S (0.4332 in) "
       "is not larger than the wire diameter (0.5 in): the disc and cone wires would intersect. "
       "Use a wire radius of at most 0.1804 in (--radius) or a larger Cmin (--cmin).\n",
       "a wire too thick names the thickest that fits"},
      {{"--fmin", "1e6", "--radius", "0.0001"},
       "varnolt-sim: cannot model 4 disc / 8 cone radials: the disc-to-cone space S "
       "(4.332e-05 in) is not larger than the wire diameter (0.0002 in): the disc and cone "
       "wires would intersect. Use a wire radius of at most 1.804e-05 in (--radius) or a larger "
       "Cmin (--cmin).\n",
       "figures too small for three decimals"},
      {{"--fmin", "100", "--cmin", "1", "--radius", "0.12505"},
       "varnolt-sim: cannot model 4 disc / 8 cone radials: the cone spokes would have segments "
       "of 0.25 in, shorter than two wire radii (0.2501 in). Use a wire radius of at most "
       "0.125 in (--radius).\n",
       "0.250 against 0.250 showed nothing"},
      {{"--fmin", "1e-290", "--cmin", "1e300"},
       "varnolt-sim: cannot model 4 disc / 8 cone radials: its slant height Ls (3.191e+293 in) "
       "is outside the lengths nec2c can solve (1e-12 to 1e+100 in).\n",
       "no 300-digit figures"},
      {{"--fmin", "1e-152"},
       "varnolt-sim: cannot model 4 disc / 8 cone radials: its slant height Ls (3.191e+155 in) "
       "is outside the lengths nec2c can solve (1e-12 to 1e+100 in).\n",
       "its cone height was nan, and so were the deck's coordinates"},
      {{"--fmin", "1e-306"},
       "varnolt-sim: cannot model 4 disc / 8 cone radials: its slant height Ls (inf in) is not a "
       "finite length.\n",
       "beyond the largest number"},
      {{"--fmin", "100", "--cmin", "14", "--to", "140", "--disc", "999", "--radius", "0.125"},
       "varnolt-sim: cannot model 999 disc / 8 cone radials: the 999 disc radials touch at "
       "their tips: their centres are 0.07024 in apart, not more than the wire diameter "
       "(0.25 in). Use a wire radius of at most 0.03512 in (--radius) or fewer disc radials.\n",
       "tubes that overlap along their whole length"},
      {{"--fmin", "2000"},
       "varnolt-sim: cannot model 4 disc / 8 cone radials: no common tube or rod size fits: the "
       "thinnest, 1 mm, is thicker than this design holds. Use a wire radius of at most "
       "0.009023 in (--radius).\n",
       "above the table of sizes, the radius that would fit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ProgramRun r = run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

TEST(Program, TheDeckNeedsNoEngine) {
  const Folder tmp;
  const Folder nothing;
  const ProgramRun r = run({{"--fmin", "100", "--deck", "--compare", "16/16", "--model", "full"},
                            nothing.path,
                            tmp.path,
                            {}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("CM varnolt-sim: disc-cone for Fmin 100.000 MHz, 4 disc and 8 cone", 0),
            0U);
  EXPECT_NE(r.out.find("\nCM varnolt-sim: disc-cone for Fmin 100.000 MHz, 16 disc and 16 cone"),
            std::string::npos)
      << "one deck per design";
  EXPECT_NE(r.out.find("\nFR 0 185 0 0 80 5\n"), std::string::npos);
  EXPECT_EQ(r.out.find("\nGR "), std::string::npos) << "the full model is one structure";
  EXPECT_TRUE(empty_folder(tmp.path)) << "nothing written when nothing runs";
}

// By default the deck is the symmetric model's, one for each band of the
// sweep: every frequency in exactly one of them, in order; with equal
// segments, one deck.
TEST(Program, TheDeckIsTheModelsThatRuns) {
  const Folder tmp;
  const Folder nothing;
  for (const bool graded : {true, false}) {
    SCOPED_TRACE(graded ? "graded" : "equal");
    std::vector<std::string> args{"--fmin", "100", "--disc", "16", "--cone", "16", "--deck"};
    if (!graded) {
      args.insert(args.end(), {"--segments", "equal"});
    }
    const ProgramRun r = run({args, nothing.path, tmp.path, {}});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::size_t decks = 0;
    double next = 80;
    for (std::string line; std::getline(lines, line);) {
      decks += line.rfind("CM varnolt-sim: disc-cone", 0) == 0 ? 1U : 0U;
      if (line.rfind("GR ", 0) == 0) {
        EXPECT_TRUE(line == "GR 4 16" || line == "GR 6 16")
            << "one sector of four wires, or six with graded pieces, turned 16 times: " << line;
      }
      if (line.rfind("FR 0 ", 0) == 0) {
        std::istringstream card(line.substr(5));
        double count = 0;
        double zero = 0;
        double first = 0;
        double step = 0;
        card >> count >> zero >> zero >> first >> step;
        EXPECT_EQ(first, next) << line;
        EXPECT_EQ(step, 5);
        next = first + count * step;
      }
    }
    EXPECT_EQ(next, 1005) << "up to 1000 MHz";
    if (graded) {
      EXPECT_GT(decks, 5U);
    } else {
      EXPECT_EQ(decks, 1U);
    }
  }
}

// The wire is chosen from the design when none is given: 2 m and 70 cm
// designs, too thin for 1/4-inch tubing, get the thickest common size they
// hold, and the deck says which.
TEST(Program, TheDefaultWireFitsTheDesign) {
  struct Case {
    std::string fmin;
    std::string_view wire;
    std::string_view radius;
  };
  const Case cases[] = {
      {"100", "CM wire: 1/4 in tube or rod, the default\n", " 0.125\n"},
      {"144", "CM wire: 1/4 in tube or rod, the default\n", " 0.125\n"},
      {"146", "CM wire: 6 mm tube or rod, the thickest common size this design holds\n",
       " 0.118110236\n"},
      {"430", "CM wire: 2 mm tube or rod, the thickest common size this design holds\n",
       " 0.0393700787\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fmin);
    const ProgramRun r = run({"--fmin", c.fmin, "--deck"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(c.wire), std::string::npos) << r.out;
    const auto gw = r.out.find("\nGW 1 ");
    ASSERT_NE(gw, std::string::npos);
    const std::string card = r.out.substr(gw + 1, r.out.find('\n', gw + 1) - gw);
    EXPECT_EQ(card.substr(card.rfind(' ')), c.radius) << card;
  }
}

// A design far smaller than a wavelength of 1 cm is odd but well defined:
// its deck must carry its true lengths, not zeros.
TEST(Program, TinyLengthsAreWrittenAsTheyAre) {
  const ProgramRun r = run({"--fmin", "1e11", "--radius", "1e-10", "--deck"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto gw = r.out.find("\nGW 1 1 ");
  ASSERT_NE(gw, std::string::npos) << r.out;
  std::istringstream card(r.out.substr(gw + 8));
  std::vector<double> figures(7);
  for (double& f : figures) {
    card >> f;
  }
  EXPECT_EQ(figures[2], 0.0) << "the feed starts on the cone's hub";
  EXPECT_GT(figures[5], 4e-10) << "and ends on the disc's, S above it";
  EXPECT_LT(figures[5], 5e-10);
}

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

const std::vector<std::string> at_126{"--from", "126", "--to", "126"};
const std::vector<std::string> at_126_and_131{"--from", "126", "--to", "131", "--step", "5"};

TEST(Program, SpoiledEngineOutputIsAFailure) {
  const Spoiled cases[] = {
      {"/-3\\.7400E+00/{s/\\(-3\\.7\\).*/\\1/;q}",
       {},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: the row of its input-parameter table is cut short "
       "(8 of 11 fields)\n",
       "cut by a full disk inside the reactance: -3.7 is not -3.74"},
      {"/^    1     1 /s/  [^ ]*$//",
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
      {"s/1\\.2600E+02 MHz/X/;s/1\\.3100E+02 MHz/1.2600E+02 MHz/;s/X/1.3100E+02 MHz/",
       {},
       at_126_and_131,
       "varnolt-sim: nec2c failed at 126 MHz: the table in its place is for 1.3100E+02 MHz\n",
       "the right frequencies in the wrong order"},
      {"/FREQUENCY : 1\\.3100E+02/,/^    1     1 /d",
       {},
       at_126_and_131,
       "varnolt-sim: nec2c failed at 131 MHz: its output has no table for it\n",
       "fewer tables than asked"},
      {"",
       {"EXTRA_TABLES=1"},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: its output has 2 tables for 1 frequency\n",
       "more tables than asked"},
  };
  for (const Spoiled& c : cases) {
    SCOPED_TRACE(c.why);
    const EngineOnPath engine("spoil.sh");
    const Folder tmp;
    // The full model's one source row, which the sed scripts spoil.
    std::vector<std::string> args{"--fmin", "100", "--jobs", "1", "--model", "full"};
    args.insert(args.end(), c.sweep.begin(), c.sweep.end());
    std::vector<std::string> env{"SPOIL=" + c.spoil};
    env.insert(env.end(), c.env.begin(), c.env.end());
    const ProgramRun r = run({args, engine.path(), tmp.path, env});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "") << "no row of a spoiled run is shown";
    const std::string not_solved = c.sweep.size() == 4 ? "varnolt-sim: not solved: 126 MHz\n"
                                                       : "varnolt-sim: not solved: 126, 131 MHz\n";
    EXPECT_EQ(r.err, std::string(c.err) + not_solved);
    EXPECT_TRUE(empty_folder(tmp.path)) << "the private folder is removed after a failure too";
  }
}

// The model is named above the table, with the wire; through the stand-in,
// whose sources in parallel are the full model's one, the symmetric model's
// table is the full model's.
TEST(Program, TheModelIsNamedAboveTheTable) {
  struct Case {
    std::vector<std::string> args;
    std::string_view model;
  };
  const Case cases[] = {
      {{"--disc", "16", "--cone", "16"}, "Model: 16-fold symmetric, graded segments\n"},
      {{"--disc", "16", "--cone", "16", "--model", "full"}, "Model: full (--model full)\n"},
      {{"--disc", "3", "--cone", "6"},
       "Model: full, since 3 disc radials and 6 cone radials make only 3 like sectors, and it "
       "takes 4 or more to picture the hub\n"},
  };
  const std::string wire =
      "Wire: 1/4 in tube or rod (radius 0.125 in), the default; --radius sets another\n";
  const std::string table =
      "       MHz         R ohms         X ohms      VSWR\n"
      "   126.000          62.60          -3.74      1.26\n"
      "   131.000          63.10          -3.69      1.27\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    const EngineOnPath engine("tables.sh");
    const Folder tmp;
    std::vector<std::string> args{"--fmin", "100", "--jobs", "2"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), at_126_and_131.begin(), at_126_and_131.end());
    const ProgramRun r = run({args, engine.path(), tmp.path, {}});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find("\nVSWR stays")), wire + std::string(c.model) + table);
    args.emplace_back("--csv");
    const ProgramRun csv = run({args, engine.path(), tmp.path, {}});
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out, "mhz,r_ohms,x_ohms,vswr\n126,62.6,-3.74,1.2641\n131,63.1,-3.69,1.2734\n");
    EXPECT_EQ(csv.err.rfind(wire + std::string(c.model), 0), 0U) << "with the summary" << csv.err;
  }
}

// The pattern's columns and summary, in free space and over a ground, from
// the stand-in's pattern (its peak at 10 - MHz / 10 degrees); a pattern that
// is not the cut asked for is a failure, as a spoiled table is; the plot of
// --pattern-svg is written as the VSWR's is.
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
  EXPECT_EQ(r.out.substr(r.out.find("       MHz")),
            "       MHz         R ohms         X ohms      VSWR  Peak dBi  Peak at deg     "
            "Horizon dBi\n"
            "   100.000          60.00          -4.00      1.22      2.00          0.0            "
            "2.00\n"
            "   200.000          70.00          -3.00      1.41      2.00        -10.0            "
            "0.00\n"
            "   300.000          80.00          -2.00      1.60      2.00        -20.0           "
            "-6.00\n"
            "\n"
            "VSWR stays below 2:1 from 100 MHz to the end of the sweep\n"
            "VSWR stays below 3:1 from 100 MHz to the end of the sweep\n"
            "VSWR below 2:1: 100 to 300 MHz\n"
            "VSWR below 3:1: 100 to 300 MHz\n"
            "Worst VSWR inside the band, past the fall from its lower edge (100 MHz): 1.60 at 300 "
            "MHz\n"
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
            "mhz,r_ohms,x_ohms,vswr,peak_dbi,peak_elevation_deg,low_angle_deg,low_angle_dbi\n"
            "100,60,-4,1.2169,2.00,0.0,5,1.50\n"
            "200,70,-3,1.4052,0.00,0.0,5,-2.50\n"
            "300,80,-2,1.6016,-6.00,0.0,5,-10.50\n")
      << "over a ground the cut ends at the horizon, the peak's highest there, 5 degrees is the "
         "low angle";
  EXPECT_NE(ground.err.find("; over average ground (permittivity 13, conductivity 0.005 S/m), "
                            "its cone's tips 3 m (118.11 in) above it\n"),
            std::string::npos)
      << ground.err;
  const std::string plot = read_file(svg);
  EXPECT_NE(plot.find(">300 MHz (3 Fmin): peak -6.0 dBi at 0.0 deg<"), std::string::npos)
      << "the sweep's frequency nearest to --at 290";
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

// The symmetric model's table has a row for each sector's source, in
// order: a row missing or out of place is a failure, as a spoiled row is.
TEST(Program, EverySectorsSourceIsInItsTable) {
  const Spoiled cases[] = {
      {"/^   19   131 /d",
       {},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: its table has 3 source rows, not one on each of "
       "the 4 sectors' feed wires\n",
       "a sector's row missing"},
      {"s/^   10    66 /   11    66 /",
       {},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: its table's source is on tag 11, segment 66, not "
       "on the feed wire of sector 2 (tag 10, segment 66)\n",
       "a row on another wire"},
      {"s/^   28   196  1\\.0000E+00  0\\.0000E+00  1\\.0000E-02  0\\.0000E+00  2\\.5040E+02/"
       "   28   196  1.0000E+00  0.0000E+00  1.0000E-02  0.0000E+00  nan/",
       {},
       at_126,
       "varnolt-sim: nec2c failed at 126 MHz: its resistance R = nan is not a finite number\n",
       "a figure of the last sector's row"},
  };
  for (const Spoiled& c : cases) {
    SCOPED_TRACE(c.why);
    const EngineOnPath engine("spoil.sh");
    const Folder tmp;
    std::vector<std::string> args{"--fmin", "100", "--jobs", "1"};
    args.insert(args.end(), c.sweep.begin(), c.sweep.end());
    const ProgramRun r = run({args, engine.path(), tmp.path, {"SPOIL=" + c.spoil}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string(c.err) + "varnolt-sim: not solved: 126 MHz\n");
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
  EXPECT_EQ(r.out, "");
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
    if (line.size() > 10 && line[10] == ' ' && line.find("MHz") == std::string::npos) {
      labels.push_back(line.substr(0, 10));
    }
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"  100.0000", "  100.0005", "  100.0010"})) << r.out;
  EXPECT_NE(r.out.find("VSWR below 2:1: 100 to 100.001 MHz\n"), std::string::npos) << r.out;
}

// Engines die with the program, however it ends, and its private folder
// goes with them: the program killed outright, or told to stop by a signal
// while its engines ignore SIGTERM.
TEST(Program, NoEngineOutlivesTheProgram) {
  struct Case {
    int signal;
    const char* engine;
    int status;
    std::string_view err;
  };
  const Case cases[] = {
      {SIGKILL, "hangs.sh", 128 + SIGKILL, ""},
      {SIGHUP, "hangs.sh", 128 + SIGHUP, "varnolt-sim: stopped\n"},
      {SIGQUIT, "hangs.sh", 128 + SIGQUIT, "varnolt-sim: stopped\n"},
      {SIGTERM, "ignores-term.sh", 128 + SIGTERM, "varnolt-sim: stopped\n"},
      {SIGINT, "ignores-term.sh", 128 + SIGINT, "varnolt-sim: stopped\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.engine) + ", signal " + std::to_string(c.signal));
    const EngineOnPath engine(c.engine);
    const Folder tmp;
    const Folder notes;
    const std::string pids = notes.path + "/pids";
    Started started;
    start({{"--fmin", "100", "--from", "126", "--to", "141", "--step", "5", "--jobs", "2"},
           engine.path(),
           tmp.path,
           {"ENGINE_PIDS=" + pids}},
          started);
    ASSERT_TRUE(eventually([&] { return pids_in(pids).size() == 2; })) << "the engines started";
    kill(started.pid, c.signal);
    const ProgramRun r = finish(started);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    for (const pid_t pid : pids_in(pids)) {
      EXPECT_TRUE(eventually([pid] { return !running(pid); })) << "engine " << pid << " runs on";
    }
    EXPECT_TRUE(eventually([&] { return empty_folder(tmp.path); })) << "the folder stays";
  }
}

// The state letter of a process in /proc ('T' stopped, 'S' sleeping, ...).
char state_of(pid_t pid) {
  const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
  const auto close_paren = stat.rfind(')');
  return close_paren == std::string::npos || close_paren + 2 >= stat.size() ? '?'
                                                                            : stat[close_paren + 2];
}

// Ctrl-Z stops the engines with the program, out of the terminal's reach
// as they are, and continuing it continues them.
TEST(Program, EnginesPauseWithTheProgram) {
  const EngineOnPath engine("hangs.sh");
  const Folder tmp;
  const Folder notes;
  const std::string pids = notes.path + "/pids";
  Started started;
  start({{"--fmin", "100", "--from", "126", "--to", "141", "--step", "5", "--jobs", "2"},
         engine.path(),
         tmp.path,
         {"ENGINE_PIDS=" + pids},
         Stdout::file,
         true},
        started);
  ASSERT_TRUE(eventually([&] { return pids_in(pids).size() == 2; }));
  const std::vector<pid_t> engines = pids_in(pids);
  auto all_in = [&](char state) {
    return std::all_of(engines.begin(), engines.end(),
                       [state](pid_t pid) { return state_of(pid) == state; });
  };
  kill(started.pid, SIGTSTP);
  EXPECT_TRUE(eventually([&] { return state_of(started.pid) == 'T' && all_in('T'); }));
  kill(started.pid, SIGCONT);
  EXPECT_TRUE(eventually([&] { return state_of(started.pid) != 'T' && all_in('S'); }));
  kill(started.pid, SIGINT);
  const ProgramRun r = finish(started);
  EXPECT_EQ(r.status, 128 + SIGINT);
  for (const pid_t pid : engines) {
    EXPECT_TRUE(eventually([pid] { return !running(pid); }));
  }
  EXPECT_TRUE(eventually([&] { return empty_folder(tmp.path); }));
}

TEST(Program, TimeoutEndsTheRun) {
  const EngineOnPath engine("ignores-term.sh");
  const Folder tmp;
  const Folder notes;
  const std::string pids = notes.path + "/pids";
  std::vector<std::string> args{"--fmin", "100", "--jobs", "2", "--timeout", "0.5"};
  args.insert(args.end(), at_126_and_131.begin(), at_126_and_131.end());
  const ProgramRun r = run({args, engine.path(), tmp.path, {"ENGINE_PIDS=" + pids}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "varnolt-sim: stopped: the run took longer than --timeout 0.5 s\n"
            "varnolt-sim: not solved: 126, 131 MHz\n");
  for (const pid_t pid : pids_in(pids)) {
    EXPECT_TRUE(eventually([pid] { return !running(pid); })) << "engine " << pid << " runs on";
  }
  EXPECT_TRUE(empty_folder(tmp.path));
}

// The progress bar on a terminal: each redraw erases what is left of the
// one before, so the last line reads as written.
TEST(Program, TheProgressBarLeavesNoStaleCharacters) {
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(grantpt(terminal), 0);
  ASSERT_EQ(unlockpt(terminal), 0);
  const std::string side = ptsname(terminal);
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  std::vector<std::string> args{VARNOLT_SIM_PROGRAM, "--fmin", "100", "--jobs", "1", "--csv"};
  args.insert(args.end(), at_126_and_131.begin(), at_126_and_131.end());
  const pid_t pid = fork();
  if (pid == 0) {
    const int err = open(side.c_str(), O_WRONLY | O_NOCTTY);
    const int out = open("/dev/null", O_WRONLY);
    if (err < 0 || out < 0 || dup2(err, 2) < 0 || dup2(out, 1) < 0) {
      _exit(127);
    }
    setenv("PATH", engine.path().c_str(), 1);
    setenv("TMPDIR", tmp.path.c_str(), 1);
    std::vector<char*> argv;
    for (std::string& a : args) {
      argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  std::string screen;
  int status = 0;
  std::array<char, 4096> buffer{};
  for (bool ended = false; !ended;) {
    ended = waitpid(pid, &status, WNOHANG) == pid;
    for (;;) {
      pollfd wanted{terminal, POLLIN, 0};
      if (poll(&wanted, 1, ended ? 0 : 20) <= 0) {
        break;
      }
      const ssize_t n = read(terminal, buffer.data(), buffer.size());
      if (n <= 0) {
        break;
      }
      screen.append(buffer.data(), static_cast<std::size_t>(n));
    }
  }
  close(terminal);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << screen;
  std::vector<std::string> lines = screen_lines(screen);
  std::string bar;
  for (const std::string& line : lines) {
    if (line.find("frequencies") != std::string::npos) {
      bar = line;
    }
  }
  EXPECT_EQ(bar, "[##############################] 2/2 frequencies, 0 s left") << screen;
}

// Whether the real nec2c is on the PATH; CI must have it.
bool real_engine_found() {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (!folder.empty() && access((folder + "/nec2c").c_str(), X_OK) == 0) {
      return true;
    }
  }
  if (std::getenv("CI") != nullptr) {
    ADD_FAILURE() << "nec2c must be installed in CI (apt-get install nec2c)";
  }
  return false;
}

// The tests that run the real engine, skipped where it is not installed.
class RealNec2c : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!real_engine_found()) {
      GTEST_SKIP() << "nec2c is not on the PATH; install it (apt-get install nec2c) to run the "
                      "simulation itself";
    }
  }
};

// The frequencies and VSWR of a run's CSV table.
std::vector<std::pair<double, double>> csv_vswr(const std::string& csv) {
  std::vector<std::pair<double, double>> rows;
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "mhz,r_ohms,x_ohms,vswr");
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string f;
    std::vector<std::string> cells;
    while (std::getline(fields, f, ',')) {
      cells.push_back(f);
    }
    EXPECT_EQ(cells.size(), 4U) << line;
    if (cells.size() == 4) {
      rows.emplace_back(std::stod(cells[0]), std::stod(cells[3]));
    }
  }
  return rows;
}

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

// The symmetric model against the full one, through the real engine, at a
// few frequencies across the band: the VSWR within 2 % at each.
TEST_F(RealNec2c, SymmetricModelAgreesWithTheFull) {
  const char* path = std::getenv("PATH");
  for (const std::string radials : {"16/16", "6/12"}) {
    SCOPED_TRACE(radials);
    const std::string disc = radials.substr(0, radials.find('/'));
    const std::string cone = radials.substr(radials.find('/') + 1);
    const std::vector<std::string> args{"--fmin", "100",    "--disc", disc,   "--cone",
                                        cone,     "--from", "150",    "--to", "900",
                                        "--step", "250",    "--jobs", "4",    "--csv"};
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
      EXPECT_NEAR(tables[1][k].second / tables[0][k].second, 1.0, 0.02)
          << "full " << tables[0][k].second << ", symmetric " << tables[1][k].second;
    }
  }
}

// The pattern's figures from a run's CSV: MHz, peak dBi, its elevation, the
// gain at the low angle.
std::vector<std::vector<double>> csv_pattern(const std::string& csv) {
  std::vector<std::vector<double>> rows;
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::vector<double> cells;
    for (std::string f; std::getline(fields, f, ',');) {
      cells.push_back(std::stod(f));
    }
    EXPECT_EQ(cells.size(), 8U) << line;
    if (cells.size() == 8) {
      rows.push_back({cells[0], cells[4], cells[5], cells[7]});
    }
  }
  return rows;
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

// A deck of the test's own solved by the real nec2c and read by the
// program's reader: what nec2c wrote, read as the program reads it.
varnolt::sim::NecOutput solved_by_nec2c(const std::string& deck) {
  using namespace varnolt::sim;
  const char* path = std::getenv("PATH");
  const std::string engine = find_on_path("nec2c", path != nullptr ? path : "");
  NecOutput out;
  PoolWatch watch;
  watch.ended = [&out](std::size_t, const JobOutcome& outcome, const JobPlace& place) {
    EXPECT_EQ(outcome.end, JobEnd::exited);
    EXPECT_EQ(outcome.code, 0);
    read_nec_output(out, read_file(place.folder + "/deck.out"));
    end_nec_output(out);
  };
  PoolLimits limits;
  limits.folder_prefix = "varnolt-sim-test-";
  const PoolResult ran = run_jobs(
      {{{engine, "-i", "deck.nec", "-o", "deck.out"}, {{"deck.nec", deck}}}}, limits, watch);
  EXPECT_EQ(ran.end, PoolEnd::finished) << ran.error;
  EXPECT_FALSE(out.fault) << out.fault->what;
  EXPECT_TRUE(out.complete);
  return out;
}

// The known case: a horizontal half-wave dipole half a wavelength over a
// perfect ground has its first peak at 30 degrees, where its image's wave
// arrives in phase (a path half a wavelength longer, and the image
// reversed). 1 m is a wavelength at 299.792458 MHz.
TEST_F(RealNec2c, DipoleOverPerfectGroundPeaksAt30Degrees) {
  using namespace varnolt::sim;
  const PatternCut cut = pattern_cut(GroundKind::perfect);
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
  EXPECT_EQ(cut_fault(out.tables[0].pattern, cut), "");
  const CutSummary s = summarize_cut(out.tables[0].pattern, 5.0);
  EXPECT_NEAR(s.peak_elevation, 30.0, 1.5);
  EXPECT_GT(s.peak_dbi, 7.0) << "a dipole's 2.15 dBi, and up to 6 dB from its image";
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
  const ModelsOutcome built = build_wire_models(designs_of(p.options), std::nullopt, p.options.to);
  ASSERT_EQ(built.models.size(), 1U) << built.rejection;
  const SymmetricOutcome symmetric = symmetric_model(built.models.front());
  ASSERT_TRUE(symmetric.model) << symmetric.why_not;
  std::vector<NecOutput> outputs;
  // Between: half way from a cone radial to the next, a quarter of the way
  // between two disc radials.
  for (const double phi : {0.0, 22.5}) {
    WireModel model = *symmetric.model;
    model.pattern = pattern_cut(GroundKind::free_space, phi);
    outputs.push_back(solved_by_nec2c(nec_deck(model, 200, 200, 2)));
    for (const FrequencyTable& t : outputs.back().tables) {
      EXPECT_EQ(cut_fault(t.pattern, *model.pattern), "");
    }
  }
  ASSERT_EQ(outputs[0].tables.size(), 2U);
  ASSERT_EQ(outputs[1].tables.size(), 2U);
  for (std::size_t k = 0; k < 2; ++k) {
    const auto& on = outputs[0].tables[k].pattern;
    const auto& between = outputs[1].tables[k].pattern;
    const double peak = summarize_cut(on, 0.0).peak_dbi;
    double widest = 0.0;
    for (std::size_t i = 0; i < on.size(); ++i) {
      if (on[i].gain_dbi > peak - 20.0) {
        widest = std::max(widest, std::abs(on[i].gain_dbi - between[i].gain_dbi));
      }
    }
    EXPECT_LT(widest, 0.5) << "at " << outputs[0].tables[k].mhz << " MHz";
  }
}

TEST(Program, TheDrawingNeedsNoEngine) {
  const Folder tmp;
  const Folder nothing;
  const Folder out;
  const std::string drawing = out.path + "/d.svg";
  const ProgramRun r = run({{"--fmin", "146", "--drawing", drawing}, nothing.path, tmp.path, {}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(read_file(drawing).rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0U);
  EXPECT_NE(read_file(drawing).find(">Disc-cone for Fmin 146 MHz<"), std::string::npos);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path),
                          std::filesystem::directory_iterator()),
            1)
      << "the drawing alone, no temporary file beside it";
  EXPECT_TRUE(empty_folder(tmp.path));

  // With --deck, the deck as well.
  const ProgramRun both =
      run({{"--fmin", "100", "--drawing", drawing, "--deck"}, nothing.path, tmp.path, {}});
  EXPECT_EQ(both.status, 0) << both.err;
  EXPECT_EQ(both.out.rfind("CM varnolt-sim: disc-cone for Fmin 100.000 MHz", 0), 0U);
  EXPECT_NE(read_file(drawing).find(">Disc-cone for Fmin 100 MHz<"), std::string::npos);
}

TEST(Program, AFailedDrawingLeavesTheOlderOne) {
  const Folder tmp;
  const Folder nothing;
  const Folder out;
  const std::string drawing = out.path + "/d.svg";
  std::ofstream(drawing) << "older";
  const ProgramRun refused =
      run({{"--fmin", "100", "--cmin", "40", "--drawing", drawing}, nothing.path, tmp.path, {}});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err,
            "varnolt-sim: cannot draw the design: Cmin (40.000 in) is not between zero and Cmax "
            "(31.909 in): the cone would not open downwards.\n");
  EXPECT_EQ(read_file(drawing), "older");

  const ProgramRun unwritable =
      run({{"--fmin", "100", "--drawing", out.path}, nothing.path, tmp.path, {}});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(unwritable.err,
            "varnolt-sim: cannot write the drawing to " + out.path + ": Is a directory\n");
  EXPECT_EQ(read_file(drawing), "older");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path),
                          std::filesystem::directory_iterator()),
            1);
}

// --cover on the well-behaved stand-in, whose VSWR (1.3 at 144 MHz) is the
// same for every design: below the limit, the search climbs to its highest
// Fmin; above it, no design covers the band. The report is the program's
// exact bytes, but for the time the search took.
TEST(Program, CoverReportsTheProposalAndEveryChoice) {
  const EngineOnPath engine("tables.sh");
  const std::string search =
      "Band: 144 to 150 MHz, VSWR below {limit}:1 on a 50-ohm line\n"
      "Searched: Fmin from 96 MHz up to 162.1 MHz (where 144 MHz is the cutoff), radials 8/8, "
      "4/8, wire radius 0.0625 in\n"
      "{simulated}\n"
      "\n";
  const struct {
    std::string limit;
    int status;
    std::string designs;
    std::string want;
    const char* why;
  } cases[] = {
      {"1.35", 0, "19",
       "Proposal: Fmin 161.5 MHz with 4 disc and 8 cone radials, wire radius 0.0625 in\n"
       "  Answers to give varnolt: minimum frequency 161.5, Cmin 0.833, disc radials 4, cone "
       "radials 8\n"
       "  (Cmin smaller than the calculated 0.894 in, so that S is at most 4 tube radii, where "
       "the symmetric model holds)\n"
       "  Simulate it: varnolt-sim --fmin 161.5 --cmin 0.833 --disc 4 --cone 8 --radius 0.0625\n"
       "  Its band alone, on the grid it was confirmed on: varnolt-sim --fmin 161.5 --cmin 0.833 "
       "--disc 4 --cone 8 --radius 0.0625 --from 144 --to 150 --step 6\n"
       "  Model: 4-fold symmetric, graded segments\n"
       "  To cut: Ls = Cmax 19.758 in, D 13.830 in, Cmin 0.833 in, S 0.250 in; each disc radial "
       "6.915 in from the disc's centre, each cone radial Ls from the apex ring, all of wire of "
       "radius 0.0625 in\n"
       "\n"
       "       MHz         R ohms         X ohms      VSWR\n"
       "   144.000          64.40          -3.56      1.30\n"
       "   150.000          65.00          -3.50      1.31\n"
       "\n"
       "VSWR from 144 to 150 MHz, in steps of 6 MHz: below 1.35:1 all through, worst 1.31 at "
       "150 MHz\n"
       "VSWR below 2:1: 144 to 150 MHz\n"
       "\n"
       "Each radial choice at the highest Fmin whose VSWR is below 1.35:1 at 144 MHz (on the "
       "coarse grid, 2 points from 144 to 150 MHz):\n"
       "  radials   Fmin MHz  from 144 to 150 MHz\n"
       "  8/8          161.5  covers, worst 1.31 at 150 MHz: as small (its Fmin within 1 % of the "
       "proposal's), with more radials\n"
       "  4/8          161.5  proposed, worst 1.31 at 150 MHz\n",
       "the fewer radials win at the same Fmin, whose S is brought to 4 radii of the thin wire"},
      {"1.2", 4, "2",
       "No design of the search covers 144 to 150 MHz with VSWR below 1.2:1.\n"
       "Closest: Fmin 96 MHz with 4 disc and 8 cone radials, wire radius 0.0625 in: worst 1.31 "
       "at 150 MHz, at or above 1.2:1 at 144 to 150 MHz (coarse grid)\n"
       "  Simulate it: varnolt-sim --fmin 96 --cmin 0.833 --disc 4 --cone 8 --radius 0.0625 "
       "--from 144 --to 150\n"
       "\n"
       "Each radial choice at the highest Fmin whose VSWR is below 1.2:1 at 144 MHz (on the "
       "coarse grid, 2 points from 144 to 150 MHz):\n"
       "  radials   Fmin MHz  from 144 to 150 MHz\n"
       "  8/8              -  not below 1.2:1 at 144 MHz even at Fmin 96: 1.30\n"
       "  4/8              -  not below 1.2:1 at 144 MHz even at Fmin 96: 1.30\n",
       "not even the largest antenna of the search starts its band by 144 MHz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const Folder tmp;
    const ProgramRun r = run({{"--cover", "144-150", "--radials", "8/8,4/8", "--max-vswr", c.limit,
                               "--radius", "0.0625", "--jobs", "2"},
                              engine.path(),
                              tmp.path,
                              {}});
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err, "");
    // The line of what the search cost: its designs and time.
    const std::string prefix = "Simulated " + c.designs + " designs in ";
    const std::string suffix = " s, up to 2 nec2c processes at once";
    const auto line_at = r.out.find(prefix);
    ASSERT_NE(line_at, std::string::npos) << r.out;
    const std::string simulated = r.out.substr(line_at, r.out.find('\n', line_at) - line_at);
    EXPECT_TRUE(simulated.ends_with(suffix)) << simulated;
    std::string want = search + c.want;
    want.replace(want.find("{limit}"), 7, c.limit);
    want.replace(want.find("{simulated}"), 11, simulated);
    EXPECT_EQ(r.out, want);
    EXPECT_TRUE(empty_folder(tmp.path));
  }
}

TEST(Program, CoverSaysWhatStoppedIt) {
  const Folder nothing;
  const EngineOnPath failing("fails-from.sh");
  const struct {
    std::vector<std::string> args;
    std::string path;
    int status;
    std::string err;
    const char* why;
  } cases[] = {
      {{"--cover", "100-1300"},
       nothing.path,
       4,
       "varnolt-sim: 100 to 1300 MHz is 13:1, wider than any disc-cone design holds: from its "
       "cutoff (0.888158 Fmin), the lowest frequency its band could start at, to its Ten Times "
       "Fmin, a design spans 11.3:1 at most (here Fmin would have to be at least 130 MHz for "
       "1300 MHz, and below 112.6 MHz for 100 MHz). Cover the band with two antennas.\n",
       "said before any engine is looked for"},
      {{"--cover", "144-148"},
       nothing.path,
       3,
       "varnolt-sim: nec2c, the NEC2 engine, is not on the PATH. Install it with:\n"
       "  apt-get install nec2c\n",
       "no engine"},
      {{"--cover", "144-148", "--radials", "16/16", "--jobs", "1"},
       failing.path(),
       1,
       "varnolt-sim: nec2c failed at 144, 148 MHz (Fmin 96 MHz, 16/16 radials): it ended with "
       "status 8\n"
       "  nec2c: floating point exception\n",
       "the engine fails in the first round"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const Folder tmp;
    const ProgramRun r = run({c.args, c.path, tmp.path, {"FAIL_FROM=144"}});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(empty_folder(tmp.path));
  }

  // The decks of the first round, one design of each choice at the
  // search's lowest Fmin, with no engine.
  const ProgramRun decks = run({"--cover", "144-148", "--radials", "8/8,16/16", "--deck"});
  EXPECT_EQ(decks.status, 0) << decks.err;
  EXPECT_EQ(decks.out.rfind("CM varnolt-sim: disc-cone for Fmin 96.000 MHz, 8 disc and 8 cone "
                            "radials\n",
                            0),
            0U);
  EXPECT_NE(decks.out.find("Fmin 96.000 MHz, 16 disc and 16 cone radials"), std::string::npos);
  EXPECT_NE(decks.out.find("\nFR 0 2 0 0 144 4\n"), std::string::npos) << "the coarse grid";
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
  EXPECT_NE(plotted.find(">148 MHz</text>"), std::string::npos) << "HIGH marked";
  EXPECT_TRUE(empty_folder(tmp.path));
}

}  // namespace
