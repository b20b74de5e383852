// tqs solve under the conditions of real use: a re-solve over a directory with verdicts, a solve
// through a link, a hung or interrupted tool, a killed tqs, and runs that want the directory
// meanwhile. The mesher and solver that hang or stop are stand-in scripts; the re-solve runs the
// real gmsh and ccx.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/test_files.h"
#include "tools/layout/solver_programs.h"
#include "tools/tqs/tqs_runner.h"
#include "tqsolver/run_lock.h"

#if !defined(_WIN32)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using tqs_test::FileExists;
using tqs_test::NamesIn;
using tqs_test::ReadFile;
using tqs_test::RunTqs;
using tqs_test::TempDir;

constexpr const char* kParts =
    "package,length,width,height,grading,fpartnum,vpartnum,material\n"
    "SOIC-8,5,4,1.75,1,,,fr4\n";

constexpr const char* kPositions =
    "Ref,Val,Package,PosX,PosY,Rot,Side\n"
    "U1,LM358,SOIC-8,12,20,30,top\n";

// A 40 x 40 board clamped on two edges: a few thousand nodes, solved in about a second.
constexpr const char* kBoard =
    "[board]\n"
    "rectangle = [0, 0, 40, 40]\n"
    "thickness = 1.6\n"
    "material = \"fr4\"\n"
    "[materials.fr4]\n"
    "modulus = 22000\n"
    "poisson = 0.15\n"
    "density = 1.9e-9\n"
    "[[supports]]\n"
    "type = \"edge\"\n"
    "edge = 1\n"
    "[[supports]]\n"
    "type = \"edge\"\n"
    "edge = 3\n"
    "[mesh]\n"
    "size = 5\n"
    "[analysis]\n"
    "modes = 2\n";

// DIR is a directory of its own inside `root`, so that what a solve keeps beside DIR is seen.
class BoardSolve : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(dir);
    const auto placed =
        RunTqs({"placement", in.write("pos.csv", kPositions), "--parts",
                in.write("parts.csv", kParts), "--out", dir.string(), "--outline", "0,0,40,40"});
    ASSERT_EQ(placed.status, 0) << placed.err;
    const auto model = RunTqs({"model", dir.string(), "--board", in.write("board.toml", kBoard)});
    ASSERT_EQ(model.status, 0) << model.err;
  }
  // The entries beside DIR other than DIR itself.
  std::vector<std::string> BesideDir() const {
    std::vector<std::string> names = NamesIn(root.path());
    std::erase(names, "board");
    return names;
  }

  TempDir in;
  TempDir root;
  const fs::path dir = root.path() / "board";
};

TEST_F(BoardSolve, AReSolveKeepsTheEarlierRunsOutputsApartAndSaysSo) {
  if (!tqs_test::kSolverProgramsRun) GTEST_SKIP() << tqs_test::kNoSolverPrograms;
  ASSERT_EQ(RunTqs({"solve", dir.string(), "--quiet"}).status, 0);
  ASSERT_EQ(RunTqs({"run", dir.string(), "--quiet"}).status, 0);
  ASSERT_EQ(RunTqs({"map", dir.string()}).status, 0);
  const std::string verdicts = ReadFile(dir / "FailedParts.txt");
  const std::string summary = ReadFile(dir / "summary.log");
  tqs_test::WriteFile(dir / "notes.txt", "the engineer's own\n");

  // Solved again through a link to DIR: the directory it names is replaced, the link stays.
  fs::path solvedAs = dir;
  if (tqs_test::CanMakeSymlinks(root)) {
    solvedAs = in.path() / "link";
    fs::create_directory_symlink(dir, solvedAs);
  }
  const auto again = RunTqs({"solve", solvedAs.string(), "--quiet"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(solvedAs == dir || fs::is_symlink(solvedAs));
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(dir)));

  std::vector<std::string> superseded;
  for (const std::string& name : NamesIn(dir)) {
    if (name.rfind("superseded-", 0) == 0) superseded.push_back(name);
  }
  ASSERT_EQ(superseded.size(), 1u) << again.err;
  const fs::path kept = dir / superseded[0];
  EXPECT_EQ(NamesIn(kept),
            (std::vector<std::string>{"FailedParts.txt", "ZN_SMA_PartData.log", "board_map.svg",
                                      "solver.log", "summary.log"}));
  EXPECT_EQ(ReadFile(kept / "FailedParts.txt"), verdicts);
  EXPECT_EQ(ReadFile(kept / "summary.log"), summary);
  for (const char* gone :
       {"FailedParts.txt", "summary.log", "solver.log", "ZN_SMA_PartData.log", "board_map.svg"}) {
    EXPECT_FALSE(FileExists(dir / gone)) << gone;
  }
  EXPECT_EQ(ReadFile(dir / "notes.txt"), "the engineer's own\n");
  // The new analysis's own files came with it.
  for (const char* fresh : {"results.qslv", "node_parts.txt", "modal_participation.txt", "ccx.dat",
                            "mesh.inp", "gmsh.log", "ccx.log"}) {
    EXPECT_TRUE(FileExists(dir / fresh)) << fresh;
  }
  EXPECT_NE(again.err.find("tqs: note: the outputs of the runs on the earlier analysis "
                           "(FailedParts.txt, "),
            std::string::npos)
      << again.err;
  EXPECT_NE(again.err.find("describe results that are now replaced; they are kept in " +
                           (solvedAs / superseded[0]).string() + "\n"),
            std::string::npos)
      << again.err;
  // Nothing of the solve is left beside DIR, and a run starts a summary log of its own.
  EXPECT_EQ(BesideDir(), std::vector<std::string>{});
  ASSERT_EQ(RunTqs({"run", dir.string(), "--quiet"}).status, 0);
  EXPECT_EQ(ReadFile(kept / "summary.log"), summary);
}

#if defined(_WIN32)
TEST_F(BoardSolve, OnWindowsAMissingToolIsLookedForOnPath) {
  TempDir bin;
  const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
  _putenv_s("PATH", bin.str().c_str());
  const auto r = RunTqs({"solve", dir.string()});
  _putenv_s("PATH", saved.c_str());
  EXPECT_EQ(r.status, 69);
  EXPECT_EQ(r.err,
            "tqs: error: gmsh.exe is not on PATH; install gmsh for Windows and add its folder to "
            "PATH\n");
}
#else
// Stand-in programs: the ones this test names, first on PATH, for the length of a test. Each
// script writes its process id into "<name>.pid" beside itself before it does what it was given.
class StandInPrograms {
 public:
  StandInPrograms() : saved_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    setenv("PATH", (bin_.str() + ":" + saved_).c_str(), 1);
  }
  ~StandInPrograms() { setenv("PATH", saved_.c_str(), 1); }
  StandInPrograms(const StandInPrograms&) = delete;
  StandInPrograms& operator=(const StandInPrograms&) = delete;

  void Add(const std::string& name, const std::string& body) const {
    const std::string path =
        bin_.write(name, "#!/bin/sh\necho $$ > '" + PidFile(name).string() + "'\n" + body + "\n");
    fs::permissions(path, fs::perms::owner_all);
  }
  fs::path PidFile(const std::string& name) const { return bin_.path() / (name + ".pid"); }
  // The process id the program wrote, once it has (waiting up to ten seconds).
  pid_t Pid(const std::string& name) const {
    for (int i = 0; i < 500; ++i) {
      const std::string text = FileExists(PidFile(name)) ? ReadFile(PidFile(name)) : "";
      if (text.find('\n') != std::string::npos) return static_cast<pid_t>(std::stol(text));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
  }
  const TempDir& Bin() const { return bin_; }

 private:
  TempDir bin_;
  std::string saved_;
};

// Whether the process is gone or a zombie, waiting up to ten seconds for it to be so.
bool Ends(pid_t pid) {
  for (int i = 0; i < 500; ++i) {
    if (::kill(pid, 0) != 0) return true;
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');
    if (close != std::string::npos && stat.compare(close, 3, ") Z") == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// A solve that cannot finish leaves DIR's analysis as it was, and nothing beside DIR.
void ExpectUnchanged(const fs::path& dir, const std::vector<std::string>& entries,
                     const std::vector<std::string>& beside) {
  EXPECT_EQ(NamesIn(dir), entries);
  EXPECT_EQ(beside, std::vector<std::string>{});
}

TEST_F(BoardSolve, AHungToolIsStoppedAtTheTimeout) {
  StandInPrograms programs;
  programs.Add("gmsh", "exec sleep 30");
  programs.Add("ccx", "exit 1");
  const std::vector<std::string> entries = NamesIn(dir);
  const auto r = RunTqs({"solve", dir.string(), "--quiet", "--timeout", "0.3s"});
  EXPECT_EQ(r.status, 65);
  EXPECT_EQ(r.err,
            "tqs: error: gmsh did not finish within the timeout of 0.3 s and was stopped; "
            "see " +
                (dir / "gmsh.log").string() +
                "\n"
                "tqs: the earlier analysis in " +
                dir.string() + " is unchanged\n");
  EXPECT_TRUE(Ends(programs.Pid("gmsh")));
  std::vector<std::string> withLog = entries;
  withLog.push_back("gmsh.log");
  std::sort(withLog.begin(), withLog.end());
  ExpectUnchanged(dir, withLog, BesideDir());
}

TEST_F(BoardSolve, TimeoutsThatAreNotDurationsAreUsageErrors) {
  for (const char* bad : {"0", "-5", "10x", "m", "1e9h", ""}) {
    SCOPED_TRACE(bad);
    const auto r = RunTqs({"solve", dir.string(), "--timeout", bad});
    EXPECT_EQ(r.status, 64);
    EXPECT_NE(r.err.find("--timeout: '" + std::string(bad) + "' is not a duration"),
              std::string::npos)
        << r.err;
  }
}

TEST_F(BoardSolve, AnInterruptOrTerminationStopsTheToolAndRemovesTheScratch) {
  const struct {
    const char* signal;
    int status;
    const char* said;
  } cases[] = {{"INT", 130, "on an interrupt"}, {"TERM", 143, "on a termination request"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal);
    StandInPrograms programs;
    // Ctrl-C reaches tqs alone: the tool is in a process group of its own.
    programs.Add("gmsh", std::string("kill -") + c.signal + " $PPID\nexec sleep 30");
    programs.Add("ccx", "exit 1");
    const std::vector<std::string> entries = NamesIn(dir);
    const auto r = RunTqs({"solve", dir.string(), "--quiet"});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, std::string("tqs: error: gmsh was stopped ") + c.said +
                         "\ntqs: the earlier "
                         "analysis in " +
                         dir.string() + " is unchanged\n");
    EXPECT_TRUE(Ends(programs.Pid("gmsh")));
    fs::remove(dir / "gmsh.log");
    ExpectUnchanged(dir, entries, BesideDir());
  }
  // The signals end a process again once the solve is over.
  const pid_t child = ::fork();
  if (child == 0) {
    ::raise(SIGTERM);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
}

// Runs `tqs solve DIR` in a child process, which the test may kill; returns its process id.
pid_t SolveInChild(const fs::path& dir) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(RunTqs({"solve", dir.string(), "--quiet"}).status);
  return child;
}

TEST_F(BoardSolve, AKilledSolvesToolDiesWithItAndTheNextSolveRemovesItsScratch) {
  StandInPrograms programs;
  programs.Add("gmsh", "exec sleep 30");
  programs.Add("ccx", "exit 1");
  const pid_t solve = SolveInChild(dir);
  const pid_t gmsh = programs.Pid("gmsh");
  ASSERT_NE(gmsh, 0);
  ::kill(solve, SIGKILL);
  int status = 0;
  ::waitpid(solve, &status, 0);
  EXPECT_TRUE(Ends(gmsh));
  const std::vector<std::string> left = BesideDir();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].rfind(".board.tqs-solve-", 0), 0u) << left[0];

  // What other dead solves and imports left, and names that only look alike.
  for (const char* name : {".board.tqs-import-12", ".board.tqs-old-34", ".board.tqs-solve-x",
                           ".boards.tqs-solve-56", "board.tqs-solve-78"}) {
    fs::create_directory(root.path() / name);
  }
  programs.Add("gmsh", "exit 3");
  const auto r = RunTqs({"solve", dir.string(), "--quiet"});
  EXPECT_EQ(r.status, 65);
  EXPECT_NE(r.err.find("gmsh failed (exit status 3); see "), std::string::npos) << r.err;
  EXPECT_EQ(BesideDir(), (std::vector<std::string>{".board.tqs-solve-x", ".boards.tqs-solve-56",
                                                   "board.tqs-solve-78"}));
}

TEST_F(BoardSolve, HoldsTheDirectoryLockForItsWholeLength) {
  StandInPrograms programs;
  const fs::path go = programs.Bin().path() / "go";
  programs.Add("gmsh", "while [ ! -e '" + go.string() + "' ]; do sleep 0.05; done\nexit 2");
  programs.Add("ccx", "exit 1");
  const pid_t solve = SolveInChild(dir);
  ASSERT_NE(programs.Pid("gmsh"), 0);

  const auto run = RunTqs({"run", dir.string(), "--no-wait"});
  EXPECT_EQ(run.status, 75);
  EXPECT_EQ(run.err, "tqs: error: " + dir.string() +
                         ": another run is using this analysis directory (--no-wait)\n");
  EXPECT_EQ(RunTqs({"solve", dir.string(), "--no-wait"}).status, 75);
  EXPECT_EQ(RunTqs({"import-ccx", std::string(TQS_TEST_DATA_DIR) + "/ccx/plate.frd", "--out",
                    dir.string(), "--board-top-z", "1", "--no-wait"})
                .status,
            75);
  TQS_RunLock host;
  EXPECT_EQ(host.Acquire(dir.string(), false), TQS_RunLock::Busy);

  tqs_test::WriteFile(go, "");
  int status = 0;
  ::waitpid(solve, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 65);
  EXPECT_EQ(host.Acquire(dir.string(), false), TQS_RunLock::Locked);
}
#endif

}  // namespace
