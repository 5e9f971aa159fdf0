// Interfaces a component implements to hear the pointer. The event system hands each event to
// the nearest object at or above the hit that has an active, enabled component implementing the
// interface, and to every such component on that object.
//
//   down   when a press lands on the object
//   up     when that press ends, wherever the pointer is then
//   click  when it ends over the object that took the down
//   begin drag / drag / end drag   once the pointer moves past the drag threshold during a press
#pragma once

#include "engine/ui/PointerEventData.h"

namespace Engine::UI {

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace Engine::UI
