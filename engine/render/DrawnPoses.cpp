/*
 * Blends local placements between the last two captured physics steps and composes them down the
 * parent chain into a world placement. CaptureStep fills the history after a step, BeginFrame sets
 * the blend, and Placement reads both, so a frame needs them in that order. An entry counts only
 * while its step number equals the latest one; otherwise a DrawnLead may stand in, or the node is
 * drawn where it is.
 */
#include "engine/render/DrawnPoses.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/graphics/DrawnLead.h"
#include "engine/graphics/MeshRenderer.h"

namespace Engine::Render {

DrawnPoses::Local DrawnPoses::LocalOf(const Transform& node) {
  return {node.LocalPosition(), node.LocalRotation(), node.LocalScale()};
}

// Answers for one world step only. With appearedAfterStep 10, drawing matches step 10 and blends
// twoStepsBefore into oneStepBefore; capturing matches step 11 and returns oneStepBefore as the
// start of the first ordinary blend, so the motion runs on without a jump. The scale is the node's
// own in both cases.
bool DrawnPoses::LeadOf(const Transform& node, std::uint64_t worldStep, bool before, float blend, Local& out) {
  const auto* lead = node.Owner().GetComponent<DrawnLead>();
  if (!lead || !lead->armed || !lead->IsActiveAndEnabled()) return false;
  const Vector3 scale = node.LocalScale();
  if (before) {
    if (worldStep != lead->appearedAfterStep + 1) return false;
    out = {lead->oneStepBefore.position, lead->oneStepBefore.rotation, scale};
    return true;
  }
  if (worldStep != lead->appearedAfterStep) return false;
  out = {glm::mix(lead->twoStepsBefore.position, lead->oneStepBefore.position, blend),
         glm::slerp(lead->twoStepsBefore.rotation, lead->oneStepBefore.rotation, blend), scale};
  return true;
}

void DrawnPoses::CaptureStep(World& world) {
  ++_step;
  _worldStep = world.TimeData().physicsStepCount;
  for (MeshRenderer* renderer : world.FindAll<MeshRenderer>()) {
    if (!renderer->IsActiveAndEnabled()) continue;
    for (const Transform* node = &renderer->GetTransform(); node; node = node->Parent()) {
      auto [it, fresh] = _history.try_emplace(node);
      History& h = it->second;
      if (h.step == _step) break;  // this chain upwards is read already
      const Local now = LocalOf(*node);
      // A node new to the drawing, one that missed steps (hidden) or one moved outside the
      // steps starts from where it is: nothing is blended across a jump.
      const bool continuous = !fresh && !h.movedBetween && h.step + 1 == _step;
      Local lead;
      h.before = continuous ? h.last : (LeadOf(*node, _worldStep, true, 0, lead) ? lead : now);
      h.last = now;
      h.step = _step;
      h.movedBetween = false;
    }
  }
  // Nodes not read for a while are gone or hidden; their entries (their addresses may be
  // reused) go with them.
  if (_history.size() > 4096 || _step % 256 == 0)
    std::erase_if(_history, [this](const auto& entry) { return entry.second.step + 2 < _step; });
}

void DrawnPoses::BeginFrame(float blend, std::uint64_t worldStep) {
  // A ratio outside 0..1 would carry the drawing past the two known placements.
  _blend = std::clamp(blend, 0.0f, 1.0f);
  _worldStep = worldStep;
}

DrawnPoses::Local DrawnPoses::DrawnLocal(const Transform& node) {
  const Local now = LocalOf(node);
  auto it = _history.find(&node);
  if (it == _history.end() || it->second.step != _step) {
    Local lead;
    return LeadOf(node, _worldStep, false, _blend, lead) ? lead : now;
  }
  History& h = it->second;
  // The flag outlives this frame: it tells the next CaptureStep to start afresh instead of
  // blending across the move.
  if (!(now == h.last)) {
    h.movedBetween = true;
    return now;
  }
  if (h.before == h.last) return now;
  return {glm::mix(h.before.position, h.last.position, _blend), glm::slerp(h.before.rotation, h.last.rotation, _blend),
          glm::mix(h.before.scale, h.last.scale, _blend)};
}

DrawnPlacement DrawnPoses::Placement(const Transform& node) {
  _chain.clear();
  for (const Transform* n = &node; n; n = n->Parent()) _chain.push_back(n);
  DrawnPlacement world;
  // From the root down, since a child's offset is scaled and turned by what is above it: local x 1
  // under a parent at x 2 with scale 3 lands at 2 + 3 * 1 = 5.
  for (auto it = _chain.rbegin(); it != _chain.rend(); ++it) {
    const Local local = DrawnLocal(**it);
    world.position = world.position + world.rotation * (world.scale * local.position);
    world.rotation = glm::normalize(world.rotation * local.rotation);
    world.scale = world.scale * local.scale;
  }
  return world;
}

}  // namespace Engine::Render
