// SPDX-License-Identifier: MIT
// The pool with /bin/sh stand-ins for what an engine may do: finish, fail,
// die by a signal, hang, ignore SIGTERM, or be interrupted with its program.
#include "engine/process_pool.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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
