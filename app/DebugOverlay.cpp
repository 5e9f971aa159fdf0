/*
 * Turns one frame's readings into text and the text into a UI draw list. ActiveCamera and
 * LastEvents collect two of the readings, Lines formats a filled OverlayReadings, and Build lays
 * the result out in screen pixels. These steps are static and keep nothing between frames; the
 * object itself holds just the visible flag, which SetVisible also passes on to the collider
 * drawing.
 */
#include "app/DebugOverlay.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/graphics/GraphicsDebug.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontAtlas.h"
#include "services/analytics/OV_AnalyticsUtility.h"

namespace App {

void DebugOverlay::SetVisible(bool visible) {
  _visible = visible;
  Engine::GraphicsDebug::SetDrawColliders(visible);
}

// Goes from the main camera to the brain on its object and on to that brain's virtual camera, with
// a text for a gap at any step. A non-null active camera implies a brain, so the blend query needs
// no check. A blend weight of 0.25 adds ", blending 25%".
std::string DebugOverlay::ActiveCamera(Engine::World& world) {
  const Engine::Camera* main = Engine::Camera::Main(world);
  if (!main) return "none (no main camera)";
  const auto* brain = main->Owner().GetComponent<Engine::CameraBrain>();
  const Engine::VirtualCamera* active = brain ? brain->ActiveVirtualCamera() : nullptr;
  if (!active) return "none";
  std::string name = fmt::format("{} (priority {})", active->Owner().Name(), active->priority);
  if (brain->IsBlending()) name += fmt::format(", blending {:.0f}%", brain->BlendWeight() * 100.0f);
  return name;
}

std::vector<std::string> DebugOverlay::LastEvents(std::size_t count) {
  auto names = Tarnwick::Ostravane::Production::OV_AnalyticsUtility::RecentEventNames();
  // Drops names from the front, where the oldest are: of 10 names with a count of 6, the first 4
  // go. The size check keeps the erase range valid when there are fewer names than asked for.
  if (names.size() > count) names.erase(names.begin(), names.end() - static_cast<std::ptrdiff_t>(count));
  return names;
}

std::vector<std::string> DebugOverlay::Lines(const OverlayReadings& r) {
  std::vector<std::string> lines;
  // A frame time of 0, as before a second frame has started, gives 0 fps instead of a division by
  // zero; 20 ms gives 50 fps.
  const double fps = r.frameMilliseconds > 0 ? 1000.0 / r.frameMilliseconds : 0.0;
  lines.push_back(fmt::format("frame {:.1f} ms ({:.0f} fps), update {:.1f} ms", r.frameMilliseconds, fps,
                              r.updateMilliseconds));
  lines.push_back(fmt::format("render {:.1f} ms, {} draw calls", r.render.cpuMilliseconds, r.render.drawCalls));
  lines.push_back(fmt::format("  {} shapes, {} particles, {} ui quads", r.render.meshInstances, r.render.particles,
                              r.render.uiQuads));
  lines.push_back(fmt::format("physics {:.2f} ms in {} step{}", r.physicsMilliseconds, r.physicsSteps,
                              r.physicsSteps == 1 ? "" : "s"));
  lines.push_back("camera " + r.camera);
  if (!r.renderer.empty()) lines.push_back("gpu " + r.renderer);
  lines.push_back(r.events.empty() ? "events: none yet" : "events:");
  for (const std::string& e : r.events) lines.push_back("  " + e);
  return lines;
}

Engine::UI::UiDrawList DebugOverlay::Build(const std::vector<std::string>& lines, int screenWidth, int screenHeight) {
  using namespace Engine::UI;
  UiDrawList list;
  list.atlas = &FontAtlas::Shared();
  list.screenWidth = screenWidth;
  list.screenHeight = screenHeight;
  // With no lines or no screen area the list goes back without commands, so not even an empty box
  // is drawn.
  if (lines.empty() || screenWidth <= 0 || screenHeight <= 0) return list;

  // Text grows with the screen: a height of 1920 gives 30 pixels. Heights below 768 stay at 11.
  const int pixelSize = std::max(11, screenHeight / 64);
  const Font& font = Font::Get(FontStyle::Regular);
  const FontMetrics metrics = font.Metrics(static_cast<float>(pixelSize));
  const float lineHeight = std::ceil(metrics.LineHeight());
  const float margin = std::round(static_cast<float>(pixelSize) * 0.6f);

  // The glyphs first, to know how wide the box must be.
  std::vector<UiGlyph> glyphs;
  // Runs parallel to glyphs: pages[i] is the atlas page of glyphs[i], needed below to split the
  // text into commands.
  std::vector<int> pages;
  float widest = 0;
  for (std::size_t line = 0; line < lines.size(); ++line) {
    // One margin lies outside the box and one is padding inside it.
    float pen = margin * 2;
    const float baseline = margin * 2 + metrics.ascent + lineHeight * static_cast<float>(line);
    for (char32_t cp : DecodeUtf8(lines[line])) {
      const FontAtlas::Glyph& g = FontAtlas::Shared().GetGlyph(FontStyle::Regular, pixelSize, cp);
      if (g.page >= 0) {
        // The quad is rounded to whole pixels but the pen keeps its fraction, so rounding errors
        // don't add up along a line.
        const Engine::Vector2 origin(std::round(pen + g.offset.x), std::round(baseline + g.offset.y));
        UiGlyph glyph;
        glyph.quad = Quad::FromRect(Rect(origin.x, origin.y, g.size.x, g.size.y));
        glyph.uvMin = g.uvMin;
        glyph.uvMax = g.uvMax;
        glyph.color = Engine::Color(0.92f, 1.0f, 0.92f, 1);
        glyphs.push_back(glyph);
        pages.push_back(g.page);
      }
      // The pen moves on even for a character without an atlas page, which leaves its gap in the
      // line.
      pen += font.Advance(cp, static_cast<float>(pixelSize));
    }
    widest = std::max(widest, pen);
  }

  UiDrawCommand box;
  box.kind = UiDrawCommand::Kind::Quad;
  // With a margin of 18 and a widest pen of 400, the box starts at 18 and is 418 wide. The limit
  // keeps a margin free at the right screen edge; it narrows the box, not the text.
  box.quad.quad = Quad::FromRect(Rect(margin, margin, std::min(widest + margin, static_cast<float>(screenWidth) - 2 * margin),
                                      lineHeight * static_cast<float>(lines.size()) + margin * 2));
  box.quad.color = Engine::Color(0.02f, 0.03f, 0.05f, 0.72f);
  box.quad.shape = ImageShape::RoundedRectangle;
  box.quad.cornerRadius = margin;
  list.commands.push_back(box);
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    // A text command covers a run of neighbouring glyphs on one atlas page, so pages 0, 0, 1, 0
    // give three commands with counts 2, 1 and 1. The first glyph opens a command too, so the
    // count below goes to a text command and not to the box.
    if (i == 0 || pages[i] != pages[i - 1]) {
      UiDrawCommand text;
      text.kind = UiDrawCommand::Kind::Text;
      text.atlasPage = pages[i];
      text.firstGlyph = list.glyphs.size();
      list.commands.push_back(text);
    }
    list.glyphs.push_back(glyphs[i]);
    ++list.commands.back().glyphCount;
  }
  return list;
}

}  // namespace App
