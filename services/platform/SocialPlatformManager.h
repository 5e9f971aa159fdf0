// Signing in to the games service. Smallest body until the social platform is built.
#pragma once

namespace Tarnwick::Ostravane::Production {

class SocialPlatformManager {
 public:
  static constexpr const char* LOGGED_IN_KEY = "SocialPlatformLoggedin";

  // Whether the player was signed in when the application last paused (kept in the store).
  bool IsLoggedin() const;
  void SetIsLoggedin(bool loggedIn);
  bool IsAuthenticated() const;
  void Authenticate();
};

}  // namespace Tarnwick::Ostravane::Production
