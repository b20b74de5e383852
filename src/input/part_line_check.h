// Findings about the part lines of the bounding-box file that the reader still turns into parts:
// a line cut short or holding an unreadable field, a side word that looks like "Bottom" but is
// not, a negative height, a designator given twice or holding control characters.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "geometry/component.h"

namespace tqs {

class LineReader;

class PartLineCheck {
 public:
  // `reader` reads the bounding-box file and outlives the check.
  explicit PartLineCheck(const LineReader& reader);

  // Checks the part just read from the reader's current line: `stopped` is the first field that
  // could not be read and `rest` the text left from there on.
  void Check(std::string_view line, const TQS_Component& part, TQS_Component::LineField stopped,
             std::string_view rest);

 private:
  void Report(std::string message) const;

  const LineReader& reader_;
  // Every designator read so far, with the line that first gave it.
  std::unordered_map<std::string, long> firstLine_;
};

}  // namespace tqs
