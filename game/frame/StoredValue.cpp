/*
 * Looks a whole number up in the bound prefs store and repairs it in place when it cannot be used.
 * The order matters: the old value is turned into text and set aside before SetInt writes over the
 * same key.
 */
#include "game/frame/StoredValue.h"

#include <algorithm>
#include <limits>
#include <variant>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/prefs/KeptAside.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"

namespace Game::Scripts::Helpers {

namespace {

// A value that is neither int nor float has to be a string, or std::get throws.
std::string TextOf(const Engine::PrefsStore::Value& value) {
  if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) return Engine::NumberFormat::Shortest(*f);
  return std::get<std::string>(value);
}

}  // namespace

int ReadStoredInt(std::string_view key, int def, int min, const std::function<int()>& repaired) {
  Engine::PrefsStore* store = Engine::Prefs::Bound();
  if (!store) return def;
  const auto entry = store->Find(key);
  if (!entry) return def;
  const int* stored = std::get_if<int>(&entry->value);
  if (entry->type == Engine::PrefsStore::ValueType::Int && stored && *stored >= min) return *stored;

  // The result is not checked against `min`: with min 0, a repaired -1 would be stored and then
  // repaired again on the next read.
  const int value = repaired();
  const std::string original = TextOf(entry->value);
  const std::string aside = Engine::KeepAside(std::string(key) + UNREADABLE_SUFFIX, original);
  const std::string problem = stored ? "is below " + std::to_string(min) : "is not a whole number";
  Engine::Log::Warning("Stored value \"" + std::string(key) + "\" (" + Engine::PrefsStore::TypeName(entry->type) + " " +
                       original + ") " + problem + "; using " + std::to_string(value) + ", the original is kept under \"" +
                       aside + "\"");
  store->SetInt(key, value);
  return value;
}

}  // namespace Game::Scripts::Helpers
