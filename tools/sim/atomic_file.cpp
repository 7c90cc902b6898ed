/*
 * Once the temporary file exists, the first errno is kept, any later writing, flushing and
 * renaming is skipped, and one exit removes the file.
 */
#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace varnolt::sim {

std::string write_file_atomically(const std::string& path, std::string_view content) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Kept beside the target because rename cannot cross file systems: out/a.txt gives
  // out/.a.txt.XXXXXX, a bare a.txt gives ./.a.txt.XXXXXX.
  std::string temporary = folder + (folder.ends_with('/') ? "" : "/") + "." + name + ".XXXXXX";
  auto failure = [&path](int error) {
    return "cannot write " + path + ": " + std::strerror(error);
  };

  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    return failure(errno);
  }
  int error = 0;
  // umask can only be read by setting it; the program has one thread.
  const mode_t mask = umask(0);
  umask(mask);
  // mkstemp creates the file as 0600; with a umask of 022 this makes it 0644.
  if (fchmod(fd, 0666 & ~mask) != 0) {
    error = errno;
  }
  for (std::size_t done = 0; error == 0 && done < content.size();) {
    const ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno != EINTR) {
      error = errno;
    } else if (n > 0) {
      done += static_cast<std::size_t>(n);
    }
  }
  // The data must reach the disk before the rename gives it the target's name.
  if (error == 0 && fsync(fd) != 0) {
    error = errno;
  }
  // Tested first so that close runs even after an error, whose errno it must not replace.
  if (close(fd) != 0 && error == 0) {
    error = errno;
  }
  if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = errno;
  }
  if (error != 0) {
    unlink(temporary.c_str());
    return failure(error);
  }
  return {};
}

}  // namespace varnolt::sim
