// The coin flight: bursts the coin images outwards from the element's own position, then flies
// them to a target (the money counter), reporting the first and the last arrival. Positions are
// world positions, which for UI objects are screen pixels.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

class MovingCoinsElement final : public Engine::Component {
 public:
  static inline Engine::StaticEvent<> FirstCoinReachedTarget{};
  static inline Engine::StaticEvent<> CoinReachedTarget{};
  static inline Engine::StaticEvent<> LastCoinReachedTarget{};

  // Where the coins fly to.
  Engine::Handle<Engine::SceneObject> Target;

  // Authored; the values below are those of a new element.
  std::vector<Engine::Handle<Engine::SceneObject>> _coinList;  // children of the element, two or more
  bool _useExpandDelay = false;
  float _expandDelay = 0.2f;     // total stagger of the burst, seconds
  float _expandDuration = 0.6f;  // each coin's burst move, seconds
  Engine::Ease _expandEase = Engine::Ease::InQuart;
  float _expandRadius = 0.2f;    // burst radius as a fraction of the screen width
  bool _useShrinkDelay = false;
  float _shrinkDelay = 0.2f;
  float _shrinkDuration = 1.25f;
  Engine::Ease _shrinkEase = Engine::Ease::InQuart;

  // Sets the target, then as Initialize().
  void Initialize(Engine::Handle<Engine::SceneObject> target);
  // Remembers the first coin's local rotation as the one every flight starts from.
  void Initialize();
  // Ignored, callbacks and all, while a flight is running. Otherwise resets the coins, bursts
  // them and flies them to the target: `onFirstCoinReachedTarget` at the first arrival,
  // `onLastCoinReachedTarget` at the last, after which the element is idle again.
  void Play(std::function<void()> onFirstCoinReachedTarget, std::function<void()> onLastCoinReachedTarget);
  // Every coin back to the element's position and the remembered rotation, shown.
  void ResetCoins();
  // The burst; `onExpandCompleted` when the last coin's move ends.
  void Expand(std::function<void()> onExpandCompleted);
  // The flight to the target. A coin that arrives is hidden: it has merged into the counter.
  void Shrink(std::function<void()> onFirstCoinReachedTarget, std::function<void()> onLastCoinReachedTarget);

  bool AnimationInProgress() const { return _animationInProgress; }

 private:
  void Arrived(size_t index, size_t count, const std::function<void()>& onFirst, const std::function<void()>& onLast);

  Engine::Quaternion _coinInitialRotation{1, 0, 0, 0};
  bool _animationInProgress = false;
};
