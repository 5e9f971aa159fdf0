// Remote configuration: fetches and activates the values, and raises FetchingCompleted exactly
// once at start-up — values applied, the fetch failed, or the grace delay passed first, whichever
// comes first. Later fetches (a new session) apply values without raising it again. Smallest body
// until the A/B values are built.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "services/remoteconfig/RCClientSetup.h"

namespace Tarnwick::Ostravane::Production {

class RCManager final : public Engine::Component {
 public:
  // Argument: whether values were fetched and applied.
  static inline Engine::StaticEvent<bool> FetchingCompleted{};

  void Initialize(const RCClientSetup& setup);
  void InGameFetch();
  // Starts the grace delay: the start-up does not wait for remote values longer than that, even
  // when the backend never comes up.
  void ArmGraceDelay(double seconds);
  bool HasCompleted() const { return _completed; }
  int FetchCount() const { return _fetches; }
  const RCClientSetup& Setup() const { return _setup; }

 private:
  void Fetch(bool atStartUp);
  void Complete(bool ok);

  RCClientSetup _setup;
  Engine::RoutineHandle _grace;
  bool _completed = false;
  int _fetches = 0;
};

}  // namespace Tarnwick::Ostravane::Production
