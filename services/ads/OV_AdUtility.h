// The game's facade to the ads: always the first unit of each format of the active configuration,
// the ads found ready counted for the ad goals, and the ad manager's result events turned into
// two of its own.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/StaticState.h"
#include "services/ads/AdResult.h"

namespace Engine {
class World;
}

namespace Tarnwick::Ostravane::Production {

class OV_AdUtility {
 public:
  using Callback = std::function<void()>;
  // Subscribed callbacks are told apart by a key the subscriber chooses (a callable has no
  // identity of its own here).
  using CallbackKey = const void*;

  static inline Engine::StaticEvent<std::string, std::string, AdResult> OnRewardedAdWatched{};
  static inline Engine::StaticEvent<std::string, std::string, AdResult> OnInterstitialAdWatched{};

  // True when an ad was ready, not that one was shown (the gap may still hold it back).
  static bool ShowInterstitialAd(const std::string& placement);
  static bool IsInterstitialReady();
  // True when an ad was ready; its outcome arrives later through OnRewardedAdWatched.
  static bool ShowRewardedAd(const std::string& from, const std::string& placement);
  static bool HasRewardedVideo();
  static void ShowBanner();
  static void HideBanner();
  static void HandleRewardedAdShow(const std::string& unitId, const std::string& from, AdResult result);
  static void HandleInterstitialAdShow(const std::string& unitId, AdResult result);
  static void Log(const std::string&, int) {}

  // Subscribing one key twice to one event throws std::invalid_argument.
  static void AddRewardedStarted(CallbackKey key, Callback callback) { Add(*_rwStartEventSet, key, std::move(callback)); }
  static void RemoveRewardedStarted(CallbackKey key) { _rwStartEventSet->erase(key); }
  static void AddRewardedClosed(CallbackKey key, Callback callback) { Add(*_rwCloseEventSet, key, std::move(callback)); }
  static void RemoveRewardedClosed(CallbackKey key) { _rwCloseEventSet->erase(key); }
  static void AddInterstitialStarted(CallbackKey key, Callback callback) { Add(*_intStartEventSet, key, std::move(callback)); }
  static void RemoveInterstitialStarted(CallbackKey key) { _intStartEventSet->erase(key); }
  static void AddInterstitialClosed(CallbackKey key, Callback callback) { Add(*_intCloseEventSet, key, std::move(callback)); }
  static void RemoveInterstitialClosed(CallbackKey key) { _intCloseEventSet->erase(key); }

  // Installs the forwarders from the ad manager once `world` has loaded its first scene.
  static void RegisterAfterFirstSceneLoad(Engine::World& world);
  // Installs them now (once per run).
  static void Register();

  static const std::string& InterstitialPlacement() { return *_interstitialPlacement; }

 private:
  using EventSet = std::map<CallbackKey, std::function<void(const std::string&)>>;
  static void Add(EventSet& set, CallbackKey key, Callback callback);

  static inline Engine::StaticField<std::string> _interstitialPlacement{};
  static inline Engine::StaticField<bool> _registered{false};
  static inline Engine::StaticField<EventSet> _rwStartEventSet{}, _rwCloseEventSet{}, _intStartEventSet{},
      _intCloseEventSet{};
};

}  // namespace Tarnwick::Ostravane::Production
