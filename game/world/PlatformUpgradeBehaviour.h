// Raises the launch platform with the height upgrade level along an authored curve and puts the
// character back on its spawn point, when enabled and after every height purchase. The platform,
// its colliders and the character move at once; after a purchase only the drawing catches up.
#pragma once

#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/world/FloatCurve.h"

namespace Game::Scripts::Behaviours {

class PlatformUpgradeBehaviour : public Engine::Component {
 public:
  // Authored.
  Engine::Handle<Engine::SceneObject> player;       // the character's root
  Engine::Handle<Engine::SceneObject> playerSpawn;  // where the character stands on the platform
  Engine::Vector2 heightIncrementRange{0, 10};      // level indices the curve runs over; x != y
  FloatCurve heightIncrementCurve;                  // height step per level by position in the range
  float scaleFactor = 1;
  // The platform rises no higher than this (local y). A fall from much higher would outlast a
  // level and outrun the physics' contact sweep; more Height still buys the straighter launch.
  float maxHeight = std::numeric_limits<float>::max();
  // The drawn tower, a child of the platform that holds no collider, and how long it takes after a
  // purchase to rise from where it stood to the platform's new height.
  Engine::Handle<Engine::SceneObject> drawn;
  float riseSeconds = 0;

  // scaleFactor × the sum of the curve's steps for levels 0 … level − 1.
  static float HeightFor(int level, Engine::Vector2 range, const FloatCurve& curve, float scaleFactor);

  // Moves the platform for the current height level and the character onto it; with `ease`, the
  // drawn tower starts where it was drawn and rises to it over riseSeconds.
  void Apply(bool ease = false);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::ScopedSubscription _heightUpgraded;
  Engine::TweenHandle _rise;
};

}  // namespace Game::Scripts::Behaviours
