// The built-in values of the remote configuration, read on first use from the first asset found
// under "RCDefault/" in the content folder. Without one the values of a new record stand, and
// that is said once, so every read still answers.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/StaticState.h"

namespace Tarnwick::Ostravane::Production {

struct RCDefaultValuesData {
  std::vector<int> InterstitalRequestGaps{6, 16, 36, 61};
  std::vector<int> RewardedRequestGaps{6, 16, 36, 61};
  int InterstitialShowGap = 30;
  bool IsMopubEnabled = true;
};

class RCDefaultValues {
 public:
  static constexpr const char* RESOURCE_PATH = "RCDefault/";

  static int InterstitialShowGap();
  static void SetInterstitialShowGap(int seconds);
  static std::vector<int> InterstitialRequestGaps();
  static std::vector<int> RewardedRequestGaps();
  static bool IsMopubEnabled();

  static const RCDefaultValuesData& Data();
  // The asset of `folder` (the first *.json by name); a field that is missing or of the wrong
  // type keeps its default, with a warning naming the file.
  static RCDefaultValuesData LoadFrom(const std::filesystem::path& folder);

 private:
  static RCDefaultValuesData& Loaded();
  static inline Engine::StaticField<bool> _loaded{false};
  static inline Engine::StaticField<RCDefaultValuesData> _data{};
};

}  // namespace Tarnwick::Ostravane::Production
