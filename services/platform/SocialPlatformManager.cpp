/*
 * Passes sign-in, scores, achievement progress and the two service screens to the games adapter,
 * and raises an event with each answer. A stored flag carries the sign-in across runs: it is set
 * on a successful sign-in, overwritten with the current state on pause, and read by Initialize.
 */
#include "services/platform/SocialPlatformManager.h"

#include "engine/prefs/Prefs.h"
#include "sdk/adapters/Adapters.h"
#include "services/hub/BootTrace.h"

namespace Tarnwick::Ostravane::Production {

bool SocialPlatformManager::IsLoggedin() const {
  return Engine::Prefs::Bound() && Engine::Prefs::GetInt(LOGGED_IN_KEY, 0) == 1;
}

void SocialPlatformManager::SetIsLoggedin(bool loggedIn) {
  if (Engine::Prefs::Bound()) Engine::Prefs::SetInt(LOGGED_IN_KEY, loggedIn ? 1 : 0);
}

bool SocialPlatformManager::IsAuthenticated() const { return Sdk::Adapters::Current().games.IsAuthenticated(); }

void SocialPlatformManager::Initialize(bool) {
  // Only a player whose stored flag is 1 is signed in at start; for others sign-in waits for an
  // explicit request.
  if (IsLoggedin()) Authenticate(nullptr);
}

void SocialPlatformManager::Authenticate(std::function<void(bool)> callback) {
  BootTrace::Step("SocialPlatformManager.Authenticate");
  // Already signed in, the call ends here with neither the event nor the callback.
  if (IsAuthenticated()) return;
  Sdk::Adapters::Current().games.Authenticate([this, callback = std::move(callback)](bool ok) {
    // The flag is stored before anyone is told, so handlers already read the new value.
    if (ok) SetIsLoggedin(true);
    AuthenticateCallback.Raise(ok);
    if (callback) callback(ok);
  });
}

void SocialPlatformManager::ReportScore(long score, const std::string& boardID) {
  if (!IsAuthenticated()) return;
  Sdk::Adapters::Current().games.ReportScore(score, boardID, [this, score, boardID](bool sent) {
    ReportScoreCalback.Raise(score, boardID, sent);
  });
}

void SocialPlatformManager::ReportProgress(const std::string& achievementID, double progress) {
  if (!IsAuthenticated()) return;
  Sdk::Adapters::Current().games.ReportProgress(achievementID, progress, [this, achievementID, progress](bool sent) {
    ReportProgressCallback.Raise(achievementID, progress, sent);
  });
}

void SocialPlatformManager::ShowLeaderboards() {
  if (IsAuthenticated()) {
    Sdk::Adapters::Current().games.ShowLeaderboards();
    return;
  }
  // Signed out, the screen opens only after a successful sign-in; the signed-in case is handled
  // above because Authenticate would not call this callback then.
  Authenticate([](bool ok) {
    if (ok) Sdk::Adapters::Current().games.ShowLeaderboards();
  });
}

void SocialPlatformManager::ShowAchievements() {
  if (IsAuthenticated()) {
    Sdk::Adapters::Current().games.ShowAchievements();
    return;
  }
  Authenticate([](bool ok) {
    if (ok) Sdk::Adapters::Current().games.ShowAchievements();
  });
}

void SocialPlatformManager::OnApplicationPause(bool paused) {
  // Also stores 0 when the session has ended, so the next start does not sign in by itself.
  if (paused) SetIsLoggedin(IsAuthenticated());
}

}  // namespace Tarnwick::Ostravane::Production
