// NodeOwners: the part each mesh node's body belongs to, from the analysis directory's
// node_parts.txt, for the analyses that take a part's body nodes from the mesh (the host's
// node-owner setting) instead of from the part's box.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class TQS_Component;

namespace tqs {

class NodeOwners {
 public:
  // Reads `file` and finds each designator among `parts` (the first part of a name takes its
  // nodes). Empty, with an error reported naming the file and the commands that write it, when
  // the file cannot be read; a designator that no part has is reported once, and its nodes belong
  // to no part.
  static std::optional<NodeOwners> Load(const std::string& file,
                                        const std::vector<const TQS_Component*>& parts);

  // The position in `parts` of the part whose body holds the node, or -1.
  int OwnerOf(int node) const {
    const auto it = owner_.find(node);
    return it == owner_.end() ? -1 : it->second;
  }

 private:
  std::unordered_map<int, int> owner_;
};

}  // namespace tqs
