// SPDX-License-Identifier: MIT
#include "io/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>

#include "support/read_file.h"
#include "temporary_folder.h"

namespace varnolt::sim {
namespace {

using varnolt_test::read_file;

// Uses lstat, not stat, so a symbolic link is reported as itself and not as the file it leads to;
// the S_ISLNK checks in these tests depend on that. If the path is missing the failure is recorded
// and the zeroed struct comes back, whose mode matches no file type.
struct stat status_of(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info;
}

// A limit on the size of the files this process writes, for the length of
// a scope, with SIGXFSZ ignored: a write past it then fails (EFBIG) rather
// than ending the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_limit_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &old_action_);
    struct rlimit limit = old_limit_;
    limit.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_limit_);
    sigaction(SIGXFSZ, &old_action_, nullptr);
  }

 private:
  struct rlimit old_limit_ {};
  struct sigaction old_action_ {};
};

// How many of this process's descriptors are open for writing only on the
// file at path (a reader's own, which its thread may not have yet, is not
// counted).
std::size_t writers_on(const std::string& path) {
  std::size_t writers = 0;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(fd.path(), error) != path) {
      continue;
    }
    std::istringstream info(read_file("/proc/self/fdinfo/" + fd.path().filename().string()));
    for (std::string field; info >> field;) {
      unsigned flags = 0;
      if (field == "flags:" && info >> std::oct >> flags) {
        writers += (flags & O_ACCMODE) == O_WRONLY ? 1U : 0U;
      }
    }
  }
  return writers;
}

TEST(OutputFile, ReplacesOnlyAWholeFile) {
  const Folder folder;
  const std::string plot = folder.path + "/vswr.svg";
  std::ofstream(plot) << "old\n";
  EXPECT_EQ(output_place_error(plot), 0);
  EXPECT_EQ(read_file(plot), "old\n") << "the check touches nothing";
  EXPECT_EQ(folder.entries(), 1U);

  const std::string fresh = folder.path + "/fresh.svg";
  const mode_t mask = umask(022);
  EXPECT_EQ(write_output(plot, "<svg/>\n"), 0);
  EXPECT_EQ(write_output(fresh, "<svg/>\n"), 0);
  umask(mask);
  EXPECT_EQ(read_file(plot), "<svg/>\n");
  EXPECT_EQ(folder.entries(), 2U) << "nothing left beside them";
  EXPECT_EQ(status_of(fresh).st_mode & 07777, 0644U)
      << "a new file's permissions, not mkstemp's 0600";

  EXPECT_EQ(output_place_error(folder.path + "/no/such/folder.svg"), ENOENT);
  EXPECT_EQ(write_output(folder.path + "/no/such/folder.svg", "x"), ENOENT);
}

TEST(OutputFile, AFileNameWithoutAFolderIsInTheCurrentOne) {
  const Folder folder;
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(folder.path);
  EXPECT_EQ(output_place_error("plot.svg"), 0);
  EXPECT_EQ(write_output("plot.svg", "<svg/>\n"), 0);
  std::filesystem::current_path(here);
  EXPECT_EQ(read_file(folder.path + "/plot.svg"), "<svg/>\n");
  EXPECT_EQ(folder.entries(), 1U);
}

// What the builder named stays what it was, and gets the text.
TEST(OutputFile, AnOutputKeepsWhatItIs) {
  const Folder folder;
  const Folder elsewhere;
  const std::string& f = folder.path;
  struct Case {
    std::string path;                // written to
    std::string holder;              // where the text must be read back
    mode_t mode;                     // of holder afterwards
    std::vector<std::string> links;  // names that must still be symbolic links
    std::string why;
  };
  std::ofstream(f + "/private.svg") << "old";
  chmod((f + "/private.svg").c_str(), 0600);
  std::ofstream(f + "/shared.svg") << "old";
  chmod((f + "/shared.svg").c_str(), 0664);
  std::filesystem::create_symlink(f + "/shared.svg", f + "/absolute-link.svg");
  std::ofstream(elsewhere.path + "/target.svg") << "an older and longer plot";
  chmod((elsewhere.path + "/target.svg").c_str(), 0640);
  std::filesystem::create_symlink(
      "../" + std::filesystem::path(elsewhere.path).filename().string() + "/target.svg",
      f + "/relative-link.svg");
  std::filesystem::create_symlink("relative-link.svg", f + "/link-to-link.svg");
  std::filesystem::create_symlink("not-yet.svg", f + "/dangling.svg");
  const Case cases[] = {
      {f + "/private.svg", f + "/private.svg", 0600, {}, "a file's own mode is kept, not 0644"},
      {f + "/shared.svg", f + "/shared.svg", 0664, {}, "nor made narrower"},
      {f + "/absolute-link.svg",
       f + "/shared.svg",
       0664,
       {f + "/absolute-link.svg"},
       "a symbolic link leads to the file written, and stays a link"},
      {f + "/relative-link.svg",
       elsewhere.path + "/target.svg",
       0640,
       {f + "/relative-link.svg"},
       "a relative link is followed from its own folder, and the file it leads to is replaced "
       "in that folder (no temporary file is left there)"},
      {f + "/link-to-link.svg",
       elsewhere.path + "/target.svg",
       0640,
       {f + "/link-to-link.svg", f + "/relative-link.svg"},
       "links are followed to their end"},
      {f + "/dangling.svg",
       f + "/not-yet.svg",
       0644,
       {f + "/dangling.svg"},
       "a link to no file yet makes the file it names, as a shell's > does"},
  };
  const mode_t mask = umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(output_place_error(c.path), 0);
    EXPECT_EQ(write_output(c.path, "<svg/>\n"), 0);
    EXPECT_EQ(read_file(c.holder), "<svg/>\n");
    const struct stat holder = status_of(c.holder);
    EXPECT_TRUE(S_ISREG(holder.st_mode));
    EXPECT_EQ(holder.st_mode & 07777, c.mode);
    for (const std::string& link : c.links) {
      EXPECT_TRUE(S_ISLNK(status_of(link).st_mode)) << link;
    }
  }
  umask(mask);
  EXPECT_EQ(elsewhere.entries(), 1U);

  std::filesystem::create_symlink("loop-b.svg", f + "/loop-a.svg");
  std::filesystem::create_symlink("loop-a.svg", f + "/loop-b.svg");
  EXPECT_EQ(output_place_error(f + "/loop-a.svg"), ELOOP);
  EXPECT_EQ(write_output(f + "/loop-a.svg", "x"), ELOOP);
}

// A file with two names: both show the new text, and stay one file.
TEST(OutputFile, AHardLinkIsWrittenInPlace) {
  const Folder folder;
  const std::string plot = folder.path + "/vswr.svg";
  const std::string other = folder.path + "/also.svg";
  std::ofstream(plot) << "an older plot, longer than the new one";
  ASSERT_EQ(link(plot.c_str(), other.c_str()), 0);
  const ino_t inode = status_of(plot).st_ino;
  EXPECT_EQ(output_place_error(plot), 0);
  EXPECT_EQ(write_output(plot, "<svg/>\n"), 0);
  EXPECT_EQ(read_file(plot), "<svg/>\n") << "what was longer is cut";
  EXPECT_EQ(read_file(other), "<svg/>\n");
  EXPECT_EQ(status_of(plot).st_ino, inode);
  EXPECT_EQ(status_of(plot).st_nlink, 2U);
  EXPECT_EQ(folder.entries(), 2U);
}

// A write into a file with two names that fails partway (a full disk; here
// a file-size limit, which fails a write past it as a full disk does, EFBIG
// for ENOSPC) leaves the old text whole under both names: a longer text is
// cut back to the old size, a shorter one has what it covered put back.
TEST(OutputFile, AHardLinkKeepsItsOldTextWhenAWriteFails) {
  struct Case {
    std::string old_text;
    std::size_t new_size;
    std::string why;
  };
  const Case cases[] = {
      {"an older plot\n", 3000, "the write fails past the old end"},
      {std::string(3000, 'o'), 2000,
       "the write fails within the old text, whose tail it never reached"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Folder folder;
    const std::string plot = folder.path + "/vswr.svg";
    const std::string other = folder.path + "/also.svg";
    std::ofstream(plot) << c.old_text;
    ASSERT_EQ(link(plot.c_str(), other.c_str()), 0);
    const ino_t inode = status_of(plot).st_ino;
    int error = 0;
    {
      const FileSizeLimit limit(1024);
      error = write_output(plot, std::string(c.new_size, 'n'));
    }
    EXPECT_EQ(error, EFBIG) << "the failure is still reported";
    EXPECT_EQ(read_file(plot), c.old_text);
    EXPECT_EQ(read_file(other), c.old_text);
    EXPECT_EQ(status_of(plot).st_ino, inode);
    EXPECT_EQ(status_of(plot).st_nlink, 2U);
    EXPECT_EQ(folder.entries(), 2U) << "nothing left beside them";
  }
}

// Devices and FIFOs are written, never replaced: as root, a replaced
// /dev/null would be a regular file that every program then writes to.
TEST(OutputFile, ADeviceOrAFifoIsWrittenInPlace) {
  const Folder folder;
  const std::string null_link = folder.path + "/null.svg";
  std::filesystem::create_symlink("/dev/null", null_link);
  EXPECT_EQ(output_place_error(null_link), 0);
  EXPECT_EQ(write_output(null_link, "<svg/>\n"), 0);
  EXPECT_TRUE(S_ISLNK(status_of(null_link).st_mode));
  EXPECT_TRUE(S_ISCHR(status_of("/dev/null").st_mode));

  // A device of the test's own, where one can be made (root): written
  // through its own name, not replaced by a file.
  const std::string device = folder.path + "/device";
  const bool device_made = mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  if (device_made) {
    EXPECT_EQ(output_place_error(device), 0);
    EXPECT_EQ(write_output(device, "<svg/>\n"), 0);
    EXPECT_TRUE(S_ISCHR(status_of(device).st_mode));
  }

  const std::string fifo = folder.path + "/fifo.svg";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(output_place_error(fifo), ENXIO)
      << "no reader: the check refuses it, as the write does";
  EXPECT_EQ(write_output(fifo, "<svg/>\n"), ENXIO) << "no reader: refused, not waited for";
  auto read = std::async(std::launch::async, [&fifo] { return read_file(fifo); });
  // The reader opens the FIFO when it opens; the writer retries until then.
  int error = ENXIO;
  for (int tries = 0; tries < 2000 && error == ENXIO; ++tries) {
    error = write_output(fifo, "<svg/>\n");
    if (error == ENXIO) {
      usleep(10000);
    }
  }
  EXPECT_EQ(error, 0);
  if (error != 0) {
    close(open(fifo.c_str(), O_WRONLY));  // lets the reader go
  }
  EXPECT_EQ(read.get(), "<svg/>\n");
  EXPECT_TRUE(S_ISFIFO(status_of(fifo).st_mode));
  EXPECT_EQ(folder.entries(), device_made ? 3U : 2U) << "no temporary file beside them";
}

// What write_output would open and could not is refused by the check, which
// opens it the same way: a FIFO that no one reads, a socket (which open
// never writes to). Nothing is held open for either.
TEST(OutputFile, TheCheckOpensWhatTheWriteOpens) {
  const Folder folder;
  const std::string fifo = folder.path + "/fifo.svg";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string socket_path = folder.path + "/socket.svg";
  const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listening, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  socket_path.copy(address.sun_path, socket_path.size());
  ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  struct Case {
    std::string path;
    std::string why;
  };
  const Case cases[] = {
      {fifo, "a FIFO with no reader"},
      {socket_path, "a socket"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(output_place_error(c.path), ENXIO);
    EXPECT_EQ(write_output(c.path, "<svg/>\n"), ENXIO);
  }
  close(listening);
}

// A FIFO checked while a reader waits on it is held open from the check to
// the write: the reader sees its input end only when the last writer
// closes, so a check that closed it again would end it with nothing read.
TEST(OutputFile, AFifoWithAReaderIsHeldFromTheCheckToTheWrite) {
  const Folder folder;
  const std::string fifo = folder.path + "/fifo.svg";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  auto read = std::async(std::launch::async, [&fifo] { return read_file(fifo); });
  // ENXIO until the reader has opened its end; a check that fails holds
  // nothing.
  int error = ENXIO;
  for (int tries = 0; tries < 2000 && error == ENXIO; ++tries) {
    error = output_place_error(fifo);
    if (error == ENXIO) {
      usleep(10000);
    }
  }
  EXPECT_EQ(error, 0);
  EXPECT_EQ(writers_on(fifo), 1U) << "held";
  EXPECT_EQ(output_place_error(fifo), 0);
  EXPECT_EQ(writers_on(fifo), 1U) << "checked again, it is held once";
  const int written = write_output(fifo, "<svg/>\n");
  EXPECT_EQ(written, 0);
  if (error != 0 || written != 0) {
    close(open(fifo.c_str(), O_WRONLY));  // lets the reader go
  }
  EXPECT_EQ(read.get(), "<svg/>\n") << "the text, not an end before it";
  EXPECT_EQ(writers_on(fifo), 0U);
  EXPECT_EQ(write_output(fifo, "<svg/>\n"), ENXIO) << "what was held went with the write";
  EXPECT_EQ(folder.entries(), 1U);
}

TEST(OutputFile, AFolderIsNoOutput) {
  const Folder folder;
  const std::string plots = folder.path + "/plots";
  std::filesystem::create_directory(plots);
  std::filesystem::create_symlink(plots, folder.path + "/link");
  for (const std::string& path : {plots, folder.path + "/link", plots + "/"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(output_place_error(path), EISDIR) << "refused before any work is done";
    EXPECT_EQ(write_output(path, "<svg/>\n"), EISDIR);
  }
  EXPECT_TRUE(std::filesystem::is_empty(plots));
  EXPECT_EQ(folder.entries(), 2U);
}

// One file under two names is one file, whatever the names; two files are
// two, however alike their names. Read from a current folder of the test's
// own, where plots/ is a folder, away/ a link to a folder elsewhere, and
// nothing named *.svg exists but what a row says.
TEST(OutputFile, OneFileIsToldUnderEachOfItsNames) {
  const Folder folder;
  const Folder elsewhere;
  const std::string& f = folder.path;
  std::filesystem::create_directory(f + "/plots");
  std::filesystem::create_directory(elsewhere.path + "/inner");
  std::filesystem::create_symlink(elsewhere.path + "/inner", f + "/away");
  std::filesystem::create_symlink("target.svg", f + "/link.svg");
  std::filesystem::create_symlink("link.svg", f + "/link-to-link.svg");
  std::filesystem::create_symlink("../target.svg", f + "/plots/up.svg");
  std::filesystem::create_symlink("no-folder", f + "/to-missing");
  std::ofstream(f + "/meas.s1p") << "measured\n";
  ASSERT_EQ(link((f + "/meas.s1p").c_str(), (f + "/hard.s1p").c_str()), 0);
  std::ofstream(f + "/other.s1p") << "measured\n";
  std::ofstream(f + "/file.svg") << "a plot\n";
  std::filesystem::create_symlink("file.svg", f + "/to-file.svg");
  struct Case {
    std::string a;
    std::string b;
    bool same;
    std::string why;
  };
  const Case cases[] = {
      {"out.svg", f + "/out.svg", true, "a relative name is read from the current folder"},
      {"out.svg", "./out.svg", true, "\".\" is the folder it is in"},
      {"plots/../out.svg", "out.svg", true, "\"..\" after a folder that exists"},
      {"missing/../out.svg", "out.svg", true, "and after one that does not, by its text"},
      {"plots//out.svg", "plots/out.svg/", true, "no empty part, no slash at the end"},
      {"away/../out.svg", "out.svg", false,
       "\"..\" after a link is the folder above where the link leads"},
      {"away/../out.svg", elsewhere.path + "/out.svg", true, "which is there"},
      {"link.svg", "target.svg", true, "a link to a file not yet written"},
      {"link-to-link.svg", "target.svg", true, "a link to that link"},
      {"plots/up.svg", f + "/target.svg", true, "a relative link read from its own folder"},
      {"to-missing/out.svg", "no-folder/out.svg", true, "a link to a folder not yet made"},
      {"hard.s1p", "meas.s1p", true, "two hard links to one file"},
      {"to-file.svg", "./file.svg", true, "a link to a file that exists"},
      {"other.s1p", "meas.s1p", false, "two files with the same text"},
      {"link.svg", "file.svg", false, "a link to no file, beside one that exists"},
      {"out.svg", "plots/out.svg", false, "the same name in two folders"},
  };
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why + ": " + c.a + " and " + c.b);
    EXPECT_EQ(same_file(file_identity(c.a), file_identity(c.b)), c.same)
        << file_identity(c.a).place << " and " << file_identity(c.b).place;
  }
  EXPECT_EQ(file_identity("away/../plots/./x.svg").place,
            std::filesystem::canonical(elsewhere.path).string() + "/plots/x.svg");
  EXPECT_EQ(file_identity("/..").place, "/");
  std::filesystem::current_path(here);
}

TEST(OutputFile, EveryWriteIsChecked) {
  // Linux's /dev/full opens normally but fails each write with ENOSPC, so the error can only come
  // from checking the write itself.
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  EXPECT_EQ(write_all(full, "a table"), ENOSPC);
  close(full);
  EXPECT_EQ(write_output("/dev/full", "a plot"), ENOSPC) << "a device's failed write too";

  std::array<int, 2> ends{};
  ASSERT_EQ(pipe(ends.data()), 0);
  close(ends[0]);
  struct sigaction ignore {};
  struct sigaction old {};
  ignore.sa_handler = SIG_IGN;
  // By default SIGPIPE would end the whole test program at the write; ignored, it lets the write
  // fail with EPIPE. The old action is put back afterwards.
  sigaction(SIGPIPE, &ignore, &old);
  EXPECT_EQ(write_all(ends[1], "a table"), EPIPE) << "a reader that has gone";
  sigaction(SIGPIPE, &old, nullptr);
  close(ends[1]);

  EXPECT_EQ(write_all(-1, "a table"), EBADF);
  // The same bad descriptor as above gives no error, as an empty text needs no write.
  EXPECT_EQ(write_all(-1, ""), 0) << "nothing to write, nothing wrong";
}

}  // namespace
}  // namespace varnolt::sim
