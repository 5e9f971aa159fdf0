// The store as game code sees it: static calls that reach the store of the current world.
// The world binds its store when it starts and unbinds it when it ends; main thread only.
#pragma once

#include <string>
#include <string_view>

namespace Engine {

class PrefsStore;

class Prefs {
 public:
  // nullptr unbinds. A store that is destroyed while bound unbinds itself.
  static void Bind(PrefsStore* store);
  static PrefsStore* Bound();

  // Without a bound store these assert; with asserts compiled out they answer the defaults and
  // change nothing.
  static int GetInt(std::string_view key, int def = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float def = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string def = "");
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Flushes the bound store; true when everything set so far is on disk.
  static bool Save();
};

}  // namespace Engine
