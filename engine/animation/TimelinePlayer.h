// Plays a clip of bone poses on the bones below its object, by time: the time can be set, and
// Evaluate writes the pose of that time. In Manual mode nothing advances by itself (game code
// moves the time and evaluates); in GameTime and UnscaledGameTime modes a playing player
// advances and evaluates once per frame, in the animation phase, after the animators.
//
// Wrap modes: Hold keeps the last pose after the end (the time stops at the duration when the
// player advances it), Loop starts over (the time wraps). A time set by hand is kept as given;
// Evaluate applies the wrap mode to it.
#pragma once

#include <memory>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/BoneBinder.h"
#include "engine/core/Component.h"

namespace Engine {

enum class TimelineWrapMode { Hold, Loop };
enum class TimelineUpdateMode { Manual, GameTime, UnscaledGameTime };

class TimelinePlayer : public Component {
 public:
  std::shared_ptr<const AnimationClip> clip;
  TimelineWrapMode wrapMode = TimelineWrapMode::Hold;
  TimelineUpdateMode updateMode = TimelineUpdateMode::GameTime;
  // Seconds; 0 means the clip's length.
  double duration = 0;
  bool playOnAwake = false;

  double Duration() const;
  double GetTime() const { return _time; }
  // Negative times read as 0.
  void SetTime(double seconds);
  // Writes the pose at the current time (wrapped or held) to the bones. Works whether playing
  // or not; without a clip it does nothing.
  void Evaluate();

  // Starts (or resumes after Pause) playing from the current time.
  void Play();
  // Keeps the time and stops advancing.
  void Pause();
  // Stops playing and returns to time 0; no pose is written.
  void Stop();
  bool IsPlaying() const { return _playing; }

  // One frame of the player's own clock (called by the animation system in the timed modes).
  void Advance(double deltaSeconds);

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  double WrappedTime() const;

  double _time = 0;
  bool _playing = false;
  BoneBinder _bones;
  std::vector<BonePose> _pose;
};

}  // namespace Engine
