// Counting the used nodes each mode file left out.
#include "input/mode_coverage.h"

#include <algorithm>

#include "text/diagnostics.h"

namespace tqs {

void ModeCoverage::Use(std::vector<int> nodeIds) {
  // Ascending, so that the ids a message lists are the same on every machine.
  std::sort(nodeIds.begin(), nodeIds.end());
  index_.clear();
  ids_.clear();
  for (const int id : nodeIds) {
    // The slot is the size before the push, so index_ and ids_ agree, and a repeated id fails to
    // emplace. {7, 0, 3, 7} gives ids_ {3, 7}, with 3 at slot 0 and 7 at slot 1.
    if (id != 0 && index_.emplace(id, ids_.size()).second) ids_.push_back(id);
  }
  // Zero means not seen yet, so mode numbers must not be 0.
  seenIn_.assign(ids_.size(), 0);
}

void ModeCoverage::Saw(int sfid, int nodeId) {
  // Marks are overwritten, never cleared between modes, so EndMode must run before the next mode's
  // records arrive.
  if (const auto it = index_.find(nodeId); it != index_.end()) seenIn_[it->second] = sfid;
}

void ModeCoverage::EndMode(int sfid, const std::string& file, std::string_view what,
                           std::string_view consequence) {
  std::size_t missing = 0;
  std::string first;
  for (std::size_t i = 0; i < ids_.size(); ++i) {
    if (seenIn_[i] == sfid) continue;
    // Every missing node is counted, but only the first kListed ids are named.
    if (++missing <= kListed) first += (missing > 1 ? ", " : "") + std::to_string(ids_[i]);
  }
  if (missing == 0) return;
  ReportWarning(file, 0,
                std::to_string(missing) + " of the " + std::to_string(ids_.size()) + " nodes " +
                    std::string(what) + (missing == 1 ? " has" : " have") +
                    " no line in this file (" + (missing > kListed ? "the first: " : "") + first +
                    "); " + std::string(consequence));
}

}  // namespace tqs
