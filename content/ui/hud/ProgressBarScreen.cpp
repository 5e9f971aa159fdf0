// The progress bar with a container at each screen edge; it starts docked at the authored one.
#include "content/ui/hud/HudLook.h"
#include "content/ui/hud/HudScreens.h"
#include "game/ui/hud/ProgressBarController.h"

namespace Content::Hud {

// Creates all four edge containers before the content, because the bar's content is parented to
// one of them and the controller needs every edge in its map.
Engine::SceneObject& BuildProgressBar(Engine::World& world, Engine::Transform* parent) {
  using Game::Scripts::UI::Controllers::ScreenPositionType;
  using UI::Controllers::ProgressBarController;
  const Engine::ContentNode look = Look("progressBar");
  Engine::SceneObject& root = ScreenRoot(world, parent, ProgressBarController::CLASS_NAME, look, true);
  auto& controller = root.AddComponent<ProgressBarController>();
  const Engine::ContentNode containers = look.Child("containers");
  static const std::pair<const char*, ScreenPositionType> EDGES[] = {
      {"Left", ScreenPositionType::Left}, {"Right", ScreenPositionType::Right},
      {"Top", ScreenPositionType::Top}, {"Bottom", ScreenPositionType::Bottom}};
  const std::string start = look.Text("start", "Top");
  Engine::Transform* startContainer = nullptr;
  for (const auto& [name, type] : EDGES) {
    auto& container = Rect(world, name, &root.GetTransform(), containers.Child(name));
    // Each handle is filed under its edge type, so the controller finds a container by position
    // and not by its object name.
    controller.screenContainers[type] = Engine::Handle<Engine::SceneObject>(&container.Owner());
    // Left comes first and is taken provisionally, so the content has a parent even when the
    // authored name matches no edge. With "Top", Left is stored, Right is passed over, Top
    // replaces Left and Bottom changes nothing.
    if (start == name || !startContainer) startContainer = &container.GetTransform();
  }
  auto& content = Rect(world, "Content", startContainer, look.Child("content"));
  // The track is added before the fill so that the fill is drawn over it.
  Image(world, "Track", &content.GetTransform(), look.Child("track"));
  auto& fill = Image(world, "Fill", &content.GetTransform(), look.Child("fill"));
  controller.content = Engine::Handle<Engine::SceneObject>(&content.Owner());
  controller.fillImage = Engine::Handle<Engine::UI::Image>(&fill);
  return root;
}

}  // namespace Content::Hud
