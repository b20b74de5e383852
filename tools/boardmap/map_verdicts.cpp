// The last run's verdicts put on the parts of the board map.
#include "boardmap/map_verdicts.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace tqs::cli {

void AttachVerdicts(BoardPicture& picture, const std::vector<PartVerdict>& verdicts) {
  std::unordered_map<std::string, const PartVerdict*> first;
  // emplace leaves an existing key alone, so the first record of a designator wins. The pointers
  // refer into `verdicts`.
  for (const PartVerdict& v : verdicts) first.emplace(v.refdes, &v);

  std::unordered_set<std::string> drawn;
  for (MapPart& part : picture.parts) {
    drawn.insert(part.refdes);
    const auto found = first.find(part.refdes);
    if (found == first.end()) continue;
    part.severity = found->second->severity;
    part.modes = found->second->modes;
  }
  // This walks the records, not the map, so repeated records of an undrawn part are all kept, in
  // their order.
  for (const PartVerdict& v : verdicts) {
    if (drawn.count(v.refdes) == 0) picture.undrawn.push_back(v);
  }
}

}  // namespace tqs::cli
