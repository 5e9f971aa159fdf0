#include "services/platform/SocialPlatformManager.h"

#include "engine/prefs/Prefs.h"
#include "sdk/adapters/Adapters.h"
#include "services/hub/BootTrace.h"

namespace Tarnwick::Ostravane::Production {

bool SocialPlatformManager::IsLoggedin() const {
  return Engine::Prefs::Bound() && Engine::Prefs::GetInt(LOGGED_IN_KEY, 0) != 0;
}

void SocialPlatformManager::SetIsLoggedin(bool loggedIn) {
  if (Engine::Prefs::Bound()) Engine::Prefs::SetInt(LOGGED_IN_KEY, loggedIn ? 1 : 0);
}

bool SocialPlatformManager::IsAuthenticated() const { return Sdk::Adapters::Current().games.IsAuthenticated(); }

void SocialPlatformManager::Authenticate() {
  BootTrace::Step("SocialPlatformManager.Authenticate");
  if (IsAuthenticated()) return;
  Sdk::Adapters::Current().games.Authenticate([this](bool ok) {
    if (ok) SetIsLoggedin(true);
  });
}

}  // namespace Tarnwick::Ostravane::Production
