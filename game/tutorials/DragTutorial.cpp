/*
 * Moves a hand along a path of nodes with an endless linear tween whose value is the share of the
 * path's length covered.
 */
#include "game/tutorials/DragTutorial.h"

#include <algorithm>

namespace Game::Scripts::Utilities::Tutorials {

// Walks the segments, using up the distance. For points at 0, 3 and 10 on a line, share 0.5 leaves
// 5; the first segment takes 3, and 2/7 of the second gives 5. If rounding leaves a remainder, the
// last point is returned.
Engine::Vector3 DragTutorial::PointAlong(const std::vector<Engine::Vector3>& points, float share) {
  if (points.empty()) return Engine::Vector3(0, 0, 0);
  float total = 0;
  for (std::size_t i = 1; i < points.size(); ++i) total += glm::length(points[i] - points[i - 1]);
  if (total <= 0) return points.front();
  float left = std::clamp(share, 0.0f, 1.0f) * total;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const float segment = glm::length(points[i] - points[i - 1]);
    if (left <= segment && segment > 0) return points[i - 1] + (points[i] - points[i - 1]) * (left / segment);
    left -= segment;
  }
  return points.back();
}

void DragTutorial::Animate(const TutorialParams& tutorialParams) {
  Engine::SceneObject* hand = HandImage.Get();
  std::vector<Engine::Vector3> path;
  for (const auto& node : _pathTransforms)
    if (Engine::SceneObject* n = node.Get()) path.push_back(n->GetTransform().Position());
  if (hand && !path.empty()) hand->GetTransform().SetPosition(path.front());
  TutorialBase::Animate(tutorialParams);
  // A repeated call must not leave two tweens moving the same hand.
  _trip.Kill();
  if (!hand || path.size() < 2) return;
  Engine::Transform* t = &hand->GetTransform();
  // Shared by the getter and setter, because the tween runs on after this function returns.
  auto share = std::make_shared<float>(0.0f);
  _trip = Engine::Tween::To<float>([share] { return *share; },
                                   [share, t, path](float s) {
                                     *share = s;
                                     t->SetPosition(PointAlong(path, s));
                                   },
                                   1.0f, TRIP_SECONDS)
              .SetEase(Engine::Ease::Linear)
              .SetLoops(-1, Engine::LoopType::Restart)
              .SetTarget(hand, hand->Guard());
}

}  // namespace Game::Scripts::Utilities::Tutorials
