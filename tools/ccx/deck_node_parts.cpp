// The element sets of a CalculiX deck read for the parts their nodes belong to.
#include "ccx/deck_node_parts.h"

#include <limits>
#include <map>
#include <set>
#include <unordered_map>

#include "text/deck_keywords.h"
#include "text/model_groups.h"

namespace tqs::cli {

namespace {

// The elements of a set with those of the sets it names.
void Collect(const deck::Deck& deck, const std::string& set,
             std::set<std::string, deck::NoCaseLess>& seen, std::vector<long>& elements) {
  // The name is recorded before its contents are followed, so sets that name each other cannot
  // recurse for ever and a set reached by two ways is read once. Names differing only in case
  // count as the same set.
  if (!seen.insert(set).second) return;
  const auto it = deck.elementSets.find(set);
  // A name without a set adds nothing and is no error, so a part may lack its body or leads set.
  if (it == deck.elementSets.end()) return;
  elements.insert(elements.end(), it->second.members.begin(), it->second.members.end());
  for (const std::string& inner : it->second.sets) Collect(deck, inner, seen, elements);
}

}  // namespace

std::optional<std::vector<TQS_NodePart>> NodePartsFromDeck(
    const std::string& deckPath, const std::vector<std::string>& designators, std::string& error) {
  const auto deck = deck::ReadDeck(deckPath, error, {.includes = true, .nodes = false});
  if (!deck) return std::nullopt;
  // The pointers refer to node lists inside `deck`, which must stay alive and unchanged while they
  // are used. If an element id occurs twice, the later one replaces the earlier.
  std::unordered_map<long, const std::vector<long>*> elementNodes;
  for (const deck::ElementBlock& block : deck->elementBlocks) {
    for (const deck::Element& e : block.elements) elementNodes[e.id] = &e.nodes;
  }
  // The ordered map yields the nodes in ascending order.
  std::map<long, std::size_t> owner;  // node → position in `designators`
  for (std::size_t part = 0; part < designators.size(); ++part) {
    for (const std::string& set :
         {groups::PartGroup(designators[part]), groups::LeadsGroup(designators[part])}) {
      std::set<std::string, deck::NoCaseLess> seen;
      std::vector<long> elements;
      Collect(*deck, set, seen, elements);
      for (const long e : elements) {
        const auto it = elementNodes.find(e);
        if (it == elementNodes.end()) continue;
        // emplace leaves an existing entry alone: a node first met in part 0 and again in part 2
        // stays with part 0.
        for (const long node : *it->second) owner.emplace(node, part);
      }
    }
  }
  std::vector<TQS_NodePart> nodes;
  nodes.reserve(owner.size());
  for (const auto& [node, part] : owner) {
    // Ids are long in the deck but int in the result; those outside 1 to the largest int are left
    // out, so the cast keeps the value.
    if (node > 0 && node <= std::numeric_limits<int>::max())
      nodes.push_back({static_cast<int>(node), designators[part]});
  }
  return nodes;
}

}  // namespace tqs::cli
