// SPDX-License-Identifier: MIT
// Running programs as a pool of processes: each job started from an argument
// vector (never through a shell) in a private working folder of its own, at
// most so many at once, and none outliving the program that started them.
//
// The jobs of a run share one private folder, made under $TMPDIR (or /tmp),
// readable by its owner only, and removed with everything in it however the
// run ends: by run_jobs when it returns, or, when the program is killed
// outright, by a small cleaner process that it leaves behind for the length
// of the run. Each process
//   - runs in its own folder inside it, job N in "N", with standard input
//     from /dev/null and standard output and error in the file "N.console";
//   - is the leader of a process group of its own, so that a terminal's
//     Ctrl-C reaches the program alone and stopping a job reaches whatever it
//     started;
//   - dies with the program (on Linux through PR_SET_PDEATHSIG, set before
//     it starts the job's program; elsewhere by the cleaner, which ends the
//     process groups that are still there when the program is gone).
// A run stops early on SIGINT, SIGTERM, SIGHUP or SIGQUIT (through
// stop_signals: the program's guard, or the run's own where the program has
// none; with the program's, a signal that came before the run stops it at
// once), and when its timeout passes: every process gets SIGTERM, and
// SIGKILL once the grace period has passed (or at a second signal). On
// SIGTSTP (Ctrl-Z) the processes are stopped with the program, and
// continued with it. SIGPIPE is ignored while a run lasts, and SIGCHLD
// caught (with SA_RESTART): the run sleeps until a process ends, a signal
// comes, the next quarter-second tick, the timeout or the end of the grace
// period, and looks at its processes only then. A signal the program was
// started with ignored stays ignored, in its processes too (SIGCHLD
// included, though the run itself catches it).
//
// Every descriptor the pool opens is closed on exec, so that no process
// holds another's files; when the program cannot remove the private folder
// (it has no descriptors left to do it with), the cleaner does.
//
// For a single-threaded program: the processes are started with fork.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnolt::sim {

// The first executable regular file named program in the ':'-separated
// folders of path (an empty folder is the current one), as an absolute path;
// empty when there is none.
std::string find_on_path(std::string_view program, std::string_view path);

struct InputFile {
  std::string name;  // relative to the job's folder
  std::string text;
};

struct ProcessJob {
  // arguments[0] is the program: a path, absolute or relative to the current
  // folder of the caller (not the job's).
  std::vector<std::string> arguments;
  std::vector<InputFile> inputs;  // written into the job's folder before it starts
};

// A job's files while its run lasts.
struct JobPlace {
  std::string folder;   // its current folder
  std::string console;  // what it wrote to standard output and error
};

enum class JobEnd {
  not_started,  // the run ended before its turn came
  exited,
  signalled,
  not_startable,  // its folder, an input or the program could not be made or started
  stopped,        // ended by the run stopping early
};

struct JobOutcome {
  JobEnd end = JobEnd::not_started;
  // exited: the exit status; signalled: the signal; not_startable: the errno.
  int code = 0;
  // "ended with status 8", "was ended by signal 11", "cannot be started:
  // No such file or directory"; empty for not_started and stopped.
  std::string description;
};

struct PoolLimits {
  unsigned processes = 1;                 // at most this many at once; 0 is taken as 1
  std::optional<double> timeout_seconds;  // for the whole run, from its start
  double grace_seconds = 2.0;             // from SIGTERM to SIGKILL
  std::string folder_prefix =
      "process-pool-";  // the private folder's name, before 6 random letters
};

// What the caller is told while a run lasts. Any of them may be empty.
struct PoolWatch {
  std::function<void(std::size_t job, const JobPlace& place)> started;
  // Once the job's process has ended by itself (exited or signalled) or
  // could not be started, while its files are still there to be read.
  std::function<void(std::size_t job, const JobOutcome& outcome, const JobPlace& place)> ended;
  // About every quarter of a second, with the seconds since the run began.
  std::function<void(double seconds)> tick;
};

enum class PoolEnd { finished, interrupted, timed_out, no_folder };

struct PoolResult {
  PoolEnd end = PoolEnd::finished;
  int signal = 0;                // interrupted: the signal that stopped it
  std::vector<JobOutcome> jobs;  // one per job, in the order of the jobs
  std::string error;             // no_folder: why the private folder could not be made
};

// Runs the jobs in their order, at most limits.processes at once, until all
// have ended or the run stops early. A job that fails does not stop the
// others. Returns once every process has been reaped and the private folder
// removed.
PoolResult run_jobs(const std::vector<ProcessJob>& jobs, const PoolLimits& limits,
                    const PoolWatch& watch);

}  // namespace varnolt::sim
