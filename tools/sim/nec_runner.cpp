/*
 * Runs one engine process per deck and collects the impedances each one wrote. run_decks writes
 * the decks into a private folder, then loops: it starts processes while slots are free, collects
 * those that have ended, and sleeps briefly when none has. Outputs are read after the last process
 * has ended, so the results follow the order of the decks, not that of finishing. The signal
 * handler shares one flag with the loop, which polls it; a failed or interrupted loop goes through
 * stop_all before the folder is removed.
 */
#include "nec_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>  // environ

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace varnolt::sim {
namespace {

// The handler does no more than set this, since little else is allowed inside a signal handler;
// the loop in run_decks acts on it.
volatile sig_atomic_t stop_requested = 0;

extern "C" void request_stop(int /*signal*/) { stop_requested = 1; }

// The private folder of one run: created empty, readable by its owner only,
// and removed with everything in it however the run ends.
struct PrivateFolder {
  // Empty when the folder could not be created; the destructor then removes nothing.
  std::string path;
  PrivateFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/varnolt-sim-XXXXXX";
    // mkdtemp writes the final name over the X's in pattern itself, so pattern must be modifiable,
    // and it holds a real folder only on success.
    if (mkdtemp(pattern.data()) != nullptr) {
      path = pattern;
    }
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

// Installs the stop handlers for the length of a run and puts back the
// previous ones afterwards.
struct StopHandlers {
  struct sigaction old_int {};
  struct sigaction old_term {};
  StopHandlers() {
    // Cleared before the handlers go in, so that a stop left from an earlier run does not end this
    // one and a signal caught by the new handlers is not wiped out.
    stop_requested = 0;
    struct sigaction action {};
    action.sa_handler = request_stop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &old_int);
    sigaction(SIGTERM, &action, &old_term);
  }
  StopHandlers(const StopHandlers&) = delete;
  StopHandlers& operator=(const StopHandlers&) = delete;
  ~StopHandlers() {
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGTERM, &old_term, nullptr);
  }
};

// A file that cannot be opened gives an empty string, not an error, so an output the engine has
// not created yet simply counts as no tables.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts titles, so a table counts as soon as its title is in the file, even with its rows still
// to come.
std::size_t tables_in(const std::string& text) {
  std::size_t n = 0;
  for (auto at = text.find("ANTENNA INPUT PARAMETERS"); at != std::string::npos;
       at = text.find("ANTENNA INPUT PARAMETERS", at + 1)) {
    ++n;
  }
  return n;
}

// The last lines of a log, enough to show nec2c's message without its whole
// output.
std::string tail_of(const std::string& text, std::size_t lines) {
  std::size_t at = text.size();
  while (at > 0 && (text[at - 1] == '\n' || text[at - 1] == ' ')) {
    --at;
  }
  const std::size_t end = at;
  std::size_t seen = 0;
  // Walks back over line breaks until enough are seen, then steps past the last one. For
  // "a\nb\nc\n" and 2 lines, the trailing break is already dropped, two more are passed, and
  // "b\nc" is left. A shorter text runs down to 0 and is returned from its start.
  while (at > 0 && seen < lines) {
    --at;
    if (text[at] == '\n') {
      ++seen;
    }
  }
  if (seen == lines) {
    ++at;
  }
  return text.substr(at, end - at);
}

// finished means the exit status has been collected. From then on the system may give pid to
// another process, so stop_all must not signal it.
struct Job {
  std::string deck_path;
  std::string out_path;
  std::string log_path;
  pid_t pid = -1;
  bool finished = false;
};

// Starts one nec2c; returns 0 or the error number.
int spawn(const std::string& engine, Job& job) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, job.log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  // Standard error joins the log opened just above; actions run in the order they are added, so
  // this one must follow that open.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::string program = engine;
  std::string input_flag = "-i";
  std::string output_flag = "-o";
  char* argv[] = {program.data(),     input_flag.data(),   job.deck_path.data(),
                  output_flag.data(), job.out_path.data(), nullptr};
  const int error = posix_spawn(&job.pid, engine.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  return error;
}

// Signals each running process before waiting for the first, so that they wind down side by side.
// On return all have been collected, and none can still write into the folder about to be removed.
void stop_all(std::vector<Job>& jobs) {
  for (Job& job : jobs) {
    if (job.pid > 0 && !job.finished) {
      kill(job.pid, SIGTERM);
    }
  }
  for (Job& job : jobs) {
    if (job.pid > 0 && !job.finished) {
      int status = 0;
      // Another stop signal can break off the wait; without the retry the process would be marked
      // finished while still running.
      while (waitpid(job.pid, &status, 0) < 0 && errno == EINTR) {
      }
      job.finished = true;
    }
  }
}

std::string describe(int status) {
  if (WIFSIGNALED(status)) {
    return "was ended by signal " + std::to_string(WTERMSIG(status));
  }
  return "ended with status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

std::string find_on_path(std::string_view program, std::string_view path) {
  std::size_t start = 0;
  // The test is <= so that an empty entry at the very end is tried too: "/a:" looks in "/a" and
  // then in ".", and an empty path looks in "." alone.
  while (start <= path.size()) {
    const std::size_t colon = path.find(':', start);
    const std::size_t stop = colon == std::string_view::npos ? path.size() : colon;
    std::string folder(path.substr(start, stop - start));
    std::string candidate = (folder.empty() ? "." : folder) + "/" + std::string(program);
    struct stat info {};
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    start = stop + 1;
  }
  return {};
}

std::vector<Chunk> split_sweep(std::size_t count, unsigned jobs) {
  std::vector<Chunk> chunks;
  const std::size_t n = std::min<std::size_t>(std::max(jobs, 1U), count);
  std::size_t first = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // The remainder goes one each to the first chunks: 10 frequencies in 4 jobs give sizes 3, 3,
    // 2, 2 starting at 0, 3, 6, 8. With count 0, n is 0 and the division is never reached.
    const std::size_t size = count / n + (i < count % n ? 1 : 0);
    chunks.push_back({first, size});
    first += size;
  }
  return chunks;
}

RunResult run_decks(const std::string& engine, const std::vector<DeckRun>& decks, unsigned jobs,
                    const std::function<void(std::size_t done)>& progress) {
  RunResult result;
  PrivateFolder folder;
  if (folder.path.empty()) {
    result.status = RunStatus::engine_failed;
    result.message = std::string("cannot create a temporary folder: ") + std::strerror(errno);
    return result;
  }
  const StopHandlers handlers;

  std::vector<Job> all(decks.size());
  for (std::size_t i = 0; i < decks.size(); ++i) {
    const std::string stem = folder.path + "/deck-" + std::to_string(i);
    all[i].deck_path = stem + ".nec";
    all[i].out_path = stem + ".out";
    all[i].log_path = stem + ".log";
    std::ofstream(all[i].deck_path, std::ios::binary) << decks[i].deck;
  }

  std::size_t next = 0;
  std::size_t running = 0;
  std::size_t finished_frequencies = 0;
  // The result returned may still hold the lists of decks read before the failure, so status, not
  // the lists, tells whether the run succeeded.
  auto fail = [&](const std::string& message) {
    stop_all(all);
    result.status = RunStatus::engine_failed;
    result.message = message;
    return result;
  };
  auto last_report = std::chrono::steady_clock::now();
  while (next < all.size() || running > 0) {
    if (stop_requested != 0) {
      stop_all(all);
      result.status = RunStatus::interrupted;
      return result;
    }
    // jobs of 0 counts as 1; otherwise nothing would start and the loop would never end.
    while (next < all.size() && running < std::max(jobs, 1U)) {
      if (const int error = spawn(engine, all[next]); error != 0) {
        return fail("cannot start " + engine + ": " + std::strerror(error));
      }
      ++next;
      ++running;
    }
    int status = 0;
    // WNOHANG gives 0 at once when no child has ended, which leads to the sleep below; a blocking
    // wait would hold up the progress reports.
    const pid_t pid = waitpid(-1, &status, WNOHANG);
    if (pid > 0) {
      const auto job = std::find_if(all.begin(), all.end(),
                                    [pid](const Job& j) { return j.pid == pid && !j.finished; });
      if (job == all.end()) {
        continue;  // not one of ours
      }
      job->finished = true;
      --running;
      const auto index = static_cast<std::size_t>(job - all.begin());
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return fail("nec2c " + describe(status) + ":\n" + tail_of(read_file(job->log_path), 20));
      }
      finished_frequencies += decks[index].frequencies;
      // Goes round without sleeping, so the freed slot is filled at once.
      continue;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto now = std::chrono::steady_clock::now();
    if (progress && now - last_report >= std::chrono::milliseconds(250)) {
      last_report = now;
      // Ended decks count with their expected number, running ones with the titles found in their
      // output so far.
      std::size_t done = finished_frequencies;
      for (const Job& job : all) {
        if (job.pid > 0 && !job.finished) {
          done += tables_in(read_file(job.out_path));
        }
      }
      progress(done);
    }
  }

  for (std::size_t i = 0; i < all.size(); ++i) {
    ParsedOutput parsed = parse_nec_output(read_file(all[i].out_path));
    // An output can be readable and still too short: an empty one parses without error to no
    // impedances.
    if (parsed.error.empty() && parsed.impedances.size() != decks[i].frequencies) {
      parsed.error = "it gave " + std::to_string(parsed.impedances.size()) + " impedances for " +
                     std::to_string(decks[i].frequencies) + " frequencies";
    }
    if (!parsed.error.empty()) {
      return fail("nec2c's output cannot be read: " + parsed.error + "\n" +
                  tail_of(read_file(all[i].log_path), 20));
    }
    result.impedances.push_back(std::move(parsed.impedances));
  }
  if (progress) {
    progress(finished_frequencies);
  }
  return result;
}

std::string progress_line(std::size_t done, std::size_t total, double elapsed_seconds, int width) {
  // Keeps the fraction at 1 or below, without which the unsigned width - filled and total - shown
  // could wrap round to huge numbers.
  const std::size_t shown = std::min(done, total);
  const double fraction =
      total == 0 ? 1.0 : static_cast<double>(shown) / static_cast<double>(total);
  const auto filled = static_cast<std::size_t>(std::floor(fraction * width));
  // Built by appending: GCC 12 warns falsely (-Wrestrict) on chains of +.
  std::string line = "[";
  line.append(filled, '#');
  line.append(static_cast<std::size_t>(width) - filled, '.');
  line += "] ";
  line += std::to_string(done);
  line += '/';
  line += std::to_string(total);
  line += " frequencies, ";
  if (done == 0) {
    line += "estimating time left";
    return line;
  }
  // Time per finished frequency times those left: 30 of 120 done in 45 s is 1.5 s each, so 90 more
  // take 135 s, written "2 min 15 s left".
  const auto left =
      std::lround(elapsed_seconds / static_cast<double>(done) * static_cast<double>(total - shown));
  if (left >= 60) {
    line += std::to_string(left / 60);
    line += " min ";
  }
  line += std::to_string(left % 60);
  line += " s left";
  return line;
}

}  // namespace varnolt::sim
