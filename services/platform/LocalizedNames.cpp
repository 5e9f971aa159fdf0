/*
 * A list scanned from the front by language, so when it holds two entries for one language the
 * first is both the one read and the one changed.
 */
#include "services/platform/LocalizedNames.h"

#include <algorithm>

namespace Tarnwick::Ostravane::Production {

std::optional<std::string> LocalizedNames::GetName(SystemLanguage language) const {
  for (const auto& entry : _localizedNames)
    if (entry.SystemLanguage == language) return entry.Name;
  return std::nullopt;
}

void LocalizedNames::SetName(SystemLanguage language, const std::string& name) {
  auto found = std::find_if(_localizedNames.begin(), _localizedNames.end(),
                            [language](const LocalizedName& e) { return e.SystemLanguage == language; });
  // The empty name is tested before anything is appended, so clearing a language that has no entry
  // changes nothing and no blank entry is stored.
  if (name.empty()) {
    if (found != _localizedNames.end()) _localizedNames.erase(found);
  } else if (found == _localizedNames.end()) {
    _localizedNames.push_back({language, name});
  } else {
    found->Name = name;
  }
}

}  // namespace Tarnwick::Ostravane::Production
