/*
 * Builds the boot scene's object tree and copies the service settings into it. Each value is read
 * by a dotted path with a fallback beside it, so the scene is built in full even from sparse
 * settings. Ad units go through AdUnits and AdConfig, and the rest is read straight into the hub's
 * fields. Parents are created before their children because a child is given its parent's
 * transform at creation. The hub gets handles to its remote config manager and web view once those
 * exist, and the bootstrapper comes after the hub is complete.
 */
#include "content/frame/BootScene.h"

#include "content/Content.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/frame/GameProgressHooks.h"
#include "sdk/adapters/Adapters.h"
#include "services/analytics/InGameAnalyticsProvider.h"
#include "services/analytics/TouchTrackingManager.h"
#include "services/ads/OV_AdUtility.h"
#include "services/hub/Ostravane.h"
#include "services/hub/OstravaneInitializer.h"
#include "services/hub/OstravaneUtilityManager.h"
#include "services/platform/PixelWebView.h"
#include "services/remoteconfig/RCManager.h"

namespace Content {

namespace {

using namespace Tarnwick::Ostravane::Production;

// Units keep the order of the settings list. A missing node or one that is no array gives an empty
// list, and entries that are not objects are dropped. An object that lacks a field still counts:
// {"name": "a"} becomes a unit named a with an empty id.
std::vector<AdInfo> AdUnits(const Sdk::Settings::ServicesSettings& s, const std::string& path) {
  std::vector<AdInfo> units;
  // The loader has refused a unit that is not {"name": text, "id": text}; settings made another
  // way still never throw here.
  const auto text = [](const nlohmann::json& unit, const char* key) {
    // The type is checked before get, which throws on a value that is not text.
    const auto it = unit.find(key);
    return it != unit.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  if (const auto* list = s.Node(path); list && list->is_array())
    for (const auto& unit : *list)
      if (unit.is_object()) units.emplace_back(text(unit, "name"), text(unit, "id"));
  return units;
}

// The path is a prefix, so one layout serves both platforms: "serviceLayer.iosAdManagerConfig"
// reads its key from "serviceLayer.iosAdManagerConfig.sdkKey".
AdManagerConfig AdConfig(const Sdk::Settings::ServicesSettings& s, const std::string& path) {
  AdManagerConfig config;
  config.SDKKey = s.Text(path + ".sdkKey", "");
  config.InterstitialAdUnits = AdUnits(s, path + ".interstitialAdUnits");
  config.RewardedAdUnits = AdUnits(s, path + ".rewardedAdUnits");
  config.RichMediaAdUnits = AdUnits(s, path + ".richMediaAdUnits");
  config.BannerAdUnits = AdUnits(s, path + ".bannerAdUnits");
  return config;
}

}  // namespace

void BuildBootScene(Engine::World& world) {
  // The hub's authored values live with the adapters' settings (content/data/services.json).
  const auto& settings = Sdk::Adapters::Current().Settings();
  // The hooks are set before any component of this scene is created.
  AnalyticBindings::InGameAnalyticsProvider::SetHooks(std::make_shared<Game::Scripts::Controllers::GameProgressHooks>());
  auto& services = world.CreateObject("Services");
  services.AddComponent<OstravaneUtilityManager>();
  services.AddComponent<TouchTrackingManager>();
  auto& hubObject = world.CreateObject("OstravaneHub", &services.GetTransform());
  auto& hub = hubObject.AddComponent<Ostravane>();
  // Both platform configs are filled on every platform; no choice between them is made here.
  hub.AndroidAdManagerConfig = AdConfig(settings, "serviceLayer.androidAdManagerConfig");
  hub.IOSAdManagerConfig = AdConfig(settings, "serviceLayer.iosAdManagerConfig");
  auto& tracking = hub.AppTrackingManagerConfig;
  tracking.appToken = settings.Text("serviceLayer.appTracking.appToken", "");
  tracking.environment = settings.Text("serviceLayer.appTracking.environment", "production");
  tracking.interstitialEventId = settings.Text("serviceLayer.appTracking.interstitialEventId", "");
  tracking.interstitialOppEventId = settings.Text("serviceLayer.appTracking.interstitialOppEventId", "");
  tracking.rewardedEventId = settings.Text("serviceLayer.appTracking.rewardedEventId", "");
  tracking.rewardedOppEventId = settings.Text("serviceLayer.appTracking.rewardedOppEventId", "");
  tracking.ucsId = settings.Text("serviceLayer.appTracking.ucsId", "");
  auto& goals = hub.OV_AppTrackingConfig;
  goals.AdGoal1ID = settings.Text("serviceLayer.adGoals.adGoal1Id", "");
  goals.AdGoal2ID = settings.Text("serviceLayer.adGoals.adGoal2Id", "");
  goals.AdGoal3ID = settings.Text("serviceLayer.adGoals.adGoal3Id", "");
  goals.RemoteConfigToken = settings.Text("serviceLayer.adGoals.remoteConfigToken", "");
  // The cast drops the fraction: 2.9 becomes 2.
  goals.InterstitialPoint = static_cast<int>(settings.Number("serviceLayer.adGoals.interstitialPoint", 0));
  goals.RewardedPoint = static_cast<int>(settings.Number("serviceLayer.adGoals.rewardedPoint", 0));
  // Whole numbers are taken in file order and anything else is skipped: [1, 2.5, "3", 4] gives 1
  // and 4.
  if (const auto* thresholds = settings.Node("serviceLayer.adGoals.goalThresholds"); thresholds && thresholds->is_array())
    for (const auto& t : *thresholds)
      if (t.is_number_integer()) goals.GoalThresholdArray.push_back(t.get<int>());
  // Filled by position: the Apple id must come first and the application identifier second.
  hub.RatingSystemConfig = {settings.Text("serviceLayer.rating.appleAppID", ""),
                            settings.Text("serviceLayer.applicationIdentifier", "")};
  // The fallback of -1 stands for no build number, so 0 still counts as a real one. Below 0 the
  // hub keeps the data it was created with.
  if (const int build = static_cast<int>(settings.Number("serviceLayer.buildNumber", -1)); build >= 0) {
    EditorRetrievedData data;
    data.SetBuildNumber(build);
    hub._editorRetrievedData = data;
  }
  auto& rc = world.CreateObject("RCManager", &hubObject.GetTransform()).AddComponent<RCManager>();
  rc._acceptableDelayTimeForFetchingConfig = static_cast<float>(settings.Number("remoteConfig.graceDelaySeconds", 2.0));
  rc._tryFetchingAgainOnFailCount = static_cast<int>(settings.Number("remoteConfig.retriesOnFailure", 5));
  // The hub reaches the manager through this handle, so it is set here where both objects are at
  // hand.
  hub._rCManager = Engine::Handle<RCManager>(&rc);
  auto& pixel = world.CreateObject("PixelWebView", &hubObject.GetTransform()).AddComponent<PixelWebView>();
  hub._pixelWebView = Engine::Handle<PixelWebView>(&pixel);

  // No parent is passed, so the bootstrapper stays outside the Services tree.
  auto& boot = world.CreateObject("OstravaneInitializer").AddComponent<OstravaneInitializer>();
  boot._mainSceneName = MAIN_SCENE;
  OV_AdUtility::RegisterAfterFirstSceneLoad(world);
}

}  // namespace Content
