// Pointer dispatch for the UI. Right after the frame samples the pointer (before any component's
// frame callbacks) it lays the canvases out, ray-casts the pointer and hands down, up, click and
// drag events to the nearest handlers (PointerHandlers.h), so game code in its frame callback can
// already ask whether a press landed on the UI:
//
//   if (Input::GetPointerDown() && !UI::EventSystem::Of(world).IsPointerOverUi()) Launch();
//
// Within one frame a release of an earlier press comes first, then a new press, then (when the
// pointer went down and up in the same frame) its release. A press keeps its objects through
// checked handles: one destroyed meanwhile simply gets no more events.
#pragma once

#include <map>
#include <vector>

#include "engine/core/System.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {
class World;
}

namespace Engine::UI {

class EventSystem final : public System {
 public:
  static constexpr double MULTI_CLICK_SECONDS = 0.3;

  explicit EventSystem(World& world);
  // The world's event system, installed on first use.
  static EventSystem& Of(World& world);

  // Distance in screen pixels a press must travel before it becomes a drag.
  float dragThreshold = 10.0f;
  // False: no dispatch (the pointer data stops changing; nothing counts as over the UI).
  bool dispatchEnabled = true;

  // Whether the pointer, where it was sampled this frame, lies on a raycast target.
  bool IsPointerOverUi(int pointerId = 0) const;
  // Whether the current (or last) press began on a raycast target.
  bool PressStartedOverUi(int pointerId = 0) const;
  // The pointer's data; a pointer never seen reads as empty.
  const PointerEventData& PointerData(int pointerId = 0) const;

  void OnInputSampled() override;

 private:
  PointerEventData& Pointer(int pointerId);
  RaycastResult RaycastAt(Vector2 position);
  void Press(PointerEventData& p, Vector2 position);
  void Move(PointerEventData& p, Vector2 position);
  void Release(PointerEventData& p, Vector2 position);

  World& _world;
  std::map<int, PointerEventData> _pointers;
  bool _pointerSeen = false;
};

}  // namespace Engine::UI
