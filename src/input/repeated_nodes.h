// Node ids that a file gives more than one line: a model or mode file joined or written twice.
// The readers read every line as it stands, as they always have; this names the lines, so that a
// verdict that rests on one of two values does not change in silence.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tqs {

class RepeatedNodes {
 public:
  // A line of `node`, in the order of the file.
  void Line(int node, long line);
  // Reports on `path`, at the first repeating line, how many lines give a node that had a line
  // already, the first few with both lines, and `consequence`.
  void Report(const std::string& path, std::string_view consequence) const;

 private:
  static constexpr std::size_t kListed = 5;
  struct Entry {
    int node;
    long line;
  };
  std::vector<Entry> lines_;
  // Ids in strictly ascending order, as meshers write them, cannot repeat: no sort is needed.
  bool ascending_ = true;
};

}  // namespace tqs
