// varnolt-sim as a builder runs it: started with an argument vector and an
// environment of the test's choosing, its output and status kept.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "nec_runner.h"

namespace {

struct Folder {
  std::string path;
  Folder() {
    char pattern[] = "/tmp/varnolt-sim-test-XXXXXX";
    path = mkdtemp(pattern) != nullptr ? pattern : "";
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  ~Folder() {
    if (!path.empty()) {
      std::filesystem::remove_all(path);
    }
  }
};

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

// The program with args, PATH set to path and nothing else in its
// environment but TMPDIR, which is where its temporary folders must go.
ProgramRun run(const std::vector<std::string>& args, const std::string& path, const Folder& tmp) {
  Folder io;
  std::vector<std::string> all{VARNOLT_SIM_PROGRAM};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(all.size() + 1);
  for (std::string& a : all) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  std::string path_entry = "PATH=" + path;
  std::string tmp_entry = "TMPDIR=" + tmp.path;
  char* envp[] = {path_entry.data(), tmp_entry.data(), nullptr};
  const std::string out = io.path + "/out";
  const std::string err = io.path + "/err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  ProgramRun r;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  r.out = read_file(out);
  r.err = read_file(err);
  return r;
}

bool empty_folder(const Folder& f) { return std::filesystem::is_empty(f.path); }

TEST(Program, HelpAndVersion) {
  const Folder tmp;
  const ProgramRun help = run({"--help"}, "", tmp);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: varnolt-sim --fmin MHZ", 0), 0U) << help.out;
  EXPECT_EQ(help.err, "");
  const ProgramRun version = run({"--version"}, "", tmp);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "varnolt-sim 1.0\n");
}

TEST(Program, BadOptionsGiveTheUsageAndStatus2) {
  const Folder tmp;
  const ProgramRun r = run({"--fmin", "100", "--cone", "none"}, "", tmp);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("varnolt-sim: --cone takes a whole number from 1 to 999, not \"none\"\n"
                        "\nusage: varnolt-sim --fmin MHZ",
                        0),
            0U)
      << r.err;
}

TEST(Program, AnUnmodellableDesignIsRefusedWithStatus2) {
  const Folder tmp;
  const ProgramRun r = run({"--fmin", "100", "--radius", "0.25"}, "", tmp);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("varnolt-sim: cannot model 4 disc / 8 cone radials: the disc-to-cone "
                        "space S (0.433 in)",
                        0),
            0U)
      << r.err;
}

TEST(Program, TheDeckNeedsNoEngine) {
  const Folder tmp;
  const ProgramRun r = run({"--fmin", "100", "--deck", "--compare", "16/16"}, "", tmp);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("CM varnolt-sim: disc-cone for Fmin 100.000 MHz, 4 disc and 8 cone", 0),
            0U);
  EXPECT_NE(r.out.find("\nCM varnolt-sim: disc-cone for Fmin 100.000 MHz, 16 disc and 16 cone"),
            std::string::npos)
      << "one deck per design";
  EXPECT_NE(r.out.find("\nFR 0 185 0 0 80 5\n"), std::string::npos);
  EXPECT_TRUE(empty_folder(tmp)) << "nothing written when nothing runs";
}

TEST(Program, MissingEngineSaysHowToInstallItWithStatus3) {
  const Folder tmp;
  const Folder empty_path;
  const ProgramRun r = run({"--fmin", "100"}, empty_path.path, tmp);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "varnolt-sim: nec2c, the NEC2 engine, is not on the PATH. Install it with:\n"
            "  apt-get install nec2c\n");
}

TEST(Program, AFailingEngineIsShownWithStatus1) {
  const Folder tmp;
  const Folder bin;
  const std::string fake = bin.path + "/nec2c";
  std::ofstream(fake) << "#!/bin/sh\necho 'nec2c: floating point exception' >&2\nexit 8\n";
  chmod(fake.c_str(), 0700);
  const ProgramRun r = run({"--fmin", "100", "--from", "100", "--to", "110", "--jobs", "2"},
                           bin.path + ":/usr/bin:/bin", tmp);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "varnolt-sim: nec2c ended with status 8:\n"
            "nec2c: floating point exception\n");
  EXPECT_TRUE(empty_folder(tmp)) << "the private folder is removed after a failure too";
}

// The real engine on a coarse sweep of the 100 MHz design with 16 and 16
// radials: the VSWR at 200 MHz that a careful model gives is about 1.6.
TEST(Program, RealNec2cSweep) {
  const char* path = std::getenv("PATH");
  const std::string engine = varnolt::sim::find_on_path("nec2c", path != nullptr ? path : "");
  if (engine.empty()) {
    if (std::getenv("CI") != nullptr) {
      FAIL() << "nec2c must be installed in CI (apt-get install nec2c)";
    }
    GTEST_SKIP() << "nec2c is not on the PATH; install it (apt-get install nec2c) to run the "
                    "simulation itself";
  }
  const Folder tmp;
  const Folder plot;
  const std::string svg = plot.path + "/vswr.svg";
  const ProgramRun r = run({"--fmin", "100", "--disc", "16", "--cone", "16", "--from", "150",
                            "--to", "250", "--step", "50", "--jobs", "3", "--csv", "--svg", svg},
                           path, tmp);
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream rows(r.out);
  std::string line;
  std::getline(rows, line);
  EXPECT_EQ(line, "mhz,r_ohms,x_ohms,vswr");
  std::vector<double> mhz;
  double at_200 = 0.0;
  while (std::getline(rows, line)) {
    std::istringstream fields(line);
    std::string f;
    std::vector<std::string> cells;
    while (std::getline(fields, f, ',')) {
      cells.push_back(f);
    }
    ASSERT_EQ(cells.size(), 4U) << line;
    mhz.push_back(std::stod(cells[0]));
    if (cells[0] == "200") {
      at_200 = std::stod(cells[3]);
    }
  }
  EXPECT_EQ(mhz, (std::vector<double>{150, 200, 250})) << "in order across the three processes";
  EXPECT_GT(at_200, 1.3);
  EXPECT_LT(at_200, 2.0);
  EXPECT_EQ(r.err.find('\r'), std::string::npos) << "no progress bar when stderr is a file";
  EXPECT_NE(r.err.find("Worst VSWR inside the band"), std::string::npos)
      << "with --csv the summary goes to stderr:\n"
      << r.err;
  EXPECT_EQ(read_file(svg).rfind("<svg xmlns=", 0), 0U);
  EXPECT_TRUE(empty_folder(tmp)) << "the private folder is removed";
}

}  // namespace

namespace {

TEST(Program, TheDrawingNeedsNoEngine) {
  const Folder tmp;
  const Folder out;
  const std::string drawing = out.path + "/d.svg";
  const ProgramRun r = run({"--fmin", "146", "--drawing", drawing}, "", tmp);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(read_file(drawing).rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0U);
  EXPECT_NE(read_file(drawing).find(">Disc-cone for Fmin 146 MHz<"), std::string::npos);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path),
                          std::filesystem::directory_iterator()),
            1)
      << "the drawing alone, no temporary file beside it";
  EXPECT_TRUE(empty_folder(tmp));

  // With --deck, the deck as well, of a design that the wire model holds in
  // its default wire (146 MHz's spokes are too short for it).
  const ProgramRun both = run({"--fmin", "100", "--drawing", drawing, "--deck"}, "", tmp);
  EXPECT_EQ(both.status, 0) << both.err;
  EXPECT_EQ(both.out.rfind("CM varnolt-sim: disc-cone for Fmin 100.000 MHz", 0), 0U);
  EXPECT_NE(read_file(drawing).find(">Disc-cone for Fmin 100 MHz<"), std::string::npos);
}

TEST(Program, AFailedDrawingLeavesTheOlderOne) {
  const Folder tmp;
  const Folder out;
  const std::string drawing = out.path + "/d.svg";
  std::ofstream(drawing) << "older";
  const ProgramRun refused = run({"--fmin", "100", "--cmin", "40", "--drawing", drawing}, "", tmp);
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err,
            "varnolt-sim: cannot draw the design: Cmin (40.000 in) is not between zero and Cmax "
            "(31.909 in): the cone would not open downwards.\n");
  EXPECT_EQ(read_file(drawing), "older");

  const ProgramRun unwritable = run({"--fmin", "100", "--drawing", out.path}, "", tmp);
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(unwritable.err, "varnolt-sim: cannot write " + out.path + ": Is a directory\n");
  EXPECT_EQ(read_file(drawing), "older");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
