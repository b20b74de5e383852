// The process's logger.
#include "platform/logger.h"

#include <memory>

#include "platform/process_settings.h"

namespace {

std::unique_ptr<ZNLogger>& Instance() {
  static std::unique_ptr<ZNLogger> logger;
  return logger;
}

}  // namespace

ZNLogger::ZNLogger() {
  ZNConfig paths(nullptr);
  const char* path = paths.GetLogFilePath();
  if (path != nullptr && *path != '\0') out_.open(path, std::ios::out | std::ios::app);
}

ZNLogger* ZNLogger::Init(const char* /*name*/) {
  auto& logger = Instance();
  if (!logger) logger.reset(new ZNLogger());
  return logger.get();
}

void ZNLogger::Destroy() { Instance().reset(); }

template <typename T>
void ZNLogger::Write(const T& value) {
  if (!out_.is_open()) return;
  out_ << value << '\n';
  out_.flush();
}

void ZNLogger::Log(const char* text, EZN_Log_Level /*level*/) { Write(text != nullptr ? text : ""); }
void ZNLogger::Log(int value, EZN_Log_Level /*level*/) { Write(value); }
void ZNLogger::Log(double value, EZN_Log_Level /*level*/) { Write(value); }
