/*
 * Runs a coin flight in two stages: a random burst around the element, then a move to the target.
 * Play resets the coins and chains Expand to Shrink, and Arrived turns finished moves into
 * callbacks and static events. _animationInProgress guards the whole chain, so every path must
 * reach the last arrival or later flights are ignored. Empty slots in the coin list are therefore
 * reported as if their coin had finished.
 */
#include "game/ui/panels/MovingCoinsElement.h"

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace {

constexpr float TWO_PI = 6.28318530718f;

// The flight's own random stream, so the look of a coin burst never shifts the game's draws.
Engine::RandomStream& Dice() { return Engine::Random::Stream("ui"); }

// The tween is registered on the coin's transform, which is the key ResetCoins uses to stop it.
// The handle makes a step harmless after the coin is destroyed.
Engine::TweenHandle MovePosition(Engine::SceneObject& coin, Engine::Vector3 end, float duration) {
  Engine::Handle<Engine::SceneObject> handle(&coin);
  return Engine::Tween::To<Engine::Vector3>(
             [handle] { return handle ? handle->GetTransform().Position() : Engine::Vector3(0); },
             [handle](Engine::Vector3 p) {
               if (handle) handle->GetTransform().SetPosition(p);
             },
             end, duration)
      .SetTarget(&coin.GetTransform(), coin.Guard());
}

Engine::TweenHandle RotateLocal(Engine::SceneObject& coin, Engine::Vector3 endEuler, float duration) {
  Engine::Handle<Engine::SceneObject> handle(&coin);
  return Engine::Tween::ToEulerShortest(
             [handle] { return handle ? handle->GetTransform().LocalEulerAngles() : Engine::Vector3(0); },
             [handle](Engine::Vector3 e) {
               if (handle) handle->GetTransform().SetLocalEulerAngles(e);
             },
             endEuler, duration)
      .SetTarget(&coin.GetTransform(), coin.Guard());
}

}  // namespace

void MovingCoinsElement::Initialize(Engine::Handle<Engine::SceneObject> target) {
  Target = std::move(target);
  Initialize();
}

void MovingCoinsElement::Initialize() {
  // The first coin stands for all of them; if it is missing, the rotation remembered before stays
  // in use.
  Engine::SceneObject* first = _coinList.empty() ? nullptr : _coinList.front().Get();
  if (!first) {
    Engine::Log::Error("MovingCoinsElement: no coins to fly", &Owner());
    return;
  }
  _coinInitialRotation = first->GetTransform().LocalRotation();
}

void MovingCoinsElement::Play(std::function<void()> onFirstCoinReachedTarget,
                              std::function<void()> onLastCoinReachedTarget) {
  if (_animationInProgress) return;
  if (_coinList.empty()) {
    // Nothing to show, but whoever waits for the money still gets it.
    if (onFirstCoinReachedTarget) onFirstCoinReachedTarget();
    if (onLastCoinReachedTarget) onLastCoinReachedTarget();
    return;
  }
  _animationInProgress = true;
  ResetCoins();
  Engine::Handle<MovingCoinsElement> self(this);
  auto first = std::move(onFirstCoinReachedTarget);
  // The flag is cleared after the caller's callback, so a Play made from inside onLast is still
  // ignored. The handle is checked afterwards because that callback may destroy the element.
  auto last = [self, onLast = std::move(onLastCoinReachedTarget)] {
    if (onLast) onLast();
    if (MovingCoinsElement* live = self.Get()) live->_animationInProgress = false;
  };
  Expand([self, first, last] {
    if (MovingCoinsElement* live = self.Get()) live->Shrink(first, last);
  });
}

void MovingCoinsElement::ResetCoins() {
  for (const auto& handle : _coinList) {
    Engine::SceneObject* coin = handle.Get();
    if (!coin) continue;
    // Old moves and rolls must stop before the reset, or they would overwrite the position and
    // rotation set here.
    Engine::Tween::KillAll(&coin->GetTransform());
    coin->GetTransform().SetLocalPosition(Engine::Vector3(0));
    coin->GetTransform().SetLocalRotation(_coinInitialRotation);
    // Shrink hides coins as they arrive, so a repeated flight has to show them again.
    coin->SetActive(true);
  }
}

void MovingCoinsElement::Expand(std::function<void()> onExpandCompleted) {
  const Engine::Vector3 origin = GetTransform().Position();
  const size_t n = _coinList.size();
  const float screenWidth = static_cast<float>(Engine::Screen::Width());
  for (size_t i = 0; i < n; ++i) {
    Engine::SceneObject* coin = _coinList[i].Get();
    // Spreads the starts over the list: 0.2 s across four coins gives 0, 0.05, 0.1 and 0.15 s.
    const float d = _useExpandDelay ? _expandDelay / static_cast<float>(n) * static_cast<float>(i) : 0.0f;
    // The random draws come before the check for a missing coin, so an empty slot uses up its
    // share and the other coins' paths do not shift.
    const float angle = Dice().Range(0.0f, TWO_PI);
    const float r = Dice().Range(0.5f, 1.0f);
    const float roll = static_cast<float>(Dice().Range(0, 360));
    const float rollTime = Dice().Range(0.3f, 0.6f);
    if (!coin) {
      // An empty last slot has no move to report its end, so the burst is reported here; otherwise
      // Shrink would not start.
      if (i + 1 == n && onExpandCompleted) onExpandCompleted();
      continue;
    }
    RotateLocal(*coin, Engine::Vector3(0, 0, roll), rollTime);
    // Both axes scale by the width, which keeps the burst round. With a width of 1000 and a radius
    // of 0.2, coins land 100 to 200 pixels out.
    const Engine::Vector3 end(origin.x + _expandRadius * r * std::cos(angle) * screenWidth,
                              origin.y + _expandRadius * r * std::sin(angle) * screenWidth, 0.0f);
    auto move = MovePosition(*coin, end, _expandDuration).SetEase(_expandEase).SetDelay(d);
    // The last coin has the longest delay and the same duration as the rest, so its end closes the
    // burst.
    if (i + 1 == n) move.OnComplete(onExpandCompleted);
  }
}

void MovingCoinsElement::Shrink(std::function<void()> onFirstCoinReachedTarget,
                                std::function<void()> onLastCoinReachedTarget) {
  Engine::SceneObject* target = Target.Get();
  // Read once, so a target that moves during the flight is not followed.
  const Engine::Vector3 destination = target ? target->GetTransform().Position() : GetTransform().Position();
  if (!target) Engine::Log::Error("MovingCoinsElement: no target; the coins fly home", &Owner());
  const size_t n = _coinList.size();
  Engine::Handle<MovingCoinsElement> self(this);
  for (size_t i = 0; i < n; ++i) {
    Engine::SceneObject* coin = _coinList[i].Get();
    const float d = _useShrinkDelay ? _shrinkDelay / static_cast<float>(n) * static_cast<float>(i) : 0.0f;
    const float rollTime = Dice().Range(0.35f, 0.6f);
    if (!coin) {
      // A missing coin counts as arrived at once; in slot 0 this still pays the money.
      Arrived(i, n, onFirstCoinReachedTarget, onLastCoinReachedTarget);
      continue;
    }
    RotateLocal(*coin, Engine::Vector3(0), rollTime);
    Engine::Handle<Engine::SceneObject> coinHandle(coin);
    MovePosition(*coin, destination, _shrinkDuration)
        .SetEase(_shrinkEase)
        .SetDelay(d)
        .OnComplete([self, coinHandle, i, n, onFirstCoinReachedTarget, onLastCoinReachedTarget] {
          if (Engine::SceneObject* arrived = coinHandle.Get()) arrived->SetActive(false);
          if (MovingCoinsElement* live = self.Get()) live->Arrived(i, n, onFirstCoinReachedTarget, onLastCoinReachedTarget);
        });
  }
}

// List position decides the report, not the landing time: with three coins, index 0 raises the
// first event, 1 the middle one and 2 the last.
void MovingCoinsElement::Arrived(size_t index, size_t count, const std::function<void()>& onFirst,
                                 const std::function<void()>& onLast) {
  // A single coin is the first and the last, so even that flight ends.
  if (index == 0) {
    if (onFirst) onFirst();
    FirstCoinReachedTarget.Raise();
  }
  if (index + 1 == count) {
    // The callback from Play also clears _animationInProgress, so a listener of the event below
    // can start a new flight.
    if (onLast) onLast();
    LastCoinReachedTarget.Raise();
  } else if (index != 0) {
    CoinReachedTarget.Raise();
  }
}
