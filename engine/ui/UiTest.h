// Finding UI controls by name for scripted input and tests. A control is named "Parent/Control":
// its parent's object name, "/", its own (longer paths name more ancestors). The first active
// match wins, in creation order, which is the order the screens were mounted or created. Lookups
// go through an index of the candidates by their own name, rebuilt only when a rect or a canvas
// joins or leaves the world or an object is renamed.
//
// The program's scripted taps resolve their controls with TapPoint:
//   PointerScriptPlayer player(world, steps, [&world](const std::string& c) { return UiTest::TapPoint(world, c); });
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace Engine {
class World;
class SceneObject;
}  // namespace Engine

namespace Engine::UI::UiTest {

// The first active object under a canvas matching the path, or nullptr.
SceneObject* FindControl(World& world, std::string_view path);
// The centre of the control as drawn, in screen pixels; none when there is no such control.
std::optional<Vector2> ControlCenter(World& world, std::string_view path);
// The centre only while a press there would land on the control (or something inside it): not
// while it is covered by another element, such as the blocker of a popup's opening animation.
std::optional<Vector2> TapPoint(World& world, std::string_view path);

// Pointer steps for tests: each pushes its events and runs one frame.
void PressAt(World& world, Vector2 screenPoint);
void MoveTo(World& world, Vector2 screenPoint);
void Release(World& world);
// Presses the control's tap point in one frame and releases it in the next; false (and no
// input) when the control cannot be pressed.
bool Click(World& world, std::string_view path);

}  // namespace Engine::UI::UiTest
