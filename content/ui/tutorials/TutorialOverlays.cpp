// The overlays lie over the play area and let every press through: the first press has to reach
// the character, and the tutorial controller finishes the hint when it does.
#include "content/ui/tutorials/TutorialOverlays.h"

#include <string>

#include "content/ui/hud/HudLook.h"
#include "game/tutorials/DragTutorial.h"
#include "game/tutorials/HintElement.h"
#include "game/tutorials/HintTutorial.h"
#include "game/tutorials/HoldTutorial.h"
#include "game/tutorials/TapTutorial.h"

namespace Content::Tutorials {

namespace {

using Hud::Look;
using namespace Game::Scripts::Utilities::Tutorials;

// The pointing hand, drawn from rounded shapes; its pivot is the fingertip.
Engine::SceneObject& Hand(Engine::World& world, Engine::Transform* parent, const Engine::ContentNode& placement) {
  // Every hand is drawn from the same "tutorials.hand" look, and only the placement differs
  // between callers. The drawn parts are children of this rect, so moving the returned object
  // moves the whole hand.
  auto& hand = Hud::Rect(world, "Hand", parent, placement);
  Hud::ImageParts(world, &hand.GetTransform(), Look("tutorials.hand"));
  return hand.Owner();
}

// Makes the overlay's own rect from the "root" entry of its look. The builders below add their
// children and their tutorial component to the object it returns.
Engine::SceneObject& Overlay(Engine::World& world, Engine::Transform* parent, const char* name, const Engine::ContentNode& look) {
  return Hud::Rect(world, name, parent, look.Child("root")).Owner();
}

// Returns the label as a handle, the form in which the tutorial components keep it.
Engine::Handle<Engine::UI::Label> Text(Engine::World& world, Engine::SceneObject& overlay, const Engine::ContentNode& look) {
  return Engine::Handle<Engine::UI::Label>(&Hud::Label(world, "Text", &overlay.GetTransform(), look.Child("text")));
}

// Creates the spot, then the hand, then the text. Later siblings draw over earlier ones, so the
// hand lies over the spot and the text over both.
void BuildTap(Engine::World& world, Engine::Transform* parent) {
  const Engine::ContentNode look = Look("tutorials.tap");
  Engine::SceneObject& overlay = Overlay(world, parent, "Tap", look);
  Hud::Image(world, "Spot", &overlay.GetTransform(), look.Child("spot"));
  Engine::SceneObject& hand = Hand(world, &overlay.GetTransform(), look.Child("hand"));
  auto& tap = overlay.AddComponent<TapTutorial>();
  tap.Text = Text(world, overlay, look);
  tap.HandImage = Engine::Handle<Engine::SceneObject>(&hand);
}

// Besides the hand and text, the drag tutorial needs a path, given as a list of positions along
// the track.
void BuildDrag(Engine::World& world, Engine::Transform* parent) {
  const Engine::ContentNode look = Look("tutorials.drag");
  Engine::SceneObject& overlay = Overlay(world, parent, "Drag", look);
  Hud::Image(world, "Track", &overlay.GetTransform(), look.Child("track"));
  auto& drag = overlay.AddComponent<DragTutorial>();
  int index = 0;
  // Each node is a bare rect with no image, named Path0, Path1 and so on, that serves only as a
  // position. They are added in the authored order, so reordering the data reorders the path. With
  // no nodes authored the list stays empty.
  for (const Engine::ContentNode& point : look.Items("pathNodes")) {
    auto& node = Hud::Rect(world, "Path" + std::to_string(index++), &overlay.GetTransform(), point);
    drag._pathTransforms.emplace_back(&node.Owner());
  }
  Engine::SceneObject& hand = Hand(world, &overlay.GetTransform(), look.Child("hand"));
  drag.Text = Text(world, overlay, look);
  drag.HandImage = Engine::Handle<Engine::SceneObject>(&hand);
}

// Follows the tap overlay, but also keeps the point image, because the hold tutorial takes its
// object as the hold point.
void BuildHold(Engine::World& world, Engine::Transform* parent) {
  const Engine::ContentNode look = Look("tutorials.hold");
  Engine::SceneObject& overlay = Overlay(world, parent, "Hold", look);
  auto& point = Hud::Image(world, "Point", &overlay.GetTransform(), look.Child("point"));
  Engine::SceneObject& hand = Hand(world, &overlay.GetTransform(), look.Child("hand"));
  auto& hold = overlay.AddComponent<HoldTutorial>();
  hold.Text = Text(world, overlay, look);
  hold.HandImage = Engine::Handle<Engine::SceneObject>(&hand);
  hold.holdPoint = Engine::Handle<Engine::SceneObject>(&point.Owner());
}

// Builds no hand or point of its own. The component gets only the address of the marker, so
// BuildHintElement's result must be available under HINT_ELEMENT_ADDRESS for the hint to place it.
void BuildHint(Engine::World& world, Engine::Transform* parent) {
  const Engine::ContentNode look = Look("tutorials.hint");
  Engine::SceneObject& overlay = Overlay(world, parent, "Hint", look);
  auto& hint = overlay.AddComponent<HintTutorial>();
  hint.Text = Text(world, overlay, look);
  hint._hintElementPrefab = Engine::AssetReference{HINT_ELEMENT_ADDRESS};
}

}  // namespace

// Builds all four overlays at once as siblings under one screen root, each with its own tutorial
// component.
Engine::SceneObject& BuildTutorialOverlays(Engine::World& world, Engine::Transform* parent) {
  const Engine::ContentNode look = Look("tutorials");
  Engine::SceneObject& root = Hud::ScreenRoot(world, parent, "TutorialOverlays", look, true);
  BuildTap(world, &root.GetTransform());
  BuildDrag(world, &root.GetTransform());
  BuildHold(world, &root.GetTransform());
  BuildHint(world, &root.GetTransform());
  return root;
}

// Builds a single marker, separate from the overlays above. It uses the same Hand helper, so a
// change to the hand's look shows here too, and it gives the element the point and the hand as
// separate objects.
Engine::SceneObject& BuildHintElement(Engine::World& world, Engine::Transform* parent) {
  const Engine::ContentNode look = Look("tutorials.hintElement");
  auto& root = Hud::Rect(world, "HintElement", parent, look.Child("root"));
  auto& point = Hud::Image(world, "Point", &root.GetTransform(), look.Child("point"));
  Engine::SceneObject& hand = Hand(world, &root.GetTransform(), look.Child("hand"));
  auto& element = root.Owner().AddComponent<HintElement>();
  element.pointImage = Engine::Handle<Engine::SceneObject>(&point.Owner());
  element.handImage = Engine::Handle<Engine::SceneObject>(&hand);
  return root.Owner();
}

}  // namespace Content::Tutorials
