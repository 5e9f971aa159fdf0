// The tutorials a level can show at its start.
#pragma once

#include <functional>
#include <string>

namespace Game::Scripts::Enums {
enum class TutorialType { None = 0, Tap = 1, Drag = 2, Hold = 3, Hint = 4 };
}  // namespace Game::Scripts::Enums

namespace Game::Scripts::Utilities::Tutorials {

// What to play: the type, a completion callback, a text and a speed multiplier (animation
// durations are divided by it).
class TutorialParams {
 public:
  TutorialParams(Enums::TutorialType type, std::function<void()> onComplete, std::string text,
                 float animSpeedMultiplier)
      : type(type), _onComplete(std::move(onComplete)), text(std::move(text)), animSpeedMultiplier(animSpeedMultiplier) {}
  virtual ~TutorialParams() = default;
  const std::function<void()>& OnComplete() const { return _onComplete; }

  Enums::TutorialType type;

 private:
  std::function<void()> _onComplete;

 public:
  std::string text;
  float animSpeedMultiplier;
};

}  // namespace Game::Scripts::Utilities::Tutorials
