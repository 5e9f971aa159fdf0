// The install pixel: the packaged page "localpixel.html" in a one-pixel web view at the corner
// of the screen. It finds which trackers the page holds, fires one event through each (first
// time playing on the very first launch, not first time on every later one) and goes once every
// tracker has answered. "FirstTimeOpened" is cleared only when the page has loaded, so a first
// launch that ends sooner still counts as the first next time; once cleared it is on disk at
// once, so a launch that dies later does not send the first-time events again. The page's end is
// heard from the load on, so a page that finishes before its text has been read still counts.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "sdk/webview/IWebView.h"

namespace Tarnwick::Ostravane::Production {

class PixelWebView final : public Engine::Component {
 public:
  static constexpr const char* PAGE = "localpixel.html";
  static constexpr const char* FIRST_TIME_OPENED_KEY = "FirstTimeOpened";
  static constexpr double HIDE_SECONDS = 0.4;

  void Initialize();
  bool IsInitialized() const { return webView != nullptr; }

  // Read-once: whether the stored value was 1 (the default), and then it is 0.
  static bool FirstTimeOpened();

  bool HasFacebook() const { return _hasFacebook; }
  bool HasSnapchat() const { return _hasSnapchat; }

  Sdk::WebView::IWebView* webView = nullptr;

 protected:
  void OnDestroy() override;

 private:
  struct TextRequest {
    bool done = false;
    Sdk::WebView::PackagedText result;
  };
  Engine::Routine WaitForText(std::shared_ptr<TextRequest> request);
  void HandleText(const std::string& text);
  void OnPageFinished();
  void RunTracker(const std::string& script, const std::string& errorText, bool* finished);
  void CheckFinished();
  void Close();

  bool _hasFacebook = false;
  bool _hasSnapchat = false;
  bool _facebookPixelFinished = false;
  bool _snapPixelFinished = false;
  bool _closed = false;
  bool _pageHasFinished = false;
  bool _textHandled = false;
  bool _trackersStarted = false;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
  Engine::SubscriptionId _pageError = Engine::NO_SUBSCRIPTION;
  Engine::SubscriptionId _pageFinished = Engine::NO_SUBSCRIPTION;
};

}  // namespace Tarnwick::Ostravane::Production
