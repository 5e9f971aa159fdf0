/*
 * Loads a packaged page into a web view, looks in its text for two trackers and runs one script
 * for each it finds. Scripts wait for two things that may come in either order, the page finishing
 * and its text being read, and whichever is second calls OnPageFinished. Each script's completion
 * sets its own flag, and CheckFinished closes the view when none is outstanding. Close also
 * destroys the owning object, and OnDestroy drops the subscriptions and has late completions
 * ignored.
 */
#include "services/platform/PixelWebView.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "sdk/adapters/Adapters.h"
#include "services/hub/BootTrace.h"
#include "services/hub/OstravaneLogger.h"

namespace Tarnwick::Ostravane::Production {

namespace {
constexpr const char* FB_FIRST = "fbq('trackCustom', 'FirstTimePlaying');";
constexpr const char* SNAP_FIRST = "snaptr('track', 'CUSTOM_EVENT_1');";
constexpr const char* FB_LATER = "fbq('trackCustom', 'NotFirstTimePlaying');";
constexpr const char* SNAP_LATER = "snaptr('track', 'CUSTOM_EVENT_2');";
constexpr const char* ERROR_START = "[Pixel] An error occured while sending Pixel page ";
constexpr const char* ERROR_END = " event with error code: ";
}  // namespace

bool PixelWebView::FirstTimeOpened() {
  // Without bound preferences there is nothing to read or mark, so the answer is true each time.
  if (!Engine::Prefs::Bound()) return true;
  const bool first = Engine::Prefs::GetInt(FIRST_TIME_OPENED_KEY, 1) == 1;
  Engine::Prefs::SetInt(FIRST_TIME_OPENED_KEY, 0);
  if (first) Engine::Prefs::Save();
  return first;
}

void PixelWebView::Initialize() {
  BootTrace::Step("PixelWebView.Initialize");
  if (webView) return;
  webView = &Sdk::Adapters::Current().webView;
  _pageError = webView->PageErrored.Subscribe([this](int, const std::string&) { Close(); });
  _pageFinished = webView->PageFinished.Subscribe([this](const std::string&) {
    _pageHasFinished = true;
    if (_textHandled) OnPageFinished();
  });
  webView->SetFrame(0, 0, 1, 1);
  webView->Load(PAGE);
  // Shared with the callback, so the result has somewhere to land even if this component goes
  // before the text arrives.
  auto request = std::make_shared<TextRequest>();
  webView->ReadPackagedText(PAGE, [request](const Sdk::WebView::PackagedText& result) {
    request->result = result;
    request->done = true;
  });
  StartRoutine(WaitForText(request));
}

Engine::Routine PixelWebView::WaitForText(std::shared_ptr<TextRequest> request) {
  auto done = [request] { return request->done; };
  co_await Engine::WaitUntil(done);
  if (!request->result.error.empty()) OstravaneLogger::LogError("[Pixel Android] Errored : " + request->result.error);
  if (!request->result.completed) {
    OstravaneLogger::LogError("Could Not Complete Retrieving HTML text");
    co_return;
  }
  HandleText(request->result.text);
}

void PixelWebView::HandleText(const std::string& text) {
  _hasFacebook = text.find("fbq") != std::string::npos;
  _hasSnapchat = text.find("snaptr") != std::string::npos;
  _textHandled = true;
  webView->Show(false, HIDE_SECONDS);
  if (_pageHasFinished) OnPageFinished();
}

void PixelWebView::OnPageFinished() {
  // Keeps a second page-finished event from running the trackers again and from calling
  // FirstTimeOpened twice, which would answer false once the first call had stored 0.
  if (_trackersStarted) return;
  _trackersStarted = true;
  const bool first = FirstTimeOpened();
  const std::string event = first ? "\"FirstTimePlaying\"" : "\"NotFirstTimePlaying\"";
  if (_hasFacebook)
    RunTracker(first ? FB_FIRST : FB_LATER, std::string(ERROR_START) + "Facebook " + event + ERROR_END,
               &_facebookPixelFinished);
  if (_hasSnapchat)
    RunTracker(first ? SNAP_FIRST : SNAP_LATER, std::string(ERROR_START) + "Snap " + event + ERROR_END,
               &_snapPixelFinished);
}

void PixelWebView::RunTracker(const std::string& script, const std::string& errorText, bool* finished) {
  // A completion after the view went (the run ending) finds no one to tell.
  std::weak_ptr<bool> alive = _alive;
  webView->Evaluate(script, [this, alive, errorText, finished](const std::string& code) {
    // The weak pointer is tested first because _closed belongs to the component and cannot be read
    // once that is gone.
    if (alive.expired() || _closed) return;
    // Code "0" means success. A failed tracker is logged and still counts as finished, so it does
    // not hold the view open.
    if (code != "0") OstravaneLogger::LogError(errorText + code);
    *finished = true;
    CheckFinished();
  });
}

void PixelWebView::CheckFinished() {
  if (_hasFacebook && !_facebookPixelFinished) return;
  if (_hasSnapchat && !_snapPixelFinished) return;
  Close();
}

void PixelWebView::Close() {
  // A page error and the last tracker's answer can both lead here, and the flag lets the teardown
  // run once.
  if (_closed || !webView) return;
  _closed = true;
  webView->Hide(false, HIDE_SECONDS);
  webView->Destroy();
  Owner().GetWorld().Destroy(Owner());
}

void PixelWebView::OnDestroy() {
  // Drops the only strong reference, which expires the weak pointers held by scripts still
  // pending.
  _alive.reset();
  if (!webView) return;
  webView->PageErrored.Unsubscribe(_pageError);
  webView->PageFinished.Unsubscribe(_pageFinished);
  _closed = true;
}

}  // namespace Tarnwick::Ostravane::Production
