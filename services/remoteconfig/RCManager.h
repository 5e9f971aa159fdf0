// Remote configuration: when values are fetched, when they are applied, and how the game
// reports which configuration it runs with. At start-up the held values (built-in, or those
// activated in an earlier run) apply at once; then a fetch, retried at once on failure, races a
// short grace delay, and `FetchingCompleted` tells start-up the outcome once: applied (true),
// late or failed (false). The delay runs from the hub's remote-config step, not from when the
// backend is ready, so a backend or an advertising id that never answers cannot hold start-up.
// Failures of in-game fetches raise it again.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/StaticState.h"
#include "services/remoteconfig/RCClientSetup.h"

namespace Tarnwick::Ostravane::Production {

class RCManager final : public Engine::Component {
 public:
  static constexpr const char* FIRST_SESSION_KEY = "_OV_RC__FIRST_SESSION_FLAG__";

  static inline Engine::StaticEvent<bool> FetchingCompleted{};
  static const std::string& InCacheConfigId() { return *_inCacheConfigId; }
  static const std::string& UsingConfigId() { return *_usingConfigId; }
  static bool IsFetchingCompleted() { return *_isFetchingCompleted; }

  // Authored.
  int _tryFetchingAgainOnFailCount = 5;
  float _acceptableDelayTimeForFetchingConfig = 2.0f;
  bool _setDefaultOrCachedOnStartAlways = true;

  // Starts the grace delay (once); start-up ends with the held values if nothing answered by then.
  void StartGraceWatchdog();
  void Initialize(RCClientSetup clientSetup);
  void InGameFetch();

  static std::string GetStringSetting(const std::string& key, const std::string& defaultValue);
  static int GetIntSetting(const std::string& key, int defaultValue);
  static std::int64_t GetLongSetting(const std::string& key, std::int64_t defaultValue);
  static float GetFloatSetting(const std::string& key, float defaultValue);
  static double GetDoubleSetting(const std::string& key, double defaultValue);
  static bool GetBoolSetting(const std::string& key, bool defaultValue);

  // True all through the first run (from its first read on), false in every later run.
  bool IsFirstSession();

  // Runs `action` at once; the routine ends one frame later.
  Engine::RoutineHandle WaitUntilUseConfigAndDo(std::function<void()> action);
  // `action` at once when `condition` holds, else once it does (checked once per frame).
  Engine::RoutineHandle DoAfterCondition(std::function<bool()> condition, std::function<void()> action);

  // The code of "segment_0_25" for a response after `elapsedSeconds`, as UTF-8: "1" below
  // 0.25 s, "2" below 0.5 s, and so on up the character table; "0" for no time at all.
  static std::string ResponseTimeSegment(double elapsedSeconds);

  int TryCount() const { return _tryCount; }
  bool Delayed() const { return _delayed; }

 protected:
  void OnDestroy() override;

 private:
  void ApplySettings(bool isApplyOnStart);
  void FetchConfigs();
  void RefreshAttributes(std::function<void()> completion);
  void StartUpFetch();
  void SubscribeFetchResult();
  void OnFetchCompleted(bool successful);
  void OnResponseTime(bool successful);
  void AnswerStartUp(bool successful);
  Engine::Routine GraceWatchdog();
  Engine::Routine OneFrameAfter(std::function<void()> action);
  Engine::Routine WhenCondition(std::function<bool()> condition, std::function<void()> action);

  static inline Engine::StaticField<std::string> _inCacheConfigId{};
  static inline Engine::StaticField<std::string> _usingConfigId{};
  static inline Engine::StaticField<bool> _isFetchingCompleted{false};

  int _tryCount = 0;
  bool _delayed = false;
  bool _isAppStartFetch = true;
  bool _initialized = false;
  bool _watchdogStarted = false;
  bool _startUpAnswered = false;
  bool _startUpFetchOut = false;
  // When the start-up fetch was asked for (unscaled seconds): its answer's time counts from here.
  double _startUpRequestTime = 0;
  std::chrono::system_clock::time_point _configRequestTime{};
  bool _notificationsInitialized = false;
  bool _isFirstSessionValue = false;
  RCClientSetup _clientSetup;

  Engine::SubscriptionId _notifications = Engine::NO_SUBSCRIPTION;
  Engine::SubscriptionId _completedFlag = Engine::NO_SUBSCRIPTION;
  Engine::SubscriptionId _fetchResult = Engine::NO_SUBSCRIPTION;
  Engine::SubscriptionId _responseTime = Engine::NO_SUBSCRIPTION;
};

}  // namespace Tarnwick::Ostravane::Production
