/*
 * Shows payments as numbers that rise and fade over the place they were earned, plus a running
 * total that is switched on and off separately. Pop projects the world point onto the canvas, then
 * either adds the amount to a recent popup nearby or takes the next label in turn. The labels are
 * a fixed pool: _live[i] holds the tween, start and amount of popups[i], so both lists must keep
 * the same length. Each tween's completion hides its label and restores its colours, and reuse of
 * a label relies on that.
 */
#include "game/ui/feedback/EarningFeedbackController.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/ui/hud/KiloFormatter.h"

namespace UI::Controllers {

namespace {
std::string Amount(std::int64_t amount) { return Game::Scripts::Extensions::KiloFormatter::KiloFormat(amount); }
}  // namespace

void EarningFeedbackController::Initialize() {
  for (const auto& popup : popups)
    if (auto* label = popup.Get()) label->Owner().SetActive(false);
  for (auto& live : _live) live.tween.Kill(true);  // completed: each label gets its colours back
  // Only after the kills above: clearing the entries first would drop the handles needed to
  // complete the tweens.
  _live.assign(popups.size(), {});
  _next = 0;
  _shown = 0;
  _payments = 0;
  HideTotal();
}

void EarningFeedbackController::Open() { Owner().SetActive(true); }
void EarningFeedbackController::Close() { Owner().SetActive(false); }

// Pinhole projection to canvas units measured from the centre. With a 90 degree field of view and
// a 1920x1080 canvas, a point 10 ahead and 5 up lands at y = 5 / 10 / 1 * 0.5 * 1080 = 270. At a
// depth of 0.05 or less it returns false and leaves out untouched. Points beyond the edges are not
// clamped here.
bool EarningFeedbackController::CanvasPoint(const Engine::Vector3& worldPoint, Engine::Vector2 canvas, Engine::Vector2& out) {
  const Engine::Camera* lens = Engine::Camera::Main();
  if (!lens) return false;
  const Engine::Transform& eye = lens->GetTransform();
  const Engine::Vector3 d = worldPoint - eye.Position();
  const float depth = glm::dot(d, eye.Forward());
  if (depth <= 0.05f) return false;
  const float halfHeight = std::tan(glm::radians(lens->fieldOfView) * 0.5f);
  const float aspect = canvas.y > 0 ? canvas.x / canvas.y : 1.0f;
  out = Engine::Vector2(glm::dot(d, eye.Right()) / depth / (halfHeight * aspect) * 0.5f * canvas.x,
                        glm::dot(d, eye.Up()) / depth / halfHeight * 0.5f * canvas.y);
  return true;
}

int EarningFeedbackController::LivePopups() const {
  int live = 0;
  for (std::size_t i = 0; i < popups.size() && i < _live.size(); ++i) {
    const auto* label = popups[i].Get();
    if (label && label->Owner().ActiveSelf() && _live[i].tween.IsActive()) ++live;
  }
  return live;
}

// Picks the most recently started popup that is young and near enough, or popups.size() when there
// is none. Distance is taken from where the popup started, not from where it has risen to.
std::size_t EarningFeedbackController::JoinableSlot(Engine::Vector2 at, double now) const {
  std::size_t best = popups.size();
  double newest = -1;
  for (std::size_t i = 0; i < popups.size() && i < _live.size(); ++i) {
    const Live& live = _live[i];
    const auto* label = popups[i].Get();
    if (!label || !label->Owner().ActiveSelf() || !live.tween.IsActive()) continue;
    if (now - live.startedAt > mergeSeconds || glm::distance(live.start, at) > mergeRadius) continue;
    if (live.startedAt > newest) {
      newest = live.startedAt;
      best = i;
    }
  }
  return best;
}

void EarningFeedbackController::Pop(int amount, const Engine::Vector3& worldPoint) {
  if (popups.empty()) return;
  if (_live.size() != popups.size()) _live.assign(popups.size(), {});
  Engine::Vector2 at(0, 0);
  CanvasPoint(worldPoint, canvasSize, at);  // off the picture: from the middle
  at += popupOffset;
  const Engine::Vector2 half = 0.5f * canvasSize - popupMargin;
  at = glm::clamp(at, -half, half);

  ++_payments;
  const double now = Engine::Time::UnscaledTime();
  if (const std::size_t joined = JoinableSlot(at, now); joined < popups.size()) {
    // The number grows where it already rises; its rise and fade keep their course.
    Live& live = _live[joined];
    // startedAt stays as it was, so the merge window runs from the first payment and a steady
    // stream still moves on to a new label.
    live.amount += amount;
    popups[joined]->text = popupPrefix + Amount(live.amount);
    return;
  }

  const std::size_t slot = _next;
  // Slots are taken in turn, so with three labels the fourth unmerged payment reuses slot 0, the
  // oldest. The step comes before the label check so that a missing label cannot hold up later
  // payments.
  _next = (_next + 1) % popups.size();
  Engine::UI::Label* label = popups[slot].Get();
  if (!label) return;
  Live& live = _live[slot];
  live.tween.Kill(true);  // the oldest gives way: its colours come back with its completion
  live.start = at;
  live.startedAt = now;
  live.amount = amount;
  ++_shown;
  label->text = popupPrefix + Amount(amount);
  label->Owner().SetActive(true);
  // Read after the kill above has restored them; taken mid-fade, the dimmed colours would become
  // this popup's full strength.
  const Engine::Color colour = label->color;
  const Engine::Color outline = label->outlineColor;
  Engine::Transform* t = &label->GetTransform();
  t->SetLocalPosition(Engine::Vector3(at, 0));
  const float rise = popupRise;
  // Shared by the getter and setter, which outlive this call.
  auto progress = std::make_shared<float>(0.0f);
  live.tween = Engine::Tween::To<float>(
                      [progress] { return *progress; },
                      [progress, t, label, at, rise, colour, outline](float p) {
                        *progress = p;
                        t->SetLocalPosition(Engine::Vector3(at.x, at.y + rise * p, 0));
                        // Full strength for most of the rise, then gone quickly: a half-faded
                        // number over the sky reads as a smudge.
                        const float shown = std::clamp((1.0f - p) / 0.3f, 0.0f, 1.0f);
                        // p is the eased progress: shown stays 1 up to p = 0.7, is 0.5 at 0.85 and
                        // 0 at 1.
                        label->color = Engine::Color(colour.r, colour.g, colour.b, colour.a * shown);
                        label->outlineColor = Engine::Color(outline.r, outline.g, outline.b, outline.a * shown);
                      },
                      1.0f, popupLifetime)
                      .SetEase(Engine::Ease::OutCubic)
                      .SetUpdate(true)
                      .SetTarget(label, label->Guard())
                      .OnComplete([label, colour, outline] {
                        label->Owner().SetActive(false);
                        label->color = colour;
                        label->outlineColor = outline;
                      });
}

void EarningFeedbackController::ShowTotal(int total) {
  if (auto* group = totalGroup.Get()) group->SetActive(true);
  if (auto* label = totalLabel.Get()) label->text = totalPrefix + Amount(total);
}

void EarningFeedbackController::HideTotal() {
  if (auto* group = totalGroup.Get()) group->SetActive(false);
}

void EarningFeedbackController::OnDestroy() {
  // Unlike the other kills, this one does not ask for completion, so the labels are left as they
  // are during teardown.
  for (auto& live : _live) live.tween.Kill();
}

}  // namespace UI::Controllers
