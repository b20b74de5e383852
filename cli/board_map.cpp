// Reads what the board map shows from an analysis directory and writes the picture.
#include "board_map.h"

#include <ostream>

namespace tqs::cli {

bool WriteBoardMap(const std::string& /*dir*/, const std::string& /*analysis*/,
                   const std::string& svgPath, std::ostream& err) {
  err << "tqs: error: " << svgPath << ": the board map is not available yet\n";
  return false;
}

}  // namespace tqs::cli
