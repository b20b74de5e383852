// The node-to-part file read for the parts of a run.
#include "analysis/common/node_owners.h"

#include <set>

#include "geometry/component.h"
#include "text/diagnostics.h"
#include "tqsolver/node_parts.h"

namespace tqs {

// Turns the node-to-part file into a map from mesh node to position in `parts`. Designators are
// indexed first, then each node is looked up by its designator. The stored numbers are positions,
// so they hold only for the order of the `parts` given here.
std::optional<NodeOwners> NodeOwners::Load(const std::string& file,
                                           const std::vector<const TQS_Component*>& parts) {
  const auto nodes = TQS_ReadNodePartsFile(file);
  if (!nodes) {
    ReportError(file, 0,
                "cannot be read, so no part has body nodes by the mesh (node owner 'mesh') and "
                "no part is judged; tqs solve, or tqs import-ccx with --deck, writes it");
    return std::nullopt;
  }
  std::unordered_map<std::string, int> position;
  for (std::size_t i = 0; i < parts.size(); ++i)
    position.emplace(parts[i]->GetRefdes(), static_cast<int>(i));
  NodeOwners owners;
  // A set, so that a designator naming many nodes gives one warning, in sorted order.
  std::set<std::string> unknown;
  for (const TQS_NodePart& n : *nodes) {
    const auto it = position.find(n.refdes);
    if (it == position.end()) {
      unknown.insert(n.refdes);
      continue;
    }
    // emplace keeps the first owner when a node is listed twice.
    owners.owner_.emplace(n.node, it->second);
  }
  for (const std::string& refdes : unknown) {
    ReportWarning(file, 0,
                  "names part " + refdes +
                      ", which the bounding-box file does not hold; its nodes belong to no part");
  }
  return owners;
}

}  // namespace tqs
