// Reading the last run's verdicts for the board map and putting them on its parts.
#include "boardmap/map_verdicts.h"

#include <unordered_map>
#include <unordered_set>

#include "text/files.h"
#include "tqsolver/host.h"
#include "verdicts/reading_settings.h"
#include "verdicts/solver_session.h"

namespace tqs::cli {

std::vector<PartVerdict> ReadFailedParts(const ReadableFailedParts& source) {
  const RestoredSettings restore;
  SetSettingsForReading(source);

  SolverRequest request;
  request.calculate = false;
  return RunSolver(request).parts;
}

void AttachVerdicts(BoardPicture& picture, const std::vector<PartVerdict>& verdicts) {
  std::unordered_map<std::string, const PartVerdict*> first;
  for (const PartVerdict& v : verdicts) first.emplace(v.refdes, &v);

  std::unordered_set<std::string> drawn;
  for (MapPart& part : picture.parts) {
    drawn.insert(part.refdes);
    const auto found = first.find(part.refdes);
    if (found == first.end()) continue;
    part.severity = found->second->severity;
    part.modes = found->second->modes;
  }
  for (const PartVerdict& v : verdicts) {
    if (drawn.count(v.refdes) == 0) picture.undrawn.push_back(v);
  }
}

}  // namespace tqs::cli
