// One event for the attribution service, as its SDK takes it: a token, optional revenue, and
// callback and partner parameters kept as flat key, value, key, value lists. Nothing is checked.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Tarnwick::Ostravane::Production {

class AppTrackingEvent {
 public:
  explicit AppTrackingEvent(std::string eventToken) : eventToken(std::move(eventToken)) {}

  void setRevenue(double amount, const std::string& currencyCode) {
    revenue = amount;
    currency = currencyCode;
  }
  void addCallbackParameter(const std::string& key, const std::string& value) {
    callbackList.push_back(key);
    callbackList.push_back(value);
  }
  void addPartnerParameter(const std::string& key, const std::string& value) {
    partnerList.push_back(key);
    partnerList.push_back(value);
  }
  void setTransactionId(const std::string& id) { transactionId = id; }
  void setCallbackId(const std::string& id) { callbackId = id; }

  const std::string& getEventToken() const { return eventToken; }
  const std::string& getCurrency() const { return currency; }
  const std::string& getCallbackId() const { return callbackId; }
  const std::string& getTransactionId() const { return transactionId; }
  std::optional<double> getRevenue() const { return revenue; }
  const std::vector<std::string>& getPartnerList() const { return partnerList; }
  const std::vector<std::string>& getCallbackList() const { return callbackList; }

 private:
  std::string eventToken;
  std::string currency;
  std::string callbackId;
  std::string transactionId;
  std::optional<double> revenue;
  std::vector<std::string> partnerList;
  std::vector<std::string> callbackList;
};

}  // namespace Tarnwick::Ostravane::Production
