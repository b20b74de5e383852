// Finding the node ids a file gives more than one line, and naming them.
#include "input/repeated_nodes.h"

#include <algorithm>

#include "text/diagnostics.h"

namespace tqs {

void RepeatedNodes::Line(int node, long line) {
  // Strictly rising ids cannot repeat, which spares Report the copy and the sort. An equal or
  // lower id clears the flag, even when it proves to be no repeat, as with 5, 9, 7.
  if (!lines_.empty() && node <= lines_.back().node) ascending_ = false;
  lines_.push_back({node, line});
}

void RepeatedNodes::Report(const std::string& path, std::string_view consequence) const {
  if (ascending_) return;
  std::vector<Entry> byNode = lines_;
  // Stable: the lines of one node stay in file order, the first of them first.
  std::stable_sort(byNode.begin(), byNode.end(),
                   [](const Entry& a, const Entry& b) { return a.node < b.node; });
  struct Repeat {
    int node;
    long first;
    long line;
  };
  std::vector<Repeat> repeats;
  // The inner loop stops on the first entry of the next node and the outer step moves past it,
  // making that entry the new `first`. With nodes 3, 7, 7, 9, 9, the 7s end with i at 3; the next
  // round has i = 4 and first = 3, the first 9.
  for (std::size_t i = 1; i < byNode.size(); ++i) {
    std::size_t first = i - 1;
    while (i < byNode.size() && byNode[i].node == byNode[first].node) {
      repeats.push_back({byNode[i].node, byNode[first].line, byNode[i].line});
      ++i;
    }
  }
  if (repeats.empty()) return;
  // Back to file order, so the warning stands at the earliest repeating line.
  std::sort(repeats.begin(), repeats.end(),
            [](const Repeat& a, const Repeat& b) { return a.line < b.line; });
  std::string listed;
  for (std::size_t i = 0; i < repeats.size() && i < kListed; ++i) {
    listed += (i > 0 ? ", " : "node ") + std::to_string(repeats[i].node) + " on lines " +
              std::to_string(repeats[i].first) + " and " + std::to_string(repeats[i].line);
  }
  const std::size_t count = repeats.size();
  ReportWarning(path, repeats.front().line,
                std::to_string(count) +
                    (count == 1 ? " line gives a node that has a line of its own"
                                : " lines give nodes that have a line of their own") +
                    " already (" + (count > kListed ? "the first: " : "") + listed + "); " +
                    std::string(consequence));
}

}  // namespace tqs
