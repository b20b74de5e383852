// NodeIdSet: the node ids an analysis takes records of, asked once per line of a mode file; a
// bitmap over the ids' range when they are dense enough, as mesh ids are, else a sorted list.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tqs {

class NodeIdSet {
 public:
  explicit NodeIdSet(std::vector<int> ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    if (ids.empty()) return;
    first_ = ids.front();
    const std::int64_t span = static_cast<std::int64_t>(ids.back()) - first_ + 1;
    // A bit per id of the range, as long as that is not much more than a list of the ids.
    if (span <=
        std::max<std::int64_t>(std::int64_t{64} * static_cast<std::int64_t>(ids.size()), 1 << 16)) {
      bits_.assign(static_cast<std::size_t>(span), false);
      for (const int id : ids) bits_[static_cast<std::size_t>(id - first_)] = true;
    } else {
      sorted_ = std::move(ids);
    }
  }

  bool Contains(int id) const {
    if (!bits_.empty()) {
      const std::int64_t at = static_cast<std::int64_t>(id) - first_;
      return at >= 0 && at < static_cast<std::int64_t>(bits_.size()) &&
             bits_[static_cast<std::size_t>(at)];
    }
    return std::binary_search(sorted_.begin(), sorted_.end(), id);
  }

 private:
  std::int64_t first_ = 0;
  std::vector<bool> bits_;
  std::vector<int> sorted_;
};

}  // namespace tqs
