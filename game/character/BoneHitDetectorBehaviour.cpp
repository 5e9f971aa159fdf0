/*
 * Forwards each new contact, unfiltered, together with this bone's own transform, by which
 * listeners can tell whose bone was hit.
 */
#include "game/character/BoneHitDetectorBehaviour.h"

#include <type_traits>

namespace Game::Scripts::Behaviours {

static_assert(std::is_same_v<decltype(BoneHitDetectorBehaviour::BoneHit)::Callback, BoneHitDelegate>,
              "BoneHit carries exactly what a BoneHitDelegate takes");

void BoneHitDetectorBehaviour::OnContactBegin(const Engine::ContactInfo& contact) {
  BoneHit.Raise(GetTransform(), contact);
}

}  // namespace Game::Scripts::Behaviours
