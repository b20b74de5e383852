// The run's failed-parts file: an earlier run's verdicts read from the analysis directory, this
// run's written where the settings say, both through the file's module (records/failed_parts_file).
#include "records/failed_parts_file.h"

#include <string>

#include "platform/process_settings.h"
#include "solver/run.h"
#include "text/analysis_files.h"
#include "text/files.h"
#include "tqsolver/failed_part.h"

namespace tqs {

void Run::ReadFailedPartsFile() {
  const std::string dir = mSettings->GetFEADirPath();
  const std::string name(tqs::files::kFailedParts);
  std::string found(tqs::JoinPath(dir, name).size() + 1, '\0');
  if (ZNSearchFile(name.c_str(), dir.c_str(), found.data(), static_cast<int>(found.size())) != 0) {
    return;
  }
  // A file there that cannot be opened leaves the list as it is, as a missing one does.
  static_cast<void>(tqs::ReadFailedPartsFile(found.c_str(), mFailedParts));
}

void Run::WriteFailedPartsFile() {
  // A file that could not be written is reported by the writer; the run's verdicts stand.
  static_cast<void>(tqs::WriteFailedPartsFile(mSettings->GetFailedPartsFilePath(), mFailedParts));
}

void Run::SetFrequenciesToFailedParts() {
  double frequencies[TQS_MaxModes];
  mFrequency.get_SFrequencies(frequencies);
  for (ZNS_Obj* o : mFailedParts) static_cast<TQS_FailedPart*>(o)->SetFrequencies(frequencies);
}

}  // namespace tqs
