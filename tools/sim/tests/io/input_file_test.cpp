// SPDX-License-Identifier: MIT
#include "io/input_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "temporary_folder.h"

namespace varnolt::sim {
namespace {

using namespace std::string_view_literals;

bool always() { return true; }

void write(const std::string& path, std::string_view text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(InputRead, ARegularFileIsReadWholeUpToTheCap) {
  const Folder folder;
  struct Case {
    std::string_view text;
    std::size_t most;
    std::string_view why;
  };
  const std::string big(std::size_t{200} * 1024 + 3, 'x');
  const Case cases[] = {
      {"100,0.1,0.2\n", 1024, "a small file"},
      {"", 1024, "an empty one, which the reader then refuses by what it holds"},
      {"a\0\xff\r"sv, 1024, "every byte as it is"},
      {"12345", 5, "exactly the cap"},
      {big, big.size(), "in several pieces"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string path = folder.path + "/m.csv";
    write(path, c.text);
    const InputRead read = read_input_file(path, c.most, always);
    EXPECT_EQ(read.end, InputEnd::read) << read.why;
    EXPECT_EQ(read.text, c.text);
    EXPECT_EQ(read.why, "");
  }
}

TEST(InputRead, WhatIsNoRegularFileOrTooLargeIsRefusedByWhatItIs) {
  const Folder folder;
  const std::string fifo = folder.path + "/fifo.csv";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string big = folder.path + "/big.csv";
  write(big, "123456");
  const std::string huge = folder.path + "/huge.csv";
  write(huge, "");
  std::filesystem::resize_file(huge, std::uintmax_t{180} << 20);
  const std::string link = folder.path + "/zero.csv";
  std::filesystem::create_symlink("/dev/zero", link);
  struct Case {
    std::string path;
    std::size_t most;
    InputEnd end;
    std::string_view why;
    std::string_view because;
  };
  const Case cases[] = {
      {folder.path + "/none.csv", 1024, InputEnd::failed, "No such file or directory",
       "no file: the system's own words"},
      {folder.path, 1024, InputEnd::not_a_file, "it is a folder, not a file",
       "a folder, which a stream would fail on only once read"},
      {fifo, 1024, InputEnd::not_a_file, "it is a FIFO, not a file",
       "a FIFO with no writer, refused at once, not waited on"},
      {link, 1024, InputEnd::not_a_file, "it is a character device, not a file",
       "a link to /dev/zero, which never ends"},
      {big, 5, InputEnd::too_large, "it holds 6 bytes, more than the 5 bytes read at most",
       "one byte past the cap"},
      {huge, std::size_t{16} << 20, InputEnd::too_large,
       "it holds 188743680 bytes, more than the 16 MiB (16777216 bytes) read at most",
       "refused by its size, before any of it is read"},
      {"/proc/self/status", 10, InputEnd::too_large, "it holds more than the 10 bytes read at most",
       "a file of the kernel's, which gives its size as 0: the cap still holds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.because);
    const InputRead read = read_input_file(c.path, c.most, always);
    EXPECT_EQ(read.end, c.end);
    EXPECT_EQ(read.why, c.why);
    EXPECT_EQ(read.text, "");
    EXPECT_EQ(read.error, c.end == InputEnd::failed ? ENOENT : 0);
  }
}

TEST(InputRead, AStopEndsTheRead) {
  const Folder folder;
  const std::string path = folder.path + "/m.csv";
  write(path, std::string(std::size_t{300} * 1024, 'x'));
  for (int allowed : {0, 1, 3}) {
    SCOPED_TRACE("keep_going says yes " + std::to_string(allowed) + " times, then no");
    int asked = 0;
    const InputRead read = read_input_file(path, std::size_t{1} << 20, [&] {
      ++asked;
      return asked <= allowed;
    });
    EXPECT_EQ(read.end, InputEnd::stopped);
    EXPECT_EQ(read.why, "stopped");
    EXPECT_EQ(read.text, "");
    EXPECT_EQ(asked, allowed + 1) << "asked once more, and no more after it said no";
  }
}

}  // namespace
}  // namespace varnolt::sim
