// SPDX-License-Identifier: MIT
#include "engine/process_pool.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/stop_signals.h"
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

namespace varnolt::sim {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto tick_interval = std::chrono::milliseconds(250);
// How long the cleaner waits between its tries to remove the folder.
constexpr auto removal_retry = std::chrono::milliseconds(10);
// The cleaner closes the descriptors it inherited up to this one.
constexpr long most_descriptors_closed = 65536;

volatile sig_atomic_t pause_requested = 0;
// Set when a child has ended (or could have: it is only a reason to look),
// cleared before the pool looks at its processes.
volatile sig_atomic_t child_ended = 0;

extern "C" void request_pause(int /*signal*/) { pause_requested = 1; }

extern "C" void note_child_end(int /*signal*/) { child_ended = 1; }

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

Clock::time_point after(Clock::time_point start, double seconds) {
  return start + std::chrono::duration_cast<Clock::duration>(
                     std::chrono::duration<double>(std::max(0.0, seconds)));
}

// Every byte of text to fd; false with errno set when a write fails.
bool write_whole(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void set_disposition(int signal, void (*handler)(int), struct sigaction* old = nullptr,
                     int flags = 0) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, old);
}

// In a new process: every signal as a program expects to find it, but for
// those the program was started with ignored.
void default_signals(bool pipe_ignored, bool pause_ignored, bool child_ignored) {
  stop_signals_for_new_program();
  set_disposition(SIGPIPE, pipe_ignored ? SIG_IGN : SIG_DFL);
  set_disposition(SIGTSTP, pause_ignored ? SIG_IGN : SIG_DFL);
  set_disposition(SIGCHLD, child_ignored ? SIG_IGN : SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

// The stop handlers (the program's, or the run's own when the program has
// none), the pause handler, the child handler and the ignored SIGPIPE for
// the length of a run; the previous dispositions of the last three come
// back afterwards. A SIGTSTP that was ignored stays ignored. SIGCHLD is
// caught even where it was ignored (an ignored SIGCHLD would have the jobs
// reaped before the pool could learn how they ended), with SA_RESTART, so
// that a job's end interrupts none of the program's reads and writes, only
// the pool's wait, and not for a job that is only stopped (SA_NOCLDSTOP),
// so that a Ctrl-Z wakes nothing.
struct RunSignals {
  std::optional<StopSignals> own_stop;
  struct sigaction old_pipe {};
  struct sigaction old_pause {};
  struct sigaction old_child {};
  RunSignals() {
    if (!stop_signals_installed()) {
      own_stop.emplace();
    }
    pause_requested = 0;
    child_ended = 0;
    set_disposition(SIGPIPE, SIG_IGN, &old_pipe);
    set_disposition(SIGTSTP, request_pause, &old_pause);
    if (old_pause.sa_handler == SIG_IGN) {
      sigaction(SIGTSTP, &old_pause, nullptr);
    }
    set_disposition(SIGCHLD, note_child_end, &old_child, SA_RESTART | SA_NOCLDSTOP);
  }
  RunSignals(const RunSignals&) = delete;
  RunSignals& operator=(const RunSignals&) = delete;
  ~RunSignals() {
    sigaction(SIGCHLD, &old_child, nullptr);
    sigaction(SIGPIPE, &old_pipe, nullptr);
    sigaction(SIGTSTP, &old_pause, nullptr);
  }
  bool pipe_ignored() const { return old_pipe.sa_handler == SIG_IGN; }
  bool pause_ignored() const { return old_pause.sa_handler == SIG_IGN; }
  bool child_ignored() const { return old_child.sa_handler == SIG_IGN; }
};

// What wakes a wait of the pool (wait_until) besides its time.
struct Wakers {
  int stops_seen = 0;  // stop_signals_caught() when the caller last looked
  bool pause = true;   // whether a Ctrl-Z does
};

// Sleeps until the time given, or until a child has ended or a stop signal
// (or, as wakers say, a Ctrl-Z) has come since the caller last looked;
// returns at once when one already has. The signals are blocked from the
// look to the wait, which unblocks them as it begins (pselect), so that
// none can come in between and leave the wait to sleep its whole time.
// SIGCHLD is taken in the wait even where the program blocks it.
void wait_until(Clock::time_point until, const Wakers& wakers) {
  sigset_t wake;
  sigemptyset(&wake);
  sigaddset(&wake, SIGCHLD);
  sigaddset(&wake, SIGTSTP);
  for (const int s : stop_signal_numbers) {
    sigaddset(&wake, s);
  }
  sigset_t before;
  sigprocmask(SIG_BLOCK, &wake, &before);
  const bool woken = child_ended != 0 || stop_signals_caught() != wakers.stops_seen ||
                     (wakers.pause && pause_requested != 0);
  const auto left = until - Clock::now();
  if (!woken && left > Clock::duration::zero()) {
    const auto nanoseconds = std::chrono::ceil<std::chrono::nanoseconds>(left).count();
    timespec timeout{};
    timeout.tv_sec = static_cast<time_t>(nanoseconds / 1'000'000'000);
    timeout.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000);
    sigset_t during = before;
    sigdelset(&during, SIGCHLD);
    pselect(0, nullptr, nullptr, nullptr, &timeout, &during);
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

// Every descriptor but keep, from 3 up: the cleaner holds nothing of the
// program's open.
void close_all_but(int keep) {
  const long open_max = sysconf(_SC_OPEN_MAX);
  const long last =
      open_max < 0 ? most_descriptors_closed : std::min(open_max, most_descriptors_closed);
  for (int fd = 3; fd < last; ++fd) {
    if (fd != keep) {
      close(fd);
    }
  }
}

// The cleaner: a process of its own that outlives the program if the
// program is killed outright, then ends the process groups it was told of
// and removes the private folder. The program tells it "+PID" when a job
// starts, "-PID" when it has ended, and "done" when the run has cleaned up
// after itself; the end of its pipe with no "done" means the program is gone.
[[noreturn]] void clean_after_program(int from_program, const std::string& folder) {
  setpgid(0, 0);  // out of the terminal's reach, like the jobs
  for (const int s : stop_signal_numbers) {
    set_disposition(s, SIG_IGN);
  }
  set_disposition(SIGPIPE, SIG_IGN);
  // Holding none of the program's output open, so that a reader of it sees
  // its end when the program ends, and none of its other files, so that it
  // has descriptors to remove the folder with when the program had none.
  close_all_but(from_program);
  const int null = open("/dev/null", O_RDWR);
  for (int fd = 0; fd <= 2; ++fd) {
    if (fd != null) {
      dup2(null, fd);
    }
  }
  if (null > 2) {
    close(null);
  }
  std::vector<pid_t> groups;
  std::string told;
  bool done = false;
  char buffer[256];
  for (;;) {
    const ssize_t n = read(from_program, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      break;
    }
    told.append(buffer, static_cast<std::size_t>(n));
    for (auto end = told.find('\n'); end != std::string::npos; end = told.find('\n')) {
      const std::string line = told.substr(0, end);
      told.erase(0, end + 1);
      if (line == "done") {
        done = true;
      } else if (line.size() > 1) {
        const auto pid = static_cast<pid_t>(std::atol(line.c_str() + 1));
        if (line[0] == '+') {
          groups.push_back(pid);
        } else {
          groups.erase(std::remove(groups.begin(), groups.end(), pid), groups.end());
        }
      }
    }
  }
  if (!done) {
    for (const pid_t group : groups) {
      kill(-group, SIGKILL);
    }
    // The killed processes may still be closing files in the folder.
    for (int attempt = 0; attempt < 250; ++attempt) {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
      if (!std::filesystem::exists(folder, ignored)) {
        break;
      }
      std::this_thread::sleep_for(removal_retry);
    }
  }
  _exit(0);
}

struct Cleaner {
  pid_t pid = -1;
  int to_cleaner = -1;
  std::string folder;

  explicit Cleaner(const std::string& private_folder) : folder(private_folder) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
      return;
    }
    pid = fork();
    if (pid == 0) {
      close(ends[1]);
      clean_after_program(ends[0], folder);
    }
    close(ends[0]);
    if (pid < 0) {
      close(ends[1]);
      return;
    }
    to_cleaner = ends[1];
  }
  Cleaner(const Cleaner&) = delete;
  Cleaner& operator=(const Cleaner&) = delete;
  // The folder goes before the cleaner is told that all is done, so that a
  // program killed in between leaves nothing behind; when the program
  // cannot remove it (out of descriptors), the cleaner, told nothing, does.
  ~Cleaner() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    const bool removed = !std::filesystem::exists(folder, ignored) && !ignored;
    if (to_cleaner >= 0) {
      if (removed) {
        write_whole(to_cleaner, "done\n");
      }
      close(to_cleaner);
    }
    if (pid > 0) {
      while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
  }
  void tell(char what, pid_t job) const {
    if (to_cleaner >= 0) {
      write_whole(to_cleaner, what + std::to_string(job) + "\n");
    }
  }
};

// The private folder of a run: created empty, readable by its owner only,
// and removed with everything in it however the run ends.
struct PrivateFolder {
  std::string path;
  int error = 0;
  explicit PrivateFolder(const std::string& prefix) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" + prefix + "XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      error = errno;
      return;
    }
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(pattern, ec);
    path = ec ? pattern : absolute.string();
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  ~PrivateFolder() {
    if (!path.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  }
};

// In the new process of a job, between fork and exec: only calls that are
// safe there.
[[noreturn]] void become_job(pid_t program, const char* folder, const char* console,
                             char* const* argv, int exec_error, const RunSignals& signals) {
  setpgid(0, 0);
#if defined(__linux__)
  prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
  if (getppid() != program) {
    _exit(127);  // the program is already gone
  }
  default_signals(signals.pipe_ignored(), signals.pause_ignored(), signals.child_ignored());
  const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int out = open(console, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  int error = 0;
  if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0 ||
      chdir(folder) != 0) {
    error = errno;
  } else {
    execv(argv[0], argv);
    error = errno;
  }
  write_whole(exec_error, std::string_view(reinterpret_cast<const char*>(&error), sizeof error));
  _exit(127);
}

// Writes the job's inputs into its new folder; 0 or the errno.
int prepare(const ProcessJob& job, const JobPlace& place) {
  if (mkdir(place.folder.c_str(), 0700) != 0) {
    return errno;
  }
  for (const InputFile& input : job.inputs) {
    const std::string path = place.folder + "/" + input.name;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      return errno;
    }
    const bool written = write_whole(fd, input.text);
    const int error = written ? 0 : errno;
    if (close(fd) != 0 && written) {
      return errno;
    }
    if (!written) {
      return error;
    }
  }
  return 0;
}

// Starts the job's process; 0 or the errno of what failed.
int spawn(const ProcessJob& job, const JobPlace& place, const Cleaner& cleaner,
          const RunSignals& signals, pid_t& pid) {
  if (const int error = prepare(job, place); error != 0) {
    return error;
  }
  if (job.arguments.empty()) {
    return ENOENT;
  }
  std::vector<std::string> arguments = job.arguments;
  if (arguments[0].find('/') != std::string::npos && arguments[0].front() != '/') {
    std::error_code ec;
    arguments[0] = std::filesystem::absolute(arguments[0], ec).string();
  }
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (std::string& a : arguments) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  int exec_error[2];
  if (pipe2(exec_error, O_CLOEXEC) != 0) {
    return errno;
  }
  const pid_t program = getpid();
  pid = fork();
  if (pid == 0) {
    close(exec_error[0]);
    become_job(program, place.folder.c_str(), place.console.c_str(), argv.data(), exec_error[1],
               signals);
  }
  close(exec_error[1]);
  if (pid < 0) {
    const int error = errno;
    close(exec_error[0]);
    return error;
  }
  setpgid(pid, pid);  // as the child does, whichever runs first
  cleaner.tell('+', pid);
  int error = 0;
  ssize_t n = 0;
  while ((n = read(exec_error[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  close(exec_error[0]);
  if (n == static_cast<ssize_t>(sizeof error)) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    cleaner.tell('-', pid);
    pid = -1;
    return error;
  }
  return 0;
}

std::string describe(int status) {
  if (WIFSIGNALED(status)) {
    return "was ended by signal " + std::to_string(WTERMSIG(status));
  }
  return "ended with status " + std::to_string(WEXITSTATUS(status));
}

struct Running {
  std::size_t job = 0;
  pid_t pid = -1;
};

// The processes of a run that have not been reaped; any left when the run
// ends some other way than by stop_all or their own end (an exception from
// a watcher) are killed and reaped.
struct RunningJobs {
  std::vector<Running> list;
  RunningJobs() = default;
  RunningJobs(const RunningJobs&) = delete;
  RunningJobs& operator=(const RunningJobs&) = delete;
  ~RunningJobs() {
    for (const Running& r : list) {
      kill(-r.pid, SIGKILL);
      kill(r.pid, SIGKILL);
      while (waitpid(r.pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
  }
};

// Ctrl-Z: the jobs are out of the terminal's reach, so the program stops
// them with itself, and continues them when it is continued.
void pause_with(const std::vector<Running>& running) {
  pause_requested = 0;
  for (const Running& r : running) {
    kill(-r.pid, SIGSTOP);
  }
  struct sigaction handler {};
  set_disposition(SIGTSTP, SIG_DFL, &handler);
  raise(SIGTSTP);  // the program stops here until it gets SIGCONT
  sigaction(SIGTSTP, &handler, nullptr);
  for (const Running& r : running) {
    kill(-r.pid, SIGCONT);
  }
}

// Ends every running process: SIGTERM to its group, then SIGKILL to what is
// left once the grace period has passed or another stop signal came.
void stop_all(std::vector<Running>& running, double grace_seconds, const Cleaner& cleaner,
              std::vector<JobOutcome>& outcomes) {
  for (const Running& r : running) {
    if (kill(-r.pid, SIGTERM) != 0) {
      kill(r.pid, SIGTERM);  // not yet the leader of its group
    }
  }
  const int signals_seen = stop_signals_caught();
  const auto give_up = after(Clock::now(), grace_seconds);
  auto reap = [&](bool wait) {
    for (auto r = running.begin(); r != running.end();) {
      int status = 0;
      pid_t got = 0;
      while ((got = waitpid(r->pid, &status, wait ? 0 : WNOHANG)) < 0 && errno == EINTR) {
      }
      if (got == 0) {
        ++r;
        continue;
      }
      kill(-r->pid, SIGKILL);  // whatever it started and left behind
      cleaner.tell('-', r->pid);
      outcomes[r->job].end = JobEnd::stopped;
      r = running.erase(r);
    }
  };
  // A Ctrl-Z waits for the stop to end: the processes are on their way out.
  while (!running.empty() && Clock::now() < give_up && stop_signals_caught() == signals_seen) {
    child_ended = 0;
    reap(false);
    if (!running.empty()) {
      wait_until(give_up, {signals_seen, false});
    }
  }
  for (const Running& r : running) {
    kill(-r.pid, SIGKILL);
    kill(r.pid, SIGKILL);
  }
  reap(true);
}

JobPlace place_of(const std::string& folder, std::size_t job) {
  return JobPlace{folder + "/" + std::to_string(job),
                  folder + "/" + std::to_string(job) + ".console"};
}

// What a run shares among the steps of its loop.
struct PoolRun {
  const std::vector<ProcessJob>& jobs;
  const PoolLimits& limits;
  const PoolWatch& watch;
  const std::string& folder;
  const RunSignals& signals;
  const Cleaner& cleaner;
  std::vector<Running>& running;
  PoolResult& result;
  std::size_t next = 0;
};

// Starts jobs in their order while fewer than limits.processes run.
void start_jobs(PoolRun& run) {
  const std::size_t processes = std::max(run.limits.processes, 1U);
  while (run.next < run.jobs.size() && run.running.size() < processes) {
    const std::size_t job = run.next++;
    const JobPlace place = place_of(run.folder, job);
    pid_t pid = -1;
    if (const int error = spawn(run.jobs[job], place, run.cleaner, run.signals, pid); error != 0) {
      run.result.jobs[job] = {JobEnd::not_startable, error,
                              std::string("cannot be started: ") + std::strerror(error)};
      if (run.watch.ended) {
        run.watch.ended(job, run.result.jobs[job], place);
      }
      continue;
    }
    run.running.push_back({job, pid});
    if (run.watch.started) {
      run.watch.started(job, place);
    }
  }
}

// Reaps the processes that have ended by themselves; whether any had.
bool reap_ended(PoolRun& run) {
  bool reaped = false;
  for (auto r = run.running.begin(); r != run.running.end();) {
    int status = 0;
    const pid_t got = waitpid(r->pid, &status, WNOHANG);
    if (got != r->pid) {
      ++r;
      continue;
    }
    kill(-r->pid, SIGKILL);  // whatever it started and left behind
    run.cleaner.tell('-', r->pid);
    JobOutcome& outcome = run.result.jobs[r->job];
    outcome.end = WIFSIGNALED(status) ? JobEnd::signalled : JobEnd::exited;
    outcome.code = WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status);
    outcome.description = describe(status);
    const std::size_t job = r->job;
    r = run.running.erase(r);
    reaped = true;
    if (run.watch.ended) {
      run.watch.ended(job, outcome, place_of(run.folder, job));
    }
  }
  return reaped;
}

// Whether the run is to stop early, and why: a stop signal (one that came
// before the run began too), or the timeout.
std::optional<PoolEnd> early_end(const PoolLimits& limits, Clock::time_point start) {
  if (stop_signal() != 0) {
    return PoolEnd::interrupted;
  }
  if (limits.timeout_seconds && seconds_since(start) >= *limits.timeout_seconds) {
    return PoolEnd::timed_out;
  }
  return std::nullopt;
}

}  // namespace

std::string find_on_path(std::string_view program, std::string_view path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t colon = path.find(':', start);
    const std::size_t stop = colon == std::string_view::npos ? path.size() : colon;
    const std::string folder(path.substr(start, stop - start));
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + std::string(program);
    struct stat info {};
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      std::error_code ec;
      const std::filesystem::path absolute = std::filesystem::absolute(candidate, ec);
      return ec ? candidate : absolute.lexically_normal().string();
    }
    start = stop + 1;
  }
  return {};
}

PoolResult run_jobs(const std::vector<ProcessJob>& jobs, const PoolLimits& limits,
                    const PoolWatch& watch) {
  PoolResult result;
  result.jobs.resize(jobs.size());
  const PrivateFolder folder(limits.folder_prefix);
  if (folder.path.empty()) {
    result.end = PoolEnd::no_folder;
    result.error = std::string("cannot create a private folder: ") + std::strerror(folder.error);
    return result;
  }
  // The handlers first: the cleaner's pipe is written with SIGPIPE ignored
  // for as long as it lasts.
  const RunSignals signals;
  const Cleaner cleaner(folder.path);
  const auto start = Clock::now();
  RunningJobs running;
  PoolRun run{jobs, limits, watch, folder.path, signals, cleaner, running.list, result};
  const std::optional<Clock::time_point> deadline =
      limits.timeout_seconds ? std::optional(after(start, *limits.timeout_seconds)) : std::nullopt;
  auto last_tick = start;
  while (run.next < jobs.size() || !running.list.empty()) {
    const int stops_seen = stop_signals_caught();
    if (const std::optional<PoolEnd> end = early_end(limits, start)) {
      stop_all(running.list, limits.grace_seconds, cleaner, result.jobs);
      result.end = *end;
      result.signal = *end == PoolEnd::interrupted ? stop_signal() : 0;
      return result;
    }
    if (pause_requested != 0) {
      pause_with(running.list);
    }
    child_ended = 0;
    start_jobs(run);
    const bool reaped = reap_ended(run);
    if (Clock::now() - last_tick >= tick_interval) {
      last_tick = Clock::now();
      if (watch.tick) {
        watch.tick(seconds_since(start));
      }
    }
    if (!reaped && !running.list.empty()) {
      const auto next_tick = last_tick + tick_interval;
      wait_until(deadline ? std::min(next_tick, *deadline) : next_tick, {stops_seen, true});
    }
  }
  // What came while the last job's end was being watched.
  if (const std::optional<PoolEnd> end = early_end(limits, start)) {
    result.end = *end;
    result.signal = *end == PoolEnd::interrupted ? stop_signal() : 0;
  }
  return result;
}

}  // namespace varnolt::sim
