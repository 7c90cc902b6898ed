// SPDX-License-Identifier: MIT
#include "io/output_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace varnolt::sim {
namespace {

// The name of a new file beside path, for mkstemp.
std::string beside(const std::string& path) {
  const auto slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return (slash == std::string::npos ? folder + "/" : folder) + "." + name + ".XXXXXX";
}

}  // namespace

void occupy_closed_standard_streams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      // The lowest free descriptor: this one, since those below are open.
      if (open("/dev/null", O_RDONLY) != fd) {
        return;
      }
    }
  }
}

int write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      return errno;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int check_replaceable(const std::string& path) {
  std::string probe = beside(path);
  const int fd = mkstemp(probe.data());
  if (fd < 0) {
    return errno;
  }
  close(fd);
  unlink(probe.c_str());
  return 0;
}

int replace_file(const std::string& path, std::string_view text) {
  std::string temporary = beside(path);
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    return errno;
  }
  const mode_t mask = umask(0);
  umask(mask);
  int error = fchmod(fd, 0666 & ~mask) == 0 ? 0 : errno;
  if (error == 0) {
    error = write_all(fd, text);
  }
  // On the disk before the rename, so that a crash cannot leave an empty
  // file in the place of the older one.
  if (error == 0 && fsync(fd) != 0) {
    error = errno;
  }
  if (close(fd) != 0 && error == 0) {
    error = errno;
  }
  if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) {
    error = errno;
  }
  if (error != 0) {
    unlink(temporary.c_str());
  }
  return error;
}

}  // namespace varnolt::sim
