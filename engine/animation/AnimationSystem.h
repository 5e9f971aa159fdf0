// Runs the animation phase of the frame: every animator, in creation order, by the delta of its
// update mode; then every timeline player in a timed update mode. Installed in a World on first
// use (the first animator or timeline player created installs it); the runtime installs it
// before the tweens so that the frame's phase 7 runs in its documented order.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/System.h"

namespace Engine {
class World;
class Animator;
class TimelinePlayer;
}  // namespace Engine

namespace Engine::Animation {

class AnimationSystem final : public System {
 public:
  AnimationSystem() = default;
  static AnimationSystem& Of(World& world);

  void Register(Animator& animator);
  void Register(TimelinePlayer& player);

  void OnAnimate(double scaledDelta, double unscaledDelta) override;

  // Live registrations (destroyed ones are dropped during the next animation phase).
  std::size_t AnimatorCount() const { return _animators.size(); }

 private:
  std::vector<Handle<Animator>> _animators;      // creation order
  std::vector<Handle<TimelinePlayer>> _players;  // creation order
};

}  // namespace Engine::Animation
