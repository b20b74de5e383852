// Child processes by fork and execve on POSIX systems, by CreateProcess in a job object on
// Windows; the environment and the log prepared before the child starts, and the wait done in
// short steps so that a deadline or a stop request is seen at once.
#include "layout/child_process.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

#include "layout/stop_signals.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
extern char** environ;
#endif

namespace tqs::layout {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kPollStep = std::chrono::milliseconds(20);
// How long a stopped child has to end by itself before it is killed.
constexpr auto kGrace = std::chrono::seconds(2);

// Why the wait must end before the child does, if it must.
std::optional<ChildEnd::How> StopReason(const ChildRun& run) {
  if (StopSignals::Caught() != 0) return ChildEnd::How::Stopped;
  if (run.deadline && Clock::now() >= *run.deadline) return ChildEnd::How::TimedOut;
  return std::nullopt;
}

// Each of `names` split at `separator`, empty parts skipped.
std::vector<std::string_view> Split(std::string_view list, char separator) {
  std::vector<std::string_view> parts;
  while (!list.empty()) {
    const std::size_t end = std::min(list.find(separator), list.size());
    if (end > 0) parts.push_back(list.substr(0, end));
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return parts;
}

}  // namespace

#ifdef _WIN32

namespace {

std::string LastErrorText() {
  return std::system_category().message(static_cast<int>(::GetLastError()));
}

// One argument as the C runtime's parser reads it back: quoted when it holds a blank or a quote,
// with the backslashes before a quote doubled.
void AppendQuoted(std::wstring& line, const std::wstring& arg) {
  if (!line.empty()) line += L' ';
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(2 * backslashes, L'\\');
  line += L'"';
}

bool SameKey(std::wstring_view entry, const std::wstring& key) {
  if (entry.size() <= key.size() || entry[key.size()] != L'=') return false;
  return ::CompareStringOrdinal(entry.data(), static_cast<int>(key.size()), key.data(),
                                static_cast<int>(key.size()), TRUE) == CSTR_EQUAL;
}

std::wstring EnvironmentBlock(const ChildRun& run) {
  std::wstring block;
  wchar_t* all = ::GetEnvironmentStringsW();
  for (const wchar_t* e = all; e != nullptr && *e != L'\0'; e += std::wcslen(e) + 1) {
    const std::wstring_view entry(e);
    bool replaced = false;
    for (const auto& [key, value] : run.environment) {
      replaced = replaced || SameKey(entry, fs::path(key).wstring());
    }
    if (!replaced) block.append(entry).push_back(L'\0');
  }
  if (all != nullptr) ::FreeEnvironmentStringsW(all);
  for (const auto& [key, value] : run.environment) {
    block.append(fs::path(key + "=" + value).wstring()).push_back(L'\0');
  }
  block.push_back(L'\0');
  return block;
}

// A handle closed when it goes.
struct Owned {
  HANDLE h = nullptr;
  ~Owned() {
    if (h != nullptr && h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  }
};

}  // namespace

std::optional<fs::path> FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  for (std::string_view dir : Split(path ? path : "", ';')) {
    for (const std::string& file : {name + ".exe", name}) {
      const fs::path candidate = fs::path(dir) / file;
      std::error_code ec;
      if (fs::is_regular_file(candidate, ec)) return candidate;
    }
  }
  return std::nullopt;
}

ChildEnd RunChild(const ChildRun& run) {
  ChildEnd end;
  std::wstring commandLine;
  AppendQuoted(commandLine, run.program.wstring());
  for (const std::string& a : run.args) AppendQuoted(commandLine, fs::path(a).wstring());
  std::wstring environment = EnvironmentBlock(run);

  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  Owned log{::CreateFileW(run.log.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (log.h == INVALID_HANDLE_VALUE) {
    end.error = run.log.string() + ": cannot be written: " + LastErrorText();
    return end;
  }
  // Every process of the job ends when its last handle closes: when this function returns, or
  // when tqs dies.
  Owned job{::CreateJobObjectW(nullptr, nullptr)};
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (job.h == nullptr || !::SetInformationJobObject(job.h, JobObjectExtendedLimitInformation,
                                                     &limits, sizeof limits)) {
    end.error = "cannot make a job object: " + LastErrorText();
    return end;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = INVALID_HANDLE_VALUE;
  startup.hStdOutput = log.h;
  startup.hStdError = log.h;
  PROCESS_INFORMATION process{};
  const std::wstring workDir = run.workDir.wstring();
  // A process group of its own keeps Ctrl-C from the child: tqs stops it through the job.
  if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                        CREATE_SUSPENDED | CREATE_NEW_PROCESS_GROUP | CREATE_UNICODE_ENVIRONMENT,
                        environment.data(), workDir.empty() ? nullptr : workDir.c_str(), &startup,
                        &process)) {
    end.error = "cannot start " + run.program.filename().string() + ": " + LastErrorText();
    return end;
  }
  Owned child{process.hProcess};
  Owned thread{process.hThread};
  if (!::AssignProcessToJobObject(job.h, child.h)) {
    end.error = "cannot put " + run.program.filename().string() + " into a job: " + LastErrorText();
    ::TerminateProcess(child.h, 1);
    return end;
  }
  ::ResumeThread(thread.h);
  const DWORD step = static_cast<DWORD>(kPollStep.count());
  while (::WaitForSingleObject(child.h, step) == WAIT_TIMEOUT) {
    if (const auto reason = StopReason(run)) {
      ::TerminateJobObject(job.h, 1);
      ::WaitForSingleObject(child.h, INFINITE);
      end.how = *reason;
      return end;
    }
  }
  DWORD code = 0;
  if (!::GetExitCodeProcess(child.h, &code)) {
    end.error = "cannot read the exit status of " + run.program.filename().string();
    return end;
  }
  end.how = ChildEnd::How::Exited;
  end.status = static_cast<int>(code);
  return end;
}

#else

std::optional<fs::path> FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  for (std::string_view dir : Split(path ? path : "", ':')) {
    const fs::path candidate = fs::path(dir) / name;
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return std::nullopt;
}

namespace {

// Waits for the child until it ends or `until` passes; true when it ended.
bool Reap(pid_t pid, int& status, std::optional<Clock::time_point> until) {
  while (true) {
    const pid_t done = waitpid(pid, &status, until ? WNOHANG : 0);
    if (done == pid) return true;
    if (done < 0 && errno != EINTR) return true;  // nothing left to wait for
    if (done == 0) {
      if (Clock::now() >= *until) return false;
      std::this_thread::sleep_for(kPollStep);
    }
  }
}

// Asks the child's whole group to end, then kills what is left of it after the grace time.
void StopGroup(pid_t pid) {
  kill(-pid, SIGTERM);
  int status = 0;
  if (!Reap(pid, status, Clock::now() + kGrace)) {
    kill(-pid, SIGKILL);
    Reap(pid, status, std::nullopt);
  }
  kill(-pid, SIGKILL);  // what the child started and left behind
}

}  // namespace

ChildEnd RunChild(const ChildRun& run) {
  ChildEnd end;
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
    end.error = run.log.string() + ": cannot be written: " + std::strerror(errno);
    return end;
  }
  const std::string workDir = run.workDir.string();
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    end.error = std::string("cannot start a process: ") + std::strerror(errno);
    close(log);
    return end;
  }
  if (pid == 0) {
    // Only async-signal-safe calls between fork and exec. A group of its own: a Ctrl-C at the
    // terminal reaches tqs alone, which stops the group.
    setpgid(0, 0);
#ifdef __linux__
    // Killed when tqs dies, even by SIGKILL; if it died already, the child is not started.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
#else
    (void)parent;
#endif
    if (dup2(log, STDOUT_FILENO) < 0 || dup2(log, STDERR_FILENO) < 0) _exit(127);
    if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(127);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  setpgid(pid, pid);  // also here, so that the group exists before the parent may signal it
  close(log);
  int status = 0;
  while (true) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) {
      end.error = std::string("cannot wait for the process: ") + std::strerror(errno);
      return end;
    }
    if (const auto reason = StopReason(run)) {
      StopGroup(pid);
      end.how = *reason;
      return end;
    }
    std::this_thread::sleep_for(kPollStep);
  }
  if (WIFEXITED(status)) {
    end.how = ChildEnd::How::Exited;
    end.status = WEXITSTATUS(status);
    return end;
  }
  end.error =
      run.program.filename().string() + " ended by signal " + std::to_string(WTERMSIG(status));
  return end;
}

#endif

}  // namespace tqs::layout
