// Child processes by fork and execve, with the environment and the log prepared before the fork.
#include "layout/child_process.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace tqs::layout {

namespace fs = std::filesystem;

std::optional<fs::path> FindProgram(const std::string& name) {
#ifdef _WIN32
  (void)name;
  return std::nullopt;
#else
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "";
  while (true) {
    const std::size_t colon = std::min(dirs.find(':'), dirs.size());
    const std::string_view dir = dirs.substr(0, colon);
    if (!dir.empty()) {
      const fs::path candidate = fs::path(dir) / name;
      std::error_code ec;
      if (fs::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0) {
        return candidate;
      }
    }
    if (colon == dirs.size()) return std::nullopt;
    dirs.remove_prefix(colon + 1);
  }
#endif
}

int RunChild(const ChildRun& run, std::string& error) {
#ifdef _WIN32
  (void)run;
  error = "running other programs is not supported on Windows";
  return -1;
#else
  std::vector<std::string> argStrings = {run.program.string()};
  argStrings.insert(argStrings.end(), run.args.begin(), run.args.end());
  std::vector<char*> argv;
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> envStrings;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    bool replaced = false;
    for (const auto& [key, value] : run.environment) {
      replaced = replaced || entry.starts_with(key + "=");
    }
    if (!replaced) envStrings.emplace_back(entry);
  }
  for (const auto& [key, value] : run.environment) envStrings.push_back(key + "=" + value);
  std::vector<char*> envp;
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  const int log = open(run.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (log < 0) {
    error = run.log.string() + ": cannot be written: " + std::strerror(errno);
    return -1;
  }
  const std::string workDir = run.workDir.string();
  const pid_t pid = fork();
  if (pid < 0) {
    error = std::string("cannot start a process: ") + std::strerror(errno);
    close(log);
    return -1;
  }
  if (pid == 0) {
    // Only async-signal-safe calls between fork and exec.
    if (dup2(log, STDOUT_FILENO) < 0 || dup2(log, STDERR_FILENO) < 0) _exit(127);
    if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(127);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(log);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      error = std::string("cannot wait for the process: ") + std::strerror(errno);
      return -1;
    }
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  error = run.program.filename().string() + " ended by signal " + std::to_string(WTERMSIG(status));
  return -1;
#endif
}

}  // namespace tqs::layout
