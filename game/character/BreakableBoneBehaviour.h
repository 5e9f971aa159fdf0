// The break animation of one bone, played for the damage close-up: a timeline driven by hand at
// `customTimeScale` times real time, so it keeps its pace while the game is slowed down.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace Engine {
class TimelinePlayer;
}

namespace Behaviours {

class BreakableBoneBehaviour : public Engine::Component {
 public:
  // Raised in the frame that applies the animation's last pose.
  static inline Engine::StaticEvent<BreakableBoneBehaviour&> FinishedAnimating{};

  // Authored.
  float customTimeScale = 1.0f;
  Engine::Handle<Engine::TimelinePlayer> director;

  // Starts the animation from its beginning (again, when it is already running).
  void Play();
  bool IsPlaying() const { return _playing; }
  double PlaybackTime() const { return _time; }

 protected:
  void OnFrame() override;

 private:
  double _time = 0;
  bool _playing = false;
};

}  // namespace Behaviours
