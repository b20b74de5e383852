// The stop request recorded by a signal handler (POSIX) or a console control handler (Windows).
#include "layout/stop_signals.h"

#include <atomic>
#include <csignal>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#endif

namespace tqs::layout {

namespace {

// Lock-free, so that a signal handler may store into it.
std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free);

#ifdef _WIN32
BOOL WINAPI OnConsoleEvent(DWORD event) {
  int expected = 0;
  caught.compare_exchange_strong(expected, event == CTRL_C_EVENT ? SIGINT : SIGTERM);
  // Handled: the process goes on and stops by itself. A console being closed ends it anyway
  // once this returns, and the job object then ends the children.
  return TRUE;
}
#else
struct sigaction previousInt {};
struct sigaction previousTerm {};

void OnSignal(int signal) {
  int expected = 0;
  caught.compare_exchange_strong(expected, signal);
}
#endif

}  // namespace

StopSignals::StopSignals() {
  caught = 0;
#ifdef _WIN32
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
#else
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a wait is interrupted and sees the request
  sigaction(SIGINT, &action, &previousInt);
  sigaction(SIGTERM, &action, &previousTerm);
#endif
}

StopSignals::~StopSignals() {
#ifdef _WIN32
  ::SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
#else
  sigaction(SIGINT, &previousInt, nullptr);
  sigaction(SIGTERM, &previousTerm, nullptr);
#endif
}

int StopSignals::Caught() { return caught.load(); }

}  // namespace tqs::layout
