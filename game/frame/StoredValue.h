// Reading stored numbers into the range the game can use. A value of the wrong type or out of
// range is repaired once: one warning names the key, the original text is kept under
// "<key>.unreadable", and the repaired value replaces it, so the game plays on and nothing the
// player had is lost without a trace.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Game::Scripts::Helpers {

// The stored int under `key`; `def` when absent (or no store is bound). A value below `min`, or a
// value of another type, is replaced by `repaired()`.
int ReadStoredInt(std::string_view key, int def, int min, const std::function<int()>& repaired);

// The suffix of the key that keeps a repaired value's original text.
inline constexpr const char* UNREADABLE_SUFFIX = ".unreadable";

}  // namespace Game::Scripts::Helpers
