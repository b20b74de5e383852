// Running another program as a child process: an argument vector, never a shell; the child and
// everything it starts end with tqs, when its time is up, or on a stop request.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tqs::layout {

struct ChildRun {
  std::filesystem::path program;  // an absolute path, as FindProgram gives it
  std::vector<std::string> args;  // after the program name
  std::filesystem::path workDir;
  std::filesystem::path log;  // standard output and error go here
  std::vector<std::pair<std::string, std::string>> environment;  // set or replaced
  // When the child is stopped if it has not ended by itself.
  std::optional<std::chrono::steady_clock::time_point> deadline;
};

struct ChildEnd {
  enum class How {
    Exited,    // by itself; `status` is its exit status
    Failed,    // it could not be started, or a signal ended it; `error` says which
    TimedOut,  // the deadline passed, and it was stopped
    Stopped,   // a stop request (StopSignals) arrived, and it was stopped
  };
  How how = How::Failed;
  int status = -1;
  std::string error;
};

// The program's path in the directories of PATH, if it is there and executable (on Windows, the
// program's name with ".exe").
std::optional<std::filesystem::path> FindProgram(const std::string& name);

// Runs the program and waits for it. The child gets a process group of its own (on Windows a
// job object) that is ended with everything in it when the child is stopped; on Linux the child
// is also killed when tqs dies, and on Windows the job ends when tqs does.
ChildEnd RunChild(const ChildRun& run);

}  // namespace tqs::layout
