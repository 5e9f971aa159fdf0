// FIXME: smallest body until rc lands
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Tarnwick::Ostravane::Production {

class AppTrackingEvent {
 public:
  explicit AppTrackingEvent(std::string eventToken) : _eventToken(std::move(eventToken)) {}
  void addCallbackParameter(const std::string& key, const std::string& value) {
    _callbackList.push_back(key);
    _callbackList.push_back(value);
  }
  const std::string& getEventToken() const { return _eventToken; }
  const std::vector<std::string>& getCallbackList() const { return _callbackList; }

 private:
  std::string _eventToken;
  std::vector<std::string> _callbackList;
};

}  // namespace Tarnwick::Ostravane::Production
