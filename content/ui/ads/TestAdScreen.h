// The desktop game's face of the ad SDK: a shown interstitial or rewarded ad covers the screen as
// a clearly labelled test advertisement whose close button appears after a few seconds, the
// banner is a strip at the bottom, and the SDK's consent question is a dialog with two buttons.
// Headless runs have none of it: the adapter answers as its settings say.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Engine {
class SceneObject;
class World;
namespace UI {
class Button;
class Label;
}
}  // namespace Engine

namespace Content {

class TestAdScreen final : public Engine::Component {
 public:
  Engine::SceneObject* cover = nullptr;
  Engine::UI::Button* closeButton = nullptr;
  Engine::UI::Button* acceptButton = nullptr;
  Engine::UI::Button* refuseButton = nullptr;
  Engine::UI::Label* title = nullptr;
  Engine::UI::Label* countdown = nullptr;
  Engine::SceneObject* banner = nullptr;
  Engine::SceneObject* consentDialog = nullptr;
  float closeAfterSeconds = 3;

  void Close();
  void AnswerConsent(int answer);

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  std::function<void(int)> _consentAnswer;
  Engine::SubscriptionId _closeClicked = Engine::NO_SUBSCRIPTION, _acceptClicked = Engine::NO_SUBSCRIPTION,
                         _refuseClicked = Engine::NO_SUBSCRIPTION;
};

// Builds the screen as an object that survives scene loads, above every other canvas.
Engine::SceneObject& BuildTestAdScreen(Engine::World& world);

}  // namespace Content
