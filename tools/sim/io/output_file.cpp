// SPDX-License-Identifier: MIT
#include "io/output_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace varnolt::sim {
namespace {

// As Linux's own limit of links followed in one path (MAXSYMLINKS).
constexpr int most_links_followed = 40;

// The folder of path, with its slash: "plots/" for "plots/vswr.svg", "./"
// for "vswr.svg", "/" for "/vswr.svg".
std::string folder_of(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

// The name of a new file beside path, for mkstemp.
std::string beside(const std::string& path) {
  const auto slash = path.rfind('/');
  return folder_of(path) + "." + (slash == std::string::npos ? path : path.substr(slash + 1)) +
         ".XXXXXX";
}

// Where the symbolic link at path leads, as it is written in the link: 0,
// or the errno of readlink (ENAMETOOLONG for a target of 4096 bytes or
// more).
int link_target(const std::string& path, std::string& to) {
  std::array<char, 4096> target{};
  const ssize_t n = readlink(path.c_str(), target.data(), target.size());
  if (n < 0 || static_cast<std::size_t>(n) >= target.size()) {
    return n < 0 ? errno : ENAMETOOLONG;
  }
  to.assign(target.data(), static_cast<std::size_t>(n));
  return 0;
}

// Where path's symbolic links lead, and what is there: the last path, which
// is no link, with its status when it exists.
struct LinkEnd {
  std::string path;
  bool exists = false;
  struct stat info {};
  int error = 0;  // of lstat or readlink, but ENOENT, which a new file may fill
};

LinkEnd link_end(std::string path) {
  for (int links = 0; links <= most_links_followed; ++links) {
    LinkEnd end{path, false, {}, 0};
    if (lstat(path.c_str(), &end.info) != 0) {
      end.error = errno == ENOENT ? 0 : errno;
      return end;
    }
    if (!S_ISLNK(end.info.st_mode)) {
      end.exists = true;
      return end;
    }
    std::string to;
    if (const int error = link_target(path, to); error != 0) {
      return {path, false, {}, error};
    }
    // A relative link is read from the folder it is in.
    path = to.starts_with('/') ? to : folder_of(path).append(to);
  }
  return {path, false, {}, ELOOP};
}

// The parts of path between its slashes, the empty ones left out.
std::deque<std::string> parts_of(const std::string& path) {
  std::deque<std::string> parts;
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    if (slash > start) {
      parts.push_back(path.substr(start, slash - start));
    }
    start = slash + 1;
  }
  return parts;
}

std::string joined(const std::vector<std::string>& parts) {
  std::string path;
  for (const std::string& part : parts) {
    path += "/" + part;
  }
  return path.empty() ? "/" : path;
}

// FileIdentity::place. The parts kept so far name folders that exist and
// are no links, up to the first that is missing: there ".." is the folder
// above, as the system reads it.
std::string place_of(const std::string& path) {
  std::vector<std::string> kept;
  if (!path.starts_with('/')) {
    // The current folder's path, as getcwd gives it, has no links in it.
    std::error_code error;
    for (std::string& part : parts_of(std::filesystem::current_path(error).string())) {
      kept.push_back(std::move(part));
    }
  }
  std::deque<std::string> rest = parts_of(path);
  bool missing = false;
  int links = 0;
  while (!rest.empty()) {
    std::string part = std::move(rest.front());
    rest.pop_front();
    if (part == "." || (part == ".." && kept.empty())) {
      continue;
    }
    if (part == "..") {
      kept.pop_back();
      continue;
    }
    kept.push_back(std::move(part));
    struct stat info {};
    if (missing || lstat(joined(kept).c_str(), &info) != 0) {
      missing = true;
      continue;
    }
    if (!S_ISLNK(info.st_mode)) {
      continue;
    }
    std::string to;
    if (++links > most_links_followed || link_target(joined(kept), to) != 0) {
      // Where the system gives up on such a path, so does the place: the
      // rest is read by its text.
      missing = true;
      continue;
    }
    kept.pop_back();
    if (to.starts_with('/')) {
      kept.clear();
    }
    std::deque<std::string> leads = parts_of(to);
    rest.insert(rest.begin(), leads.begin(), leads.end());
  }
  return joined(kept);
}

mode_t new_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// As write_all, with written set to the bytes that went before a failure.
int write_counted(int fd, std::string_view text, std::size_t& written) {
  written = 0;
  while (written < text.size()) {
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      return errno;
    }
    written += static_cast<std::size_t>(n);
  }
  return 0;
}

// Up to bytes.size() bytes of fd from its start; bytes is cut to what was
// there.
int read_start(int fd, std::string& bytes) {
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      return errno;
    }
    if (n == 0) {
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return 0;
}

// text over the start of what fd holds, then the old tail past it cut;
// written, the bytes that went before a failure.
int write_over(int fd, std::string_view text, std::size_t& written) {
  if (const int error = write_counted(fd, text, written); error != 0) {
    return error;
  }
  // Before the cut: a network filesystem may tell of a full disk only
  // here, while the old tail is still there to keep.
  if (fsync(fd) != 0) {
    return errno;
  }
  return ftruncate(fd, static_cast<off_t>(text.size())) == 0 ? 0 : errno;
}

// A file with several names, written where it is, its old text put back
// when the write fails. What is kept is the old bytes that the new text
// covers: a write that fails has changed no other, since the old tail is
// cut only once the new text is on the disk, and what a longer text wrote
// past the old end goes when the file is cut back to its old size.
int write_linked(const std::string& path, std::string_view text) {
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  const bool readable = fd >= 0;
  if (!readable && errno == EACCES) {
    fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  }
  if (fd < 0) {
    return errno;
  }
  struct stat info {};
  int error = fstat(fd, &info) == 0 ? 0 : errno;
  std::string kept;
  if (error == 0 && readable) {
    kept.resize(std::min(static_cast<std::size_t>(info.st_size), text.size()));
    error = read_start(fd, kept);
  }
  if (error == 0) {
    std::size_t written = 0;
    error = write_over(fd, text, written);
    if (error == 0 && fsync(fd) != 0) {
      error = errno;
    } else if (error != 0 && readable) {
      // At best: the error reported is the write's, whatever comes of this.
      std::size_t put_back = 0;
      if (ftruncate(fd, info.st_size) == 0 && lseek(fd, 0, SEEK_SET) == 0 &&
          write_counted(fd, std::string_view(kept).substr(0, written), put_back) == 0) {
        fsync(fd);
      }
    }
  }
  if (close(fd) != 0 && error == 0) {
    error = errno;
  }
  return error;
}

// Descriptors that output_place_error opened for what is written in place (a
// FIFO that has a reader), each held until write_output writes it.
struct Held {
  dev_t device = 0;
  ino_t inode = 0;
  int fd = -1;
};

std::mutex held_lock;
std::vector<Held> held;  // guarded by held_lock

// The entry of held for the file info describes, or held.end(); with
// held_lock taken.
std::vector<Held>::iterator held_for(const struct stat& info) {
  return std::find_if(held.begin(), held.end(), [&info](const Held& h) {
    return h.device == info.st_dev && h.inode == info.st_ino;
  });
}

// The descriptor held for the file info describes, taken from the list; -1
// when there is none.
int take_held(const struct stat& info) {
  const std::lock_guard<std::mutex> lock(held_lock);
  const auto it = held_for(info);
  if (it == held.end()) {
    return -1;
  }
  const int fd = it->fd;
  held.erase(it);
  return fd;
}

// What has no name of its own to replace, written where it is: through fd
// when it is already open, else opened here. No wait for a FIFO's reader:
// opening one that has none fails (ENXIO); the writes then block as usual.
int write_in_place(const std::string& path, std::string_view text, int fd) {
  if (fd < 0) {
    fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  }
  if (fd < 0) {
    return errno;
  }
  const int flags = fcntl(fd, F_GETFL);
  int error = flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? errno : 0;
  if (error == 0) {
    error = write_all(fd, text);
  }
  if (close(fd) != 0 && error == 0) {
    error = errno;
  }
  return error;
}

// A FIFO or a socket opened as write_in_place opens it, and what opens held
// for the write (once, however often it is checked).
int open_and_hold(const std::string& path, const struct stat& info) {
  const std::lock_guard<std::mutex> lock(held_lock);
  if (held_for(info) != held.end()) {
    return 0;
  }
  const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return errno;
  }
  held.push_back({info.st_dev, info.st_ino, fd});
  return 0;
}

int replace_file(const std::string& path, std::string_view text, mode_t mode) {
  std::string temporary = beside(path);
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    return errno;
  }
  int error = fchmod(fd, mode) == 0 ? 0 : errno;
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
  std::size_t written = 0;
  return write_counted(fd, text, written);
}

int write_output(const std::string& path, std::string_view text) {
  // Followed as a whole first: a link such as /dev/stdout or /proc/self/fd/1
  // leads to a pipe that has no path to read back.
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      return EISDIR;
    }
    if (!S_ISREG(info.st_mode)) {
      return write_in_place(path, text, take_held(info));
    }
    if (info.st_nlink > 1) {
      return write_linked(path, text);
    }
  }
  const LinkEnd end = link_end(path);
  if (end.error != 0) {
    return end.error;
  }
  if (end.exists && S_ISDIR(end.info.st_mode)) {
    return EISDIR;
  }
  return replace_file(end.path, text, end.exists ? end.info.st_mode & 07777 : new_file_mode());
}

int output_place_error(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      return EISDIR;
    }
    if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) {
      return open_and_hold(path, info);
    }
    if (!S_ISREG(info.st_mode) || info.st_nlink > 1) {
      return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
    }
  }
  const LinkEnd end = link_end(path);
  if (end.error != 0) {
    return end.error;
  }
  std::string probe = beside(end.path);
  const int fd = mkostemp(probe.data(), O_CLOEXEC);
  if (fd < 0) {
    return errno;
  }
  close(fd);
  unlink(probe.c_str());
  return 0;
}

FileIdentity file_identity(const std::string& path) {
  FileIdentity identity;
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) {
    identity.exists = true;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
  }
  identity.place = place_of(path);
  return identity;
}

bool same_file(const FileIdentity& a, const FileIdentity& b) {
  if (a.exists && b.exists) {
    return a.device == b.device && a.inode == b.inode;
  }
  return a.place == b.place;
}

}  // namespace varnolt::sim
