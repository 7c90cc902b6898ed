// SPDX-License-Identifier: MIT
// The built program under inputs no person types but a pipe can send: a
// gibibyte on one line, a million rejected answers, and input that ends
// after any byte. Each run is a child process fed through a pipe; its output,
// exit and peak memory come back to the test.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "support/child_process.h"
#include "support/occurrences.h"
#include "support/read_file.h"

namespace {

using varnolt_test::occurrences;

const char* program_path = nullptr;
std::string transcripts_dir;

constexpr std::string_view first_question =
    "Enter the desired Minimum Frequency (MHz) ............. :  ";
constexpr std::string_view report_start = "\nLv (";

// A child that writes nothing for this long is taken to hang: far beyond
// what any run here needs, so that a hang fails the test instead of CTest's
// timeout ending it without a word.
constexpr int silence_limit_ms = 300000;

struct ProgramRun {
  std::string output;
  bool exited = false;  // ended by itself, with exit status 0
  bool hung = false;
  // The program's peak resident memory as its input ends, from the kernel's
  // high-water mark; 0 where /proc does not tell it. (The rusage of a child
  // would not do: it counts the test's own memory, copied by fork.)
  long peak_kib = 0;
};

long peak_resident_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string field;
  while (status >> field) {
    if (field == "VmHWM:") {
      long kib = 0;
      status >> kib;
      return kib;
    }
  }
  return 0;
}

// Starts the program and feeds it every chunk next_chunk gives, until an
// empty one, then ends its input; meanwhile reads all that it writes.
ProgramRun run_program(const std::function<std::string_view()>& next_chunk) {
  ProgramRun run;
  const varnolt_test::Child child = varnolt_test::start_child(program_path);
  if (child.pid < 0) {
    return run;
  }
  const pid_t pid = child.pid;
  std::atomic<bool> running{false};  // the program has written its first bytes
  std::thread feeder([&next_chunk, &running, &run, pid, to_child = child.to_child] {
    for (std::string_view chunk = next_chunk(); !chunk.empty(); chunk = next_chunk()) {
      while (!chunk.empty()) {
        const ssize_t n = write(to_child, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) {
          continue;
        }
        if (n <= 0) {  // the child stopped reading: nothing more to give it
          close(to_child);
          return;
        }
        chunk.remove_prefix(static_cast<std::size_t>(n));
      }
    }
    // Until its input ends the program waits for more, so it is still there
    // to be measured, once it is surely the program and not the forked test.
    for (int waited_ms = 0; !running && waited_ms < silence_limit_ms; ++waited_ms) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    run.peak_kib = peak_resident_kib(pid);
    close(to_child);
  });
  std::array<char, 65536> buffer{};
  for (;;) {
    pollfd ready{child.from_child, POLLIN, 0};
    if (poll(&ready, 1, silence_limit_ms) == 0) {
      run.hung = true;
      kill(pid, SIGKILL);
      break;
    }
    const ssize_t n = read(child.from_child, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      break;
    }
    run.output.append(buffer.data(), static_cast<std::size_t>(n));
    running = true;
  }
  close(child.from_child);
  running = true;  // no more output is coming: the feeder need not wait for it
  feeder.join();
  int status = 0;
  waitpid(pid, &status, 0);
  run.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

ProgramRun run_program(std::string_view input) {
  bool given = false;
  return run_program([&]() -> std::string_view {
    if (given) {
      return {};
    }
    given = true;
    return input;
  });
}

std::string transcript(std::string_view name) {
  return varnolt_test::read_file(transcripts_dir + "/" + std::string(name));
}

TEST(Stress, AGibibyteAnswerIsReadToItsEndInTheMemoryOfAShortOne) {
  // "100" and spaces to a gibibyte, no line break: the answer is its first
  // 19 characters, 100, and the rest is read and dropped.
  const std::string want = transcript("input_ends_after_minimum_frequency.out");
  ASSERT_FALSE(want.empty()) << "no transcripts in " << transcripts_dir;
  const ProgramRun short_run = run_program("100");
  ASSERT_TRUE(short_run.exited);
  EXPECT_EQ(short_run.output, want);

  constexpr std::size_t gibibyte = std::size_t{1} << 30;
  const std::string spaces(std::size_t{1} << 20, ' ');
  std::size_t left = gibibyte - 3;
  bool started = false;
  const ProgramRun long_run = run_program([&]() -> std::string_view {
    if (!started) {
      started = true;
      return "100";
    }
    const std::size_t n = std::min(left, spaces.size());
    left -= n;
    return std::string_view(spaces).substr(0, n);
  });
  ASSERT_FALSE(long_run.hung);
  EXPECT_TRUE(long_run.exited);
  EXPECT_EQ(left, 0U) << "the program stopped reading before the end of its input";
  EXPECT_EQ(long_run.output, want);
  std::cout << "peak memory: " << short_run.peak_kib << " KiB for \"100\", " << long_run.peak_kib
            << " KiB for a gibibyte answer\n";
  RecordProperty("short_answer_peak_kib", static_cast<int>(short_run.peak_kib));
  RecordProperty("gibibyte_answer_peak_kib", static_cast<int>(long_run.peak_kib));
  if (short_run.peak_kib == 0) {
    GTEST_SKIP() << "this system does not tell a process's peak memory in /proc";
  }
  constexpr long one_mib_in_kib = 1024;
  EXPECT_LE(long_run.peak_kib, short_run.peak_kib + one_mib_in_kib)
      << "a long answer must not grow the program";
}

TEST(Stress, AMillionRejectedMinimumFrequenciesAreEachAskedAgain) {
  constexpr std::size_t rejected = 1'000'000;
  std::string input;
  for (std::size_t i = 0; i < rejected; ++i) {
    input += "0\n";
  }
  input += transcript("calculated_apex.in");
  // The plain run's output with the first question asked a million times more.
  std::string want = transcript("calculated_apex.out");
  const std::size_t first = want.find(first_question);
  ASSERT_NE(first, std::string::npos);
  std::string asked_again;
  for (std::size_t i = 0; i < rejected; ++i) {
    asked_again += first_question;
  }
  want.insert(first, asked_again);

  const ProgramRun run = run_program(input);
  ASSERT_FALSE(run.hung);
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(occurrences(run.output, first_question), rejected + 1);
  EXPECT_TRUE(run.output == want) << "the output differs from the plain run's with " << rejected
                                  << " more questions";
}

// Cut after any byte, a transcript's answers give what the same answers give
// when the rest of the questions are answered with a blank line: the same
// report, or, when no minimum frequency was accepted, no report at all and
// the first question asked once per line given plus once, never more.
TEST(Stress, InputEndingAfterAnyByteEndsTheRunWithTheAnswersGiven) {
  const std::string_view names[] = {"reasked_minimum_frequency.in", "given_apex.in",
                                    "crlf_line_ends.in", "nul_and_high_bytes.in"};
  for (const std::string_view name : names) {
    const std::string full = transcript(name);
    ASSERT_FALSE(full.empty()) << name;
    for (std::size_t cut = 0; cut <= full.size(); ++cut) {
      const std::string given = full.substr(0, cut);
      SCOPED_TRACE(std::string(name) + " cut after " + std::to_string(cut) + " bytes");
      const ProgramRun run = run_program(given);
      ASSERT_FALSE(run.hung);
      ASSERT_TRUE(run.exited);

      std::string completed = given;
      if (!given.empty() && given.back() != '\n') {
        completed += '\n';
      }
      completed += "\n\n\n";
      const ProgramRun answered = run_program(completed);
      if (answered.output.find(report_start) != std::string::npos) {
        EXPECT_EQ(run.output, answered.output);
      } else {
        const auto lines = static_cast<std::size_t>(std::count(given.begin(), given.end(), '\n'));
        EXPECT_EQ(run.output.find(report_start), std::string::npos);
        EXPECT_EQ(occurrences(run.output, first_question), lines + 1);
        EXPECT_TRUE(run.output.ends_with(std::string(first_question) + "\n")) << run.output;
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::signal(SIGPIPE, SIG_IGN);
  if (argc < 3) {
    std::cerr << "usage: varnolt_stress_test PATH_TO_VARNOLT TRANSCRIPTS_DIR\n";
    return 2;
  }
  program_path = argv[1];
  transcripts_dir = argv[2];
  return RUN_ALL_TESTS();
}
