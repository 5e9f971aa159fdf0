/*
 * Keeps two drawing switches in file-local StaticField values, both off at first, which the static
 * accessors read by dereference and write by assignment.
 */
#include "engine/graphics/GraphicsDebug.h"

#include "engine/core/StaticState.h"

namespace Engine {

namespace {
StaticField<bool> drawColliders{false};
StaticField<bool> drawTriggers{false};
}  // namespace

bool GraphicsDebug::DrawColliders() { return *drawColliders; }
void GraphicsDebug::SetDrawColliders(bool on) { drawColliders = on; }
bool GraphicsDebug::DrawTriggers() { return *drawTriggers; }
void GraphicsDebug::SetDrawTriggers(bool on) { drawTriggers = on; }

}  // namespace Engine
