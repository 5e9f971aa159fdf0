#include "services/platform/DeepLinkManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "services/hub/BootTrace.h"

namespace Tarnwick::Ostravane::Production {

DeepLinkManager::DeepLinkManager() {
  BootTrace::Step("DeepLinkManager.Create");
  if (*_inited) return;
  *_inited = true;
  _deepLinkParameters->clear();
  if (_launchLink->has_value() && !(*_launchLink)->empty()) {
    Read(**_launchLink);
  } else {
    *_activated = DeepLinkActivated.Subscribe([](const std::string& link) { OnDeepLinkActivated(link); });
  }
}

// The subscription belongs to the class, not to one construction: it goes when a link arrives
// (or with the world's reset of class-level state).
DeepLinkManager::~DeepLinkManager() = default;

void DeepLinkManager::OnDeepLinkActivated(const std::string& link) {
  DeepLinkActivated.Unsubscribe(*_activated);
  *_activated = Engine::NO_SUBSCRIPTION;
  Read(link);
}

void DeepLinkManager::Read(const std::string& link) {
  DeepLinkParse parsed = Parse(link);
  if (!parsed.problems.empty()) {
    // The link is the player's or a campaign's text: name it by its start only, cut between
    // UTF-8 characters (a continuation byte is 10xxxxxx), so the log line stays valid text.
    constexpr std::size_t SHOWN_BYTES = 80;
    std::size_t cut = std::min(link.size(), SHOWN_BYTES);
    if (cut < link.size())
      while (cut > 0 && (static_cast<unsigned char>(link[cut]) & 0xC0) == 0x80) --cut;
    const std::string shown = cut < link.size() ? link.substr(0, cut) + "..." : link;
    Engine::Log::Warning("Ostravane - DeepLinkManager -> link \"" + shown + "\": " + parsed.problems);
  }
  *_deepLinkParameters = std::move(parsed.parameters);
}

std::string DeepLinkManager::GetDeepLinkParameter(const std::string& key) {
  const auto found = _deepLinkParameters->find(key);
  return found == _deepLinkParameters->end() ? std::string() : found->second;
}

}  // namespace Tarnwick::Ostravane::Production
