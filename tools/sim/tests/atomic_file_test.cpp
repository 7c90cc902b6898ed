/*
 * Checks write_file_atomically on real files: what it writes, the mode it leaves, the text of its
 * errors, and that no temporary file stays behind. Each test works in a Folder of its own and
 * counts the entries there afterwards.
 */
#include "atomic_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace varnolt::sim {
namespace {

// mkdtemp fills in the X's and creates the folder. Copying is barred because each copy's
// destructor would remove the same tree.
struct Folder {
  std::string path;
  Folder() {
    char pattern[] = "/tmp/varnolt-atomic-test-XXXXXX";
    path = mkdtemp(pattern) != nullptr ? pattern : "";
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  ~Folder() { std::filesystem::remove_all(path); }
  // Counts direct entries, folders included, without descending into them.
  std::size_t files() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(path),
                                                  std::filesystem::directory_iterator()));
  }
};

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AtomicFile, WritesAndReplacesWhole) {
  const Folder folder;
  const std::string path = folder.path + "/drawing.svg";
  // Fixes the mask so that the expected mode does not depend on who runs the test: 0666 without
  // 022 is 0644.
  const mode_t old_mask = umask(022);
  EXPECT_EQ(write_file_atomically(path, "first"), "");
  EXPECT_EQ(read_file(path), "first");
  EXPECT_EQ(write_file_atomically(path, std::string(100000, 'x')), "");
  EXPECT_EQ(read_file(path), std::string(100000, 'x'));
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644U) << "as a plain new file, not the temporary file's 0600";
  umask(old_mask);
  EXPECT_EQ(folder.files(), 1U) << "no temporary file left beside it";
}

TEST(AtomicFile, AFailureNamesThePathAndLeavesNothing) {
  const Folder folder;
  // A folder where the file should go: the rename fails after the writing.
  const std::string taken = folder.path + "/taken";
  std::filesystem::create_directory(taken);
  std::ofstream(taken + "/old") << "old";
  EXPECT_EQ(write_file_atomically(taken, "new"), "cannot write " + taken + ": Is a directory");
  EXPECT_EQ(read_file(taken + "/old"), "old");
  // The one entry is the folder "taken" itself; its file "old" is not counted.
  EXPECT_EQ(folder.files(), 1U) << "the temporary file is removed";

  const std::string nowhere = folder.path + "/missing/drawing.svg";
  EXPECT_EQ(write_file_atomically(nowhere, "new"),
            "cannot write " + nowhere + ": No such file or directory");
}

}  // namespace
}  // namespace varnolt::sim
