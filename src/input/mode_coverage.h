// Which of the nodes an analysis uses each mode file gave a line: a file short of lines changes
// the verdicts without failing anything, so the analysis counts what it consumed and says so.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tqs {

class ModeCoverage {
 public:
  // The nodes the analysis will look for in every mode file; id 0, no node, is left out.
  void Use(std::vector<int> nodeIds);
  // A record of mode `sfid` for a node the analysis uses.
  void Saw(int sfid, int nodeId);
  // After the file of mode `sfid`: reports how many used nodes it gave no line, with the first
  // few ids, and `consequence`, what that means for the verdicts.
  void EndMode(int sfid, const std::string& file, std::string_view what,
               std::string_view consequence);

 private:
  static constexpr std::size_t kListed = 5;

  std::unordered_map<int, std::size_t> index_;
  std::vector<int> ids_;
  // The last mode that gave each used node a record.
  std::vector<int> seenIn_;
};

}  // namespace tqs
