/*
 * Drives the boot as a chain of callbacks, each stage starting the next: OnCreate, the permission
 * routine, the remote configuration answer, the main scene's load, the start tracker's event. Each
 * link subscribes to the event it waits for before it triggers the work behind it, and the three
 * subscription ids hold what OnDestroy must still release. The country lookup runs beside the
 * chain and nothing here waits for it. Without a hub the chain stops early and the main scene is
 * not loaded from here.
 */
#include "services/hub/OstravaneInitializer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "services/ads/AdvertyInitializer.h"
#include "services/hub/BehaviourStartTracker.h"
#include "services/hub/BootTrace.h"
#include "services/hub/InvariantCulture.h"
#include "services/hub/Ostravane.h"
#include "services/hub/OstravaneLogger.h"
#include "services/platform/IPLocation.h"
#include "services/remoteconfig/RCManager.h"

namespace Tarnwick::Ostravane::Production {

namespace {

// Type names the program can be asked about at run time. The optional level framework is not
// part of this program, so nothing is known.
bool TypeExists(const std::string&) { return false; }

// Hands the name back as its own proof of existence; since TypeExists answers false, each lookup
// gives nullopt.
std::optional<std::string> FindType(const std::string& name) {
  if (TypeExists(name)) return name;
  return std::nullopt;
}

}  // namespace

void OstravaneInitializer::OnCreate() {
  // This object must outlive the boot scene, because OnSceneLoaded and OnTrackerStarted run on it
  // after the main scene has replaced that scene.
  Owner().DontDestroyOnLoad();
  UseInvariantCulture();
  IPLocation::FetchCountry(*this);
  Ostravane* hub = Ostravane::Instance();
  if (!hub) {
    OstravaneLogger::LogError("OstravaneInitializer", "No hub in the boot scene");
    return;
  }
  hub->InitializeAppTrackingManager();
  hub->InitializeAnalytics();
  hub->InitializePixel();
  RegisterAppAttribution();
  RequestATT([this] { OnPermissionComplete(); });
}

void OstravaneInitializer::RequestATT(std::function<void()> onComplete) {
  StartRoutine(PermissionRoutine(std::move(onComplete)));
}

// The callback is taken by value so that the routine's own frame owns it across the one-frame
// wait.
Engine::Routine OstravaneInitializer::PermissionRoutine(std::function<void()> onComplete) {
  co_await Engine::NextFrame();
  if (onComplete) onComplete();
}

void OstravaneInitializer::RegisterAppAttribution() { Ostravane::AppTrackingManager().RegisterAppAttribution(); }

void OstravaneInitializer::OnPermissionComplete() {
  AdvertyInitializer::Initialize();
  // Subscribed before InitializeRemoteConfig, so an answer raised during that call is not missed.
  _fetchingCompleted = RCManager::FetchingCompleted.Subscribe([this](bool success) { OnFetchingCompleted(success); });
  Ostravane* hub = Ostravane::Instance();
  if (!hub) return;
  hub->Initialize();
  hub->InitializeRemoteConfig();
}

// The success flag is ignored: a failed fetch loads the main scene just as a good one does.
// Unsubscribing first keeps a later fetch from loading the scene again.
void OstravaneInitializer::OnFetchingCompleted(bool) {
  RCManager::FetchingCompleted.Unsubscribe(_fetchingCompleted);
  _fetchingCompleted = Engine::NO_SUBSCRIPTION;
  auto& world = Owner().GetWorld();
  _sceneLoaded = world.SceneLoaded.Subscribe([this](const std::string& scene) { OnSceneLoaded(scene); });
  ProbeOptionalFramework();
  world.LoadScene(_mainSceneName);
}

void OstravaneInitializer::ProbeOptionalFramework() {
  _miniGameSystemType = FindType("Managers.MiniGameSystemManager");
  _levelManagerType = FindType("Managers.LevelManager");
  // The second set of names is tried only when the first gives no system type, and it replaces
  // both earlier results.
  if (!_miniGameSystemType) {
    _miniGameSystemType = FindType("MiniGameSystem.Managers.MiniGameSystemManager");
    _levelManagerType = FindType("MiniGameSystem.Managers.LevelManager");
    _microGameSystemType = FindType("MiniGameSystem.Managers.MicroGameSystemManager");
  }
  if (_miniGameSystemType && _levelManagerType)
    _isOldMGSystem = TypeExists(*_levelManagerType + "+SessionData");
  // A found framework would announce the main scene through its own start events; with none in
  // this program the start tracker does (OnSceneLoaded).
}

void OstravaneInitializer::OnSceneLoaded(const std::string& scene) {
  // Loads of other scenes leave the subscription in place until the main scene arrives.
  if (scene != _mainSceneName) return;
  auto& world = Owner().GetWorld();
  world.SceneLoaded.Unsubscribe(_sceneLoaded);
  _sceneLoaded = Engine::NO_SUBSCRIPTION;
  if (_miniGameSystemType) return;
  auto& object = world.CreateObject("StartTracker");
  auto& tracker = object.AddComponent<BehaviourStartTracker>();
  object.DontDestroyOnLoad();
  _tracker = Engine::Handle<BehaviourStartTracker>(&tracker);
  _trackerStarted = tracker.Started.Subscribe([this] { OnTrackerStarted(); });
}

void OstravaneInitializer::OnTrackerStarted() {
  BootTrace::Step("OstravaneInitializer.MainSceneLoaded");
  MainSceneLoaded.Raise();
  // The handle gives null if the tracker is already gone; only a live one is unsubscribed and
  // destroyed together with its object.
  if (auto* tracker = _tracker.Get()) {
    tracker->Started.Unsubscribe(_trackerStarted);
    Owner().GetWorld().Destroy(tracker->Owner());
  }
  _trackerStarted = Engine::NO_SUBSCRIPTION;
}

// The handlers capture this component by plain pointer, so they must be removed before it goes
// away.
void OstravaneInitializer::OnDestroy() {
  RCManager::FetchingCompleted.Unsubscribe(_fetchingCompleted);
  if (_sceneLoaded != Engine::NO_SUBSCRIPTION) Owner().GetWorld().SceneLoaded.Unsubscribe(_sceneLoaded);
  if (auto* tracker = _tracker.Get()) tracker->Started.Unsubscribe(_trackerStarted);
}

}  // namespace Tarnwick::Ostravane::Production
