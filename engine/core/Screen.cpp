/*
 * Forwards each static call to the current World's ScreenState, so a World must exist before any
 * of them runs. The setters only store the value as given, with no range check.
 */
#include "engine/core/Screen.h"

#include "engine/core/World.h"

namespace Engine {

namespace {
ScreenState& State() { return World::Current().ScreenData(); }
}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }
int Screen::RefreshRate() { return State().refreshRate; }
ScreenOrientation Screen::Orientation() { return State().orientation; }
void Screen::SetOrientation(ScreenOrientation orientation) { State().orientation = orientation; }
int Screen::TargetFrameRate() { return State().targetFrameRate; }
void Screen::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }

}  // namespace Engine
