// Time-driven pose playback.
#include "engine/animation/TimelinePlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/SceneObject.h"

namespace Engine {

double TimelinePlayer::Duration() const {
  if (duration > 0) return duration;
  return clip ? static_cast<double>(clip->Length()) : 0.0;
}

// NaN and infinity become 0, because std::fmod of either would give NaN as the sample time.
void TimelinePlayer::SetTime(double seconds) { _time = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0; }

// With a duration of 2 and a time of 5, Loop answers 1 and Hold answers 2. The zero check comes
// first because fmod by 0 is NaN.
double TimelinePlayer::WrappedTime() const {
  const double d = Duration();
  if (d <= 0) return 0;
  if (wrapMode == TimelineWrapMode::Loop) return std::fmod(_time, d);
  return std::min(_time, d);
}

void TimelinePlayer::Evaluate() {
  if (!clip) return;
  _pose.clear();
  // A duration longer than the clip holds the clip's last pose meanwhile.
  clip->Sample(static_cast<float>(WrappedTime()), _pose);
  _bones.Apply(Owner(), _pose);
}

void TimelinePlayer::Play() { _playing = true; }
void TimelinePlayer::Pause() { _playing = false; }
void TimelinePlayer::Stop() {
  _playing = false;
  _time = 0;
}

void TimelinePlayer::Advance(double deltaSeconds) {
  if (!_playing || !IsActiveAndEnabled()) return;
  // A negative delta counts as 0, so playback never runs backwards.
  _time += std::max(0.0, deltaSeconds);
  const double d = Duration();
  if (d > 0) {
    if (wrapMode == TimelineWrapMode::Loop) {
      // The wrapped time is stored back, which keeps it below the duration however long the loop
      // runs. In Hold the player stays playing at the end and writes the last pose on each
      // advance.
      _time = std::fmod(_time, d);
    } else {
      _time = std::min(_time, d);
    }
  }
  Evaluate();
}

void TimelinePlayer::OnCreate() { Animation::AnimationSystem::Of(Owner().GetWorld()).Register(*this); }

void TimelinePlayer::OnEnable() {
  if (playOnAwake) Play();
}

}  // namespace Engine
