// The store's values in memory: what the game reads and writes between flushes, and which keys
// the next flush must write or delete.
#include <cmath>
#include <string>
#include <variant>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"

namespace Engine {

int PrefsStore::GetInt(std::string_view key, int def) const {
  auto it = _values.find(key);
  if (it == _values.end()) return def;
  // get_if gives null when the key holds another type, so a key stored as the float 0.5 answers
  // `def` here and is not converted.
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : def;
}

float PrefsStore::GetFloat(std::string_view key, float def) const {
  auto it = _values.find(key);
  if (it == _values.end()) return def;
  const float* value = std::get_if<float>(&it->second);
  return value ? *value : def;
}

std::string PrefsStore::GetString(std::string_view key, std::string def) const {
  auto it = _values.find(key);
  if (it == _values.end()) return def;
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : def;
}

std::optional<PrefsStore::Entry> PrefsStore::Find(std::string_view key) const {
  auto it = _values.find(key);
  if (it == _values.end()) return std::nullopt;
  // The variant's index is cast straight to the enum: a stored float has index 1, which is
  // ValueType::Float. Reordering either list alone would mislabel entries without a compile error.
  return Entry{it->first, static_cast<ValueType>(it->second.index()), it->second};
}

// The typed setters all end here. The lookup works on the view itself, and an existing entry is
// assigned in place, so its old type goes with its old value.
void PrefsStore::Set(std::string_view key, Value value) {
  auto it = _values.find(key);
  if (it == _values.end()) {
    _values.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  // Marked even when the new value equals the old one. A set holds the key once however often it
  // changes between flushes.
  _dirty.emplace(key);
}

void PrefsStore::SetInt(std::string_view key, int value) { Set(key, value); }

void PrefsStore::SetFloat(std::string_view key, float value) {
  // Checked before Set, so a refused value leaves the earlier value and the pending changes as
  // they were.
  if (!std::isfinite(value)) {
    Log::Error(fmt::format("the store refused {} for '{}': only finite floats can be stored",
                           value, key));
    return;
  }
  Set(key, value);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

bool PrefsStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void PrefsStore::DeleteKey(std::string_view key) {
  // Memory holds everything the file holds plus what is pending, so a key absent here is absent
  // there too, or its deletion is already pending.
  auto it = _values.find(key);
  if (it == _values.end()) return;
  _values.erase(it);
  // A key in `_dirty` but not in `_values` stands for a pending deletion: SetInt("a", 1) then
  // DeleteKey("a") leaves exactly that.
  _dirty.emplace(key);
}

void PrefsStore::DeleteAll() {
  _values.clear();
  // The flag covers every earlier change, so the single marks can go. Keys set afterwards are
  // marked anew: DeleteAll then SetInt("a", 1) leaves the flag on and only "a" dirty.
  _dirty.clear();
  _clearOnFlush = true;
}

std::vector<PrefsStore::Entry> PrefsStore::Dump() const {
  std::vector<Entry> entries;
  entries.reserve(_values.size());
  // The map already iterates in bytewise key order, which gives the promised order without a sort.
  for (const auto& [key, value] : _values) {
    entries.push_back(Entry{key, static_cast<ValueType>(value.index()), value});
  }
  return entries;
}

const char* PrefsStore::TypeName(ValueType type) {
  switch (type) {
    case ValueType::Int: return "int";
    case ValueType::Float: return "float";
    case ValueType::String: return "string";
  }
  return "?";
}

// The match is exact and case-sensitive, so "Int" answers nullopt. The names must stay the same as
// those TypeName gives.
std::optional<PrefsStore::ValueType> PrefsStore::ParseTypeName(std::string_view name) {
  if (name == "int") return ValueType::Int;
  if (name == "float") return ValueType::Float;
  if (name == "string") return ValueType::String;
  return std::nullopt;
}

}  // namespace Engine
