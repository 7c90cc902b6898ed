// SPDX-License-Identifier: MIT
// The program's stop signals across runs of the pool: caught for the whole
// program, kept from one run to the next, and left ignored where they were.
#include "engine/stop_signals.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/process_pool.h"
#include "support/read_file.h"
#include "temporary_folder.h"

namespace varnolt::sim {
namespace {

using varnolt_test::read_file;

ProcessJob shell(const std::string& script) { return {{"/bin/sh", "-c", script}, {}}; }

// A stop signal that comes between two runs, as between two rounds of a
// search, stops the next run before it starts a job; without the program's
// guard it would end the program, or be forgotten by the next run.
TEST(StopSignals, ASignalBetweenRunsStopsTheNext) {
  const Folder tmp;
  setenv("TMPDIR", tmp.path.c_str(), 1);
  {
    const StopSignals guard;
    const PoolResult first = run_jobs({shell("exit 0")}, {}, {});
    EXPECT_EQ(first.end, PoolEnd::finished);
    raise(SIGHUP);
    EXPECT_EQ(stop_signal(), SIGHUP);
    const PoolResult second = run_jobs({shell("exit 0"), shell("exit 0")}, {}, {});
    EXPECT_EQ(second.end, PoolEnd::interrupted);
    EXPECT_EQ(second.signal, SIGHUP);
    ASSERT_EQ(second.jobs.size(), 2U);
    EXPECT_EQ(second.jobs[0].end, JobEnd::not_started);
    EXPECT_EQ(second.jobs[1].end, JobEnd::not_started);
  }
  unsetenv("TMPDIR");
  EXPECT_FALSE(stop_signals_installed());
}

// A stop signal ignored when the guard is installed stays ignored: raised,
// it is not taken for a stop, and a job starts with it ignored (its SigIgn
// mask has SIGHUP's bit), while the other stop signals start at their
// default.
TEST(StopSignals, OnesIgnoredAtTheStartStayIgnored) {
  const Folder tmp;
  setenv("TMPDIR", tmp.path.c_str(), 1);
  struct sigaction ignore {};
  struct sigaction before {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGHUP, &ignore, &before);
  std::string status;
  {
    const StopSignals guard;
    raise(SIGHUP);
    EXPECT_EQ(stop_signal(), 0);
    PoolWatch watch;
    watch.ended = [&status](std::size_t, const JobOutcome&, const JobPlace& place) {
      status = read_file(place.console);
    };
    const PoolResult ran = run_jobs({shell("grep SigIgn /proc/self/status")}, {}, watch);
    EXPECT_EQ(ran.end, PoolEnd::finished);
  }
  struct sigaction after {};
  sigaction(SIGHUP, &before, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN) << "the guard put back what it found";
  unsetenv("TMPDIR");
  const std::size_t tab = status.find('\t');
  ASSERT_NE(tab, std::string::npos) << status;
  const unsigned long long ignored = std::strtoull(status.c_str() + tab + 1, nullptr, 16);
  EXPECT_EQ(ignored & (1ULL << (SIGHUP - 1)), 1ULL << (SIGHUP - 1)) << status;
  EXPECT_EQ(ignored & (1ULL << (SIGTERM - 1)), 0U) << status;
  EXPECT_EQ(ignored & (1ULL << (SIGINT - 1)), 0U) << status;
}

}  // namespace
}  // namespace varnolt::sim
