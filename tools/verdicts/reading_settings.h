// Process settings for a library call that only reads: a log that goes nowhere, and the settings
// put back afterwards.
#pragma once

#include <string>

#include "tqsolver/host.h"

namespace tqs::cli {

// The null device, where the solver's log goes so that reading leaves a directory untouched.
inline std::string NullDevice() {
#if defined(_WIN32)
  return "NUL";
#else
  return "/dev/null";
#endif
}

// Puts the process settings back as they were, whatever happens in between.
class RestoredSettings {
 public:
  RestoredSettings() : saved_(TQS_GetProcessSettings()) {}
  ~RestoredSettings() { TQS_SetProcessSettings(saved_); }
  RestoredSettings(const RestoredSettings&) = delete;
  RestoredSettings& operator=(const RestoredSettings&) = delete;

 private:
  TQS_ProcessSettings saved_;
};

}  // namespace tqs::cli
