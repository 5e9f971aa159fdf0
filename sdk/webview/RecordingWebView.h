// The web-view adapter: there is no browser here, so a page "loads" after the latency of the
// settings ("webView") and script evaluates to an empty result; records each call in webview.jsonl.
#pragma once

#include "sdk/adapters/AdapterBase.h"
#include "sdk/webview/IWebView.h"

namespace Sdk::WebView {

class RecordingWebView final : public IWebView, public AdapterBase {
 public:
  explicit RecordingWebView(const AdapterContext& context) : AdapterBase("webview", context) {}
  void Load(const std::string& page, std::function<void()> loaded) override {
    Note("load", {{"page", page}});
    Answer(Settings().Number("webView.loadLatencySeconds", 0.2), [loaded = std::move(loaded)] {
      if (loaded) loaded();
    });
  }
  void Evaluate(const std::string& script, std::function<void(const std::string&)> result) override {
    Note("evaluate", {{"script", script}, {"result", ""}});
    Answer(0, [result = std::move(result)] {
      if (result) result("");
    });
  }
  void Hide() override { Note("hide"); }
  void Destroy() override { Note("destroy"); }
};

}  // namespace Sdk::WebView
