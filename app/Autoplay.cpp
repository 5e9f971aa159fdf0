#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/input/PointerScript.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRaycaster.h"
#include "sdk/adapters/Adapters.h"
#include "engine/ui/UiTest.h"
#include "game/character/PlayerCharacterBehaviour.h"
#include "game/character/SkeletonBehaviour.h"
#include "game/frame/SceneController.h"
#include "game/ui/hud/HeightDisplayController.h"
#include "game/ui/hud/UiController.h"

namespace App {

using Engine::PointerEvent;
using Game::Scripts::Controllers::SceneController;

bool BuyPolicyNamed(const std::string& name, BuyPolicy& policy) {
  if (name == "priority") policy = BuyPolicy::Priority;
  else if (name == "cheapest") policy = BuyPolicy::Cheapest;
  else if (name == "round-robin") policy = BuyPolicy::RoundRobin;
  else return false;
  return true;
}

Autoplay::Autoplay(Engine::World& world, AutoplayOptions options) : _world(world), _options(std::move(options)) {
  if (_options.buy.empty() && _options.buyPolicy != BuyPolicy::Priority) _options.buy = {"Height", "Helmet", "Earning"};
  _beforeInput = Engine::ScopedSubscription::To(_world.BeforeInput, [this] { BeforeInput(); });
  _started = Engine::ScopedSubscription::To(SceneController::GameStarted, [this] { OnLevelStarted(); });
}

Autoplay::~Autoplay() {
  _beforeInput.Reset();
  _started.Reset();
}

double Autoplay::Now() const { return _world.TimeData().unscaledTime; }

Engine::Vector2 Autoplay::PlayPoint() const { return Engine::ReferenceToScreen({PLAY_X, PLAY_Y}); }

void Autoplay::OnLevelStarted() {
  _state = State::Settling;
  _since = Now();
  _heldFrames = 0;  // the level's own frames are what must stay in step
}

bool Autoplay::ImpactNear() const {
  using Game::Scripts::Behaviours::PlayerCharacterBehaviour;
  const PlayerCharacterBehaviour* character = PlayerCharacterBehaviour::Instance();
  if (!character) return true;
  // The first bone hit stops the height readout: he has met something.
  if (const auto* hud = Game::Scripts::Controllers::UiController::Instance())
    if (const auto* height = hud->HeightDisplay(); height && character->DidPlayerJump() && !height->IsUpdating) return true;
  const Engine::RigidBody* body = character->playerRb.Get();
  const auto* skeleton = character->skeleton.Get();
  if (!character->DidPlayerJump() || !body || !skeleton || !character->aimTarget) return false;
  float lowest = body->GetTransform().Position().y;
  for (const auto& bone : *skeleton)
    if (bone) lowest = std::min(lowest, bone->GetTransform().Position().y);
  const float above = lowest - character->aimTarget->y;
  if (above <= 0) return true;
  const float v = body->LinearVelocity().y;
  const float g = -Engine::Physics::PhysicsWorld::Of(_world).Gravity().y;
  if (v >= 0 || g <= 0) return false;  // still rising
  // above + v t - g t^2 / 2 = 0, v < 0: the time the lowest bone takes to fall to the stack's top.
  const double t = (v + std::sqrt(static_cast<double>(v) * v + 2.0 * g * above)) / g;
  return t <= _options.impactLead;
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

bool Autoplay::Enabled(const std::string& path) {
  Engine::SceneObject* control = Engine::UI::UiTest::FindControl(_world, path);
  auto* selectable = control ? control->GetComponent<Engine::UI::Selectable>() : nullptr;
  return selectable && selectable->IsInteractable();
}

bool Autoplay::TapIfEnabled(const std::string& path) { return Enabled(path) && TapControl(path); }

std::optional<int> Autoplay::ShownPrice(const std::string& type) {
  Engine::SceneObject* cost = Engine::UI::UiTest::FindControl(_world, std::string(UPGRADE_BUTTONS) + "/" + type + "/Price/Cost");
  auto* label = cost ? cost->GetComponent<Engine::UI::Label>() : nullptr;
  if (!label || label->text.empty()) return std::nullopt;
  char* end = nullptr;
  const long price = std::strtol(label->text.c_str(), &end, 10);
  if (end == label->text.c_str()) return std::nullopt;
  return static_cast<int>(price);
}

std::optional<std::string> Autoplay::NextPurchase() {
  const auto button = [](const std::string& type) { return std::string(UPGRADE_BUTTONS) + "/" + type; };
  if (_options.buyPolicy == BuyPolicy::RoundRobin) {
    const std::string& type = _options.buy[_turn % _options.buy.size()];
    if (Enabled(button(type))) return type;
    return std::nullopt;
  }
  std::optional<std::string> best;
  int bestPrice = 0;
  for (const std::string& type : _options.buy) {
    if (!Enabled(button(type))) continue;
    const auto price = ShownPrice(type);
    if (price && (!best || *price < bestPrice)) {
      best = type;
      bestPrice = *price;
    }
  }
  return best;
}

void Autoplay::BeforeInput() {
  // A tap's release comes one frame after its press, and nothing else happens in that frame.
  if (_releasePending) {
    Engine::Input::Push({PointerEvent::Kind::Up, _releaseAt});
    _releasePending = false;
    return;
  }
  // The next level loads under a shown ad; the player presses nothing until it closes. The time
  // it waits is left out of its settling, and rounded up to whole blocks of frames that hold whole
  // physics steps, so the level plays out as it would have without the ad.
  const double now = Now();
  const double sinceLastCall = now - _lastCall;
  _lastCall = now;
  if (Sdk::Adapters::Current().mediation.IsShowingFullscreenAd() || _heldFrames % HELD_FRAME_BLOCK != 0) {
    ++_heldFrames;
    _since += sinceLastCall;
    return;
  }
  switch (_state) {
    case State::WaitingForLevel:
      break;
    case State::Settling:
      if (Now() - _since >= SETTLE_SECONDS && PlayAreaFree()) _state = State::Buying;
      break;
    case State::Buying: {
      // One purchase per free frame: a purchase refreshes every price and enabled state, so the
      // policy looks again on the next one.
      if (_options.buyPolicy == BuyPolicy::Priority) {
        for (const std::string& type : _options.buy)
          if (TapIfEnabled(std::string(UPGRADE_BUTTONS) + "/" + type)) {
            ++_purchases;
            return;
          }
      } else if (const auto type = NextPurchase(); type && TapControl(std::string(UPGRADE_BUTTONS) + "/" + *type)) {
        ++_purchases;
        ++_turn;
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
      if (_options.holdUntilImpact ? !ImpactNear() : Now() - _since + 1e-9 < _options.hold) break;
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
