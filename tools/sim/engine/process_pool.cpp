// SPDX-License-Identifier: MIT
#include "engine/process_pool.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace varnolt::sim {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto poll_interval = std::chrono::milliseconds(10);
constexpr auto tick_interval = std::chrono::milliseconds(250);
constexpr int stop_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

volatile sig_atomic_t stop_signal = 0;
volatile sig_atomic_t stop_count = 0;
volatile sig_atomic_t pause_requested = 0;

extern "C" void request_stop(int signal) {
  stop_signal = signal;
  stop_count = stop_count + 1;
}

extern "C" void request_pause(int /*signal*/) { pause_requested = 1; }

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void sleep_a_little() { std::this_thread::sleep_for(poll_interval); }

// Every byte of text to fd; false with errno set when a write fails.
bool write_all(int fd, std::string_view text) {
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

void set_disposition(int signal, void (*handler)(int), struct sigaction* old = nullptr) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, old);
}

// In a new process: every signal as a program expects to find it.
void default_signals() {
  for (const int s : stop_signals) {
    set_disposition(s, SIG_DFL);
  }
  set_disposition(SIGPIPE, SIG_DFL);
  set_disposition(SIGTSTP, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

void close_on_exec(int fd) { fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC); }

// The stop and pause handlers and the ignored SIGPIPE for the length of a
// run; the previous dispositions come back afterwards.
struct StopHandlers {
  struct sigaction old[std::size(stop_signals)]{};
  struct sigaction old_pipe {};
  struct sigaction old_pause {};
  StopHandlers() {
    stop_signal = 0;
    stop_count = 0;
    pause_requested = 0;
    for (std::size_t i = 0; i < std::size(stop_signals); ++i) {
      set_disposition(stop_signals[i], request_stop, &old[i]);
    }
    set_disposition(SIGPIPE, SIG_IGN, &old_pipe);
    set_disposition(SIGTSTP, request_pause, &old_pause);
  }
  StopHandlers(const StopHandlers&) = delete;
  StopHandlers& operator=(const StopHandlers&) = delete;
  ~StopHandlers() {
    for (std::size_t i = 0; i < std::size(stop_signals); ++i) {
      sigaction(stop_signals[i], &old[i], nullptr);
    }
    sigaction(SIGPIPE, &old_pipe, nullptr);
    sigaction(SIGTSTP, &old_pause, nullptr);
  }
};

// The cleaner: a process of its own that outlives the program if the
// program is killed outright, then ends the process groups it was told of
// and removes the private folder. The program tells it "+PID" when a job
// starts, "-PID" when it has ended, and "done" when the run has cleaned up
// after itself; the end of its pipe with no "done" means the program is gone.
[[noreturn]] void clean_after_program(int from_program, const std::string& folder) {
  setpgid(0, 0);  // out of the terminal's reach, like the jobs
  for (const int s : stop_signals) {
    set_disposition(s, SIG_IGN);
  }
  set_disposition(SIGPIPE, SIG_IGN);
  // Holding none of the program's output open, so that a reader of it sees
  // its end when the program ends.
  const int null = open("/dev/null", O_RDWR);
  for (int fd = 0; fd <= 2; ++fd) {
    dup2(null, fd);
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
      sleep_a_little();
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
    if (pipe(ends) != 0) {
      return;
    }
    close_on_exec(ends[0]);
    close_on_exec(ends[1]);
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
  // program killed in between leaves nothing behind.
  ~Cleaner() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (to_cleaner >= 0) {
      write_all(to_cleaner, "done\n");
      close(to_cleaner);
    }
    if (pid > 0) {
      while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
  }
  void tell(char what, pid_t job) const {
    if (to_cleaner >= 0) {
      write_all(to_cleaner, what + std::to_string(job) + "\n");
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
                             char* const* argv, int exec_error) {
  setpgid(0, 0);
#if defined(__linux__)
  prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
  if (getppid() != program) {
    _exit(127);  // the program is already gone
  }
  default_signals();
  const int in = open("/dev/null", O_RDONLY);
  const int out = open(console, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  int error = 0;
  if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0 ||
      chdir(folder) != 0) {
    error = errno;
  } else {
    close(in);
    close(out);
    execv(argv[0], argv);
    error = errno;
  }
  write_all(exec_error, std::string_view(reinterpret_cast<const char*>(&error), sizeof error));
  _exit(127);
}

// Writes the job's inputs into its new folder; 0 or the errno.
int prepare(const ProcessJob& job, const JobPlace& place) {
  if (mkdir(place.folder.c_str(), 0700) != 0) {
    return errno;
  }
  for (const InputFile& input : job.inputs) {
    const std::string path = place.folder + "/" + input.name;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
      return errno;
    }
    const bool written = write_all(fd, input.text);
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
int spawn(const ProcessJob& job, const JobPlace& place, const Cleaner& cleaner, pid_t& pid) {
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
  if (pipe(exec_error) != 0) {
    return errno;
  }
  close_on_exec(exec_error[0]);
  close_on_exec(exec_error[1]);
  const pid_t program = getpid();
  pid = fork();
  if (pid == 0) {
    close(exec_error[0]);
    become_job(program, place.folder.c_str(), place.console.c_str(), argv.data(), exec_error[1]);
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
  const sig_atomic_t signals_seen = stop_count;
  const auto give_up =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double>(std::max(0.0, grace_seconds)));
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
  while (!running.empty() && Clock::now() < give_up && stop_count == signals_seen) {
    reap(false);
    if (!running.empty()) {
      sleep_a_little();
    }
  }
  for (const Running& r : running) {
    kill(-r.pid, SIGKILL);
    kill(r.pid, SIGKILL);
  }
  reap(true);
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
  const StopHandlers handlers;
  const Cleaner cleaner(folder.path);
  const auto start = Clock::now();
  auto place_of = [&folder](std::size_t job) {
    return JobPlace{folder.path + "/" + std::to_string(job),
                    folder.path + "/" + std::to_string(job) + ".console"};
  };

  const std::size_t slots = std::max(limits.processes, 1U);
  RunningJobs runs;
  std::vector<Running>& running = runs.list;
  std::size_t next = 0;
  auto last_tick = start;
  while (next < jobs.size() || !running.empty()) {
    if (stop_signal != 0) {
      stop_all(running, limits.grace_seconds, cleaner, result.jobs);
      result.end = PoolEnd::interrupted;
      result.signal = stop_signal;
      return result;
    }
    if (pause_requested != 0) {
      pause_with(running);
    }
    if (limits.timeout_seconds && seconds_since(start) >= *limits.timeout_seconds) {
      stop_all(running, limits.grace_seconds, cleaner, result.jobs);
      result.end = PoolEnd::timed_out;
      return result;
    }
    while (next < jobs.size() && running.size() < slots) {
      const std::size_t job = next++;
      const JobPlace place = place_of(job);
      pid_t pid = -1;
      if (const int error = spawn(jobs[job], place, cleaner, pid); error != 0) {
        result.jobs[job] = {JobEnd::not_startable, error,
                            std::string("cannot be started: ") + std::strerror(error)};
        if (watch.ended) {
          watch.ended(job, result.jobs[job], place);
        }
        continue;
      }
      running.push_back({job, pid});
      if (watch.started) {
        watch.started(job, place);
      }
    }
    bool reaped = false;
    for (auto r = running.begin(); r != running.end();) {
      int status = 0;
      const pid_t got = waitpid(r->pid, &status, WNOHANG);
      if (got != r->pid) {
        ++r;
        continue;
      }
      kill(-r->pid, SIGKILL);  // whatever it started and left behind
      cleaner.tell('-', r->pid);
      JobOutcome& outcome = result.jobs[r->job];
      outcome.end = WIFSIGNALED(status) ? JobEnd::signalled : JobEnd::exited;
      outcome.code = WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status);
      outcome.description = describe(status);
      const std::size_t job = r->job;
      r = running.erase(r);
      reaped = true;
      if (watch.ended) {
        watch.ended(job, outcome, place_of(job));
      }
    }
    if (Clock::now() - last_tick >= tick_interval) {
      last_tick = Clock::now();
      if (watch.tick) {
        watch.tick(seconds_since(start));
      }
    }
    if (!reaped && !running.empty()) {
      sleep_a_little();
    }
  }
  return result;
}

}  // namespace varnolt::sim
