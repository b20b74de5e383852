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

// The run's own outputs may take their own names, and no other file of the run's: a log written
// over the results, a trace over the model, a failed-parts file over an input named on the command
// line, or two outputs into one file.
TEST(OutputTargets, TheRunsOutputsRefuseTheFilesOfOtherRoles) {
  TempDir dir;
  CopyExample("tiny", dir.path());
  ASSERT_EQ(RunTqs({"run", dir.str(), "--quiet"}).status, 0);
  const auto before = Contents(dir.path());
  const std::string outside = dir.file("../tqs-run-outputs-elsewhere.txt");
  struct Case {
    std::vector<std::string> options;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--log", dir.file("results.qslv")},
       "--log " + dir.file("results.qslv") +
           ": would replace "
           "results.qslv of the analysis directory"},
      {{"--summary", dir.file("FailedParts.txt")}, "would replace FailedParts.txt"},
      {{"--failed-parts", dir.file("bbox.txt")}, "would replace bbox.txt"},
      {{"--failed-parts", dir.file("node_parts.txt")}, "would replace node_parts.txt"},
      {{"--analysis", "transition", "--trace", "U1", "--trace-file", dir.file("model.qmod")},
       "--trace-file " + dir.file("model.qmod") + ": would replace model.qmod"},
      {{"--analysis", "transition", "--trace", "U1", "--trace-file", dir.file("solver.log")},
       "would replace solver.log"},
      {{"--bbox", outside, "--failed-parts", outside}, "is an input of the run as well"},
      {{"--log", outside, "--summary", outside},
       "--log " + outside + ": --summary writes the same file"},
      {{"--map", dir.file("summary.log")}, "would replace summary.log"},
  };
  tqs_test::WriteFile(outside, "# not a bounding-box file\n");
  for (const Case& c : cases) {
    std::vector<std::string> args = {"run", dir.str(), "--quiet"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    SCOPED_TRACE(c.message);
    const auto r = RunTqs(args);
    EXPECT_EQ(r.status, 64);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_EQ(Contents(dir.path()), before);
  EXPECT_EQ(ReadFile(outside), "# not a bounding-box file\n");
  fs::remove(outside);
  // Each under its own name is what a run writes anyway.
  const auto own =
      RunTqs({"run", dir.str(), "--quiet", "--failed-parts", dir.file("FailedParts.txt"), "--log",
              dir.file("solver.log"), "--summary", dir.file("summary.log")});
  EXPECT_EQ(own.status, 0) << own.err;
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
