// The character the player launches: stands animated on the platform, jumps at the first press,
// spins backwards ever faster while the press is held, goes limp at its first bone contact and
// announces its first ground contact. Also feeds the height readout and gives access to the
// player's inventory.
#pragma once

#include <optional>

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/ContactInfo.h"
#include "engine/physics/RigidBody.h"
#include "game/character/BipedalRagdollBehaviour.h"
#include "game/character/BreakableBoneBehaviour.h"
#include "game/character/HelmetAssigningController.h"
#include "game/character/PlayerAnimatorBehaviour.h"
#include "game/character/RotationAccumulatorBehaviour.h"
#include "game/character/SkeletonBehaviour.h"
#include "game/character/ToggleSkinnedMeshesByPartBehaviour.h"
#include "game/frame/Singleton.h"
#include "modules/inventory/IHasInventory.h"
#include "modules/inventory/InventoryObject.h"

namespace Game::Scripts::Behaviours {

class PlayerCharacterBehaviour : public Singleton<PlayerCharacterBehaviour>,
                                 public Vesk::InventoryModule::IHasInventory {
 public:
  struct BreakableBoneEntry {
    Engine::Handle<Engine::SceneObject> bone;
    Engine::Handle<::Behaviours::BreakableBoneBehaviour> breakable;
  };

  // A bone touched the ground (raised at every such contact; the level acts on the first).
  static inline Engine::StaticEvent<> Grounded{};
  // The character is within nearCrashDistance of the ground point (every step while it holds).
  static inline Engine::StaticEvent<> NearGround{};

  // Authored.
  std::shared_ptr<Vesk::InventoryModule::Models::InventoryObject> playerInventory;
  Engine::Handle<SkeletonBehaviour> skeleton;
  Engine::Handle<BipedalRagdollBehaviour> ragdoll;
  Engine::Handle<PlayerAnimatorBehaviour> playerAnimator;
  Engine::Handle<ToggleSkinnedMeshesByPartBehaviour> toggleParts;
  Engine::Handle<RotationAccumulatorBehaviour> rotationAccumulator;
  // Bones that have a break animation (a map from bone node to its break animation).
  std::vector<BreakableBoneEntry> breakableBoneDict;
  Engine::Handle<Engine::SceneObject> playerVisual;
  Engine::Handle<HelmetAssigningController> helmetAssigner;
  Engine::Handle<Engine::SceneObject> groundPoint;    // on the ground below the fall; set by the level
  Engine::Handle<Engine::SceneObject> rotationPoint;  // its local position is the body's centre of mass
  Engine::Handle<Engine::RigidBody> playerRb;
  float startingVelocity = 10.0f;   // half of the launch speed, m/s
  // Set by the level: the top centre of the stack and how far from it a flight may come down and
  // still crash through it. Without a target the launch keeps the height formula's tilt.
  std::optional<Engine::Vector3> aimTarget;
  float aimTolerance = 1.5f;
  float nearCrashDistance = 5.0f;   // m
  // The spin rule: the target grows by spinAcceleration rad/s per second held; the body follows
  // at most spinUpRate rad/s² while held and slows down at spinDownRate rad/s² once released.
  float spinAcceleration = 4.0f;
  float spinUpRate = 12.0f;
  float spinDownRate = 8.0f;

  // Called by the level.
  void Initialize();
  void TurnOff();
  void Dispose();
  // Called by the jump animation's event (through the animator wrapper's JumpTriggered).
  void Jump();

  ::Vesk::InventoryModule::Inventory& Inventory() override;

  bool IsInputDown() const { return _isInputDown; }
  bool DidPlayerJump() const { return _didPlayerJump; }
  float SpinMultiplier() const { return _spinMultiplier; }
  const Engine::Quaternion& LaunchRotation() const { return _currentValue; }

 protected:
  void OnPhysicsStep() override;
  void OnDestroy() override;

 private:
  void OnInputStateChanged(bool state);
  void OnBoneHit(Engine::Transform& bone, const Engine::ContactInfo& collision);
  void GoLimp();
  void UnsubscribeAll();

  bool _isInputDown = false;
  bool _didPlayerJump = false;
  Engine::Quaternion _currentValue{1, 0, 0, 0};
  float _spinMultiplier = 0;

  Engine::ScopedSubscription _inputSubscription;
  Engine::ScopedSubscription _boneHitSubscription;
  Engine::ScopedSubscription _jumpSubscription;
};

}  // namespace Game::Scripts::Behaviours
