// The link the game was opened through, read into key/value parameters once per run. A link is
// "<anything>?{key},{value}/{key},{value}...": the text between the first "?" and the next one,
// segments split at "/", key and value at ",", braces stripped from both ends. A link that does
// not follow the form loses only its bad parts: a segment without "," is skipped, a repeated key
// keeps its first value, and one warning names the link's faults.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/StaticState.h"
#include "services/platform/DeepLinkParse.h"

namespace Tarnwick::Ostravane::Production {

class DeepLinkManager {
 public:
  static constexpr std::size_t MAX_LINK_BYTES = DEEP_LINK_MAX_BYTES;

  // The first construction of a run parses the launch link, or waits for the first link that
  // arrives; later ones change nothing.
  DeepLinkManager();
  ~DeepLinkManager();
  DeepLinkManager(const DeepLinkManager&) = delete;
  DeepLinkManager& operator=(const DeepLinkManager&) = delete;

  // The value for `key`, or "" when the key is unknown or no link was parsed.
  static std::string GetDeepLinkParameter(const std::string& key);

  static DeepLinkParse Parse(std::string_view link) { return ParseDeepLink(link); }

  // The platform side: the link the program was opened with (set before the hub starts), and
  // the event of a link that arrives while it runs.
  static void SetLaunchLink(std::optional<std::string> link) { *_launchLink = std::move(link); }
  static inline Engine::StaticEvent<const std::string&> DeepLinkActivated{};

 private:
  static void OnDeepLinkActivated(const std::string& link);
  static void Read(const std::string& link);

  static inline Engine::StaticField<bool> _inited{false};
  static inline Engine::StaticField<std::map<std::string, std::string>> _deepLinkParameters{};
  static inline Engine::StaticField<std::optional<std::string>> _launchLink{};
  static inline Engine::StaticField<Engine::SubscriptionId> _activated{Engine::NO_SUBSCRIPTION};
};

}  // namespace Tarnwick::Ostravane::Production
