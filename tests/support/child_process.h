// SPDX-License-Identifier: MIT
// The program under test as a child process, its standard input and output
// each a pipe held by the test (POSIX).
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <array>

namespace varnolt_test {

struct Child {
  pid_t pid = -1;  // -1 when the pipes could not be made
  int to_child = -1;
  int from_child = -1;
};

inline Child start_child(const char* path) {
  std::array<int, 2> in{};
  std::array<int, 2> out{};
  if (pipe(in.data()) != 0 || pipe(out.data()) != 0) {
    return {};
  }
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    execl(path, path, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  return {pid, in[1], out[0]};
}

}  // namespace varnolt_test
