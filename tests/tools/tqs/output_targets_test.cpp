// The board map and the report never take the place of a file that a run reads or writes, by
// its name in the analysis directory, through a link from elsewhere, or as another hard link.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "tqs_runner.h"

namespace fs = std::filesystem;
using tqs_test::CopyExample;
using tqs_test::ReadFile;
using tqs_test::RunTqs;
using tqs_test::TempDir;

namespace {

// Every file of the directory with its content; the solver log, which the map and the report
// append their entries to, aside.
std::map<std::string, std::string> Contents(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && name != "solver.log") files[name] = ReadFile(e.path());
  }
  return files;
}

}  // namespace

TEST(OutputTargets, MapAndReportRefuseEveryFileARunReadsOrWrites) {
  TempDir dir;
  TempDir outside;
  CopyExample("tiny", dir.path());
  dir.write("parameters.txt", "Solver_CHL=1\n");
  ASSERT_EQ(RunTqs({"run", dir.str(), "--quiet", "--analysis", "transition"}).status, 0);
  ASSERT_EQ(RunTqs({"run", dir.str(), "--quiet"}).status, 0);

  std::vector<std::string> targets;
  for (const char* name :
       {"results.qslv", "model.qmod", "bbox.txt", "bbox_simplified.txt", "parameters.txt",
        "result-2.qstr", "result-3.qdis", ".d01", "FailedParts.txt", "summary.log", "solver.log",
        "ZN_SMA_PartData.log", "ZN_DMA_PartData.log", "ZN_Trans_U1.log"}) {
    ASSERT_TRUE(fs::exists(dir.path() / name)) << name;
    targets.push_back(dir.file(name));
  }
  // Names of the directory that a later run would read, before they exist.
  targets.push_back(dir.file("result-9.qstr"));
  targets.push_back(dir.file("ZN_Trans_NEW.log"));
  // The results file through a link from elsewhere (where the system makes symbolic links), the
  // model file as a second hard link, and a path that reaches the directory the long way round.
  const bool symlinks = tqs_test::CanMakeSymlinks(outside);
  const std::string link = outside.file("map.svg");
  if (symlinks) {
    fs::create_symlink(dir.path() / "results.qslv", link);
    targets.push_back(link);
  }
  const std::string hard = outside.file("model-copy.qmod");
  fs::create_hard_link(dir.path() / "model.qmod", hard);
  targets.push_back(hard);
  targets.push_back((dir.path() / ".." / dir.path().filename() / "summary.log").string());

  const auto before = Contents(dir.path());
  for (const std::string& target : targets) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"run", dir.str(), "--quiet", "--map", target},
          {"run", dir.str(), "--quiet", "--report", target},
          {"map", dir.str(), "-o", target},
          {"report", dir.str(), "-o", target}}) {
      SCOPED_TRACE(args[0] + " " + args[3] + " " + target);
      const auto r = RunTqs(args);
      EXPECT_NE(r.status, 0);
      EXPECT_NE(r.err.find(" would replace "), std::string::npos) << r.err;
    }
  }
  EXPECT_EQ(Contents(dir.path()), before);
  EXPECT_FALSE(fs::exists(dir.path() / "result-9.qstr"));
  if (symlinks) {
    EXPECT_TRUE(fs::is_symlink(link));
  }
}

TEST(OutputTargets, OtherNamesInTheDirectoryAreWritten) {
  TempDir dir;
  CopyExample("tiny", dir.path());
  for (const char* name : {"board_map.svg", "results.qslv.svg", "result-x.qstr", "notes.d1"}) {
    SCOPED_TRACE(name);
    const auto r = RunTqs({"run", dir.str(), "--quiet", "--map", dir.file(name)});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir.path() / name));
  }
}
