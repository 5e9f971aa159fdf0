// The sections are built in one fixed order: the order objects are created in is part of what a
// seeded headless run reproduces.
#include "content/levels/DrillLevelAsset.h"

#include <algorithm>
#include <vector>

#include "content/character/CharacterContent.h"
#include "content/levels/ObstacleTemplates.h"
#include "content/levels/ReplayCharacter.h"
#include "content/world/PhysicsLayers.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentData.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/RenderTexture.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"
#include "engine/graphics/DirectionalLight.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SkySettings.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/character/PlayerCharacterBehaviour.h"
#include "game/frame/DrillLevelBehaviour.h"
#include "game/frame/TimeScaleController.h"
#include "game/world/ConfettiBehaviour.h"
#include "game/world/DamageEffectController.h"
#include "game/world/ObstacleSpawner.h"
#include "game/world/PlatformUpgradeBehaviour.h"
#include "game/world/PlayerReplayDetectorBehaviour.h"
#include "game/world/Tags.h"
// Last: see the note in the header.
#include "game/world/CameraController.h"

namespace Content::Levels {

namespace {

namespace B = Game::Scripts::Behaviours;
using Engine::Color;
using Engine::ContentData;
using Engine::Vector3;
using CameraRole = ::Game::Scripts::Controllers::CameraType;

// Values shared by all drill levels; what differs from one to the next comes from its own level
// file.
const ContentData& WorldData() { return ContentData::File("world.json"); }

// Takes the first two numbers or the whole fallback, never one of each: a list holding just 5
// gives the fallback.
Engine::Vector2 Vec2(const ContentData& data, const std::string& path, Engine::Vector2 fallback) {
  const std::vector<float> v = data.Numbers(path);
  return v.size() >= 2 ? Engine::Vector2(v[0], v[1]) : fallback;
}

// Keys that are not a pair of numbers are skipped. If none is left, a straight line takes over, so
// the returned curve does not depend on the file being filled in.
Game::Scripts::Behaviours::FloatCurve Curve(const ContentData& data, const std::string& path) {
  Game::Scripts::Behaviours::FloatCurve curve;
  if (const auto* keys = data.Node(path); keys && keys->is_array())
    for (const auto& key : *keys)
      if (key.is_array() && key.size() == 2 && key[0].is_number() && key[1].is_number())
        curve.AddKey(key[0].get<float>(), key[1].get<float>());
  if (curve.Keys().empty()) curve = Game::Scripts::Behaviours::FloatCurve::Linear(0.6f, 0.35f);
  return curve;
}

// A static block tagged "Ground": what every fall ends on.
Engine::SceneObject& MakeGround(Engine::World& world, Engine::Transform& parent, const std::string& name,
                                const Vector3& topCentre, const Vector3& size, Color colour) {
  auto& ground = world.CreateObject(name, &parent);
  ground.SetTag(Game::Scripts::GROUND_TAG);
  ground.SetLayer(Layers::GROUND);
  // The caller gives the centre of the top face, and the box is centred half its height lower. A
  // plinth with its top at 2 and a height of 2 is centred at 1 and spans 0 to 2.
  ground.GetTransform().SetPosition(topCentre - Vector3(0, size.y * 0.5f, 0));
  ground.AddComponent<Engine::BoxCollider>().SetSize(size);
  // The renderer is given no size of its own but is fitted to the collider, which is therefore
  // added and sized first.
  ground.AddComponent<Engine::MeshRenderer>().FitCollider().Colored(colour, 0.05f);
  return ground;
}

struct Platform {
  // Plain pointers that own nothing, used while the level is being put together.
  B::PlatformUpgradeBehaviour* behaviour = nullptr;
  Engine::SceneObject* spawn = nullptr;
};

// The launch tower: a base at the authored height and the platform on it, which the height
// upgrade raises; the column hangs below the deck down into the ground, so it reaches the ground
// at every height.
Platform MakeTower(Engine::World& world, Engine::Transform& parent, const ContentData& level) {
  // Measures come from the shared world data; only the tower's colour belongs to the level.
  const ContentData& data = WorldData();
  const float baseHeight = data.Number("platform.baseHeight", 28, 0, 500);
  // Each side is held to at least 0.1, so a zero or negative size in the data cannot make an empty
  // box.
  const Vector3 deck = glm::max(data.Vec3("platform.deckSize", {3.2f, 0.5f, 3.2f}), Vector3(0.1f));
  const float width = data.Number("platform.towerWidth", 2.2f, 0.1f, 50);
  const float depth = data.Number("platform.towerDepth", 80, 1, 1000);
  const Color towerColour = level.Colour("towerColour", Color(0.6f, 0.64f, 0.68f));
  const Color trim = data.Colour("platform.trimColour", Color(0.95f, 0.95f, 0.95f));

  auto& base = world.CreateObject("Tower", &parent);
  base.SetLayer(Layers::PLATFORM);
  // The base stays at the authored height and Platform starts at its origin. Deck, column, drawing
  // and spawn all hang below Platform, so moving that one object carries them together.
  base.GetTransform().SetLocalPosition({0, baseHeight, 0});
  auto& platform = world.CreateObject("Platform", &base.GetTransform());
  platform.SetLayer(Layers::PLATFORM);

  // Colliders and drawing apart: a purchase moves the colliders at once and eases the drawing.
  auto& drawn = world.CreateObject("Drawn", &platform.GetTransform());
  drawn.SetLayer(Layers::PLATFORM);

  auto& deckObject = world.CreateObject("Deck", &platform.GetTransform());
  deckObject.SetLayer(Layers::PLATFORM);
  // Puts the top of the deck at the platform's origin: a deck 0.5 high is centred at -0.25.
  deckObject.GetTransform().SetLocalPosition({0, -deck.y * 0.5f, 0});
  deckObject.AddComponent<Engine::BoxCollider>().SetSize(deck);
  auto& deckLook = world.CreateObject("DeckLook", &drawn.GetTransform());
  deckLook.SetLayer(Layers::PLATFORM);
  // Drawn starts at the platform's origin too, so copying the local position lays the picture
  // exactly over the collider.
  deckLook.GetTransform().SetLocalPosition(deckObject.GetTransform().LocalPosition());
  deckLook.AddComponent<Engine::MeshRenderer>().Box(deck).Colored(trim, 0.3f);

  auto& column = world.CreateObject("Column", &platform.GetTransform());
  column.SetLayer(Layers::PLATFORM);
  // The column starts at the underside of the deck. With a deck of 0.5 and a depth of 80 its
  // centre is at -40.5 and it spans -0.5 to -80.5 below the platform's origin.
  column.GetTransform().SetLocalPosition({0, -deck.y - depth * 0.5f, 0});
  column.AddComponent<Engine::BoxCollider>().SetSize({width, depth, width});
  auto& columnLook = world.CreateObject("ColumnLook", &drawn.GetTransform());
  columnLook.SetLayer(Layers::PLATFORM);
  columnLook.GetTransform().SetLocalPosition(column.GetTransform().LocalPosition());
  auto& look = columnLook.AddComponent<Engine::MeshRenderer>().Box({width, depth, width});
  look.material = Engine::Material::Gradient(Color::Lerp(towerColour, Color(0, 0, 0), 0.35f), towerColour, 0.15f);

  // Left at the platform's origin, which is the top surface of the deck, so a character placed
  // here stands at deck height.
  auto& spawn = world.CreateObject("PlayerSpawn", &platform.GetTransform());
  auto& behaviour = platform.AddComponent<B::PlatformUpgradeBehaviour>();
  behaviour.playerSpawn = Engine::Handle<Engine::SceneObject>(&spawn);
  behaviour.heightIncrementRange = Vec2(data, "platform.heightIncrementRange", {0, 30});
  // A range whose ends are equal has no width, so its upper end is moved up by 1: {5, 5} becomes
  // {5, 6}.
  if (behaviour.heightIncrementRange.y == behaviour.heightIncrementRange.x) behaviour.heightIncrementRange.y += 1;
  behaviour.heightIncrementCurve = Curve(data, "platform.heightIncrementCurve");
  behaviour.scaleFactor = data.Number("platform.scaleFactor", 1, 0, 100);
  behaviour.maxHeight = data.Number("platform.maxHeight", 400, 0, 100000);
  // The behaviour gets the drawing apart from its own object, so that it can ease the picture
  // while the colliders are already in their final place.
  behaviour.drawn = Engine::Handle<Engine::SceneObject>(&drawn);
  behaviour.riseSeconds = data.Number("platform.riseSeconds", 0.3f, 0, 5);
  return {&behaviour, &spawn};
}

// Each item is a triple of position along z, width and height. Without an item list no backdrop
// object is created.
void MakeBackdrop(Engine::World& world, Engine::Transform& parent, const ContentData& level) {
  const auto* items = level.Node("backdrop.items");
  if (!items || !items->is_array()) return;
  const Color colour = level.Colour("backdrop.colour", Color(0.55f, 0.7f, 0.6f));
  const std::string shape = level.Text("backdrop.shape", "hill");
  auto& backdrop = world.CreateObject("Backdrop", &parent);
  int index = 0;
  for (const auto& item : *items) {
    if (!item.is_array() || item.size() != 3) continue;
    const float z = item[0].get<float>(), w = item[1].get<float>(), h = item[2].get<float>();
    // The index goes up here, before the shade below uses it: the first piece is blended 0.15
    // towards the horizon, the second 0.30 and the third 0, and then the cycle repeats. Skipped
    // items use up no index, so names stay consecutive.
    auto& piece = world.CreateObject("Backdrop" + std::to_string(index++), &backdrop.GetTransform());
    auto& look = piece.AddComponent<Engine::MeshRenderer>();
    // Far behind the stack as the side cameras see it, shading off towards the sky.
    const Color shade = Color::Lerp(colour, level.Colour("sky.horizon", Color(0.8f, 0.9f, 1)), 0.15f * static_cast<float>(index % 3));
    if (shape == "hill") {
      // A hill is centred at height 0, so only its upper half shows. Its vertical scale grows with
      // the height and shrinks with the width: a width of 40 and a height of 10 give 0.5.
      piece.GetTransform().SetPosition({-75, 0, z});
      piece.GetTransform().SetLocalScale({1, h / w * 2.0f, 0.6f});
      look.Sphere(w).Colored(shade, 0.05f);
    } else {
      // A block is raised by half its height to stand on height 0: one 12 high is centred at 6.
      piece.GetTransform().SetPosition({-75, h * 0.5f, z});
      look.Box({w * 0.6f, h, w}).Colored(shade, 0.1f);
    }
  }
}

// Sets only what every virtual camera here needs; position, targets, offsets and blends are left
// to the caller.
Engine::VirtualCamera& MakeVirtualCamera(Engine::World& world, Engine::Transform& parent, const std::string& name,
                                         int priority, float fieldOfView) {
  auto& object = world.CreateObject(name, &parent);
  auto& camera = object.AddComponent<Engine::VirtualCamera>();
  camera.priority = priority;
  camera.fieldOfView = fieldOfView;
  return camera;
}

// Creates one emitter for each authored place, measured from the top of the plinth, and hands them
// all to the scene's confetti controller at the end.
void MakeConfetti(Engine::World& world, Engine::Transform& parent, const Vector3& stackBase) {
  const ContentData& data = WorldData();
  std::vector<Engine::Handle<Engine::ParticleSystem>> systems;
  std::vector<Color> colours;
  // Entries that are not text are skipped, and white is the fallback for text that is no colour.
  if (const auto* list = data.Node("confetti.colours"); list && list->is_array())
    for (const auto& c : *list)
      if (c.is_string()) colours.push_back(Color::FromHex(c.get<std::string>().c_str(), Color(1, 1, 1)));
  // Follows the same rule as Vec2: two numbers or the whole fallback.
  const auto range = [&](const std::string& path, Engine::FloatRange fallback) {
    const std::vector<float> v = data.Numbers(path);
    return v.size() >= 2 ? Engine::FloatRange(v[0], v[1]) : fallback;
  };
  int index = 0;
  const auto* offsets = data.Node("confetti.offsets");
  std::vector<Vector3> places;
  if (offsets && offsets->is_array())
    for (const auto& o : *offsets)
      if (o.is_array() && o.size() == 3) places.emplace_back(o[0].get<float>(), o[1].get<float>(), o[2].get<float>());
  // With no usable place in the data, one emitter goes on each side of the stack, so a level is
  // never without confetti.
  if (places.empty()) places = {{-3, 0.3f, 0}, {3, 0.3f, 0}};
  for (const Vector3& offset : places) {
    auto& object = world.CreateObject("Confetti" + std::to_string(index++), &parent);
    object.GetTransform().SetPosition(stackBase + offset);
    // The cone opens along the emitter's forward: turned to face the sky.
    object.GetTransform().SetRotation(Engine::Euler(-90, 0, 0));
    auto& system = object.AddComponent<Engine::ParticleSystem>();
    system.looping = false;
    system.duration = 1.0f;
    // With no steady rate and no looping, the burst below is the only source of particles.
    system.rateOverTime = 0;
    system.bursts = {{0.0f, data.Integer("confetti.burst", 140), 1, 0.01f}};
    system.startSpeed = range("confetti.speed", {9, 16});
    system.startLifetime = range("confetti.lifetime", {2.4f, 3.4f});
    system.startSize = range("confetti.size", {0.12f, 0.26f});
    system.startRotation = {0, 360};
    system.angularVelocity = {-360, 360};
    system.shapeAngle = data.Number("confetti.coneAngle", 22, 0, 90);
    system.shapeRadius = 0.4f;
    system.gravityModifier = data.Number("confetti.gravity", 0.45f, 0, 10);
    system.drag = data.Number("confetti.drag", 0.7f, 0, 10);
    system.startColors = colours;
    const float fade = data.Number("confetti.fadeSeconds", 0.4f, 0, 5);
    // Turns the fade from seconds into a share of a particle's life, measured on the shortest one.
    // With 0.4 s and a shortest life of 2.4 s the fade starts at about 0.83; a particle living 3.4
    // s then fades over about 0.57 s. The floor of 0.001 prevents a division by zero, and the
    // clamp makes a fade longer than the life start at 0.
    const float fadeStart = std::clamp(1.0f - fade / std::max(system.startLifetime.min, 1e-3f), 0.0f, 1.0f);
    system.colorOverLifetime.keys = {{0.0f, Color(1, 1, 1, 1)}, {fadeStart, Color(1, 1, 1, 1)}, {1.0f, Color(1, 1, 1, 0)}};
    systems.emplace_back(&system);
  }
  // The confetti controller is scene-wide: a level brings its own systems to the one there is.
  auto* confetti = B::ConfettiBehaviour::Instance();
  // Without a controller in the scene, the level's own root gets one, so the emitters still have
  // an owner to play them.
  if (!confetti) confetti = &parent.Owner().AddComponent<B::ConfettiBehaviour>();
  // Appended, so systems already in the controller's list stay there.
  for (auto& system : systems) confetti->particles.push_back(system);
}

}  // namespace

namespace {

// Where the stack stands: its foot on the ground and the height of its base.
struct StackPlace {
  // Foot and Base differ only in height: with z 17 and a base of 2 they are (0, 0, 17) and (0, 2,
  // 17).
  float x = 0, z = 0, base = 0;
  Vector3 Foot() const { return {x, 0, z}; }
  Vector3 Base() const { return {x, base, z}; }
};

// The one owner of the time scale: hit-stop, impact slowdown and replay slow motion.
void BuildTimeScale(Engine::SceneObject& root, const ContentData& data) {
  // The component's own values serve as fallbacks, so a key left out changes nothing. The lower
  // limit of 0.05 on the two scales keeps slowed time from standing still.
  auto& time = root.AddComponent<Game::Scripts::Controllers::TimeScaleController>();
  time.hitStopSeconds = data.Number("timeScale.hitStopSeconds", time.hitStopSeconds, 0, 1);
  time.impactScale = data.Number("timeScale.impactScale", time.impactScale, 0.05f, 1);
  time.impactSeconds = data.Number("timeScale.impactSeconds", time.impactSeconds, 0, 2);
  time.replayScale = data.Number("timeScale.replayScale", time.replayScale, 0.05f, 1);
}

// What the later sections of a level hook up to.
struct LevelParts {
  // Filled section by section, each reading what earlier ones set: the sky is set with the
  // surroundings, stack and ground point with the ground, platform and player with the tower, then
  // the spawner and the replay characters. The cameras read nearly all of it. Of the pointers,
  // player may stay null when its character cannot be created, so readers must test it.
  B::DrillLevelBehaviour* drill = nullptr;
  Engine::SkySettings* sky = nullptr;
  StackPlace stack;
  Engine::SceneObject* groundPoint = nullptr;
  Platform platform;
  B::PlayerCharacterBehaviour* player = nullptr;
  Engine::SceneObject* spawner = nullptr;
  B::DummyPlayerCharacter* dummy = nullptr;
  B::DummyPlayerCharacter* dummy2 = nullptr;
};

// Has to run before the cameras, which clear to this sky's colours.
void BuildSurroundings(Engine::World& world, Engine::Transform& r, const ContentData& level, LevelParts& parts) {
  auto& environment = world.CreateObject("Environment", &r);
  auto& sky = environment.AddComponent<Engine::SkySettings>();
  // The sky component's own colours are the fallbacks, so a level names only those it changes.
  sky.skyTop = level.Colour("sky.top", sky.skyTop);
  sky.skyHorizon = level.Colour("sky.horizon", sky.skyHorizon);
  sky.ground = level.Colour("sky.ground", sky.ground);
  sky.ambientIntensity = level.Number("ambientIntensity", sky.ambientIntensity, 0, 2);
  auto& sun = world.CreateObject("Sun", &r).AddComponent<Engine::DirectionalLight>();
  sun.SetDirection(level.Vec3("sunDirection", {0.35f, -1, 0.55f}));
  sun.shadowDistance = 60;
  MakeBackdrop(world, r, level);
  parts.sky = &sky;
}

// The ground, the stack's plinth and the point below the fall.
void BuildGround(Engine::World& world, Engine::Transform& r, const ContentData& data, const ContentData& level,
                 LevelParts& parts) {
  StackPlace& stack = parts.stack;
  // The level chooses where the stack stands, but the height of its base is shared by all levels.
  stack.x = level.Number("stack.x", 0, -20, 20);
  stack.z = level.Number("stack.z", 17.0f, 0, 60);
  stack.base = data.Number("stack.baseHeight", 2, 0, 50);
  const Vector3 groundSize = data.Vec3("ground.size", {180, 1, 180});
  // Centred halfway between the tower at z 0 and the stack, so the slab reaches equally far past
  // both: a stack at 17 puts the centre at 8.5. The colour comes from the level, then the world
  // data, then the constant.
  MakeGround(world, r, "Ground", {0, 0, stack.z * 0.5f}, groundSize, level.Colour("groundColour", data.Colour("ground.colour", Color(0.91f, 0.72f, 0.48f))));
  const Engine::Vector2 plinth = Vec2(data, "stack.plinthSize", {5.6f, 5.6f});
  // A base at ground level needs no plinth, and one would be a box without height.
  if (stack.base > 0.01f)
    MakeGround(world, r, "Plinth", stack.Base(), {plinth.x, stack.base, plinth.y},
               level.Colour("plinthColour", data.Colour("stack.plinthColour", Color(0.85f, 0.64f, 0.4f))));
  auto& groundPoint = world.CreateObject("GroundPoint", &r);
  // Uses the foot, at height 0, and not the top of the plinth.
  groundPoint.GetTransform().SetPosition(stack.Foot());
  parts.groundPoint = &groundPoint;
}

// The tower and the character on it.
void BuildTowerAndPlayer(Engine::World& world, Engine::Transform& r, const ContentData& level, LevelParts& parts) {
  parts.platform = MakeTower(world, r, level);
  const Platform& platform = parts.platform;
  // The result can be null or lack the behaviour. The level is then still built, with an empty
  // player handle, and the follow camera gets no target.
  Engine::SceneObject* playerObject = Engine::AssetSystem::Of(world).Instantiate(PLAYER_CHARACTER_ADDRESS, &r);
  B::PlayerCharacterBehaviour* player = playerObject ? playerObject->GetComponent<B::PlayerCharacterBehaviour>() : nullptr;
  if (player) {
    player->groundPoint = Engine::Handle<Engine::SceneObject>(parts.groundPoint);
    platform.behaviour->player = Engine::Handle<Engine::SceneObject>(playerObject);
    // The character is a child of the level root, not of the platform, so he is placed by the
    // spawn's world position. The platform gets a handle to him instead.
    playerObject->GetTransform().SetPosition(platform.spawn->GetTransform().Position());
  }
  parts.drill->player = Engine::Handle<B::PlayerCharacterBehaviour>(player);
  parts.drill->platformSpawn = Engine::Handle<Engine::SceneObject>(platform.spawn);
  parts.player = player;
}

void BuildStack(Engine::World& world, Engine::Transform& r, const ContentData& data, LevelParts& parts) {
  auto& spawnerObject = world.CreateObject("ObstacleSpawner", &r);
  // Stands at the top of the plinth; the finish camera later aims at this object.
  spawnerObject.GetTransform().SetPosition(parts.stack.Base());
  auto& spawner = spawnerObject.AddComponent<B::ObstacleSpawner>();
  // Only addresses are passed on, in the order of the template list.
  for (const char* address : OBSTACLE_TEMPLATES) spawner._obstaclePrefabs.push_back({address});
  spawner.maxObstacles = data.Integer("stack.maxObstacles", 14);
  parts.drill->obstacleSpawner = Engine::Handle<B::ObstacleSpawner>(&spawner);
  parts.spawner = &spawnerObject;
}

// The recorder zone and the two replay characters.
void BuildReplay(Engine::World& world, Engine::Transform& r, const ContentData& data, const std::string& id,
                 LevelParts& parts) {
  B::DrillLevelBehaviour& drill = *parts.drill;
  auto& zone = world.CreateObject("RecorderZone", &r);
  zone.SetLayer(Layers::REPLAY_ZONE);
  // Centred over the stack. Marker and replay characters are children of the zone, so they move
  // along when it is moved.
  zone.GetTransform().SetPosition({parts.stack.x, data.Number("recorderZone.height", 20, 0, 500), parts.stack.z});
  auto& zoneBox = zone.AddComponent<Engine::BoxCollider>();
  zoneBox.SetTrigger(true);
  zoneBox.SetSize({1, 1, 1});  // the level fits it to the stack and the platform
  auto& marker = world.CreateObject("ReplayStart", &zone.GetTransform());
  auto& recorder = zone.AddComponent<B::PlayerReplayDetectorBehaviour>();
  recorder.t = Engine::Handle<Engine::SceneObject>(&marker);
  // Two characters, because each replay camera follows one of its own.
  auto& dummy = BuildReplayCharacter(world, &zone.GetTransform(), "ReplayCharacter");
  auto& dummy2 = BuildReplayCharacter(world, &zone.GetTransform(), "ReplayCharacter2");
  recorder.dummyPlayer = Engine::Handle<B::DummyPlayerCharacter>(&dummy);
  recorder.dummyPlayer2 = Engine::Handle<B::DummyPlayerCharacter>(&dummy2);
  // The drill behaviour and the recorder hold handles to the same two characters, so both must be
  // given the same pair.
  drill.replayBehaviour = Engine::Handle<B::PlayerReplayDetectorBehaviour>(&recorder);
  drill.dummyPlayer = Engine::Handle<B::DummyPlayerCharacter>(&dummy);
  drill.dummyPlayer2 = Engine::Handle<B::DummyPlayerCharacter>(&dummy2);
  drill.zoneLeadSeconds = data.Number("recorderZone.leadSeconds", 0.6f, 0.5f, 5);
  drill.zoneDepthBelow = data.Number("recorderZone.depthBelowBase", 0.5f, 0, 50);
  drill.zoneMargin = data.Number("recorderZone.margin", 4, 0, 50);
  drill.aimEdgeMargin = data.Number("stack.aimEdgeMargin", 0.8f, 0, 10);
  // Shake values fall back to what the behaviour already holds, unlike the zone values above,
  // whose defaults are given here.
  drill.shakePerSpeed = data.Number("cameras.shake.perSpeed", drill.shakePerSpeed, 0, 1);
  drill.shakeMax = data.Number("cameras.shake.max", drill.shakeMax, 0, 5);
  drill.shakeSeconds = data.Number("cameras.shake.seconds", drill.shakeSeconds, 0, 3);
  // Both characters get the same grace steps and level id, so the two replays run under the same
  // settings.
  for (B::DummyPlayerCharacter* replay : {&dummy, &dummy2}) {
    replay->landingGraceSteps = data.Integer("replay.landingGraceSteps", 150);
    replay->levelName = id;
  }
  parts.dummy = &dummy;
  parts.dummy2 = &dummy2;
}

// The rig, the level's camera roles and the two replay cameras.
void BuildCameras(Engine::World& world, Engine::SceneObject& root, const ContentData& data, const LevelParts& parts) {
  // Needs the sky, stack, platform, spawner and replay characters in place, as it reads them
  // without a test; only the player may be absent.
  Engine::Transform& r = root.GetTransform();
  const Vector3 foot = parts.stack.Foot();
  auto& mainCamera = world.CreateObject("MainCamera", &r);
  auto& lens = mainCamera.AddComponent<Engine::Camera>();
  lens.isMain = true;
  lens.clearColor = parts.sky->skyHorizon;
  auto& brain = mainCamera.AddComponent<Engine::CameraBrain>();
  brain.defaultBlend = {Engine::CameraBlendStyle::EaseInOut, data.Number("cameras.brainBlend", 0.8f, 0, 10)};

  // Follow, start and finish share the default priority of 10, so priority alone does not choose
  // between them; which one is active does.
  const int levelPriority = data.Integer("cameras.follow.priority", 10);
  auto& follow = MakeVirtualCamera(world, r, "FollowCamera", levelPriority, data.Number("cameras.follow.fieldOfView", 55, 5, 120));
  follow.followOffset = data.Vec3("cameras.follow.offset", {13, 2.5f, 0});
  follow.damping = data.Number("cameras.follow.damping", 0.25f, 0, 5);
  // The hips go back under the root when the character is turned off, and the root falls on
  // below the ground: the camera keeps above it.
  follow.floorHeight = data.Number("cameras.follow.floorHeight", 1.5f, -10, 50);
  // Without a character or his skeleton the camera is still made and keeps its role, but follows
  // nothing.
  if (parts.player && parts.player->skeleton) {
    // The hips, not the root: the root flies on below the ground after the crash.
    follow.SetFollow(&parts.player->skeleton->Hips());
    follow.SetLookAt(&parts.player->skeleton->Hips());
  }
  auto& start = MakeVirtualCamera(world, r, "StartCamera", data.Integer("cameras.start.priority", 10),
                                  data.Number("cameras.start.fieldOfView", 50, 5, 120));
  // A fixed point in the world, which does not shift with the stack as the finish camera's does.
  start.GetTransform().SetPosition(data.Vec3("cameras.start.position", {12, 33, -9}));
  start.SetLookAt(&parts.platform.spawn->GetTransform());
  auto& finish = MakeVirtualCamera(world, r, "FinishCamera", data.Integer("cameras.finish.priority", 10),
                                   data.Number("cameras.finish.fieldOfView", 55, 5, 120));
  // Measured from the stack's foot: with the stack at z 17, the default offset gives (12, 7, 10).
  finish.GetTransform().SetPosition(foot + data.Vec3("cameras.finish.offset", {12, 7, -7}));
  finish.SetLookAt(&parts.spawner->GetTransform());
  auto& roles = root.AddComponent<::Game::Scripts::Controllers::Game::Scripts::Controllers::CameraController>();
  roles.virtualCameras = {{CameraRole::StartCamera, &start}, {CameraRole::FollowCamera, &follow}, {CameraRole::FinishCamera, &finish}};
  // Start and finish begin switched off, so the follow camera is the only one of the three roles
  // active at first.
  start.Owner().SetActive(false);
  finish.Owner().SetActive(false);

  // The replays ride along with their character, close enough that his pose reads whatever the
  // height he falls from; what stands between shows him through it.
  auto& smash = MakeVirtualCamera(world, r, "SmashCam", 0, data.Number("cameras.smash.fieldOfView", 50, 5, 120));
  // Starts at the offset from the stack's foot; the same offset then applies to the followed
  // character. Created with priority 0, below the default 10 of the role cameras.
  smash.GetTransform().SetPosition(foot + data.Vec3("cameras.smash.offset", {4.5f, 3.5f, -4}));
  smash.followOffset = data.Vec3("cameras.smash.offset", {4.5f, 3.5f, -4});
  smash.damping = data.Number("cameras.smash.damping", 0, 0, 5);
  smash.SetFollow(&parts.dummy->skeleton->Hips());
  smash.SetLookAt(&parts.dummy->skeleton->Hips());
  // Keeps the camera above the top of the plinth, where the follow camera uses an authored height
  // instead.
  smash.floorHeight = parts.stack.base;
  auto& smash2 = MakeVirtualCamera(world, r, "SmashCam2", 0, data.Number("cameras.smash2.fieldOfView", 48, 5, 120));
  smash2.GetTransform().SetPosition(foot + data.Vec3("cameras.smash2.offset", {-5.5f, 4, -3.5f}));
  smash2.followOffset = data.Vec3("cameras.smash2.offset", {-5.5f, 4, -3.5f});
  smash2.damping = data.Number("cameras.smash2.damping", 0, 0, 5);
  // The second camera rides with the second character; both pairs must stay matched to the handles
  // given to the drill behaviour.
  smash2.SetFollow(&parts.dummy2->skeleton->Hips());
  smash2.SetLookAt(&parts.dummy2->skeleton->Hips());
  smash2.floorHeight = parts.stack.base;
  // The replays open on the crash itself: a blend from the follow camera would spend most of
  // the short path travelling.
  const Engine::CameraBlend replayBlend{Engine::CameraBlendStyle::EaseInOut, data.Number("cameras.replayBlend", 0.0f, 0, 5)};
  // A blend time of 0, which is the default, becomes a true cut and not an ease of no length. Both
  // replay cameras get the same blend.
  if (replayBlend.time <= 0) {
    smash.blendIn = smash2.blendIn = Engine::CameraBlend{Engine::CameraBlendStyle::Cut, 0};
  } else {
    smash.blendIn = smash2.blendIn = replayBlend;
  }
  parts.drill->smashCam = Engine::Handle<Engine::VirtualCamera>(&smash);
  parts.drill->smashCam2 = Engine::Handle<Engine::VirtualCamera>(&smash2);
}

// The damage close-up: a camera rendering into the popup's picture, hidden until a hit.
void BuildCloseUp(Engine::World& world, Engine::Transform& r, const ContentData& data, const LevelParts& parts) {
  // The controller sits on the outer object and the camera on a child, so the camera can be
  // switched off while the controller stays active.
  auto& effects = world.CreateObject("DamageEffect", &r);
  auto& closeUp = effects.AddComponent<Game::Scripts::Controllers::DamageEffectController>();
  closeUp.followOffset = data.Vec3("closeUp.followOffset", {0.45f, 0.18f, -0.25f});
  auto& closeUpObject = world.CreateObject("CloseUpCamera", &effects.GetTransform());
  auto& closeUpCamera = closeUpObject.AddComponent<Engine::Camera>();
  closeUpCamera.fieldOfView = data.Number("closeUp.fieldOfView", 40, 5, 120);
  // Just short of the filmed limb's middle: the near plane cuts the suit open and shows the
  // x-ray bone inside, cracking, with the rest of the body around it.
  closeUpCamera.nearClip = data.Number("closeUp.nearClip", 0.05f, 0.01f, 5);
  closeUpCamera.depth = 1;
  closeUpCamera.clearColor = parts.sky->skyTop;
  // Shared ownership: the camera keeps the texture after this function returns.
  auto texture = std::make_shared<Engine::RenderTexture>();
  texture->name = "DamageCloseUp";
  const Engine::Vector2 textureSize = Vec2(data, "closeUp.textureSize", {512, 512});
  // Any fraction in the authored size is cut off, as the texture is measured in whole pixels.
  texture->width = static_cast<int>(textureSize.x);
  texture->height = static_cast<int>(textureSize.y);
  closeUpCamera.targetTexture = texture;
  // Switched off only once it is fully set up; the controller keeps a handle through which it can
  // reach it.
  closeUpObject.SetActive(false);
  closeUp.damageCamera = Engine::Handle<Engine::Camera>(&closeUpCamera);
}

}  // namespace

// Builds the whole level below one new root and returns that root. The world data holds for every
// level, while level_<id>.json supplies its own look and stack placement.
Engine::SceneObject& BuildDrillLevel(Engine::World& world, Engine::Transform* parent, const std::string& id) {
  const ContentData& data = WorldData();
  const ContentData& level = ContentData::File("level_" + id + ".json");
  // Applied before the first object is created, so the layers' collision rules are in force when
  // the colliders appear.
  Layers::ApplyLayerMatrix(Engine::Physics::PhysicsWorld::Of(world));

  Engine::SceneObject* rootObject = nullptr;
  // The callback captures by reference and fills the root pointer, so it has to run to its end
  // before Build returns; the pointer is dereferenced right after.
  world.Build([&] {
    auto& root = world.CreateObject("Level_" + id, parent);
    rootObject = &root;
    Engine::Transform& r = root.GetTransform();
    LevelParts parts;
    // Added first, since later sections write their handles and numbers into it.
    parts.drill = &root.AddComponent<B::DrillLevelBehaviour>();
    BuildTimeScale(root, data);
    BuildSurroundings(world, r, level, parts);
    BuildGround(world, r, data, level, parts);
    BuildTowerAndPlayer(world, r, level, parts);
    BuildStack(world, r, data, parts);
    BuildReplay(world, r, data, id, parts);
    BuildCameras(world, root, data, parts);
    BuildCloseUp(world, r, data, parts);
    // Needs only the top of the plinth, so it depends on the ground section alone, but its place
    // at the end is part of the fixed order.
    MakeConfetti(world, r, parts.stack.Base());
  });
  return *rootObject;
}

// Makes the address loadable; the level itself is built only when the factory is called.
void RegisterDrillLevel(const std::string& id, const std::string& address) {
  RegisterCharacterContent();
  RegisterObstacleTemplates();
  // The first registration of an address wins: a later call with the same address and another id
  // changes nothing.
  if (Engine::AssetSystem::HasFactory(address)) return;
  // The id is captured by copy because the factory outlives this call and the caller's string.
  Engine::AssetSystem::RegisterFactory(address, [id](Engine::World& world, Engine::Transform* parent) -> Engine::SceneObject& {
    return BuildDrillLevel(world, parent, id);
  });
}

}  // namespace Content::Levels
