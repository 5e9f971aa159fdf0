// Money seen as it is earned: a "+N" rising from where each paid roll or break happened, and the
// level's running total while the character flies. Only a display: the money still reaches the
// inventory through the coin flight.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Label.h"
#include "modules/ui/UiControllerBase.h"

namespace UI::Controllers {

class EarningFeedbackController final : public Vesk::UIModule::Controllers::UiController<> {
 public:
  static constexpr const char* CLASS_NAME = "EarningFeedbackController";

  // Authored.
  std::vector<Engine::Handle<Engine::UI::Label>> popups;  // reused in turn, oldest first
  Engine::Handle<Engine::SceneObject> totalGroup;         // hidden until the first money
  Engine::Handle<Engine::UI::Label> totalLabel;
  std::string popupPrefix = "+";
  std::string totalPrefix = "+";
  float popupLifetime = 0.9f;   // real seconds: pop-ups rise through the impact's freeze too
  float popupRise = 160;        // canvas units
  Engine::Vector2 canvasSize{1080, 1920};
  // Where a pop-up stands off its world point, canvas units (so a break's pop-up clears the body).
  Engine::Vector2 popupOffset{0, 60};
  Engine::Vector2 popupMargin{120, 220};  // kept this far inside the canvas edges
  // A payment this soon (real seconds) and this close (canvas units) to a live pop-up's start
  // adds to its number: breaks in one impact land on one spot, and stacked numbers are unreadable.
  float mergeSeconds = 0.3f;
  float mergeRadius = 40;

  void Initialize() override;
  void Open() override;
  void Close() override;
  bool IsOpen() const { return Owner().ActiveSelf(); }

  // A "+amount" near where `worldPoint` shows on the main camera's picture.
  void Pop(int amount, const Engine::Vector3& worldPoint);
  void ShowTotal(int total);
  void HideTotal();
  // Pop-ups started since Initialize, and payments shown (in a pop-up of their own or added to one).
  int PopupsShown() const { return _shown; }
  int PaymentsShown() const { return _payments; }
  // Pop-ups rising now.
  int LivePopups() const;

  // Where `worldPoint` falls on the canvas, from its centre; false behind the lens.
  static bool CanvasPoint(const Engine::Vector3& worldPoint, Engine::Vector2 canvas, Engine::Vector2& out);

 protected:
  void OnDestroy() override;

 private:
  struct Live {
    Engine::TweenHandle tween;
    Engine::Vector2 start{0, 0};
    double startedAt = 0;  // unscaled
    std::int64_t amount = 0;
  };
  // The live pop-up a payment at `at` now joins, or popups.size().
  std::size_t JoinableSlot(Engine::Vector2 at, double now) const;

  std::vector<Live> _live;  // same order as popups
  std::size_t _next = 0;
  int _shown = 0;
  int _payments = 0;
};

}  // namespace UI::Controllers
