// Signing in to the games service, scores and achievement progress. Its only lasting state is
// whether the player was signed in when the game last paused ("SocialPlatformLoggedin"), so the
// next launch can sign in again. Nothing is sent while signed out.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace Tarnwick::Ostravane::Production {

// What the game sees of the games service. Each event is offered as a pair of subscribe and
// unsubscribe methods, so users of the interface need not reach the event objects; the id returned
// by the first is what the second takes.
class ISocialPlatformManager {
 public:
  virtual ~ISocialPlatformManager() = default;
  // The handler receives true when the sign-in succeeded and false when it failed.
  virtual Engine::SubscriptionId SubscribeAuthenticateCallback(std::function<void(bool)> handler) = 0;
  virtual void UnsubscribeAuthenticateCallback(Engine::SubscriptionId id) = 0;
  // The handler receives the score and board id as they were reported, then whether the service
  // took them, so several reports under way can be told apart.
  virtual Engine::SubscriptionId SubscribeReportScoreCalback(std::function<void(long, const std::string&, bool)> handler) = 0;
  virtual void UnsubscribeReportScoreCalback(Engine::SubscriptionId id) = 0;
  // The handler receives the achievement id and progress as reported, then whether the sending
  // succeeded.
  virtual Engine::SubscriptionId SubscribeReportProgressCallback(
      std::function<void(const std::string&, double, bool)> handler) = 0;
  virtual void UnsubscribeReportProgressCallback(Engine::SubscriptionId id) = 0;
  virtual Engine::SubscriptionId SubscribeIncrementAchievementCallback(
      std::function<void(const std::string&, int, bool)> handler) = 0;
  virtual void UnsubscribeIncrementAchievementCallback(Engine::SubscriptionId id) = 0;
  virtual void Initialize(bool logEnabled) = 0;
  // The callback hears the result of this one attempt, after the subscribed handlers; it may be
  // null.
  virtual void Authenticate(std::function<void(bool)> callback) = 0;
  // Asks the service for its state now, unlike IsLoggedin, which reads the value kept in the
  // store.
  virtual bool IsAuthenticated() const = 0;
  virtual bool IsLoggedin() const = 0;
  virtual void SetIsLoggedin(bool loggedIn) = 0;
  virtual void ReportScore(long score, const std::string& boardID) = 0;
  virtual void ReportProgress(const std::string& achievementID, double progress) = 0;
  virtual void IncrementAchievement(const std::string& achievementID, int steps) = 0;
  virtual void ShowLeaderboards() = 0;
  virtual void ShowAchievements() = 0;
  virtual void SignOut() = 0;
  virtual void OnApplicationPause(bool paused) = 0;
};

// Implements the interface over the current games adapter. Its answers arrive through callbacks
// that use this object, so it has to outlive any request still under way.
class SocialPlatformManager final : public ISocialPlatformManager {
 public:
  // Holds 1 for signed in and 0 for not. Changing the name would make every stored sign-in read as
  // absent, which counts as signed out.
  static constexpr const char* LOGGED_IN_KEY = "SocialPlatformLoggedin";

  Engine::SubscriptionId SubscribeAuthenticateCallback(std::function<void(bool)> handler) override {
    return AuthenticateCallback.Subscribe(std::move(handler));
  }
  void UnsubscribeAuthenticateCallback(Engine::SubscriptionId id) override { AuthenticateCallback.Unsubscribe(id); }
  Engine::SubscriptionId SubscribeReportScoreCalback(std::function<void(long, const std::string&, bool)> handler) override {
    return ReportScoreCalback.Subscribe(std::move(handler));
  }
  void UnsubscribeReportScoreCalback(Engine::SubscriptionId id) override { ReportScoreCalback.Unsubscribe(id); }
  Engine::SubscriptionId SubscribeReportProgressCallback(
      std::function<void(const std::string&, double, bool)> handler) override {
    return ReportProgressCallback.Subscribe(std::move(handler));
  }
  void UnsubscribeReportProgressCallback(Engine::SubscriptionId id) override { ReportProgressCallback.Unsubscribe(id); }
  Engine::SubscriptionId SubscribeIncrementAchievementCallback(
      std::function<void(const std::string&, int, bool)> handler) override {
    return IncrementAchievementCallback.Subscribe(std::move(handler));
  }
  void UnsubscribeIncrementAchievementCallback(Engine::SubscriptionId id) override {
    IncrementAchievementCallback.Unsubscribe(id);
  }

  void Initialize(bool logEnabled) override;
  void Authenticate(std::function<void(bool)> callback) override;
  // Found only on the concrete class; the result is then heard through AuthenticateCallback alone.
  void Authenticate() { Authenticate(nullptr); }
  bool IsAuthenticated() const override;
  // Whether the player was signed in when the application last paused (kept in the store).
  bool IsLoggedin() const override;
  // Changes the stored flag only and neither signs in nor out; without a bound store it does
  // nothing.
  void SetIsLoggedin(bool loggedIn) override;
  // While signed out the score is dropped, not queued, and ReportScoreCalback is not raised for
  // it.
  void ReportScore(long score, const std::string& boardID) override;
  void ReportProgress(const std::string& achievementID, double progress) override;
  // Neither the games service's incremental achievements nor signing out are offered here.
  void IncrementAchievement(const std::string&, int) override {}
  // Leaves both the session and the stored flag untouched.
  void SignOut() override {}
  void ShowLeaderboards() override;
  void ShowAchievements() override;
  // Only the pause itself stores the state; the call on resuming does nothing.
  void OnApplicationPause(bool paused) override;

  Engine::Event<bool> AuthenticateCallback;
  Engine::Event<long, const std::string&, bool> ReportScoreCalback;
  Engine::Event<const std::string&, double, bool> ReportProgressCallback;
  Engine::Event<const std::string&, int, bool> IncrementAchievementCallback;  // never raised
};

}  // namespace Tarnwick::Ostravane::Production
