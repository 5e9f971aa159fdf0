#include "app/Autoplay.h"

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/input/PointerScript.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiTest.h"
#include "game/frame/SceneController.h"

namespace App {

using Engine::PointerEvent;
using Game::Scripts::Controllers::SceneController;

Autoplay::Autoplay(Engine::World& world, AutoplayOptions options) : _world(world), _options(std::move(options)) {
  _beforeInput = _world.BeforeInput.Subscribe([this] { BeforeInput(); });
  _started = SceneController::GameStarted.Subscribe([this] { OnLevelStarted(); });
}

Autoplay::~Autoplay() {
  _world.BeforeInput.Unsubscribe(_beforeInput);
  SceneController::GameStarted.Unsubscribe(_started);
}

double Autoplay::Now() const { return _world.TimeData().unscaledTime; }

Engine::Vector2 Autoplay::PlayPoint() const { return Engine::ReferenceToScreen({PLAY_X, PLAY_Y}); }

void Autoplay::OnLevelStarted() {
  _state = State::Settling;
  _since = Now();
}

// Nothing of the UI lies on the play point: no cover fading, no panel, no popup.
bool Autoplay::PlayAreaFree() const { return !Engine::UI::UiRaycaster::Raycast(_world, PlayPoint()).IsValid(); }

bool Autoplay::TapControl(const std::string& path) {
  const auto point = Engine::UI::UiTest::TapPoint(_world, path);
  if (!point) return false;
  Engine::Input::Push({PointerEvent::Kind::Move, *point});
  Engine::Input::Push({PointerEvent::Kind::Down, *point});
  _releasePending = true;
  _releaseAt = *point;
  return true;
}

bool Autoplay::TapIfEnabled(const std::string& path) {
  Engine::SceneObject* control = Engine::UI::UiTest::FindControl(_world, path);
  auto* selectable = control ? control->GetComponent<Engine::UI::Selectable>() : nullptr;
  if (!selectable || !selectable->IsInteractable()) return false;
  return TapControl(path);
}

void Autoplay::BeforeInput() {
  // A tap's release comes one frame after its press, and nothing else happens in that frame.
  if (_releasePending) {
    Engine::Input::Push({PointerEvent::Kind::Up, _releaseAt});
    _releasePending = false;
    return;
  }
  switch (_state) {
    case State::WaitingForLevel:
      break;
    case State::Settling:
      if (Now() - _since >= SETTLE_SECONDS && PlayAreaFree()) _state = State::Buying;
      break;
    case State::Buying: {
      // The first listed upgrade the panel shows as affordable; a purchase refreshes every price,
      // so the list is walked again on the next free frame.
      for (const std::string& type : _options.buy)
        if (TapIfEnabled(std::string(UPGRADE_BUTTONS) + "/" + type)) {
          ++_purchases;
          return;
        }
      if (!PlayAreaFree()) break;
      const Engine::Vector2 p = PlayPoint();
      Engine::Input::Push({PointerEvent::Kind::Move, p});
      Engine::Input::Push({PointerEvent::Kind::Down, p});
      ++_launches;
      _state = State::Holding;
      _since = Now();
      break;
    }
    case State::Holding:
      if (Now() - _since + 1e-9 < _options.hold) break;
      Engine::Input::Push({PointerEvent::Kind::Up, _world.InputData().position});
      _state = State::WaitingForPanel;
      break;
    case State::WaitingForPanel:
      if (TapIfEnabled(COLLECT_BUTTON) || TapIfEnabled(RETRY_BUTTON)) {
        ++_collections;
        _state = State::WaitingForLevel;
      }
      break;
  }
}

}  // namespace App
