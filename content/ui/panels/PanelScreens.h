// The screens of the upgrade panel, the game-over panel and the settings, registered as UI assets
// ("UI/" + controller class name), and the crossfade cover of the main scene. Their look is read
// from content/data/ui_panels.json.
#pragma once

namespace Engine {
class World;
class Transform;
class SceneObject;
}  // namespace Engine

namespace Game::Scripts::UI::Controllers {
class CrossfadeController;
}

namespace Content {

// Registers the four screens (process-wide; calling again does nothing).
void RegisterPanelScreens();

namespace Panels {
Engine::SceneObject& BuildUpgradePanel(Engine::World& world, Engine::Transform* parent);
Engine::SceneObject& BuildGameOverPanel(Engine::World& world, Engine::Transform* parent);
Engine::SceneObject& BuildSettingsButton(Engine::World& world, Engine::Transform* parent);
Engine::SceneObject& BuildSettingsPopup(Engine::World& world, Engine::Transform* parent);
}  // namespace Panels

// The cover between levels: a top-most canvas with a full-screen image carrying the controller.
Game::Scripts::UI::Controllers::CrossfadeController& BuildCrossfade(Engine::World& world);

}  // namespace Content
