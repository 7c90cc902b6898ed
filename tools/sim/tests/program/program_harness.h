// SPDX-License-Identifier: MIT
// varnolt-sim as a builder runs it: started with an argument vector and an
// environment of the test's choosing, its output and status kept. Faulty
// engines are the small /bin/sh stand-ins in engines/, put first on the PATH
// under the name nec2c. The program tests of each behaviour share it.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cli/command_line.h"
#include "engine/process_pool.h"
#include "model/sweep_model.h"
#include "model/wire_model.h"
#include "nec/deck.h"
#include "nec/nec_output.h"
#include "nec/output_faults.h"
#include "report/pattern_summary.h"
#include "support/read_file.h"
#include "temporary_folder.h"

namespace varnolt_sim_test {

using varnolt::sim::Folder;
using varnolt_test::read_file;

inline bool empty_folder(const std::string& path) { return std::filesystem::is_empty(path); }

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
  // Standard error on a full disk: every write to it fails (ENOSPC).
  bool stderr_full = false;
};

struct Started {
  pid_t pid = -1;
  Folder io;
  int pipe_reader = -1;  // for Stdout::reader_gone, closed at once
};

struct ProgramRun {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string out;
  // Standard error without the warnings of the geometry checks, which are
  // in rule_warnings: the tests of other behaviours see what they saw
  // before the checks were made, byte for byte, and the checks' own tests
  // (geometry_rules_test.cpp, and the program's in design_test.cpp) look
  // at the warnings.
  std::string err;
  std::string rule_warnings;
};

// Whether a line of standard error is one of the geometry checks' warnings
// (model/geometry_rules.h), by the rule it states.
inline bool rule_warning(std::string_view line) {
  constexpr std::string_view warning = "varnolt-sim: warning: ";
  if (!line.starts_with(warning)) {
    return false;
  }
  line.remove_prefix(warning.size());
  // With --compare, each line names the design first.
  if (const auto colon = line.find(" radials: "); colon != std::string_view::npos) {
    line.remove_prefix(colon + 10);
  }
  for (const std::string_view rule :
       {"segments longer than a twentieth of a wavelength", "segments shorter than 8 wire radii",
        "segments beside the source unlike it", "parallel wires closer than 4 radii",
        "wires that overlap where they meet"}) {
    if (line.starts_with(rule)) {
      return true;
    }
  }
  // The same rules as the builder reads them (model/builder_warnings.h).
  for (const std::string_view effect :
       {"the model is cut coarsely for ", "the tube is thick for ", "the wire is thick for ",
        "the tubes crowd one another where ", "the wires crowd one another where ",
        "the model's feed is cut unlike ", "the mast is thick for the model's cut of "}) {
    if (line.starts_with(effect)) {
      return true;
    }
  }
  return false;
}

// err's lines parted into the rules' warnings and the rest.
inline void part_rule_warnings(ProgramRun& r) {
  std::string rest;
  for (std::size_t start = 0; start < r.err.size();) {
    const std::size_t end = std::min(r.err.find('\n', start), r.err.size() - 1) + 1;
    const std::string_view line(r.err.data() + start, end - start);
    (rule_warning(line) ? r.rule_warnings : rest) += line;
    start = end;
  }
  r.err = rest;
}

inline void start(const Launch& launch, Started& started) {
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
  if (launch.stderr_full) {
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/full", O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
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
inline ProgramRun finish(Started& started, std::chrono::seconds bound = std::chrono::seconds(60)) {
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
  part_rule_warnings(r);
  return r;
}

inline ProgramRun run(const Launch& launch) {
  Started started;
  start(launch, started);
  return finish(started);
}

// The program started with a resource limit of the test's choosing, set in
// the new process before it becomes the program. Under a limit on the size
// of a file, SIGXFSZ is ignored, as a shell's `trap '' XFSZ` does, so that a
// write past it fails (EFBIG) as one on a full disk does, rather than
// ending the program.
inline ProgramRun run_limited(int resource, rlim_t limit, const Launch& launch) {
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
  Started started;
  const std::string out = started.io.path + "/out";
  const std::string err = started.io.path + "/err";
  started.pid = fork();
  if (started.pid == 0) {
    const int in_fd = open("/dev/null", O_RDONLY);
    const int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in_fd < 0 || out_fd < 0 || err_fd < 0 || dup2(in_fd, 0) < 0 || dup2(out_fd, 1) < 0 ||
        dup2(err_fd, 2) < 0) {
      _exit(126);
    }
    for (int fd = 3; fd < 1024; ++fd) {
      close(fd);
    }
    if (resource == RLIMIT_FSIZE) {
      signal(SIGXFSZ, SIG_IGN);
    }
    const struct rlimit bound { limit, limit };
    if (setrlimit(resource, &bound) != 0) {
      _exit(126);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return finish(started);
}

// No engine at all: the PATH is an empty folder.
inline ProgramRun run(const std::vector<std::string>& args) {
  const Folder tmp;
  const Folder nothing;
  return run({args, nothing.path, tmp.path, {}, Stdout::file});
}

// The 100 MHz design's command line with args refused: exit status 2 and
// the one line naming what is wrong.
inline void expect_refused(const std::vector<std::string>& args, const std::string& error) {
  std::vector<std::string> line{"--fmin", "100"};
  line.insert(line.end(), args.begin(), args.end());
  const ProgramRun r = run(line);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "varnolt-sim: " + error + "; see varnolt-sim --help\n");
}

// A process that has ended, even if no one has reaped it yet, is not running.
inline bool running(pid_t pid) {
  if (kill(pid, 0) != 0) {
    return false;
  }
  const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
  const auto close_paren = stat.rfind(')');
  return close_paren == std::string::npos || stat.compare(close_paren, 4, ") Z ") != 0;
}

inline std::vector<pid_t> pids_in(const std::string& file) {
  std::vector<pid_t> pids;
  std::istringstream in(read_file(file));
  for (pid_t pid = 0; in >> pid;) {
    pids.push_back(pid);
  }
  return pids;
}

// Polls, at most bound, until done() holds; returns whether it did.
template <class Done>
inline bool eventually(Done done, std::chrono::seconds bound = std::chrono::seconds(20)) {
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
inline std::vector<std::string> screen_lines(std::string_view text) {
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

// The real nec2c's path, the first on the PATH; empty where there is none.
inline std::string real_engine_path() {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (!folder.empty() && access((folder + "/nec2c").c_str(), X_OK) == 0) {
      return folder + "/nec2c";
    }
  }
  return {};
}

// Whether the real nec2c is on the PATH; CI must have it.
inline bool real_engine_found() {
  if (!real_engine_path().empty()) {
    return true;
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
inline std::vector<std::pair<double, double>> csv_vswr(const std::string& csv) {
  std::vector<std::pair<double, double>> rows;
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);
  // A run that may interpolate some rows says of each whether it was solved.
  const std::size_t columns = line == "mhz,r_ohms,x_ohms,vswr,solved" ? 5 : 4;
  if (columns == 4) {
    EXPECT_EQ(line, "mhz,r_ohms,x_ohms,vswr");
  }
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string f;
    std::vector<std::string> cells;
    while (std::getline(fields, f, ',')) {
      cells.push_back(f);
    }
    EXPECT_EQ(cells.size(), columns) << line;
    if (cells.size() == columns) {
      rows.emplace_back(std::stod(cells[0]), std::stod(cells[3]));
    }
  }
  return rows;
}

// The pattern's figures from a run's CSV: MHz, peak dBi, its elevation, the
// gain at the low angle (the gains adjusted for the model's average gain;
// the raw ones follow them), and over a ground the lowest lobe's gain and
// elevation, in the last two of its 12 columns (10 in free space).
inline std::vector<std::vector<double>> csv_pattern(const std::string& csv) {
  std::vector<std::vector<double>> rows;
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);
  const bool lobe = line.ends_with(",low_lobe_dbi,low_lobe_elevation_deg");
  const std::size_t columns = lobe ? 12 : 10;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::vector<double> cells;
    for (std::string f; std::getline(fields, f, ',');) {
      cells.push_back(std::stod(f));
    }
    EXPECT_EQ(cells.size(), columns) << line;
    if (cells.size() == columns) {
      rows.push_back({cells[0], cells[4], cells[5], cells[7]});
      if (lobe) {
        rows.back().insert(rows.back().end(), {cells[10], cells[11]});
      }
    }
  }
  return rows;
}

// A deck of the test's own solved by the real nec2c and read by the
// program's reader: what nec2c wrote, read as the program reads it.
// What the real nec2c writes for deck: its whole output file.
inline std::string nec2c_output_of(const std::string& deck) {
  using namespace varnolt::sim;
  const char* path = std::getenv("PATH");
  const std::string engine = find_on_path("nec2c", path != nullptr ? path : "");
  std::string text;
  PoolWatch watch;
  watch.ended = [&text](std::size_t, const JobOutcome& outcome, const JobPlace& place) {
    EXPECT_EQ(outcome.end, JobEnd::exited);
    EXPECT_EQ(outcome.code, 0);
    text = read_file(place.folder + "/deck.out");
  };
  PoolLimits limits;
  limits.folder_prefix = "varnolt-sim-test-";
  const PoolResult ran = run_jobs(
      {{{engine, "-i", "deck.nec", "-o", "deck.out"}, {{"deck.nec", deck}}}}, limits, watch);
  EXPECT_EQ(ran.end, PoolEnd::finished) << ran.error;
  return text;
}

inline varnolt::sim::NecOutput solved_by_nec2c(const std::string& deck) {
  using namespace varnolt::sim;
  NecOutput out;
  read_nec_output(out, nec2c_output_of(deck));
  end_nec_output(out);
  EXPECT_FALSE(out.fault) << out.fault->what;
  EXPECT_TRUE(out.complete);
  return out;
}

// The state letter of a process in /proc ('T' stopped, 'S' sleeping, ...).
inline char state_of(pid_t pid) {
  const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
  const auto close_paren = stat.rfind(')');
  return close_paren == std::string::npos || close_paren + 2 >= stat.size() ? '?'
                                                                            : stat[close_paren + 2];
}

// Every engine whose pid is in the file pids has ended, soon, and the
// program's private folders under tmpdir have gone with them.
inline void expect_engines_gone(const std::string& pids, const std::string& tmpdir) {
  for (const pid_t pid : pids_in(pids)) {
    EXPECT_TRUE(eventually([pid] { return !running(pid); })) << "engine " << pid << " runs on";
  }
  EXPECT_TRUE(eventually([&] { return empty_folder(tmpdir); })) << "the folder stays";
}

// What a run wrote to a terminal: its exit status and every byte the
// terminal received. Standard error goes to the terminal, and standard
// output too when out_on_terminal, else to /dev/null.
struct TerminalRun {
  int status = -1;  // as waitpid gives it
  std::string screen;
};

inline TerminalRun run_on_terminal(std::vector<std::string> args, const std::string& path,
                                   const std::string& tmpdir, bool out_on_terminal) {
  TerminalRun run;
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) {
    ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
    return run;
  }
  const std::string side = ptsname(terminal);
  args.insert(args.begin(), VARNOLT_SIM_PROGRAM);
  const pid_t pid = fork();
  if (pid == 0) {
    const int screen = open(side.c_str(), O_WRONLY | O_NOCTTY);
    const int out = out_on_terminal ? screen : open("/dev/null", O_WRONLY);
    if (screen < 0 || out < 0 || dup2(out, 1) < 0 || dup2(screen, 2) < 0) {
      _exit(127);
    }
    setenv("PATH", path.c_str(), 1);
    setenv("TMPDIR", tmpdir.c_str(), 1);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) {
      argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  EXPECT_GT(pid, 0);
  std::array<char, 4096> buffer{};
  for (bool ended = pid <= 0; !ended;) {
    ended = waitpid(pid, &run.status, WNOHANG) == pid;
    for (;;) {
      pollfd wanted{terminal, POLLIN, 0};
      if (poll(&wanted, 1, ended ? 0 : 20) <= 0) {
        break;
      }
      const ssize_t n = read(terminal, buffer.data(), buffer.size());
      if (n <= 0) {
        break;
      }
      run.screen.append(buffer.data(), static_cast<std::size_t>(n));
    }
  }
  close(terminal);
  return run;
}

// The lines that head the 100 MHz design's output, the wire being chosen:
// its size, and how far its radials would sag as rod.
inline const std::string chosen_wire =
    "Wire: 3/32 in tube or rod (radius 0.04688 in), the thickest common size whose model passes; "
    "--radius sets another\n"
    "  As aluminium rod, its 31.9 in (810 mm) cone radials sag about 1.1 in (28 mm) under their "
    "own weight, more than --max-sag 0.197 in (5 mm): use it as a model, or give the tube you "
    "will build with (--tube)\n";

// 126 MHz, and 126 and 131 MHz, on the 100 MHz design.
inline const std::vector<std::string> at_126{"--from", "126", "--to", "126"};
inline const std::vector<std::string> at_126_and_131{"--from", "126", "--to", "131", "--step", "5"};

}  // namespace varnolt_sim_test
