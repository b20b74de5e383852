// The process's log: one entry per line, appended to the log file of the process settings.
#pragma once

#include <string>

#include "text/atomic_output_file.h"

enum EZN_Log_Level : int {
  EZN_Log_Level0 = 0,
  EZN_Log_Level1 = 1,
};

class ZNLogger {
 public:
  // The process's logger, created on first use (and again after Destroy). The name is unused.
  static ZNLogger* Init(const char* name);
  static void Destroy();

  // Each entry is written and flushed at once, so none is lost when the logger is destroyed or
  // the process ends abruptly; the file is appended to across Destroy/Init cycles. A log that
  // cannot be opened or written is reported once on the diagnostics channel.
  void Log(const char* text, EZN_Log_Level level);
  void Log(int value, EZN_Log_Level level);
  void Log(double value, EZN_Log_Level level);

 private:
  ZNLogger();
  template <typename T>
  void Write(const T& value);

  void Report();

  tqs::AtomicOutputFile out_;
  bool reported_ = false;
};
