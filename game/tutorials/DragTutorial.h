// The drag hint: a hand travelling along a path of nodes, over and over, until a drag on the
// overlay or the controller finishes it.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/tutorials/TutorialBase.h"

namespace Game::Scripts::Utilities::Tutorials {

class DragTutorial final : public TutorialBase {
 public:
  // One trip along the whole path; the speed multiplier does not change it.
  static constexpr float TRIP_SECONDS = 1.0f;

  // Authored.
  Engine::Handle<Engine::SceneObject> HandImage;
  std::vector<Engine::Handle<Engine::SceneObject>> _pathTransforms;

  Enums::TutorialType Type() const override { return Enums::TutorialType::Drag; }
  void Animate(const TutorialParams& tutorialParams) override;
  void OnDrag(const Engine::UI::PointerEventData& data) override { OnFinish(); }

  // The point `share` (0..1) of the way along the straight segments through `points`, by length.
  static Engine::Vector3 PointAlong(const std::vector<Engine::Vector3>& points, float share);

 protected:
  void OnDestroy() override { _trip.Kill(); }

 private:
  Engine::TweenHandle _trip;
};

}  // namespace Game::Scripts::Utilities::Tutorials
