// SPDX-License-Identifier: MIT
// varnolt-sim as a builder runs it. Engines die, pause and stop with the program; the timeout; the
// progress bar.
#include "program/program_harness.h"

namespace {

using namespace varnolt_sim_test;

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
  const std::string_view stopped =
      "varnolt-sim: stopped\nvarnolt-sim: not solved: 126 to 141 MHz\n";
  const Case cases[] = {
      {SIGKILL, "hangs.sh", 128 + SIGKILL, ""},
      {SIGHUP, "hangs.sh", 128 + SIGHUP, stopped},
      {SIGQUIT, "hangs.sh", 128 + SIGQUIT, stopped},
      {SIGTERM, "ignores-term.sh", 128 + SIGTERM, stopped},
      {SIGINT, "ignores-term.sh", 128 + SIGINT, stopped},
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
    expect_engines_gone(pids, tmp.path);
  }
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
  EXPECT_EQ(r.out, chosen_wire + "Model: 4-fold symmetric, graded segments\n");
  EXPECT_EQ(r.err,
            "varnolt-sim: stopped: the run took longer than --timeout 0.5 s\n"
            "varnolt-sim: not solved: 126, 131 MHz\n");
  for (const pid_t pid : pids_in(pids)) {
    EXPECT_TRUE(eventually([pid] { return !running(pid); })) << "engine " << pid << " runs on";
  }
  EXPECT_TRUE(empty_folder(tmp.path));
}

// The progress bar on a terminal: each redraw erases what is left of the
// one before, so the last line reads as written. It counts the sweep's
// two frequencies, whose deck solves the model check at them too.
TEST(Program, TheProgressBarLeavesNoStaleCharacters) {
  const EngineOnPath engine("tables.sh");
  const Folder tmp;
  std::vector<std::string> args{"--fmin", "100", "--jobs", "1", "--csv"};
  args.insert(args.end(), at_126_and_131.begin(), at_126_and_131.end());
  const TerminalRun on_terminal = run_on_terminal(args, engine.path(), tmp.path, false);
  const std::string& screen = on_terminal.screen;
  ASSERT_TRUE(WIFEXITED(on_terminal.status) && WEXITSTATUS(on_terminal.status) == 0) << screen;
  // The last frame, before the bar is erased at the end.
  std::vector<std::string> lines = screen_lines(screen.substr(0, screen.rfind("\r\x1b[K")));
  std::string bar;
  for (const std::string& line : lines) {
    if (line.find("frequencies") != std::string::npos) {
      bar = line;
    }
  }
  EXPECT_EQ(bar, "[##############################] 2/2 frequencies, 0 s left") << screen;
}

// An engine whose output never ends holds neither the clock nor a stop
// signal back: the run ends by its timeout, or by SIGTERM, within a generous
// bound, with its status, and no engine runs on.
TEST(Program, AnOutputWithoutEndHoldsNothingBack) {
  struct Case {
    std::string_view kind;
    int signal;  // 0: the timeout ends it
    int status;
  };
  const Case cases[] = {
      {"fifo", 0, 1},  {"fifo", SIGTERM, 128 + SIGTERM},
      {"zero", 0, 1},  {"zero", SIGTERM, 128 + SIGTERM},
      {"grows", 0, 1}, {"grows", SIGTERM, 128 + SIGTERM},
      {"huge", 0, 1},  {"huge", SIGTERM, 128 + SIGTERM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + (c.signal != 0 ? ", SIGTERM" : ", --timeout 2"));
    const EngineOnPath engine("endless-output.sh");
    const Folder tmp;
    const Folder notes;
    const std::string pids = notes.path + "/pids";
    std::vector<std::string> args{"--fmin", "100", "--jobs", "1", "--model", "full"};
    args.insert(args.end(), at_126.begin(), at_126.end());
    if (c.signal == 0) {
      args.insert(args.end(), {"--timeout", "2"});
    }
    Started started;
    start({args,
           engine.path(),
           tmp.path,
           {"ENGINE_PIDS=" + pids, "OUTPUT_KIND=" + std::string(c.kind)}},
          started);
    if (c.signal != 0) {
      ASSERT_TRUE(eventually([&] { return pids_in(pids).size() == 1; })) << "the engine started";
      std::this_thread::sleep_for(std::chrono::milliseconds(500));  // into its output
      kill(started.pid, c.signal);
    }
    const ProgramRun r = finish(started, std::chrono::seconds(20));
    EXPECT_EQ(r.status, c.status) << r.err;
    expect_engines_gone(pids, tmp.path);
  }
}

// Started with SIGHUP ignored, as nohup starts it, the program and its
// engines keep ignoring it: a hangup ends neither, and the run finishes.
TEST(Program, ASignalIgnoredAtTheStartStaysIgnored) {
  const EngineOnPath engine("slow.sh");
  const Folder tmp;
  const Folder notes;
  const std::string pids = notes.path + "/pids";
  std::vector<std::string> args{"--fmin", "100", "--jobs", "1", "--model", "full", "--csv"};
  args.insert(args.end(), at_126.begin(), at_126.end());
  Started started;
  struct sigaction ignore {};
  struct sigaction before {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGHUP, &ignore, &before);
  start({args, engine.path(), tmp.path, {"ENGINE_PIDS=" + pids}}, started);
  sigaction(SIGHUP, &before, nullptr);
  ASSERT_TRUE(eventually([&] { return pids_in(pids).size() == 1; })) << "the engine started";
  const pid_t engine_pid = pids_in(pids).front();
  kill(started.pid, SIGHUP);
  kill(-engine_pid, SIGHUP);
  const ProgramRun r = finish(started);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "mhz,r_ohms,x_ohms,vswr\n126,62.6,-3.74,1.2641\n");
}

// A stop signal that comes between two rounds of a --cover search, when no
// engine runs, is not lost, nor does it end the program unannounced: the
// next round stops at once, and the search with 128 + its number.
TEST(Program, ASignalBetweenCoverRoundsStopsTheSearch) {
  const EngineOnPath engine("signals-after-its-run.sh");
  const Folder tmp;
  const Folder notes;
  const ProgramRun r = run({{"--cover", "144-148", "--radials", "8/8,16/16", "--jobs", "1"},
                            engine.path(),
                            tmp.path,
                            {"NOTES=" + notes.path, "SIGNAL=HUP"}});
  EXPECT_EQ(r.status, 128 + SIGHUP) << r.err;
  EXPECT_NE(r.err.find("varnolt-sim: stopped"), std::string::npos) << r.err;
  EXPECT_TRUE(eventually([&] { return empty_folder(tmp.path); })) << "the folder stays";
}

}  // namespace
