// The tutorial overlays (tap, drag, hold and hint, each hidden until played) and the marker the
// hint overlay places, built from the look authored in content/data/ui_hud.json.
#pragma once

namespace Engine {
class SceneObject;
class Transform;
class World;
}  // namespace Engine

namespace Content::Tutorials {

inline constexpr const char* HINT_ELEMENT_ADDRESS = "UI/HintElement";

Engine::SceneObject& BuildTutorialOverlays(Engine::World& world, Engine::Transform* parent);
Engine::SceneObject& BuildHintElement(Engine::World& world, Engine::Transform* parent);

}  // namespace Content::Tutorials
