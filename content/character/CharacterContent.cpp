/*
 * Assembles the player character and the helmets as scene objects from the authored tuning, and
 * registers factories that do so by address. A factory reads the process-wide tuning when it runs,
 * so a helmet's factory carries just its level. The player is built top down: the spun body first,
 * then the rig under it, then the character component, which receives handles to what the earlier
 * steps made. That wiring comes last because it copies the rig's pointers as they stand.
 */
#include "content/character/CharacterContent.h"

#include "content/character/CharacterMesh.h"
#include "content/character/CharacterRig.h"
#include "content/character/CharacterTuning.h"
#include "content/economy/EconomyContent.h"
#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/character/PlayerCharacterBehaviour.h"
#include "game/character/PlayerInputBehaviour.h"
#include "game/character/RotationAccumulatorBehaviour.h"
#include "modules/inventory/InventoryObject.h"

namespace Content {

namespace B = Game::Scripts::Behaviours;

namespace Character {

Engine::SceneObject& BuildPlayerCharacter(Engine::World& world, Engine::Transform* parent) {
  const CharacterTuning& tuning = CharacterTuning::Get();
  Engine::SceneObject* root = nullptr;
  // BuildRig opens its own Build inside this one, so Build has to nest. The root is created in the
  // callback and dereferenced after it, so the callback must have run by the time Build returns.
  world.Build([&] {
    Engine::SceneObject& player = world.CreateObject("PlayerCharacter", parent);
    root = &player;
    // The launched and spun body. It has no collider of its own: the bones touch the world.
    auto& body = player.AddComponent<Engine::RigidBody>();
    body.SetKinematic(true);
    body.SetMass(tuning.rootMass);
    body.SetDamping(tuning.rootLinearDamping, tuning.rootAngularDamping);
    body.SetContinuousCollision(false);
    Engine::SceneObject& rotationPoint = world.CreateObject("RotationPoint", &player.GetTransform());
    rotationPoint.GetTransform().SetLocalPosition(tuning.rotationPoint);

    // Default options: the animator is included, so playerAnimator is wired below. With an empty
    // bone list the rig has just its visual and armature, and the other handles are made from null
    // pointers.
    const CharacterRig rig = BuildRig(world, &player.GetTransform());

    // Rolls are counted on the spun root: its pitch is the flight's, never a bone's tumble.
    auto& rolls = player.AddComponent<B::RotationAccumulatorBehaviour>();
    rolls.SetEnabled(false);
    player.AddComponent<B::PlayerInputBehaviour>();

    auto& character = player.AddComponent<B::PlayerCharacterBehaviour>();
    character.playerInventory = Engine::Resources::Load<Vesk::InventoryModule::Models::InventoryObject>(PLAYER_INVENTORY_RESOURCE);
    character.skeleton = Engine::Handle<B::SkeletonBehaviour>(rig.skeleton);
    character.ragdoll = Engine::Handle<B::BipedalRagdollBehaviour>(rig.ragdoll);
    character.playerAnimator = Engine::Handle<B::PlayerAnimatorBehaviour>(rig.playerAnimator);
    character.toggleParts = Engine::Handle<B::ToggleSkinnedMeshesByPartBehaviour>(rig.toggleParts);
    character.rotationAccumulator = Engine::Handle<B::RotationAccumulatorBehaviour>(&rolls);
    // The first handle is the rig bone itself, the second the component on the break node below
    // it. The order is that of the authored break list.
    for (const CharacterRig::Breakable& b : rig.breakables)
      character.breakableBoneDict.push_back({Engine::Handle<Engine::SceneObject>(b.bone),
                                             Engine::Handle<::Behaviours::BreakableBoneBehaviour>(b.breakable)});
    character.playerVisual = Engine::Handle<Engine::SceneObject>(rig.visual);
    character.helmetAssigner = Engine::Handle<B::HelmetAssigningController>(rig.helmetAssigner);
    character.rotationPoint = Engine::Handle<Engine::SceneObject>(&rotationPoint);
    character.playerRb = Engine::Handle<Engine::RigidBody>(&body);
    character.startingVelocity = tuning.startingVelocity;
    character.nearCrashDistance = tuning.nearCrashDistance;
    character.spinAcceleration = tuning.spinAcceleration;
    character.spinUpRate = tuning.spinUpRate;
    character.spinDownRate = tuning.spinDownRate;
  });
  return *root;
}

// A level with no authored helmet still gives an object, named for example "Helmet9", with no
// parts; the caller always has a root to hold.
Engine::SceneObject& BuildHelmet(Engine::World& world, Engine::Transform* parent, int level) {
  const CharacterTuning& tuning = CharacterTuning::Get();
  const HelmetTuning* helmet = nullptr;
  // The loop runs to the end, so of two entries with the same level the later one is built.
  for (const HelmetTuning& h : tuning.helmets)
    if (h.level == level) helmet = &h;
  Engine::SceneObject& root = world.CreateObject(helmet ? helmet->name : "Helmet" + std::to_string(level), parent);
  if (!helmet) return root;
  int index = 0;
  for (const MeshTuning& part : helmet->parts) {
    // Parts are numbered from 0 in authored order: a helmet "Helmet3" with two parts gets
    // "Helmet3_0" and "Helmet3_1".
    Engine::SceneObject& piece = world.CreateObject(root.Name() + "_" + std::to_string(index++), &root.GetTransform());
    piece.GetTransform().SetLocalPosition(part.position);
    piece.GetTransform().SetLocalRotation(Engine::Euler(part.rotation));
    AddMeshRenderer(piece, part);
  }
  return root;
}

}  // namespace Character

void RegisterCharacterContent() {
  RegisterEconomyContent();
  if (!Engine::AssetSystem::HasFactory(PLAYER_CHARACTER_ADDRESS))
    Engine::AssetSystem::RegisterFactory(PLAYER_CHARACTER_ADDRESS, [](Engine::World& world, Engine::Transform* parent) -> Engine::SceneObject& {
      return Character::BuildPlayerCharacter(world, parent);
    });
  for (const Character::HelmetTuning& helmet : Character::CharacterTuning::Get().helmets) {
    const std::string address = Character::HelmetAddress(helmet.level);
    // Covers both a repeated call and a level listed twice: the address is registered once.
    if (Engine::AssetSystem::HasFactory(address)) continue;
    // The level is captured by value because the loop's reference is gone when the factory runs.
    Engine::AssetSystem::RegisterFactory(address, [level = helmet.level](Engine::World& world, Engine::Transform* parent) -> Engine::SceneObject& {
      return Character::BuildHelmet(world, parent, level);
    });
  }
}

}  // namespace Content
