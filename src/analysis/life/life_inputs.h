// What the life analysis reads beside the modes: the parts' package classes and a per-mode
// damping file, and the board it works on.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace tqs::life {

// The board's outline and thickness, from the board line of bbox_simplified.txt
// (TQS_ReadBoardLine) or, without one, from the mesh and the request.
struct BoardLine {
  double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
  double thickness = 0.0;
};

struct PackageEntry {
  std::string packageClass;  // as written, empty when none
  double c = 0.0;            // 0: none given
  long line = 0;
};

// refdes → its package class and Steinberg constant, from the optional columns package_class and
// steinberg_c of part_bodies.csv; empty when the file or both columns are missing. A class that
// is not one of the known words, or a constant that is not a positive number, is an error naming
// the file and the line, and gives nothing.
std::optional<std::map<std::string, PackageEntry>> ReadPackageClasses(const std::string& path);

// mode → ζ from a file with the header "mode,zeta"; every fault an error naming the line.
std::optional<std::map<int, double>> ReadDampingFile(const std::string& path);

}  // namespace tqs::life
