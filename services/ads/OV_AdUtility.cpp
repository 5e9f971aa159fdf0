/*
 * Passes the game's ad requests to the ad manager and its results back to the game. Requests take
 * the first unit of the matching format and go straight to the manager. Results return only after
 * Register has installed the forwarders, which raise OnRewardedAdWatched and
 * OnInterstitialAdWatched. The last interstitial placement is kept in shared state, because the
 * manager's interstitial event does not carry one.
 */
#include "services/ads/OV_AdUtility.h"

#include <memory>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "services/analytics/OV_AppTrackingAnalyticUtility.h"
#include "services/hub/Ostravane.h"

namespace Tarnwick::Ostravane::Production {

namespace {

// The first unit of a list; none (with a warning) when the list is empty.
const std::string* FirstUnit(const std::vector<AdInfo>& units, const char* operation) {
  // The pointer leads into the configuration's own list, so it is good only while that list is
  // unchanged.
  if (!units.empty()) return &units.front().id;
  Engine::Log::Warning(std::string("OV_AdUtility.") + operation + ": the ad configuration has no unit of that format");
  return nullptr;
}

}  // namespace

void OV_AdUtility::Add(EventSet& set, CallbackKey key, Callback callback) {
  // Without this test emplace would silently keep the old callback and drop the new one.
  if (set.count(key)) throw std::invalid_argument("OV_AdUtility: this callback is already subscribed");
  set.emplace(key, [callback = std::move(callback)](const std::string&) {
    if (callback) callback();
  });
}

void OV_AdUtility::RegisterAfterFirstSceneLoad(Engine::World& world) {
  // The handler needs its own id to unsubscribe, but the id exists only once Subscribe has
  // returned, so both share it through this pointer. The world is captured by reference and must
  // outlive the subscription.
  auto id = std::make_shared<Engine::SubscriptionId>(Engine::NO_SUBSCRIPTION);
  *id = world.SceneLoaded.Subscribe([&world, id](const std::string&) {
    world.SceneLoaded.Unsubscribe(*id);
    Register();
  });
}

void OV_AdUtility::Register() {
  // A second set of forwarders would raise every result twice.
  if (*_registered) return;
  *_registered = true;
  // The ad manager lives for the whole run, so these forwarders stay with it.
  auto& manager = Ostravane::AdManager();
  manager.OnRewardedVideoShowEvent().Subscribe(
      [](std::string unit, std::string from, AdResult result) { HandleRewardedAdShow(unit, from, result); });
  manager.OnInterstitialShowEvent().Subscribe(
      [](std::string unit, AdResult result) { HandleInterstitialAdShow(unit, result); });
}

void OV_AdUtility::HandleRewardedAdShow(const std::string& unitId, const std::string& from, AdResult result) {
  OnRewardedAdWatched.Raise(unitId, from, result);
}

// The placement is that of the latest ShowInterstitialAd call, even if this result belongs to an
// earlier one.
void OV_AdUtility::HandleInterstitialAdShow(const std::string& unitId, AdResult result) {
  OnInterstitialAdWatched.Raise(unitId, *_interstitialPlacement, result);
}

bool OV_AdUtility::ShowInterstitialAd(const std::string& placement) {
  const auto& units = Ostravane::AdManagerConfig().InterstitialAdUnits;
  if (units.empty()) return false;
  const std::string id = units.front().id;
  auto& manager = Ostravane::AdManager();
  // Readiness is read before the show call, which may use up the ad. The ad is counted on this
  // answer, not on a confirmed show.
  const bool ready = manager.IsInterstitialReady(id);
  if (ready) OV_AppTrackingAnalyticUtility::SetInterstitialAdCount();
  *_interstitialPlacement = placement;
  // The request goes out even when no ad is ready. The placement is stored first so that a result
  // raised during this call already finds it.
  manager.ShowInterstitialAd(id, placement);
  return ready;
}

bool OV_AdUtility::IsInterstitialReady() {
  const auto* id = FirstUnit(Ostravane::AdManagerConfig().InterstitialAdUnits, "IsInterstitialReady");
  return id && Ostravane::AdManager().IsInterstitialReady(*id);
}

bool OV_AdUtility::ShowRewardedAd(const std::string& from, const std::string& placement) {
  const auto* found = FirstUnit(Ostravane::AdManagerConfig().RewardedAdUnits, "ShowRewardedAd");
  if (!found) return false;
  // Copied so that the id no longer depends on the configuration list during the manager calls
  // below.
  const std::string id = *found;
  auto& manager = Ostravane::AdManager();
  const bool ready = manager.HasRewardedVideo(id);
  if (ready) OV_AppTrackingAnalyticUtility::SetRewardedAdCount();
  manager.ShowRewardedVideo(id, from, placement);
  return ready;
}

bool OV_AdUtility::HasRewardedVideo() {
  const auto* id = FirstUnit(Ostravane::AdManagerConfig().RewardedAdUnits, "HasRewardedVideo");
  return id && Ostravane::AdManager().HasRewardedVideo(*id);
}

void OV_AdUtility::ShowBanner() {
  if (const auto* id = FirstUnit(Ostravane::AdManagerConfig().BannerAdUnits, "ShowBanner"))
    Ostravane::AdManager().ShowBanner(*id);
}

void OV_AdUtility::HideBanner() {
  if (const auto* id = FirstUnit(Ostravane::AdManagerConfig().BannerAdUnits, "HideBanner"))
    Ostravane::AdManager().HideBanner(*id);
}

}  // namespace Tarnwick::Ostravane::Production
