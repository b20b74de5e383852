// The process's logger.
#include "platform/logger.h"

#include <memory>

#include "platform/process_settings.h"
#include "text/diagnostics.h"

namespace {

// Keeps one logger for the process and appends each entry to its log file. Init builds it on
// demand, and its constructor opens the path that ZNConfig gives; the Log overloads pass through
// Write, which flushes each entry and calls Report on failure. Without an open file, entries are
// dropped.
std::unique_ptr<ZNLogger>& Instance() {
  static std::unique_ptr<ZNLogger> logger;
  return logger;
}

}  // namespace

ZNLogger::ZNLogger() {
  ZNConfig paths(nullptr);
  const char* path = paths.GetLogFilePath();
  if (path == nullptr || *path == '\0') return;
  if (!out_.Open(path, tqs::AtomicOutputFile::Mode::Append)) Report();
}

void ZNLogger::Report() {
  // The flag belongs to the instance, so a logger made after Destroy can report again.
  if (reported_) return;
  reported_ = true;
  tqs::ReportOutputFailure(
      out_.Path(), (out_.IsOpen() ? "written only in part: " : "not written: ") + out_.Failure());
}

ZNLogger* ZNLogger::Init(const char* /*name*/) {
  auto& logger = Instance();
  if (!logger) logger.reset(new ZNLogger());
  return logger.get();
}

void ZNLogger::Destroy() { Instance().reset(); }

template <typename T>
void ZNLogger::Write(const T& value) {
  if (!out_.IsOpen()) return;
  out_ << value << '\n';
  out_.flush();
  if (!out_.good()) Report();
}

void ZNLogger::Log(const char* text, EZN_Log_Level /*level*/) {
  Write(text != nullptr ? text : "");
}
void ZNLogger::Log(int value, EZN_Log_Level /*level*/) { Write(value); }
void ZNLogger::Log(double value, EZN_Log_Level /*level*/) { Write(value); }
