// SPDX-License-Identifier: MIT
// Reading a file the builder names (a measured S11) whole. Only a regular
// file is read, only up to a cap, and only while the program goes on:
// a folder, a FIFO or a device is refused by what it is without waiting on
// it (a FIFO's open does not wait for a writer), a file larger than the cap
// by its size before any of it is read, and a stop asked for while it is
// read ends the read.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace varnolt::sim {

enum class InputEnd {
  read,        // text holds every byte of the file
  failed,      // a call failed: error holds its errno
  not_a_file,  // a folder, a FIFO, a device, a socket
  too_large,   // more than the cap
  stopped,     // keep_going said no
};

struct InputRead {
  InputEnd end = InputEnd::read;
  std::string text;  // read: the file's bytes; otherwise empty
  int error = 0;     // failed: the errno
  // Every end but read: why, to follow "cannot read NAME: ": strerror's
  // text for failed ("No such file or directory"), "it is a folder, not a
  // file" (a FIFO, a character device, a block device, a socket),
  // "it holds 17825792 bytes, more than the 16 MiB (16777216 bytes) read at
  // most" ("it holds more than ..." for a file that grew past the cap while
  // it was read, or a file of the kernel's that gives no size; the MiB only
  // where the cap is whole MiB), "stopped".
  std::string why;
};

// The file at path (a symbolic link followed), whole when it is a regular
// file of at most `most` bytes. keep_going is asked before the file is
// opened and before each read of it, in pieces of at most 64 KiB; once it
// answers false the read ends as stopped. A read interrupted by a signal
// asks keep_going again and, if it answers true, goes on. The file is
// opened without blocking and without becoming the controlling terminal,
// and closed again before the return.
InputRead read_input_file(const std::string& path, std::size_t most,
                          const std::function<bool()>& keep_going);

}  // namespace varnolt::sim
