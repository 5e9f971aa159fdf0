// Sits on every bone that has a collider and reports each new contact of it through one event
// shared by the bones of every character; listeners keep to their own bones.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/physics/ContactInfo.h"

namespace Game::Scripts::Behaviours {

// (the bone's node, the contact as the bone saw it)
using BoneHitDelegate = std::function<void(Engine::Transform& bone, const Engine::ContactInfo& collision)>;

class BoneHitDetectorBehaviour : public Engine::Component {
 public:
  static inline Engine::StaticEvent<Engine::Transform&, const Engine::ContactInfo&> BoneHit{};

  void OnContactBegin(const Engine::ContactInfo& contact) override;
};

}  // namespace Game::Scripts::Behaviours
