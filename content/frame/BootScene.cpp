#include "content/frame/BootScene.h"

#include "content/Content.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "sdk/adapters/Adapters.h"
#include "services/hub/Ostravane.h"
#include "services/hub/OstravaneInitializer.h"
#include "services/hub/OstravaneUtilityManager.h"
#include "services/platform/PixelWebView.h"
#include "services/remoteconfig/RCManager.h"

namespace Content {

namespace {

using namespace Tarnwick::Ostravane::Production;

AdManagerConfig AdConfig(const Sdk::Settings::ServicesSettings& s, const std::string& path) {
  return {s.Text(path + ".sdkKey", ""), s.Text(path + ".interstitialUnit", ""), s.Text(path + ".rewardedUnit", ""),
          s.Text(path + ".bannerUnit", "")};
}

}  // namespace

void BuildBootScene(Engine::World& world) {
  // The hub's authored values live with the adapters' settings (content/data/services.json).
  const auto& settings = Sdk::Adapters::Current().Settings();
  auto& services = world.CreateObject("Services");
  services.AddComponent<OstravaneUtilityManager>();
  auto& hubObject = world.CreateObject("OstravaneHub", &services.GetTransform());
  auto& hub = hubObject.AddComponent<Ostravane>();
  hub.AndroidAdManagerConfig = AdConfig(settings, "serviceLayer.androidAdManagerConfig");
  hub.IOSAdManagerConfig = AdConfig(settings, "serviceLayer.iosAdManagerConfig");
  hub.AppTrackingManagerConfig = {settings.Text("serviceLayer.appTracking.appToken", ""),
                                  settings.Text("serviceLayer.appTracking.environment", "production")};
  hub.RatingSystemConfig = {settings.Text("serviceLayer.rating.appleAppID", ""),
                            settings.Text("serviceLayer.applicationIdentifier", "")};
  if (const int build = static_cast<int>(settings.Number("serviceLayer.buildNumber", -1)); build >= 0) {
    EditorRetrievedData data;
    data.SetBuildNumber(build);
    hub._editorRetrievedData = data;
  }
  auto& rc = world.CreateObject("RCManager", &hubObject.GetTransform()).AddComponent<RCManager>();
  hub._rCManager = Engine::Handle<RCManager>(&rc);
  auto& pixel = world.CreateObject("PixelWebView", &hubObject.GetTransform()).AddComponent<PixelWebView>();
  hub._pixelWebView = Engine::Handle<PixelWebView>(&pixel);

  auto& boot = world.CreateObject("OstravaneInitializer").AddComponent<OstravaneInitializer>();
  boot._mainSceneName = MAIN_SCENE;
}

}  // namespace Content
