/*
 * Finds the player's country by asking configured web services in turn and keeps the result in
 * class-level state. FetchCountry checks the settings and starts Lookup, a coroutine that sends
 * one request, waits for its answer and moves on only when no code came back.
 * CheckCountryAgainstMediation can supply the result instead, and the _superseded counter then
 * tells a waiting lookup to end without writing. Both ways store the country first and raise
 * LocationObtained afterwards, which DoAfterCountyObtained relies on.
 */
#include "services/platform/IPLocation.h"

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"
#include "engine/core/Component.h"
#include "sdk/adapters/Adapters.h"
#include "services/hub/BootTrace.h"
#include "services/analytics/OV_AnalyticsUtility.h"
#include "services/hub/OstravaneLogger.h"

namespace Tarnwick::Ostravane::Production {

namespace {

// The country code in one answer, or none when the attempt failed.
std::optional<std::string> CountryIn(const Sdk::Http::HttpResponse& response, const IPLocation::Service& service) {
  if (!response.error.empty()) {
    OstravaneLogger::LogErrorAtErrorSeverity("IPLocation", response.error);
    return std::nullopt;
  }
  if (response.status < 200 || response.status >= 300) {
    // The configured address may carry a key or a password: the log names it as the record does.
    OstravaneLogger::LogErrorAtErrorSeverity(
        "IPLocation", "HTTP " + std::to_string(response.status) + " from " + Sdk::Http::RecordedUrl(service.address));
    return std::nullopt;
  }
  return IPLocation::CountryInBody(response.body, service.field);
}

}  // namespace

std::optional<std::string> IPLocation::CountryInBody(std::string_view body, const std::string& field) {
  // A bare-text answer is read and not used: it counts as a failed attempt.
  if (field.empty()) return std::nullopt;
  const auto json = Engine::BoundedJson::Parse(body).value;
  // The lookup by key below needs an object, so a top-level array or number counts as no code.
  if (!json.is_object()) return std::nullopt;
  const auto it = json.find(field);
  if (it == json.end() || !it->is_string() || it->get<std::string>().empty()) return std::nullopt;
  return it->get<std::string>();
}

std::vector<IPLocation::Service> IPLocation::ConfiguredServices(std::string& error) {
  std::vector<Service> services;
  const auto* list = Sdk::Adapters::Current().Settings().Node("ipLookup.services");
  if (!list) return services;
  if (!list->is_array()) {
    error = "ipLookup.services is not a list of addresses";
    return {};
  }
  // The bound protects the index into SERVICE_FIELDS below: with seven rows, an eighth address
  // would have no field to be read by. The whole list is refused, not cut to length.
  if (list->size() > MAX_SERVICES) {
    error = "ipLookup.services lists " + std::to_string(list->size()) + " services; at most " +
            std::to_string(MAX_SERVICES) + " are known";
    return {};
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const auto& address = (*list)[i];
    if (!address.is_string() || address.get<std::string>().empty()) {
      error = "ipLookup.services[" + std::to_string(i) + "] is not an address";
      return {};
    }
    // Position picks the field, so reordering the addresses changes how their answers are read:
    // the second one is read through "countryCode".
    services.push_back({address.get<std::string>(), SERVICE_FIELDS[i]});
  }
  return services;
}

void IPLocation::FetchCountry(Engine::Component& routineRunner) {
  BootTrace::Step("IPLocation.Start");
  std::string error;
  auto services = ConfiguredServices(error);
  // A malformed list is logged and stops the lookup, while an absent or empty one is the normal
  // unconfigured case and ends silently below.
  if (!error.empty()) {
    OstravaneLogger::LogErrorAtErrorSeverity("IPLocation", error + "; no country lookup this run");
    return;
  }
  if (services.empty()) return;
  const double timeout = Sdk::Adapters::Current().Settings().Number("ipLookup.timeoutSeconds", 5.0);
  routineRunner.StartRoutine(Lookup(std::move(services), timeout));
}

// The parameters are taken by value because a coroutine keeps its own copies across suspensions,
// while a reference to FetchCountry's locals would dangle after the first one.
Engine::Routine IPLocation::Lookup(std::vector<Service> services, double timeoutSeconds) {
  // Kept off the routine's frame: what the request hands back outlives every suspension.
  struct Attempt {
    std::optional<Sdk::Http::HttpResponse> answer;
    std::optional<std::string> country;
  };
  auto attempt = std::make_shared<Attempt>();
  const int superseded = *_superseded;
  for (std::size_t i = 0; i < services.size() && !attempt->country; ++i) {
    // Clears the previous service's answer, or the wait below would end at once on the old one.
    attempt->answer.reset();
    Sdk::Adapters::Current().http.Get(services[i].address, timeoutSeconds,
                                      [attempt](const Sdk::Http::HttpResponse& response) { attempt->answer = response; });
    // A named wait with a plain pointer: temporaries with owning captures inside a co_await
    // expression are not safe with this compiler.
    Attempt* current = attempt.get();
    std::function<bool()> answered = [current] { return current->answer.has_value(); };
    co_await Engine::WaitUntil(answered);
    // The counter was copied before the first request, so a change from 0 to 1 during the wait
    // means a mediation country is already stored and must not be overwritten.
    if (*_superseded != superseded) co_return;  // the result came from elsewhere meanwhile
    attempt->country = CountryIn(*attempt->answer, services[i]);
  }
  // Failure is stored but not announced, so actions waiting on LocationObtained stay waiting. A
  // mediation country can still replace it later.
  if (!attempt->country) {
    *_data = IPLocationData{IPLocationData::StatusType::Failed, "-"};
    co_return;
  }
  *_data = IPLocationData{IPLocationData::StatusType::Obtained, *attempt->country};
  LocationObtained.Raise(*_data);
}

void IPLocation::CheckCountryAgainstMediation(const std::string& mediationCountry) {
  if (_data->Status != IPLocationData::StatusType::Obtained) {
    if (mediationCountry.empty()) return;
    ++*_superseded;
    *_data = IPLocationData{IPLocationData::StatusType::Obtained, mediationCountry};
    LocationObtained.Raise(*_data);
    return;
  }
  if (_data->Country != mediationCountry)
    OV_AnalyticsUtility::SendEventWithParameters(
        "CountryDiff", MakeParameters({{"ServicesCountry", _data->Country}, {"MediationCountry", mediationCountry}}),
        false);
}

void IPLocation::DoAfterCountyObtained(std::function<void()> action) {
  // The handler is built before Subscribe returns its id, so the id lives in a shared cell that
  // the handler reads when it runs. On the immediate path it is still NO_SUBSCRIPTION.
  auto subscription = std::make_shared<Engine::SubscriptionId>(Engine::NO_SUBSCRIPTION);
  auto handler = [subscription, action = std::move(action)](const IPLocationData&) {
    // Unsubscribing comes before the action so that a later announcement does not run it again.
    LocationObtained.Unsubscribe(*subscription);
    *subscription = Engine::NO_SUBSCRIPTION;
    action();
  };
  if (_data->Status == IPLocationData::StatusType::Obtained) {
    handler(*_data);
    return;
  }
  *subscription = LocationObtained.Subscribe(handler);
}

}  // namespace Tarnwick::Ostravane::Production
