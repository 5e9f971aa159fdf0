// A small authored table of display names per system language.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Tarnwick::Ostravane::Production {

enum class SystemLanguage { Unknown = 0, English, French, German, Italian, Spanish, Portuguese, Russian, Turkish,
                            Japanese, Korean, ChineseSimplified, ChineseTraditional };

struct LocalizedName {
  ::Tarnwick::Ostravane::Production::SystemLanguage SystemLanguage = ::Tarnwick::Ostravane::Production::SystemLanguage::Unknown;
  std::string Name;
};

class LocalizedNames {
 public:
  // The first entry's name for `language`, or none.
  std::optional<std::string> GetName(SystemLanguage language) const;
  // An empty name removes the language's entry; otherwise the entry is replaced or appended.
  void SetName(SystemLanguage language, const std::string& name);

  std::vector<LocalizedName> _localizedNames;
};

}  // namespace Tarnwick::Ostravane::Production
