// Analytics parameters: insertion-ordered maps from a key to a string, a 32- or 64-bit integer,
// a float, a double, a bool or null. The order callers add keys is the order services get them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Tarnwick::Ostravane {

using ParameterValue = std::variant<std::monostate, std::string, std::int32_t, std::int64_t, float, double, bool>;

class ParameterMap {
 public:
  ParameterMap() = default;
  ParameterMap(std::initializer_list<std::pair<std::string, ParameterValue>> items) {
    for (auto& item : items) Set(item.first, item.second);
  }
  // Replaces the value of an existing key in place, otherwise appends.
  void Set(const std::string& key, ParameterValue value) {
    for (auto& item : _items)
      if (item.first == key) {
        item.second = std::move(value);
        return;
      }
    _items.emplace_back(key, std::move(value));
  }
  const ParameterValue* Find(const std::string& key) const {
    for (auto& item : _items)
      if (item.first == key) return &item.second;
    return nullptr;
  }
  const std::vector<std::pair<std::string, ParameterValue>>& Items() const { return _items; }
  std::size_t Size() const { return _items.size(); }

 private:
  std::vector<std::pair<std::string, ParameterValue>> _items;
};

// FIXME: smallest body until analytics lands
using SharedParameters = std::shared_ptr<ParameterMap>;

}  // namespace Tarnwick::Ostravane
