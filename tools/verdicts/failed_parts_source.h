// A failed-parts file made readable by the library, whatever its name.
#pragma once

#include <optional>
#include <string>

#include "verdicts/private_copy.h"

namespace tqs::cli {

// The library reads only a file named FailedParts.txt in its analysis directory; any other file
// is read through a private copy under that name, removed again when this goes.
class ReadableFailedParts {
 public:
  explicit ReadableFailedParts(const std::string& path);
  ~ReadableFailedParts();
  ReadableFailedParts(const ReadableFailedParts&) = delete;
  ReadableFailedParts& operator=(const ReadableFailedParts&) = delete;

  // Empty when there is no such file or no copy could be made.
  const std::string& dir() const { return dir_; }
  // The file the library reads: the original or the copy; empty with dir().
  std::string file() const;

 private:
  std::string dir_;
  std::optional<PrivateCopy> copy_;
};

// Points the process settings at the file's directory for a solver that only reads it: its log
// goes nowhere, so reading verdicts leaves the analysis directory as it is.
void SetSettingsForReading(const ReadableFailedParts& source);

}  // namespace tqs::cli
