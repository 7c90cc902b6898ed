// SPDX-License-Identifier: MIT
// Writing what the program makes: the table to standard output with every
// write checked, and the plot to a file that is replaced only once the new
// one is whole, as make and ninja never leave a half-written target.
#pragma once

#include <string>
#include <string_view>

namespace varnolt::sim {

// Opens /dev/null, for reading only, on each of standard input, output and
// error that is closed, so that no file the program opens later takes its
// place; a write to it fails (EBADF) as a write to a closed stream does.
void occupy_closed_standard_streams();

// Every byte of text to fd, retrying interrupted writes; 0, or the errno of
// the write that failed (EPIPE when a pipe's reader has gone, with SIGPIPE
// ignored).
int write_all(int fd, std::string_view text);

// 0 when a file can be made in the folder of path, or the errno of why not;
// it makes one there and removes it again.
int check_replaceable(const std::string& path);

// Writes text to a new file in the folder of path (".NAME.XXXXXX") and
// renames it over path once it is whole and closed; on a failure the new
// file is removed and path left as it was. The file gets the permissions of
// a new file (0666 less the umask). 0, or the errno of what failed.
int replace_file(const std::string& path, std::string_view text);

}  // namespace varnolt::sim
