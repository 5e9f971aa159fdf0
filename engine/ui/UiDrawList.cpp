/*
 * Flattens the walk over the canvases into one ordered command list. BuildDrawList brings the
 * layout up to date, then WalkAll drives DrawVisitor, which turns the enclosing masks and group
 * alpha into a UiDrawState for each graphic and adds the mask commands itself. Graphics receive
 * the list and that state and append their own commands. Text commands hold index ranges into the
 * shared glyphs array, so reordering or removing glyphs would break them.
 */
#include "engine/ui/UiDrawList.h"

#include <cassert>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiWalk.h"

namespace Engine::UI {

namespace {

UiDrawCommand MakeCommand(UiDrawCommand::Kind kind, const SceneObject& source, const UiDrawState& state) {
  UiDrawCommand c;
  c.kind = kind;
  c.source = Handle<SceneObject>(const_cast<SceneObject*>(&source));
  c.sortOrder = state.sortOrder;
  c.clipped = state.clipped;
  c.clip = state.clip;
  c.stencil = state.stencil;
  c.stencilRef = state.stencilRef;
  return c;
}

class DrawVisitor final : public Detail::UiVisitor {
 public:
  explicit DrawVisitor(UiDrawList& list) : _list(list) {}

  void BeginMask(const Detail::MaskFrame& frame, const Detail::WalkContext& context) override {
    _list.commands.push_back(MaskCommand(UiDrawCommand::Kind::BeginMask, frame, context));
  }
  void EndMask(const Detail::MaskFrame& frame, const Detail::WalkContext& context) override {
    _list.commands.push_back(MaskCommand(UiDrawCommand::Kind::EndMask, frame, context));
  }
  void VisitGraphic(Graphic& graphic, const Detail::WalkContext& context) override {
    UiDrawState state;
    state.alpha = context.group.alpha;
    state.sortOrder = context.sortOrder;
    const auto& masks = context.masks;
    const int depth = static_cast<int>(masks.size());
    // Under two masks a cutout gets NotEqual 2 and the clip of masks[0], the one outside its own;
    // an ordinary graphic there gets Equal 2 and the clip of masks[1]. A cutout under a single
    // mask has no outer one to clip it, so it stays unscissored.
    if (depth > 0 && graphic.IsCutout()) {
      state.stencil = StencilTest::NotEqual;
      state.stencilRef = depth;
      if (depth > 1) {
        state.clipped = true;
        state.clip = masks[masks.size() - 2].clip;
      }
    } else if (depth > 0) {
      state.stencil = StencilTest::Equal;
      state.stencilRef = depth;
      state.clipped = true;
      state.clip = masks.back().clip;
    }
    graphic.AppendDrawCommands(_list, state);
  }

 private:
  UiDrawCommand MaskCommand(UiDrawCommand::Kind kind, const Detail::MaskFrame& frame,
                            const Detail::WalkContext& context) {
    UiDrawState outer;
    outer.alpha = context.group.alpha;
    outer.sortOrder = context.sortOrder;
    if (!context.masks.empty()) {
      outer.clipped = true;
      outer.clip = context.masks.back().clip;
    }
    UiDrawCommand c = MakeCommand(kind, *frame.object, outer);
    // Relies on context.masks leaving out the mask being begun or ended: an outermost mask gets 0
    // + 1 = 1, the depth its contents then test against.
    c.stencilRef = static_cast<int>(context.masks.size()) + 1;
    if (frame.shape) {
      c.quad = frame.shape->ShapeQuad(context.group.alpha);
    } else {
      c.quad.quad = frame.quad;
    }
    // Without a shape graphic, or with a fully transparent one, the mask changes only the stencil.
    c.writesColor = frame.shape && frame.mask->showMaskGraphic && c.quad.color.a > 0.0f;
    return c;
  }

  UiDrawList& _list;
};

}  // namespace

void UiDrawList::AddQuad(const SceneObject& source, const UiDrawState& state, UiQuad quad) {
  UiDrawCommand c = MakeCommand(UiDrawCommand::Kind::Quad, source, state);
  c.quad = std::move(quad);
  commands.push_back(std::move(c));
}

void UiDrawList::AddText(const SceneObject& source, const UiDrawState& state, const std::vector<int>& pages,
                         std::vector<UiGlyph> added) {
  assert(pages.size() == added.size() && "AddText needs one atlas page per glyph.");
  for (std::size_t i = 0; i < added.size(); ++i) {
    // Only neighbouring glyphs are merged, which keeps their draw order: pages 0, 0, 1, 0 give
    // three commands with counts 2, 1 and 1.
    const bool continues = i > 0 && pages[i] == pages[i - 1];
    if (!continues) {
      UiDrawCommand c = MakeCommand(UiDrawCommand::Kind::Text, source, state);
      c.atlasPage = pages[i];
      c.firstGlyph = glyphs.size();
      commands.push_back(std::move(c));
    }
    glyphs.push_back(added[i]);
    ++commands.back().glyphCount;
  }
}

UiDrawList BuildDrawList(World& world) {
  Canvas::ForceUpdateCanvases(world);
  UiDrawList list;
  list.atlas = &FontAtlas::Shared();
  list.screenWidth = world.ScreenData().width;
  list.screenHeight = world.ScreenData().height;
  DrawVisitor visitor(list);
  Detail::WalkAll(world, visitor);
  return list;
}

}  // namespace Engine::UI
