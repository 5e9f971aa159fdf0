/*
 * Shows the recording mediation's ads and consent question on a canvas of their own and passes the
 * player's presses back to it. BuildTestAdScreen creates the cover, banner and dialog and hands
 * them to a TestAdScreen component. That component polls the mediation in OnFrame for what to
 * show, while the consent question arrives through a callback installed in OnCreate. The buttons
 * go the other way: Close ends the fullscreen ad, and accept or refuse answers the stored consent
 * callback. The mediation and the game's input block are shared with the rest of the program, so
 * OnDestroy resets both.
 */
#include "content/ui/ads/TestAdScreen.h"

#include <cmath>
#include <string>

#include "content/ui/panels/PanelStyle.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "sdk/adapters/Adapters.h"
#include "sdk/records/RecordWriter.h"

namespace Content {

namespace {

Sdk::Mediation::RecordingMediation& Mediation() { return Sdk::Adapters::Current().mediation; }

// Creates a rectangle and a label from the same style node, so one node holds both placement and
// text settings.
Engine::UI::Label& TextIn(Engine::World& world, const std::string& name, Engine::Transform* parent,
                          const Panels::PanelStyle& node) {
  auto& rect = Panels::PlacedRect(world, name, parent, node);
  return Panels::AddLabel(rect.Owner(), node);
}

// Builds the pressable shape from the node itself and the caption from its "label" child. The
// caption fills the button's rectangle, so it follows the button's size.
Engine::UI::Button& ButtonIn(Engine::World& world, const std::string& name, Engine::Transform* parent,
                             const Panels::PanelStyle& node) {
  auto& rect = Panels::PlacedRect(world, name, parent, node);
  Panels::AddShape(rect.Owner(), node.Colour("color", Engine::Color(1, 1, 1, 1)), node.Number("cornerRadius", 24), true);
  auto& button = Panels::AddScaleButton(rect.Owner(), 0.92f);
  auto& label = Panels::FilledRect(world, "Label", &rect.GetTransform());
  Panels::AddLabel(label.Owner(), node["label"]);
  return button;
}

}  // namespace

void TestAdScreen::OnCreate() {
  // The presenter keeps the answer callback until a button is pressed; the mediation gets its
  // reply through AnswerConsent.
  Mediation().SetConsentPresenter([this](std::function<void(int)> answer) {
    _consentAnswer = std::move(answer);
    if (consentDialog) consentDialog->SetActive(true);
  });
}

// The subscriptions wait for the first frame because BuildTestAdScreen assigns the buttons only
// after it has added the component.
void TestAdScreen::OnFirstFrame() {
  if (closeButton) _closeClicked = closeButton->OnClick.Subscribe([this] { Close(); });
  if (acceptButton) _acceptClicked = acceptButton->OnClick.Subscribe([this] { AnswerConsent(1); });
  if (refuseButton) _refuseClicked = refuseButton->OnClick.Subscribe([this] { AnswerConsent(2); });
}

void TestAdScreen::OnDestroy() {
  // OnFrame sets the block each frame, and once this component is gone nothing here would lift it.
  Engine::Input::SetGameBlocked(false);
  // The installed presenter captures this, so it must not outlive the component.
  Mediation().SetConsentPresenter({});
  if (closeButton) closeButton->OnClick.Unsubscribe(_closeClicked);
  if (acceptButton) acceptButton->OnClick.Unsubscribe(_acceptClicked);
  if (refuseButton) refuseButton->OnClick.Unsubscribe(_refuseClicked);
}

void TestAdScreen::OnFrame() {
  const auto& showing = Mediation().Showing();
  if (cover) cover->SetActive(showing.has_value());
  if (banner) banner->SetActive(Mediation().IsBannerVisible());
  // A touch on the ad or the consent question is the ad's, never the game's.
  Engine::Input::SetGameBlocked(showing.has_value() || (consentDialog && consentDialog->ActiveSelf()));
  // The return comes after the cover, banner and input block are updated, so the first frame after
  // an ad closes still hides the cover and gives input back.
  if (!showing) return;
  const double shownFor = Sdk::Records::RecordClock() - showing->shownAt;
  // The close button depends on closeAfterSeconds alone, even for a rewarded ad, whose countdown
  // runs on the ad's own length.
  const bool closable = shownFor >= closeAfterSeconds;
  if (closeButton) closeButton->Owner().SetActive(closable);
  const bool rewarded = showing->format == Sdk::Mediation::AdFormat::Rewarded;
  if (title) title->text = rewarded ? "TEST AD - REWARDED" : "TEST AD - INTERSTITIAL";
  if (countdown) {
    // Rounds up so the countdown does not reach 0 early: with 3 seconds to wait and 1.2 passed,
    // 1.8 remain and the label reads "Close in 2 s".
    const auto seconds = [](double s) { return std::to_string(static_cast<int>(std::ceil(s))) + " s"; };
    if (rewarded)
      countdown->text = shownFor < showing->length ? "Reward in " + seconds(showing->length - shownFor) : "Reward earned";
    else
      countdown->text = closable ? "" : "Close in " + seconds(closeAfterSeconds - shownFor);
  }
}

// Only tells the mediation; the cover disappears when OnFrame next finds no ad showing.
void TestAdScreen::Close() { Mediation().CloseFullscreenAd(); }

// Passes on 1 for accept and 2 for refuse, and does nothing more than hide the dialog when no
// question is pending.
void TestAdScreen::AnswerConsent(int answer) {
  if (consentDialog) consentDialog->SetActive(false);
  // The callback is moved out and the member cleared before the call, so a second press finds
  // nothing to answer, and a new question asked from within the callback is not wiped afterwards.
  auto respond = std::move(_consentAnswer);
  _consentAnswer = {};
  if (respond) respond(answer);
}

Engine::SceneObject& BuildTestAdScreen(Engine::World& world) {
  const Panels::PanelStyle style("testAd");
  auto& canvas = Engine::UI::Canvas::Create(world, "TestAds", style.Integer("sortOrder", 2000));
  // Keeps the canvas across scene loads, so an ad or question can appear in whichever scene is
  // loaded.
  canvas.Owner().DontDestroyOnLoad();
  auto& screen = canvas.Owner().AddComponent<TestAdScreen>();
  screen.closeAfterSeconds = style.Number("closeAfterSeconds", 3.0f, 0.0f, 30.0f);

  auto& banner = Panels::PlacedRect(world, "Banner", &canvas.GetTransform(), style["banner"]);
  Panels::AddShape(banner.Owner(), style["banner"].Colour("color", Engine::Color(1, 1, 1, 1)));  // lets touches through
  auto& bannerText = Panels::FilledRect(world, "Label", &banner.GetTransform());
  Panels::AddLabel(bannerText.Owner(), style["banner"]["label"]);
  screen.banner = &banner.Owner();

  auto& cover = Panels::FilledRect(world, "Cover", &canvas.GetTransform());
  Panels::AddShape(cover.Owner(), style["cover"].Colour("color", Engine::Color(0.1f, 0.1f, 0.1f, 1)), 0, true);
  screen.title = &TextIn(world, "Title", &cover.GetTransform(), style["title"]);
  TextIn(world, "Notice", &cover.GetTransform(), style["notice"]);
  screen.countdown = &TextIn(world, "Countdown", &cover.GetTransform(), style["countdown"]);
  auto& close = ButtonIn(world, "Close", &cover.GetTransform(), style["close"]);
  screen.closeButton = &close;
  screen.cover = &cover.Owner();

  auto& dialog = Panels::FilledRect(world, "ConsentDialog", &canvas.GetTransform());
  Panels::AddShape(dialog.Owner(), style["consent"].Colour("background", Engine::Color(0, 0, 0, 0.7f)), 0, true);
  auto& card = Panels::PlacedRect(world, "Card", &dialog.GetTransform(), style["consent"]["card"]);
  Panels::AddShape(card.Owner(), style["consent"]["card"].Colour("color", Engine::Color(1, 1, 1, 1)),
                   style["consent"]["card"].Number("cornerRadius", 40));
  TextIn(world, "Question", &card.GetTransform(), style["consent"]["question"]);
  auto& accept = ButtonIn(world, "Accept", &card.GetTransform(), style["consent"]["accept"]);
  screen.acceptButton = &accept;
  auto& refuse = ButtonIn(world, "Refuse", &card.GetTransform(), style["consent"]["refuse"]);
  screen.refuseButton = &refuse;
  screen.consentDialog = &dialog.Owner();

  // All three parts start hidden. OnFrame switches the cover and banner from then on, while the
  // dialog waits for the consent presenter.
  cover.Owner().SetActive(false);
  banner.Owner().SetActive(false);
  dialog.Owner().SetActive(false);
  return canvas.Owner();
}

}  // namespace Content
