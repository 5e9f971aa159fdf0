// Picking the bucket a value falls in, over thresholds in ascending order: the last threshold at
// or below the value; nothing below the first.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Tarnwick::Ostravane::Production {

inline std::optional<std::size_t> BucketIndex(const std::vector<int>& thresholds, int value) {
  if (thresholds.empty()) return std::nullopt;
  if (value >= thresholds.back()) return thresholds.size() - 1;
  for (std::size_t i = 0; i < thresholds.size(); ++i)
    if (thresholds[i] > value) return i == 0 ? std::nullopt : std::optional<std::size_t>(i - 1);
  return std::nullopt;
}

inline std::optional<std::string> BucketKey(int value, const std::vector<std::pair<std::string, int>>& dimension) {
  std::vector<int> thresholds;
  for (const auto& entry : dimension) thresholds.push_back(entry.second);
  if (auto i = BucketIndex(thresholds, value)) return dimension[*i].first;
  return std::nullopt;
}

}  // namespace Tarnwick::Ostravane::Production
