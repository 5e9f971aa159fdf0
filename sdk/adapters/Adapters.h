// Where the service layer reaches the outside SDKs: the recording adapters the running world
// holds, or adapters with the built-in settings that record nothing when none were configured
// (tests). They go with their world, so a new world starts with fresh adapters.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "sdk/adapters/AdapterBase.h"
#include "sdk/attribution/RecordingAttribution.h"
#include "sdk/crashreports/RecordingCrashReports.h"
#include "sdk/facebook/RecordingFacebook.h"
#include "sdk/firebase/RecordingFirebase.h"
#include "sdk/gameanalytics/RecordingGameAnalytics.h"
#include "sdk/games/RecordingGames.h"
#include "sdk/http/RecordingHttp.h"
#include "sdk/mediation/RecordingMediation.h"
#include "sdk/review/RecordingReview.h"
#include "sdk/webview/RecordingWebView.h"

namespace Engine {
class World;
}

namespace Sdk {

class Adapters {
 public:
  explicit Adapters(const AdapterContext& context);

  // Installs adapters for `world` with `settings`; their records go to <dataDir>/services/ at
  // the end of every frame and when the world goes. Call between frames (at start-up).
  static Adapters& Configure(Engine::World& world, std::optional<std::filesystem::path> dataDir,
                             std::shared_ptr<const Settings::ServicesSettings> settings);
  // The current world's adapters (there must be a current world).
  static Adapters& Current();

  Http::RecordingHttp http;
  Mediation::RecordingMediation mediation;
  GameAnalytics::RecordingGameAnalytics gameAnalytics;
  Firebase::RecordingFirebase firebase;
  Facebook::RecordingFacebook facebook;
  Attribution::RecordingAttribution attribution;
  CrashReports::RecordingCrashReports crashReports;
  Review::RecordingReview review;
  Games::RecordingGames games;
  WebView::RecordingWebView webView;

  const Settings::ServicesSettings& Settings() const { return *_settings; }
  void FlushAll();

 private:
  std::shared_ptr<const Settings::ServicesSettings> _settings;
};

}  // namespace Sdk
