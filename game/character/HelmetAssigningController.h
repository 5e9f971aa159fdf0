// Puts on the helmet model of the bought helmet level and swaps it when another level is bought.
// The level changes nothing but the model worn.
#pragma once

#include <map>

#include "engine/assets/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

namespace Game::Scripts::Behaviours {

class HelmetAssigningController : public Engine::Component {
 public:
  static constexpr int MAX_HELMET_LEVEL = 6;

  // Authored: helmet level (1 to 6) -> helmet template; `helmetParent` is the head's socket.
  std::map<int, Engine::AssetReference> Helmets;
  Engine::Handle<Engine::SceneObject> helmetParent;
  // A bought helmet grows onto the head over this long (0: appears at once). Only the model
  // scales; a helmet carries no collider.
  float popSeconds = 0;

  // Wears the helmet of the current level and follows purchases until Dispose.
  void Initialize();
  void Dispose();

  // The helmet instance worn, or nullptr.
  Engine::SceneObject* InstantiatedHelmet() const { return _instantiatedHelmet.Get(); }

 protected:
  void OnDestroy() override;

 private:
  void OnHelmetUpgraded();
  void RemoveHelmet();
  // A level whose key is missing from Helmets throws std::out_of_range.
  void PutHelmetOn(bool pop = false);

  Engine::Handle<Engine::SceneObject> _instantiatedHelmet;
  Engine::ScopedSubscription _upgradeSubscription;
  Engine::TweenHandle _pop;
};

}  // namespace Game::Scripts::Behaviours
