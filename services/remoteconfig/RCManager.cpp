/*
 * Decides when remote values are fetched, taken over and applied, using a handful of flags as its
 * state. Initialize refreshes the user attributes and then sends the start-up fetch, whose answers
 * arrive in OnFetchCompleted to be applied, retried or reported. GraceWatchdog runs beside it and
 * answers start-up itself when the fetch is too slow; `_startUpAnswered` and `_delayed` settle
 * which of the two counts. In-game fetches share the same answer path, and `_startUpFetchOut`
 * tells them apart.
 */
#include "services/remoteconfig/RCManager.h"

#include <cmath>
#include <memory>

#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "sdk/adapters/Adapters.h"
#include "services/ads/ConversionValuesManager.h"
#include "services/analytics/OV_AnalyticsUtility.h"
#include "services/analytics/ServiceClock.h"
#include "services/analytics/UserProperties.h"
#include "services/hub/BootTrace.h"
#include "services/hub/NotificationManager.h"
#include "services/hub/Ostravane.h"
#include "services/remoteconfig/FirebaseRCManager.h"

namespace Tarnwick::Ostravane::Production {

namespace {

constexpr const char* NO_ADVERTISING_ID = "00000000-0000-0000-0000-000000000000";

std::string Utf8(std::uint64_t code) {
  // Surrogates and codes past U+10FFFF have no valid UTF-8 form, so they become the replacement
  // character U+FFFD.
  if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) code = 0xFFFD;
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    // The lead byte takes the high bits and each following byte six more: U+00E9 gives C3 A9.
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

}  // namespace

std::string RCManager::ResponseTimeSegment(double elapsedSeconds) {
  // Written as a negation so that NaN lands here too, along with zero and negative times.
  if (!(elapsedSeconds > 0)) return "0";
  // For 0.6 s this is floor(2.4) = 2, and 49 + 2 = 51 is the character "3". The cap below is
  // tested before the cast, since converting a huge or infinite double to an integer is undefined.
  const double quarters = std::floor(elapsedSeconds * 4);
  // Past the last code point every answer is the replacement character anyway.
  const std::uint64_t code = quarters > 0x110000 ? 0x110000 : 49 + static_cast<std::uint64_t>(quarters);
  return Utf8(code);
}

void RCManager::StartGraceWatchdog() {
  // StartUpFetch calls this as well, so the delay runs even if nobody started it earlier, and a
  // second call doesn't restart it.
  if (_watchdogStarted) return;
  _watchdogStarted = true;
  _notifications = NotificationManager::Initialized.Subscribe([this] { _notificationsInitialized = true; });
  StartRoutine(GraceWatchdog());
}

void RCManager::Initialize(RCClientSetup clientSetup) {
  BootTrace::Step("RCManager.Initialize");
  _initialized = true;
  _clientSetup = clientSetup;
  // Any outcome sets the flag, a failed one included; FetchConfigs clears it again for the next
  // fetch.
  _completedFlag = FetchingCompleted.Subscribe([](bool) { *_isFetchingCompleted = true; });
  // After a late start the ids reported then stay the ones in force.
  if (!_delayed) *_inCacheConfigId = *_usingConfigId = FirebaseRCManager::ConfigID();
  // The fetch waits for the advertising id, so the user properties are set before the request goes
  // out.
  RefreshAttributes([this] { StartUpFetch(); });
}

void RCManager::AnswerStartUp(bool successful) {
  // Set before raising, so that handlers and the watchdog already find start-up answered.
  _startUpAnswered = true;
  FetchingCompleted.Raise(successful);
}

void RCManager::ApplySettings(bool isApplyOnStart) {
  // The second argument is false up to and including the first apply that isn't the start-up one,
  // and true for those after it.
  _clientSetup.ApplyConfiguration(isApplyOnStart, !_isAppStartFetch);
  if (!isApplyOnStart) _isAppStartFetch = false;
}

// Clears the flag before the request, so an answer arriving inside the call isn't wiped out
// afterwards. Retries pass here too, which keeps the flag false until a final outcome.
void RCManager::FetchConfigs() {
  *_isFetchingCompleted = false;
  FirebaseRCManager::FetchConfigAsync();
}

void RCManager::RefreshAttributes(std::function<void()> completion) {
  Engine::Handle<RCManager> self(this);
  Sdk::Adapters::Current().attribution.GetAdvertisingId([self, completion = std::move(completion)](const std::string& id) {
    // The id may arrive after this component is gone. `completion` captures a raw `this`, so it
    // must not run then.
    if (!self) return;
    const bool deviceGivesInformation = !id.empty() && id != NO_ADVERTISING_ID;
    UserProperties::SetOV_CGI(deviceGivesInformation ? 1 : 0);
    const Ostravane* hub = Ostravane::Instance();
    UserProperties::SetOV_BuildNumber(hub ? hub->EditorRetrievedDataAsset().BuildNumber() : -1);
    Ostravane::ConversionValuesManager().UpdateUserTrackingStatus();
    completion();
  });
}

// The order matters: held values are applied first, and the listeners, start time and
// `_startUpFetchOut` are in place before the request, so even an immediate answer is handled as
// the start-up one.
void RCManager::StartUpFetch() {
  // Once start-up went on with the values of that moment, none taken over later change them.
  if (_setDefaultOrCachedOnStartAlways && !_delayed) ApplySettings(true);
  _responseTime = FirebaseRCManager::FetchCompleted.Subscribe([this](bool ok) { OnResponseTime(ok); });
  SubscribeFetchResult();
  StartGraceWatchdog();
  _configRequestTime = ServiceClock::UtcNow();
  _startUpRequestTime = Engine::Time::UnscaledTime();
  _startUpFetchOut = true;
  FetchConfigs();
}

void RCManager::InGameFetch() {
  BootTrace::Step("RCManager.InGameFetch");
  RefreshAttributes([this] {
    SubscribeFetchResult();
    _configRequestTime = ServiceClock::UtcNow();
    FetchConfigs();
  });
}

void RCManager::SubscribeFetchResult() {
  // One listener at a time: an in-game fetch while an earlier one is still out shares it.
  if (_fetchResult != Engine::NO_SUBSCRIPTION) return;
  _fetchResult = FirebaseRCManager::FetchCompleted.Subscribe([this](bool ok) { OnFetchCompleted(ok); });
}

// Waits for the notification service, then for the grace delay, and steps in only if start-up is
// still unanswered. With a delay of 2 s, a fetch that succeeds after 1.5 s wins; one that succeeds
// after 3 s finds `_delayed` set and changes nothing in this run.
Engine::Routine RCManager::GraceWatchdog() {
  auto notificationsInitialized = [this] { return _notificationsInitialized; };
  co_await Engine::WaitUntil(notificationsInitialized);
  _delayed = false;
  co_await Engine::WaitRealSeconds(_acceptableDelayTimeForFetchingConfig);
  if (_startUpAnswered) co_return;
  // Set before applying and answering, so a fetch that succeeds from here on is not taken over.
  _delayed = true;
  // The bridge may not be up yet: then the built-in values are the ones in force.
  if (!_initialized) *_inCacheConfigId = *_usingConfigId = FirebaseRCManager::ConfigID();
  ApplySettings(false);
  AnswerStartUp(false);
}

void RCManager::OnFetchCompleted(bool successful) {
  const bool startUp = _startUpFetchOut;
  if (successful) {
    // A success that comes too late skips the take-over and goes straight to the clean-up; the
    // activated values wait in the SDK.
    if (!_delayed) {
      // Has to come first: both the id read next and the settings applied after it come from this
      // copy. "FAILED" shows up as the id when the new values carry no "ConfigID".
      FirebaseRCManager::UpdateCurrentConfig();
      *_usingConfigId = GetStringSetting("ConfigID", "FAILED");
      ApplySettings(false);
      if (startUp)
        AnswerStartUp(true);
      else
        FetchingCompleted.Raise(true);
    }
  } else if (_tryCount < _tryFetchingAgainOnFailCount) {
    // With 5 retries allowed, the first five failures each send another fetch and the sixth is
    // final. The early return keeps the listener and the start-up mark for the retry's answer.
    ++_tryCount;
    FetchConfigs();
    return;
  } else if (!startUp) {
    FetchingCompleted.Raise(false);
  } else if (!_startUpAnswered) {
    // Skipped when the watchdog has already answered, so start-up hears one outcome.
    AnswerStartUp(false);
  }
  _startUpFetchOut = false;
  FirebaseRCManager::FetchCompleted.Unsubscribe(_fetchResult);
  // Resetting the id lets SubscribeFetchResult listen again for the next fetch.
  _fetchResult = Engine::NO_SUBSCRIPTION;
}

void RCManager::OnResponseTime(bool successful) {
  // A failure keeps the listener, so the time reported runs from the first request, through any
  // retries, to the first success.
  if (!successful) return;
  FirebaseRCManager::FetchCompleted.Unsubscribe(_responseTime);
  _responseTime = Engine::NO_SUBSCRIPTION;
  const double elapsed = Engine::Time::UnscaledTime() - _startUpRequestTime;
  auto parameters = std::make_shared<ParameterMap>();
  parameters->Set("rsp_time", static_cast<float>(elapsed));
  parameters->Set("segment_0_25", ResponseTimeSegment(elapsed));
  OV_AnalyticsUtility::SendEventWithParameters("RC_ResponseTime", parameters, false);
}

bool RCManager::IsFirstSession() {
  // A stored value means the key was written before. If that was in this run, the member is true;
  // in a later run it still has its initial false.
  if (Engine::Prefs::GetInt(FIRST_SESSION_KEY, -1) >= 0) return _isFirstSessionValue;
  Engine::Prefs::SetInt(FIRST_SESSION_KEY, 1);
  _isFirstSessionValue = true;
  return true;
}

Engine::Routine RCManager::OneFrameAfter(std::function<void()> action) {
  action();
  co_await Engine::NextFrame();
}

// Both functions are taken by value, so the routine owns them while it waits, long after the
// caller's own have gone.
Engine::Routine RCManager::WhenCondition(std::function<bool()> condition, std::function<void()> action) {
  co_await Engine::WaitUntil(condition);
  action();
}

Engine::RoutineHandle RCManager::WaitUntilUseConfigAndDo(std::function<void()> action) {
  return StartRoutine(OneFrameAfter(std::move(action)));
}

Engine::RoutineHandle RCManager::DoAfterCondition(std::function<bool()> condition, std::function<void()> action) {
  if (condition()) {
    action();
    // No routine was started, so the handle is empty.
    return {};
  }
  return StartRoutine(WhenCondition(std::move(condition), std::move(action)));
}

std::string RCManager::GetStringSetting(const std::string& key, const std::string& defaultValue) {
  return FirebaseRCManager::GetStringValue(key, defaultValue);
}
int RCManager::GetIntSetting(const std::string& key, int defaultValue) {
  // Read as 64 bits and then narrowed, so the remote value has to fit an int.
  return static_cast<int>(FirebaseRCManager::GetLongValue(key, defaultValue));
}
std::int64_t RCManager::GetLongSetting(const std::string& key, std::int64_t defaultValue) {
  return FirebaseRCManager::GetLongValue(key, defaultValue);
}
float RCManager::GetFloatSetting(const std::string& key, float defaultValue) {
  return static_cast<float>(FirebaseRCManager::GetDoubleValue(key, defaultValue));
}
double RCManager::GetDoubleSetting(const std::string& key, double defaultValue) {
  return FirebaseRCManager::GetDoubleValue(key, defaultValue);
}
bool RCManager::GetBoolSetting(const std::string& key, bool defaultValue) {
  return FirebaseRCManager::GetBooleanValue(key, defaultValue);
}

// The events are static and outlive this component, while handlers such as the one for
// OnFetchCompleted hold a raw `this`; they must be gone before it is.
void RCManager::OnDestroy() {
  NotificationManager::Initialized.Unsubscribe(_notifications);
  FetchingCompleted.Unsubscribe(_completedFlag);
  FirebaseRCManager::FetchCompleted.Unsubscribe(_fetchResult);
  FirebaseRCManager::FetchCompleted.Unsubscribe(_responseTime);
}

}  // namespace Tarnwick::Ostravane::Production
