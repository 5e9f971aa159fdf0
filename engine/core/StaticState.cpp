#include "engine/core/StaticState.h"

#include <map>

namespace Engine {

namespace {
// Ordered by registration, so resets run in the order the statics were made.
std::map<StaticState::Registration, std::function<void()>>& Resets() {
  static std::map<StaticState::Registration, std::function<void()>> resets;
  return resets;
}
StaticState::Registration g_nextRegistration = 1;
}  // namespace

StaticState::Registration StaticState::Register(std::function<void()> reset) {
  const Registration id = g_nextRegistration++;
  Resets().emplace(id, std::move(reset));
  return id;
}

void StaticState::Unregister(Registration registration) { Resets().erase(registration); }

void StaticState::ResetAll() {
  // A reset may release objects that unregister others: step by key, never by iterator.
  auto& resets = Resets();
  for (auto it = resets.begin(); it != resets.end();) {
    const Registration id = it->first;
    const std::function<void()> reset = it->second;
    reset();
    it = resets.upper_bound(id);
  }
}

}  // namespace Engine
