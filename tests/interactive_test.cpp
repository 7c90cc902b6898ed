// SPDX-License-Identifier: MIT
// A person at a console answers each question only once it shows. Here the
// program's output is a pipe, where the C library buffers by default: every
// answer is written only after its whole prompt has arrived, so a prompt left
// in a buffer would leave both sides waiting, and the test fails instead.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <string>
#include <string_view>

#include "support/child_process.h"

namespace {

const char* program_path = nullptr;

// Long enough for any machine, short enough that a forgotten flush fails the
// run instead of hanging it.
constexpr int prompt_wait_ms = 30000;

using varnolt_test::Child;

// Reads from the child until `seen` ends with `wanted`; false on a timeout
// or the end of its output.
bool wait_for(const Child& child, std::string& seen, std::string_view wanted) {
  while (seen.size() < wanted.size() ||
         std::string_view(seen).substr(seen.size() - wanted.size()) != wanted) {
    pollfd ready{child.from_child, POLLIN, 0};
    if (poll(&ready, 1, prompt_wait_ms) <= 0) {
      return false;
    }
    std::array<char, 4096> chunk{};
    const ssize_t n = read(child.from_child, chunk.data(), chunk.size());
    if (n <= 0) {
      return false;
    }
    seen.append(chunk.data(), static_cast<std::size_t>(n));
  }
  return true;
}

TEST(Interactive, EveryPromptArrivesBeforeItsAnswerIsWritten) {
  ASSERT_NE(program_path, nullptr) << "usage: varnolt_interactive_test PATH_TO_VARNOLT";
  std::signal(SIGPIPE, SIG_IGN);
  const Child child = varnolt_test::start_child(program_path);
  ASSERT_GT(child.pid, 0);

  const struct {
    std::string_view prompt;
    std::string_view answer;
  } steps[] = {
      {"Enter the desired Minimum Frequency (MHz) ............. :  ", "0\n"},
      {"Enter the desired Minimum Frequency (MHz) ............. :  ", "100\n"},
      {"  or leave blank to calculate the largest allowable Cmin:  ", "\n"},
      {"Enter the desired number of Disc Radials (Defaults to 4):  ", "16\n"},
      {"Enter the desired number of Cone Radials (Defaults to 8):  ", "16\n"},
  };
  std::string seen;
  for (const auto& step : steps) {
    ASSERT_TRUE(wait_for(child, seen, step.prompt)) << "the prompt did not arrive; so far:\n"
                                                    << seen;
    ASSERT_EQ(write(child.to_child, step.answer.data(), step.answer.size()),
              static_cast<ssize_t>(step.answer.size()));
  }
  close(child.to_child);
  EXPECT_TRUE(wait_for(child, seen,
                       "Ten Times Fmin (Highest freq. within 10:1 bandwidth) :  1000.000 MHz\n"))
      << seen;
  close(child.from_child);
  int status = 0;
  waitpid(child.pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc > 1) {
    program_path = argv[1];
  }
  return RUN_ALL_TESTS();
}
