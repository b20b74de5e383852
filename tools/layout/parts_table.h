// The parts table: the body of every package (or value, or designator pattern) of a layout.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "layout/finding.h"
#include "layout/placement_reader.h"

namespace tqs::layout {

// What a part's body is, from one row of the table.
struct PartBody {
  std::string key;           // the package, "val:VALUE" or "ref:PATTERN" as written
  double length = 0.0;       // along x at rotation 0; 0 when the row leaves it to the board file
  double width = 0.0;        // along y at rotation 0; 0 likewise
  double height = 0.0;       // 0 likewise
  int grading = 1;           // the stress analysis's rule: 1 strict, 0 lenient, -1 not graded
  std::string fpartnum;      // empty: the package
  std::string vpartnum;      // empty: the value
  std::string material;      // for the board model; may be empty
  double leadHeight = 0.0;   // compliant layer under the body; 0: bonded to the board
  double leadModulus = 0.0;  // its Young's modulus, in MPa
  std::string packageClass;  // for the life analysis (Steinberg's c); may be empty
  std::string steinbergC;    // an explicit c overriding the class's; may be empty
  long line = 0;
};

class PartsTable {
 public:
  // The columns, in this order, that every table begins with; `kModelColumns` may follow.
  static const std::vector<std::string>& RequiredColumns();
  static const std::vector<std::string>& ModelColumns();

  // Reads the table; every malformed row, unknown column and repeated key is an error naming
  // the file and the line. With `sizesOptional` (a board file gives courtyards and 3D models)
  // the length, width and height may be left empty, read as 0. Empty when nothing could be read.
  static std::optional<PartsTable> Read(const std::string& path, Findings& findings,
                                        bool sizesOptional = false);

  // The materials the rows name, each once, by name.
  std::vector<std::string> Materials() const;

  // The row for the part: a designator pattern that matches it (first in file order), else its
  // value, else its package. Null when none applies.
  const PartBody* Find(const Placement& part) const;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::vector<PartBody> byRefdes_, byValue_, byPackage_;
};

}  // namespace tqs::layout
