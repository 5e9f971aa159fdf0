// What the analytics facade was asked to send while a test ran, in order, with the parameters as
// they left it. A new world clears the facade's subscribers: call Listen after a relaunch.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/core/Event.h"
#include "services/analytics/OV_AnalyticsUtility.h"

namespace Testing {

struct SentAnalyticsEvent {
  std::string name;
  Tarnwick::Ostravane::ParameterMap parameters;
};

class SentAnalytics {
 public:
  SentAnalytics() { Listen(); }
  // Forgets what was heard and listens again (in the world that runs now).
  void Listen() {
    using Tarnwick::Ostravane::Production::OV_AnalyticsUtility;
    _events.clear();
    _subscription = Engine::ScopedSubscription(
        OV_AnalyticsUtility::Sent,
        OV_AnalyticsUtility::Sent.Subscribe([this](const std::string& name, const Tarnwick::Ostravane::ParameterMap& p) {
          _events.push_back({name, p});
        }));
  }
  SentAnalytics(const SentAnalytics&) = delete;
  SentAnalytics& operator=(const SentAnalytics&) = delete;

  const std::vector<SentAnalyticsEvent>& All() const { return _events; }
  std::vector<const SentAnalyticsEvent*> Named(const std::string& name) const {
    std::vector<const SentAnalyticsEvent*> found;
    for (const auto& e : _events)
      if (e.name == name) found.push_back(&e);
    return found;
  }
  // The text parameter `key` of each event named `name`, in order ("<none>" where it is missing).
  std::vector<std::string> Texts(const std::string& name, const std::string& key) const {
    std::vector<std::string> out;
    for (const auto* e : Named(name)) {
      const auto* v = e->parameters.Find(key);
      out.push_back(v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "<none>");
    }
    return out;
  }

 private:
  std::vector<SentAnalyticsEvent> _events;
  Engine::ScopedSubscription _subscription;
};

}  // namespace Testing
