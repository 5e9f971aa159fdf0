/*
 * Takes events from the game, adds the tracing parameters if asked, and hands them to the hub's
 * AnalyticManager. Every sending path calls Remember before the manager, so Sent handlers and the
 * recent list learn of an event even if the manager then throws. The recent names live in a fixed
 * ring that is shared by all callers. User properties go straight to the manager and are neither
 * announced nor remembered.
 */
#include "services/analytics/OV_AnalyticsUtility.h"

#include <array>

#include "engine/core/StaticState.h"
#include "services/analytics/AnalyticManager.h"
#include "services/analytics/InGameAnalyticsProvider.h"
#include "services/hub/Ostravane.h"
#include "services/hub/OstravaneLogger.h"

namespace Tarnwick::Ostravane::Production {

namespace {

const std::vector<AnalyticPlatform> ALL{AnalyticPlatform::GameAnalytics, AnalyticPlatform::Firebase,
                                        AnalyticPlatform::Facebook};

// A fixed ring: the overlay never makes the facade hold more than a handful of names.
struct RecentRing {
  // next is the slot to be written next; count grows to the ring's size and then stays there.
  std::array<std::string, OV_AnalyticsUtility::RECENT_EVENTS> names{};
  std::size_t next = 0;
  std::size_t count = 0;
};
Engine::StaticField<RecentRing> recent{};

}  // namespace

void OV_AnalyticsUtility::Remember(const std::string& eventName, const ParameterMap* parameters) {
  // Gives handlers an empty map to refer to when the event has no parameters.
  static const ParameterMap NONE;
  // Raised before the ring is written, so a handler that asks for RecentEventNames does not see
  // this event yet.
  Sent.Raise(eventName, parameters ? *parameters : NONE);
  auto& r = *recent;
  r.names[r.next] = eventName;
  r.next = (r.next + 1) % r.names.size();
  if (r.count < r.names.size()) ++r.count;
}

std::vector<std::string> OV_AnalyticsUtility::RecentEventNames() {
  const auto& r = *recent;
  std::vector<std::string> out;
  // Finds the oldest slot. After 10 events next is 2 and count is 8, so reading starts at (2 + 8 -
  // 8) % 8 = 2, where the third event sits. After 3 events it starts at 0. Adding the size first
  // keeps the unsigned subtraction from going below zero.
  const std::size_t first = (r.next + r.names.size() - r.count) % r.names.size();
  for (std::size_t i = 0; i < r.count; ++i) out.push_back(r.names[(first + i) % r.names.size()]);
  return out;
}

void OV_AnalyticsUtility::AddTracing(ParameterMap& parameters) {
  auto tracing = InGameAnalyticsProvider::GetGameProgressTracingParameters();
  for (const auto& [key, value] : tracing->Items()) parameters.SetIfMissing(key, value);
}

void OV_AnalyticsUtility::SendEvent(const std::string& eventName, bool withGameProgressTracing) {
  if (withGameProgressTracing) {
    // The tracing values are copied into a fresh map here, while the overload with platforms
    // passes on the provider's own map.
    auto parameters = std::make_shared<ParameterMap>();
    AddTracing(*parameters);
    Remember(eventName, parameters.get());
    Ostravane::AnalyticManager().SendEvent(eventName, parameters);
  } else {
    Remember(eventName, nullptr);
    // Without a map the platforms are named outright, and ALL lists the three of them.
    Ostravane::AnalyticManager().SendEvent(eventName, ALL);
  }
}

void OV_AnalyticsUtility::SendEvent(const std::string& eventName, bool withGameProgressTracing,
                                    std::vector<AnalyticPlatform> toPlatforms) {
  // Covers Remember too, so an exception from a Sent handler is logged here and does not reach the
  // caller. The other sending methods let exceptions through.
  try {
    if (withGameProgressTracing) {
      auto parameters = InGameAnalyticsProvider::GetGameProgressTracingParameters();
      // Has to come before the move below, which leaves the pointer empty.
      Remember(eventName, parameters.get());
      Ostravane::AnalyticManager().SendEvent(eventName, std::move(parameters), std::move(toPlatforms));
    } else {
      Remember(eventName, nullptr);
      Ostravane::AnalyticManager().SendEvent(eventName, std::move(toPlatforms));
    }
  } catch (const std::exception& e) {
    OstravaneLogger::LogException("OV_AnalyticsUtility", "SendEvent", e);
  }
}

void OV_AnalyticsUtility::SendEventWithValue(const std::string& eventName, float value) {
  Remember(eventName, nullptr);
  Ostravane::AnalyticManager().SendEvent(eventName, value, ALL);
}

void OV_AnalyticsUtility::SendEventWithParameters(const std::string& eventName, SharedParameters parameters,
                                                  bool withGameProgressTracing) {
  // Merges into the caller's own map, so the caller sees the added keys afterwards, and a map
  // reused for a later event still holds the old tracing values. With a null map no tracing is
  // added and the null is passed on.
  if (withGameProgressTracing && parameters) AddTracing(*parameters);
  Remember(eventName, parameters.get());
  Ostravane::AnalyticManager().SendEvent(eventName, std::move(parameters));
}

void OV_AnalyticsUtility::SendEventWithParameters(const std::string& eventName, SharedParameters parameters,
                                                  bool withGameProgressTracing,
                                                  std::vector<AnalyticPlatform> platforms) {
  if (withGameProgressTracing && parameters) AddTracing(*parameters);
  // Remember only borrows the pointer; ownership moves to the manager on the next line.
  Remember(eventName, parameters.get());
  Ostravane::AnalyticManager().SendEvent(eventName, std::move(parameters), std::move(platforms));
}

void OV_AnalyticsUtility::SetUserProperty(const std::string& property, const std::string& value) {
  Ostravane::AnalyticManager().SetUserProperty(property, value);
}

void OV_AnalyticsUtility::SetUserProperties(const std::vector<std::pair<std::string, std::string>>& properties) {
  Ostravane::AnalyticManager().SetUserProperties(properties);
}

}  // namespace Tarnwick::Ostravane::Production
