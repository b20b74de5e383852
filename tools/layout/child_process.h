// Running another program as a child process: an argument vector, never a shell.
#pragma once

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
};

// The program's path in the directories of PATH, if it is there and executable.
std::optional<std::filesystem::path> FindProgram(const std::string& name);

// Runs the program and waits for it; its exit status, or a negative number with `error` set
// when it could not be started or ended by a signal.
int RunChild(const ChildRun& run, std::string& error);

}  // namespace tqs::layout
