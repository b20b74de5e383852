// The whole-run benchmark's arithmetic, apart from its driver so that it is tested: the spread of
// repeated timings and the comma-separated lists of its options.
#pragma once

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

namespace tqs_bench {

// The smallest, the median and the largest of a set of timings.
struct Spread {
  double low = 0;
  double median = 0;
  double high = 0;
};

// Of an even count the median is the mean of the middle two. Nothing of an empty set.
inline Spread SpreadOf(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  const std::size_t half = v.size() / 2;
  const double median = v.size() % 2 == 1 ? v[half] : (v[half - 1] + v[half]) / 2;
  return {v.front(), median, v.back()};
}

// "1,8,16" as numbers; nothing when a word is not a whole positive number.
inline std::vector<int> ParseList(std::string_view text) {
  std::vector<int> values;
  for (;;) {
    const std::size_t comma = text.find(',');
    const std::string_view word = text.substr(0, comma);
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || value <= 0) return {};
    values.push_back(value);
    if (comma == std::string_view::npos) return values;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace tqs_bench
