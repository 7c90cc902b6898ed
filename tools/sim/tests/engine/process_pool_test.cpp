// SPDX-License-Identifier: MIT
// The pool with /bin/sh stand-ins for what an engine may do: finish, fail,
// die by a signal, hang, ignore SIGTERM, or be interrupted with its program.
#include "engine/process_pool.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/read_file.h"
#include "temporary_folder.h"

namespace varnolt::sim {
namespace {

using varnolt_test::read_file;

// TMPDIR for the length of a test, where the pool's private folder goes.
struct Tmpdir {
  Folder folder;
  Tmpdir() { setenv("TMPDIR", folder.path.c_str(), 1); }
  Tmpdir(const Tmpdir&) = delete;
  Tmpdir& operator=(const Tmpdir&) = delete;
  ~Tmpdir() { unsetenv("TMPDIR"); }
  bool empty() const { return std::filesystem::is_empty(folder.path); }
};

ProcessJob shell(const std::string& script, std::vector<InputFile> inputs = {}) {
  return {{"/bin/sh", "-c", script}, std::move(inputs)};
}

bool running(pid_t pid) {
  if (kill(pid, 0) != 0) {
    return false;
  }
  const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
  const auto close_paren = stat.rfind(')');
  return close_paren == std::string::npos || stat.compare(close_paren, 4, ") Z ") != 0;
}

// Polls, at most 20 s, until no process named in the file runs.
bool all_gone(const std::string& pid_file) {
  std::vector<pid_t> pids;
  std::istringstream in(read_file(pid_file));
  for (pid_t pid = 0; in >> pid;) {
    pids.push_back(pid);
  }
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::any_of(pids.begin(), pids.end(), running)) {
    if (std::chrono::steady_clock::now() > give_up) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return !pids.empty();
}

TEST(ProcessPool, FindsAnExecutableOnThePath) {
  const Folder root;
  std::filesystem::create_directories(root.path + "/a");
  std::filesystem::create_directories(root.path + "/b");
  std::filesystem::create_directories(root.path + "/c/nec2c");  // a folder of that name
  std::ofstream(root.path + "/a/nec2c") << "not executable\n";
  std::ofstream(root.path + "/b/nec2c") << "#!/bin/sh\n";
  chmod((root.path + "/b/nec2c").c_str(), 0700);
  struct Case {
    std::string path;
    std::string want;
    std::string_view why;
  };
  const Case cases[] = {
      {root.path + "/a:" + root.path + "/b", root.path + "/b/nec2c",
       "a file without execute permission is skipped"},
      {root.path + "/c:" + root.path + "/b", root.path + "/b/nec2c", "so is a folder"},
      {root.path + "/a", "", "none found"},
      {"", "", "an empty PATH is only the current folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(find_on_path("nec2c", c.path), c.want);
  }
  // A relative folder gives an absolute path: the engine runs in a folder
  // of its own.
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(root.path);
  EXPECT_EQ(find_on_path("nec2c", "b"), root.path + "/b/nec2c");
  EXPECT_EQ(find_on_path("nec2c", "a::b"), root.path + "/b/nec2c");
  std::filesystem::current_path(here);
}

// Each job in a folder of its own, with its input there under a short name,
// its console kept, its files readable when it ends, all gone afterwards.
TEST(ProcessPool, RunsEachJobInAFolderOfItsOwn) {
  const Tmpdir tmp;
  std::vector<ProcessJob> jobs;
  jobs.reserve(4);
  for (int i = 0; i < 4; ++i) {
    jobs.push_back(shell("cat deck > out; pwd; echo said >&2; read line || echo no input",
                         {{"deck", "job " + std::to_string(i) + "\n"}}));
  }
  std::vector<std::string> outs(jobs.size());
  std::vector<std::string> consoles(jobs.size());
  std::vector<std::string> folders(jobs.size());
  PoolWatch watch;
  watch.ended = [&](std::size_t job, const JobOutcome& outcome, const JobPlace& place) {
    EXPECT_EQ(outcome.end, JobEnd::exited);
    EXPECT_EQ(outcome.description, "ended with status 0");
    outs[job] = read_file(place.folder + "/out");
    consoles[job] = read_file(place.console);
    folders[job] = place.folder;
  };
  const PoolResult result = run_jobs(jobs, {2, std::nullopt, 2.0, "pool-test-"}, watch);
  EXPECT_EQ(result.end, PoolEnd::finished);
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    EXPECT_EQ(outs[i], "job " + std::to_string(i) + "\n");
    EXPECT_EQ(consoles[i], folders[i] + "\nsaid\nno input\n") << "standard input is /dev/null";
    EXPECT_EQ(std::filesystem::path(folders[i]).filename(), std::to_string(i));
    EXPECT_EQ(folders[i].rfind(tmp.folder.path + "/pool-test-", 0), 0U) << folders[i];
  }
  EXPECT_TRUE(tmp.empty());
}

TEST(ProcessPool, NeverMoreProcessesThanAllowed) {
  const Tmpdir tmp;
  const std::vector<ProcessJob> jobs(7, shell("sleep 0.05"));
  int now = 0;
  int most = 0;
  PoolWatch watch;
  watch.started = [&](std::size_t, const JobPlace&) { most = std::max(most, ++now); };
  watch.ended = [&](std::size_t, const JobOutcome&, const JobPlace&) { --now; };
  const PoolResult result = run_jobs(jobs, {3, std::nullopt, 2.0, "pool-test-"}, watch);
  EXPECT_EQ(result.end, PoolEnd::finished);
  EXPECT_EQ(most, 3);
  EXPECT_EQ(now, 0);
}

// A job that fails stops nothing else: each outcome is its own.
TEST(ProcessPool, EachJobEndsOnItsOwn) {
  const Tmpdir tmp;
  const std::vector<ProcessJob> jobs{
      shell("exit 3"), shell("kill -SEGV $$"), {{"/no/such/engine"}, {}}, shell("exit 0")};
  const PoolResult result = run_jobs(jobs, {4, std::nullopt, 2.0, "pool-test-"}, {});
  EXPECT_EQ(result.end, PoolEnd::finished);
  ASSERT_EQ(result.jobs.size(), 4U);
  EXPECT_EQ(result.jobs[0].end, JobEnd::exited);
  EXPECT_EQ(result.jobs[0].code, 3);
  EXPECT_EQ(result.jobs[0].description, "ended with status 3");
  EXPECT_EQ(result.jobs[1].end, JobEnd::signalled);
  EXPECT_EQ(result.jobs[1].description, "was ended by signal 11");
  EXPECT_EQ(result.jobs[2].end, JobEnd::not_startable);
  EXPECT_EQ(result.jobs[2].description, "cannot be started: No such file or directory");
  EXPECT_EQ(result.jobs[3].end, JobEnd::exited);
  EXPECT_EQ(result.jobs[3].code, 0);
  EXPECT_TRUE(tmp.empty());
}

// A run that stops early ends every process, even one that ignores SIGTERM
// (with SIGKILL after the grace period) and what a job started itself; the
// jobs not yet begun never start.
TEST(ProcessPool, StoppingEndsEveryProcess) {
  struct Case {
    const char* script;
    bool interrupt;
    PoolEnd end;
    std::string_view why;
  };
  const Case cases[] = {
      {"echo $$ >>\"$PIDS\"; exec sleep 60", false, PoolEnd::timed_out, "a hang, timed out"},
      {"trap '' TERM; echo $$ >>\"$PIDS\"; exec sleep 60", false, PoolEnd::timed_out,
       "deaf to SIGTERM"},
      {"sleep 60 & echo $! >>\"$PIDS\"; echo $$ >>\"$PIDS\"; wait", false, PoolEnd::timed_out,
       "a job's own child"},
      {"trap '' TERM; echo $$ >>\"$PIDS\"; exec sleep 60", true, PoolEnd::interrupted,
       "interrupted, deaf to SIGTERM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Tmpdir tmp;
    const Folder notes;
    setenv("PIDS", (notes.path + "/pids").c_str(), 1);
    const std::vector<ProcessJob> jobs(3, shell(c.script));
    PoolWatch watch;
    if (c.interrupt) {
      watch.tick = [&notes](double) {
        if (read_file(notes.path + "/pids").size() > 0) {
          raise(SIGINT);
        }
      };
    }
    PoolLimits limits{2, c.interrupt ? std::nullopt : std::optional<double>(0.3), 0.2,
                      "pool-test-"};
    const PoolResult result = run_jobs(jobs, limits, watch);
    unsetenv("PIDS");
    EXPECT_EQ(result.end, c.end);
    if (c.interrupt) {
      EXPECT_EQ(result.signal, SIGINT);
    }
    EXPECT_EQ(result.jobs[0].end, JobEnd::stopped);
    EXPECT_EQ(result.jobs[1].end, JobEnd::stopped);
    EXPECT_EQ(result.jobs[2].end, JobEnd::not_started);
    EXPECT_TRUE(all_gone(notes.path + "/pids"));
    EXPECT_TRUE(tmp.empty());
  }
  struct sigaction now {};
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL) << "the program's own handling comes back";
}

// A SIGCHLD handler of the program's own, which the pool's runs must leave
// in place.
extern "C" void program_child_handler(int /*signal*/) {}

// The bits of signal in a "SigIgn:\t..." or "SigCgt:\t..." line of
// /proc/PID/status, as a job's console holds them.
bool signal_bit(const std::string& status, std::string_view field, int signal) {
  const std::size_t at = status.find(std::string(field) + ":\t");
  if (at == std::string::npos) {
    ADD_FAILURE() << field << " not in " << status;
    return false;
  }
  const unsigned long long mask =
      std::strtoull(status.c_str() + at + field.size() + 2, nullptr, 16);
  return (mask & (1ULL << (signal - 1))) != 0;
}

// The pool learns of its jobs' ends from SIGCHLD, whatever the program had
// made of it, run after run in one process: every job reaped with its own
// outcome, those that end at once and those still starting when others end,
// in a pool of fewer slots than jobs; the program's disposition and signal
// mask as they were after each run, and its jobs starting with SIGCHLD as
// the program had it (ignored stays ignored, a handler is a default for a
// new program). An ignored SIGCHLD had the jobs reaped by the kernel before
// the pool could wait for them, and the run went on until its timeout.
TEST(ProcessPool, EveryJobReapedWhateverTheProgramMakesOfSigchld) {
  struct Case {
    void (*disposition)(int);
    bool blocked;
    std::string_view why;
  };
  const Case cases[] = {
      {SIG_DFL, false, "the default"},
      {SIG_IGN, false, "ignored: the kernel would reap the jobs itself"},
      {program_child_handler, false, "the program's own handler"},
      {SIG_DFL, true, "blocked by the program"},
      {SIG_DFL, false, "again, in the same process"},
  };
  const std::vector<ProcessJob> jobs{
      shell("exit 0"),
      shell("exit 3"),
      shell("kill -KILL $$"),
      {{"/no/such/engine"}, {}},
      // Not through sh, which makes its own of SIGCHLD.
      {{"/bin/grep", "-E", "^Sig(Ign|Cgt)", "/proc/self/status"}, {}},
      shell("sleep 0.01; exit 5"),
      shell(":"),
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Tmpdir tmp;
    struct sigaction program {};
    program.sa_handler = c.disposition;
    sigemptyset(&program.sa_mask);
    struct sigaction before {};
    sigaction(SIGCHLD, &program, &before);
    sigset_t mask_before;
    sigset_t chld;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    sigprocmask(c.blocked ? SIG_BLOCK : SIG_UNBLOCK, &chld, &mask_before);
    sigset_t program_mask;
    sigprocmask(SIG_SETMASK, nullptr, &program_mask);
    std::string status;
    PoolWatch watch;
    watch.ended = [&status](std::size_t job, const JobOutcome&, const JobPlace& place) {
      if (job == 4) {
        status = read_file(place.console);
      }
    };
    const PoolResult result = run_jobs(jobs, {2, 30.0, 0.2, "pool-test-"}, watch);

    struct sigaction after {};
    sigaction(SIGCHLD, &before, &after);
    sigset_t mask_after;
    sigprocmask(SIG_SETMASK, &mask_before, &mask_after);
    EXPECT_EQ(after.sa_handler, c.disposition) << "the program's SIGCHLD comes back";
    EXPECT_EQ(sigismember(&mask_after, SIGCHLD), sigismember(&program_mask, SIGCHLD))
        << "and its signal mask";
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) {
      EXPECT_EQ(sigismember(&mask_after, s), 0) << s;
    }
    EXPECT_EQ(result.end, PoolEnd::finished);
    ASSERT_EQ(result.jobs.size(), jobs.size());
    const std::string descriptions[] = {
        "ended with status 0",   "ended with status 3",
        "was ended by signal 9", "cannot be started: No such file or directory",
        "ended with status 0",   "ended with status 5",
        "ended with status 0"};
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      EXPECT_EQ(result.jobs[i].description, descriptions[i]) << "job " << i;
    }
    EXPECT_EQ(signal_bit(status, "SigIgn", SIGCHLD), c.disposition == SIG_IGN) << status;
    EXPECT_FALSE(signal_bit(status, "SigCgt", SIGCHLD)) << status;
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a child is left";
    EXPECT_EQ(errno, ECHILD);
    EXPECT_TRUE(tmp.empty());
  }
}

// While its jobs run, the pool sleeps until one ends, a signal comes or the
// next quarter-second tick: over a job of a second it blocks a handful of
// times (the ticks, the start), where a pool that looked every 10 ms would
// block a hundred. The count of voluntary context switches is the program's
// own, whatever the machine's load.
TEST(ProcessPool, SleepsWhileItsJobsRun) {
  const Tmpdir tmp;
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  const PoolResult result =
      run_jobs({shell("exec sleep 1")}, {1, std::nullopt, 2.0, "pool-test-"}, {});
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  EXPECT_EQ(result.end, PoolEnd::finished);
  EXPECT_LT(after.ru_nvcsw - before.ru_nvcsw, 30);
}

TEST(ProcessPool, NoPrivateFolderNoRun) {
  setenv("TMPDIR", "/no/such/folder", 1);
  const PoolResult result = run_jobs({shell("exit 0")}, {}, {});
  unsetenv("TMPDIR");
  EXPECT_EQ(result.end, PoolEnd::no_folder);
  EXPECT_EQ(result.error, "cannot create a private folder: No such file or directory");
  EXPECT_EQ(result.jobs[0].end, JobEnd::not_started);
}

}  // namespace
}  // namespace varnolt::sim
