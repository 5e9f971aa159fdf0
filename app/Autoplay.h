// The built-in player of --autoplay. It acts only through pointer input on the screen, as a person
// would: before each launch it taps the upgrade buttons it was asked to buy (in that order of
// priority, while one of them is affordable), then presses the play area, holds for the given
// time, releases, and taps the collect button of the game-over panel. How it picks among the
// affordable upgrades is its buy policy: the list's priority, the cheapest price shown, or the
// list in turn (waiting for the next one's price rather than skipping it). It reads the screen to
// decide (which buttons exist, which are enabled, whether the play area is covered); it never
// calls into the game to act.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace Engine {
class World;
}

namespace App {

enum class BuyPolicy {
  Priority,    // the first affordable upgrade of the list, again and again
  Cheapest,    // the affordable upgrade with the lowest price shown (list order breaks ties)
  RoundRobin,  // the list in turn: the next one when affordable, else save for it
};

// "priority", "cheapest" or "round-robin"; false for any other name.
bool BuyPolicyNamed(const std::string& name, BuyPolicy& policy);

struct AutoplayOptions {
  double hold = 2.5;             // seconds from the press to the release, unscaled
  std::vector<std::string> buy;  // "Height", "Helmet", "Earning", in priority order
  // Cheapest and RoundRobin choose among all three upgrades when the list is empty.
  BuyPolicy buyPolicy = BuyPolicy::Priority;
  // Instead of a fixed time, hold through the fall as a player who knows the game does: release
  // once the character's lowest bone would reach the top of the stack within `impactLead` seconds.
  bool holdUntilImpact = false;
  double impactLead = 0.1;
};

class Autoplay {
 public:
  // The controls it taps, named as the screens name them ("Parent/Control").
  static constexpr const char* UPGRADE_BUTTONS = "UpgradeButtons";  // + "/" + upgrade name
  static constexpr const char* COLLECT_BUTTON = "Success/Collect";
  static constexpr const char* RETRY_BUTTON = "Failed/Retry";
  // Where it presses to launch, in reference-screen pixels: the open middle of the play area.
  static constexpr float PLAY_X = 540.0f;
  static constexpr float PLAY_Y = 960.0f;
  // How long a started level settles (its screens mount and open) before the player acts.
  static constexpr double SETTLE_SECONDS = 0.4;
  // Six frames of the 60 Hz headless clock are exactly five physics steps.
  static constexpr long long HELD_FRAME_BLOCK = 6;

  Autoplay(Engine::World& world, AutoplayOptions options);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  int Launches() const { return _launches; }
  int Purchases() const { return _purchases; }
  int Collections() const { return _collections; }

 private:
  enum class State { WaitingForLevel, Settling, Buying, Holding, WaitingForPanel };

  void BeforeInput();
  void OnLevelStarted();
  // A press of the control's centre now and its release next frame; false when it cannot be pressed.
  bool TapControl(const std::string& path);
  bool TapIfEnabled(const std::string& path);
  bool Enabled(const std::string& path);
  // The price the upgrade's button shows; none when it shows no number.
  std::optional<int> ShownPrice(const std::string& type);
  // Cheapest and RoundRobin: the upgrade to buy now; none when it buys nothing more before this
  // launch.
  std::optional<std::string> NextPurchase();
  bool PlayAreaFree() const;
  // The hold through the fall: the character is about to meet the stack, or already has.
  bool ImpactNear() const;
  Engine::Vector2 PlayPoint() const;
  double Now() const;

  Engine::World& _world;
  AutoplayOptions _options;
  State _state = State::WaitingForLevel;
  double _since = 0;
  double _lastCall = 0;
  long long _heldFrames = 0;  // frames of this level waited for a covering ad
  bool _releasePending = false;
  Engine::Vector2 _releaseAt{0, 0};
  int _launches = 0, _purchases = 0, _collections = 0;
  size_t _turn = 0;  // RoundRobin: the index of the upgrade whose turn it is
  Engine::ScopedSubscription _beforeInput;
  Engine::ScopedSubscription _started;
};

}  // namespace App
