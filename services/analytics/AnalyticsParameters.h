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
  // Adds the key only when it is not there yet: the caller's own value wins.
  bool SetIfMissing(const std::string& key, ParameterValue value) {
    if (Find(key)) return false;
    _items.emplace_back(key, std::move(value));
    return true;
  }
  bool Remove(const std::string& key) {
    for (auto it = _items.begin(); it != _items.end(); ++it)
      if (it->first == key) {
        _items.erase(it);
        return true;
      }
    return false;
  }
  const std::vector<std::pair<std::string, ParameterValue>>& Items() const { return _items; }
  std::size_t Size() const { return _items.size(); }

 private:
  std::vector<std::pair<std::string, ParameterValue>> _items;
};

// A send that waits for the services keeps using the caller's map frames later (and its repair
// removes null keys from it, which the caller sees), so both share the map.
using SharedParameters = std::shared_ptr<ParameterMap>;

inline SharedParameters MakeParameters(std::initializer_list<std::pair<std::string, ParameterValue>> items = {}) {
  return std::make_shared<ParameterMap>(items);
}

}  // namespace Tarnwick::Ostravane
