// Writing an output file so that it is never left half-written: make and
// ninja never leave a broken target, and a builder's older file is worth
// keeping when a new one cannot be made.
#pragma once

#include <string>
#include <string_view>

namespace varnolt::sim {

// Writes content to a new file in the folder of path, flushes it to the disk
// and renames it over path; a file already at path is replaced whole or not
// at all. The new file gets the permissions a plain new file would (0666
// less the umask). Returns the reason for a failure, as
// "cannot write PATH: REASON" (the system's own words), with no temporary
// file left behind; empty on success.
std::string write_file_atomically(const std::string& path, std::string_view content);

}  // namespace varnolt::sim
