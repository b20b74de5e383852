// Ctrl-C and termination requests turned into a flag that long commands check, so that they stop
// their child processes and remove their scratch before they exit, instead of dying at once.
#pragma once

namespace tqs::layout {

// While an object lives, SIGINT and SIGTERM (on Windows, Ctrl-C, Ctrl-Break and the console's
// close) no longer end the process: they are recorded, and Caught() tells which arrived. The
// earlier handling is restored when the object goes. One at a time per process.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The first stop request's signal number (SIGINT 2, SIGTERM 15; Windows' console events are
  // given the same numbers), or 0 when none arrived.
  static int Caught();
};

}  // namespace tqs::layout
