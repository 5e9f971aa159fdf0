// The in-app rating: the platform's review flow on request of the game, or the store page.
// Whether the platform shows its review sheet is its own decision; only errors are logged.
#pragma once

#include <string>

#include "engine/core/Routine.h"

namespace Tarnwick::Ostravane::Production {

struct RatingSystemConfig {
  std::string appleAppID;             // the other platform's store id; unused here
  std::string applicationIdentifier;  // this application's id in the store address
};

class IRatingSystem {
 public:
  virtual ~IRatingSystem() = default;
  virtual void Rate() = 0;
  virtual void OpenRatePage() = 0;
};

class RatingSystem final : public IRatingSystem {
 public:
  static constexpr const char* STORE_ADDRESS = "market://details?id={0}&reviewId=0";

  explicit RatingSystem(RatingSystemConfig config);
  // Runs on the hub; without a hub there is nothing to run it on and nothing happens.
  void Rate() override;
  void OpenRatePage() override;
  const RatingSystemConfig& Config() const { return _config; }

 private:
  static Engine::Routine Review();
  RatingSystemConfig _config;
};

}  // namespace Tarnwick::Ostravane::Production
