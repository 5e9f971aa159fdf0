// A world with one canvas and helpers to put rects and images on it; screen size chosen per test.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiRect.h"

namespace Engine::UI::Testing {

// Gives each test its own world, with the screen size set before the canvas is created, and keeps
// pointers to that canvas and the world's event system. The helpers build on each other: Centered
// calls Box, Box adds an Image to what Element places, and Element falls back to the canvas when
// the parent is null. The free functions compare positions and rects within a tolerance, and
// PointerSpy logs the pointer events sent to it.
struct UiWorld {
  explicit UiWorld(int width = 1080, int height = 1920) {
    world.ScreenData().width = width;
    world.ScreenData().height = height;
    canvas = &Canvas::Create(world, "Canvas");
    events = &EventSystem::Of(world);
  }

  // A fixed-size element at an anchor point (pivot there too), offset in reference units.
  UiRect& Element(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 position = {0, 0}) {
    UiRect& r = UiRect::Create(world, name, parent ? parent : &canvas->GetTransform());
    // Offsets count upwards while screen pixels count down: anchor {0, 1}, size {200, 100} and
    // offset {40, -40} land at (40, 40) on the reference screen.
    r.Place(anchor, size, position);
    return r;
  }
  Image& Box(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 position = {0, 0}) {
    // The Image shares its object with the UiRect, so a caller can reach the rect through Owner().
    return Element(name, parent, anchor, size, position).Owner().AddComponent<Image>();
  }
  // An image centred on the screen.
  Image& Centered(const std::string& name, Transform* parent, Vector2 size, Vector2 position = {0, 0}) {
    return Box(name, parent, {0.5f, 0.5f}, size, position);
  }

  World world;
  Canvas* canvas = nullptr;
  EventSystem* events = nullptr;
};

inline void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 0.01f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Each side is checked on its own, so a failure shows which of them is off.
inline void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 0.01f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

// Records every pointer event it receives, by name.
class PointerSpy : public Component, public IPointerDownHandler, public IPointerUpHandler,
                   public IPointerClickHandler, public IBeginDragHandler, public IDragHandler,
                   public IEndDragHandler {
 public:
  void OnPointerDown(const PointerEventData& d) override { events.push_back("down"); }
  void OnPointerUp(const PointerEventData& d) override { events.push_back("up"); }
  void OnPointerClick(const PointerEventData& d) override { events.push_back("click"); }
  void OnBeginDrag(const PointerEventData& d) override { events.push_back("begin"); }
  void OnDrag(const PointerEventData& d) override { events.push_back("drag"); }
  void OnEndDrag(const PointerEventData& d) override { events.push_back("end"); }
  // In order of arrival, and never cleared here, so a test that checks several gestures sees them
  // all in one list.
  std::vector<std::string> events;
};

}  // namespace Engine::UI::Testing
