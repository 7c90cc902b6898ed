// SPDX-License-Identifier: MIT
#include "io/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/read_file.h"
#include "temporary_folder.h"

namespace varnolt::sim {
namespace {

using varnolt_test::read_file;

TEST(OutputFile, ReplacesOnlyAWholeFile) {
  const Folder folder;
  const std::string plot = folder.path + "/vswr.svg";
  std::ofstream(plot) << "old\n";
  EXPECT_EQ(check_replaceable(plot), 0);
  EXPECT_EQ(read_file(plot), "old\n") << "the check touches nothing";
  EXPECT_EQ(folder.entries(), 1U);

  const mode_t mask = umask(022);
  EXPECT_EQ(replace_file(plot, "<svg/>\n"), 0);
  umask(mask);
  EXPECT_EQ(read_file(plot), "<svg/>\n");
  EXPECT_EQ(folder.entries(), 1U) << "nothing left beside it";
  struct stat info {};
  ASSERT_EQ(stat(plot.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644U) << "a new file's permissions, not mkstemp's 0600";

  // A folder where the plot should be: the rename fails, the new file goes.
  const std::string taken = folder.path + "/taken.svg";
  std::filesystem::create_directory(taken);
  EXPECT_EQ(replace_file(taken, "<svg/>\n"), EISDIR);
  EXPECT_TRUE(std::filesystem::is_directory(taken));
  EXPECT_EQ(folder.entries(), 2U);

  EXPECT_EQ(check_replaceable(folder.path + "/no/such/folder.svg"), ENOENT);
  EXPECT_EQ(replace_file(folder.path + "/no/such/folder.svg", "x"), ENOENT);
}

TEST(OutputFile, AFileNameWithoutAFolderIsInTheCurrentOne) {
  const Folder folder;
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(folder.path);
  EXPECT_EQ(replace_file("plot.svg", "<svg/>\n"), 0);
  std::filesystem::current_path(here);
  EXPECT_EQ(read_file(folder.path + "/plot.svg"), "<svg/>\n");
  EXPECT_EQ(folder.entries(), 1U);
}

TEST(OutputFile, EveryWriteIsChecked) {
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  EXPECT_EQ(write_all(full, "a table"), ENOSPC);
  close(full);

  std::array<int, 2> ends{};
  ASSERT_EQ(pipe(ends.data()), 0);
  close(ends[0]);
  struct sigaction ignore {};
  struct sigaction old {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &old);
  EXPECT_EQ(write_all(ends[1], "a table"), EPIPE) << "a reader that has gone";
  sigaction(SIGPIPE, &old, nullptr);
  close(ends[1]);

  EXPECT_EQ(write_all(-1, "a table"), EBADF);
  EXPECT_EQ(write_all(-1, ""), 0) << "nothing to write, nothing wrong";
}

}  // namespace
}  // namespace varnolt::sim
