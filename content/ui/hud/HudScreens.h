// The HUD's screens and the tutorial overlays as assets: each is built from the look authored in
// content/data/ui_hud.json.
#pragma once

namespace Engine {
class SceneObject;
class Transform;
class World;
}  // namespace Engine

namespace Content {

// Registers "UI/" + class name for the money counter, level label, height readout, progress bar,
// body damage indicator, damage frame, bone display, encouragement message and replay overlay,
// and the tutorial overlays with their hint marker. Calling again does nothing.
void RegisterHudScreens();

}  // namespace Content

namespace Content::Hud {

Engine::SceneObject& BuildMoneyIndicator(Engine::World& world, Engine::Transform* parent);
Engine::SceneObject& BuildLevelIndicator(Engine::World& world, Engine::Transform* parent);
Engine::SceneObject& BuildHeightDisplay(Engine::World& world, Engine::Transform* parent);
Engine::SceneObject& BuildProgressBar(Engine::World& world, Engine::Transform* parent);
Engine::SceneObject& BuildBipedDamageIndicator(Engine::World& world, Engine::Transform* parent);
Engine::SceneObject& BuildDamageFrame(Engine::World& world, Engine::Transform* parent);
Engine::SceneObject& BuildDamagedBoneDisplay(Engine::World& world, Engine::Transform* parent);
Engine::SceneObject& BuildEncouragementMessage(Engine::World& world, Engine::Transform* parent);
Engine::SceneObject& BuildSmashCam(Engine::World& world, Engine::Transform* parent);
Engine::SceneObject& BuildEarningFeedback(Engine::World& world, Engine::Transform* parent);

}  // namespace Content::Hud
