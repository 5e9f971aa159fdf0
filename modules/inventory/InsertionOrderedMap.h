// A map that keeps its entries in insertion order and never removes one: the inventory state and
// the item database iterate in the order things were added, which is also the stored order.
#pragma once

#include <cstddef>
#include <deque>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace Vesk::InventoryModule {

template <class K, class V>
class InsertionOrderedMap {
 public:
  using value_type = std::pair<const K, V>;
  // A deque, so that references to values stay valid while entries are added: callers keep the
  // live item map of an inventory while other inventories are created.
  using Storage = std::deque<value_type>;
  using iterator = typename Storage::iterator;
  using const_iterator = typename Storage::const_iterator;

  InsertionOrderedMap() = default;
  InsertionOrderedMap(const InsertionOrderedMap&) = default;
  InsertionOrderedMap(InsertionOrderedMap&&) noexcept = default;
  // By value and swap: the stored pairs have a const key and cannot be assigned one by one.
  InsertionOrderedMap& operator=(InsertionOrderedMap other) noexcept {
    _entries.swap(other._entries);
    _index.swap(other._index);
    return *this;
  }

  V* Find(const K& key) {
    auto it = _index.find(key);
    return it == _index.end() ? nullptr : &_entries[it->second].second;
  }
  const V* Find(const K& key) const {
    auto it = _index.find(key);
    return it == _index.end() ? nullptr : &_entries[it->second].second;
  }
  bool Contains(const K& key) const { return _index.count(key) > 0; }

  // Appends the entry unless the key is present; answers whether it was added.
  bool TryAdd(const K& key, V value) {
    if (Contains(key)) return false;
    _index.emplace(key, _entries.size());
    _entries.emplace_back(key, std::move(value));
    return true;
  }

  // The value under `key`; std::out_of_range when it is absent.
  V& At(const K& key) {
    if (V* value = Find(key)) return *value;
    throw std::out_of_range("key not found");
  }
  const V& At(const K& key) const {
    if (const V* value = Find(key)) return *value;
    throw std::out_of_range("key not found");
  }

  std::size_t Size() const { return _entries.size(); }
  bool Empty() const { return _entries.empty(); }

  iterator begin() { return _entries.begin(); }
  iterator end() { return _entries.end(); }
  const_iterator begin() const { return _entries.begin(); }
  const_iterator end() const { return _entries.end(); }

 private:
  Storage _entries;
  std::unordered_map<K, std::size_t> _index;
};

}  // namespace Vesk::InventoryModule
