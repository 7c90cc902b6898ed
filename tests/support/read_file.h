// SPDX-License-Identifier: MIT
// Whole files and streams as text, for tests to compare byte for byte.
#pragma once

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace varnolt_test {

// Every byte of the file at path; empty when it cannot be read.
inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every byte written to file so far, read back from its start: for a
// temporary file that stands in for the screen.
inline std::string stream_text(std::FILE* file) {
  std::rewind(file);
  std::string text;
  for (int c = std::getc(file); c != EOF; c = std::getc(file)) {
    text += static_cast<char>(c);
  }
  return text;
}

}  // namespace varnolt_test
