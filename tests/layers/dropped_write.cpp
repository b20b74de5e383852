// A tool that drops whether the failed-parts file was written would report verdicts that are not
// on disk.
#include <string>

#include "tqsolver/collections.h"
#include "tqsolver/failed_parts_file.h"

bool Saved(const std::string& path, const ZNS_List& parts) {
#if defined(TQS_DROP_RESULT)
  TQS_WriteFailedPartsFile(path, parts);
#endif
  return TQS_WriteFailedPartsFile(path, parts);
}
