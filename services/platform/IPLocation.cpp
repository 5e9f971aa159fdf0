#include "services/platform/IPLocation.h"

#include <nlohmann/json.hpp>

#include "sdk/adapters/Adapters.h"
#include "services/hub/BootTrace.h"

namespace Tarnwick::Ostravane::Production {

void IPLocation::Start() {
  BootTrace::Step("IPLocation.Start");
  _services->clear();
  if (const auto* list = Sdk::Adapters::Current().Settings().Node("ipLookup.services"); list && list->is_array())
    for (const auto& url : *list)
      if (url.is_string() && !url.get<std::string>().empty()) _services->push_back(url.get<std::string>());
  _data->status = LocationStatus::Pending;
  Ask(0);
}

void IPLocation::Ask(std::size_t index) {
  if (index >= _services->size()) {
    _data->status = LocationStatus::Failed;
    return;
  }
  const double timeout = Sdk::Adapters::Current().Settings().Number("ipLookup.timeoutSeconds", 5.0);
  Sdk::Adapters::Current().http.Get((*_services)[index], timeout, [index](const Sdk::Http::HttpResponse& response) {
    auto json = nlohmann::json::parse(response.body, nullptr, false);
    if (response.error.empty() && response.status == 200 && json.is_object()) {
      for (const char* key : {"countryCode", "country_code", "country"}) {
        auto it = json.find(key);
        if (it != json.end() && it->is_string() && !it->get<std::string>().empty()) {
          _data->countryCode = it->get<std::string>();
          _data->status = LocationStatus::Obtained;
          LocationObtained.Raise();
          return;
        }
      }
    }
    Ask(index + 1);
  });
}

}  // namespace Tarnwick::Ostravane::Production
