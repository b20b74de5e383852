// The verdicts of a failed-parts file, read with the library's reader and without a solver.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tqsolver/collections.h"
#include "tqsolver/failed_parts_file.h"
#include "verdicts/verdicts.h"

namespace tqs::cli {

std::optional<std::vector<PartVerdict>> ReadVerdictFile(const std::string& path) {
  ZNS_List records;
  const bool read = TQS_ReadFailedPartsFile(path, records);
  std::vector<PartVerdict> parts = ReadParts(records);
  records.clearAndDestroy();
  if (!read) return std::nullopt;
  return parts;
}

std::vector<PartVerdict> ReadVerdictText(std::string_view text, const std::string& file) {
  ZNS_List records;
  TQS_ReadFailedPartsText(text, file, records);
  std::vector<PartVerdict> parts = ReadParts(records);
  records.clearAndDestroy();
  return parts;
}

}  // namespace tqs::cli
