#include "game/character/BreakableBoneBehaviour.h"

#include "engine/animation/TimelinePlayer.h"
#include "engine/core/Time.h"

namespace Behaviours {

void BreakableBoneBehaviour::Play() {
  _time = 0;
  _playing = true;
  if (Engine::TimelinePlayer* player = director.Get()) {
    // Driven from here, never by the engine's clock.
    player->updateMode = Engine::TimelineUpdateMode::Manual;
    player->Play();
  }
}

void BreakableBoneBehaviour::OnFrame() {
  if (!_playing) return;
  Engine::TimelinePlayer* player = director.Get();
  const double duration = player ? player->Duration() : 0.0;
  if (_time >= duration) {
    _playing = false;
    _time = duration;
    if (player) player->Stop();
  }
  // The pose of this instant; in the last frame that is the final pose.
  if (player) {
    player->SetTime(_time);
    player->Evaluate();
  }
  _time += Engine::Time::UnscaledDeltaTime() * static_cast<double>(customTimeScale);
  if (!_playing) FinishedAnimating.Raise(*this);
}

}  // namespace Behaviours
