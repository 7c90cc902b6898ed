// SPDX-License-Identifier: MIT
#include "io/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace varnolt::sim {
namespace {

constexpr std::size_t piece = std::size_t{64} * 1024;
constexpr std::size_t mib = std::size_t{1024} * 1024;

struct Descriptor {
  int fd = -1;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  explicit Descriptor(int opened) : fd(opened) {}
  ~Descriptor() {
    if (fd >= 0) {
      close(fd);
    }
  }
};

InputRead ended(InputEnd end, std::string why, int error = 0) {
  InputRead file;
  file.end = end;
  file.error = error;
  file.why = std::move(why);
  return file;
}

InputRead failed(int error) { return ended(InputEnd::failed, std::strerror(error), error); }

std::string kind_of(mode_t mode) {
  if (S_ISDIR(mode)) {
    return "a folder";
  }
  if (S_ISFIFO(mode)) {
    return "a FIFO";
  }
  if (S_ISCHR(mode)) {
    return "a character device";
  }
  if (S_ISBLK(mode)) {
    return "a block device";
  }
  return S_ISSOCK(mode) ? "a socket" : "no regular file";
}

// "the 16 MiB (16777216 bytes)", or "the 1000 bytes" for a cap that is not
// whole MiB.
std::string cap_text(std::size_t most) {
  const std::string bytes = std::to_string(most) + " bytes";
  return most % mib == 0 && most != 0 ? "the " + std::to_string(most / mib) + " MiB (" + bytes + ")"
                                      : "the " + bytes;
}

InputRead too_large(const std::string& size, std::size_t most) {
  return ended(InputEnd::too_large,
               "it holds " + size + "more than " + cap_text(most) + " read at most");
}

}  // namespace

InputRead read_input_file(const std::string& path, std::size_t most,
                          const std::function<bool()>& keep_going) {
  if (!keep_going()) {
    return ended(InputEnd::stopped, "stopped");
  }
  // O_NONBLOCK: a FIFO's open would otherwise wait for a writer, as a
  // terminal's or a modem's may wait for a carrier.
  const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.fd < 0) {
    return failed(errno);
  }
  struct stat info {};
  if (fstat(file.fd, &info) != 0) {
    return failed(errno);
  }
  if (!S_ISREG(info.st_mode)) {
    return ended(InputEnd::not_a_file, "it is " + kind_of(info.st_mode) + ", not a file");
  }
  const auto size = static_cast<std::uintmax_t>(std::max<off_t>(info.st_size, 0));
  if (size > most) {
    return too_large(std::to_string(size) + " bytes, ", most);
  }
  const int flags = fcntl(file.fd, F_GETFL);
  if (flags < 0 || fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    return failed(errno);
  }
  InputRead read;
  read.text.reserve(static_cast<std::size_t>(size));
  // One byte past the cap is asked for, to tell a file that holds more than
  // its size said (it grew, or the kernel gives none) from one that ends
  // there.
  while (read.text.size() <= most) {
    if (!keep_going()) {
      return ended(InputEnd::stopped, "stopped");
    }
    const std::size_t had = read.text.size();
    const std::size_t asked = std::min(piece, most + 1 - had);
    read.text.resize(had + asked);
    const ssize_t n = ::read(file.fd, read.text.data() + had, asked);
    read.text.resize(had + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    if (n == 0) {
      return read;
    }
    if (n < 0 && errno != EINTR) {
      return failed(errno);
    }
  }
  return too_large("", most);
}

}  // namespace varnolt::sim
