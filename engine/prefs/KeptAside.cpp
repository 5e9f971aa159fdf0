/*
 * Walks a numbered series of keys in the bound store and writes only to a free one, so repeating a
 * call adds nothing.
 */
#include "engine/prefs/KeptAside.h"

#include "engine/prefs/Prefs.h"

namespace Engine {

std::string KeepAside(std::string_view seriesKey, std::string_view text) {
  for (int n = 1;; ++n) {
    const std::string key = n == 1 ? std::string(seriesKey) : std::string(seriesKey) + "." + std::to_string(n);
    if (!Prefs::HasKey(key)) {
      Prefs::SetString(key, text);
      return key;
    }
    if (Prefs::GetString(key, "") == text) return key;
  }
}

}  // namespace Engine
