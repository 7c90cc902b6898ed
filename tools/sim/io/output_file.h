// SPDX-License-Identifier: MIT
// Writing what the program makes: the table to standard output with every
// write checked, and the plot to a file that is replaced only once the new
// one is whole, as make and ninja never leave a half-written target; and
// telling whether two paths name one file, so that no output is written
// over another or over what the program reads.
#pragma once

#include <sys/types.h>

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

// Writes text to the output named path, as the builder means it:
//   - a regular file with one name, or none yet: a new file in the same
//     folder (".NAME.XXXXXX") renamed over it once it is whole and closed,
//     with the old file's permissions (a new file's, 0666 less the umask,
//     when there was none); on a failure the new file is removed and the old
//     one left as it was;
//   - a symbolic link: the same for the file it leads to, in that file's
//     folder, so that the link stays a link (followed as the system follows
//     it, at most 40 links deep);
//   - a regular file with several names (hard links): written in place, so
//     that every name shows the new text, as an editor keeps such a file's
//     links; replacing it would leave the other names with the old text.
//     The old bytes that the new text is about to cover are read first, and
//     when a write fails (a full disk, a file-size limit, a disk error that
//     fsync reports before the old tail is cut), the file is cut back to its
//     old size and those bytes written back where they were, so that it
//     holds its old text whole. Writing them back takes no free space where
//     the filesystem overwrites a file's blocks in place (ext4, XFS, tmpfs);
//     where it copies them (btrfs, a reflinked file) that write may fail as
//     well. A file that may be written but not read cannot be kept so: it is
//     written in place as it is;
//   - anything else that is not a folder (a device such as /dev/null, a
//     FIFO): opened and written in place, no file is made. A FIFO that no
//     one reads fails at once (ENXIO) rather than waiting for a reader; one
//     that output_place_error held open is written through what it holds.
// 0, or the errno of what failed (EISDIR for a folder); a failure whose
// text was put back gives the error of the write, not of putting it back.
int write_output(const std::string& path, std::string_view text);

// 0 when write_output(path, ...) can be expected to succeed, or the errno of
// why not: EISDIR for a folder, else what making a file in the folder that
// would hold the new file gave, or, for what is written in place, whether
// the program may write to it. It makes a file there and removes it again.
// A device is not opened (opening one may act, as a tape rewinds). A FIFO or
// a socket is opened as write_output opens it: ENXIO for a FIFO that no one
// reads, as for a socket, which cannot be opened at all. A FIFO that does
// have a reader is held open, without its text, until write_output writes
// it (or the program ends): its reader's input ends when the last writer
// closes, so a check that closed it again would end that input before the
// run wrote a byte. No program the run starts inherits what is held.
int output_place_error(const std::string& path);

// What a path names, for telling whether two paths name one file.
struct FileIdentity {
  // The file that stat(path) reaches, through its symbolic links.
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  // Where path leads as a path: made absolute against the current folder,
  // each symbolic link in it followed as far as links lead (a link to a
  // file not made yet, to where that file would be), "." and ".." folded
  // past each folder that exists as the system folds them (after a link, in
  // the folder the link leads to) and by their text past the first part
  // that does not exist, or past 40 links; no empty part, no slash at the
  // end ("/" alone for the root). In /home/b, where sub is a folder and
  // link.svg a link to plot.svg, which is not there yet: "/home/b/out.svg"
  // for "sub/../out.svg", "/home/b/plot.svg" for "link.svg".
  std::string place;
};

FileIdentity file_identity(const std::string& path);

// Whether a and b are one file: the same device and inode where both
// exist, else the same place.
bool same_file(const FileIdentity& a, const FileIdentity& b);

}  // namespace varnolt::sim
