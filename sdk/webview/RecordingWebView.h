// The web-view adapter: a real page host over the packaged web folder (content/web), answering
// after the latency of the settings ("webView"), each script run held to its time limit
// ("webView.scriptTimeLimitSeconds"); records each call in webview.jsonl.
#pragma once

#include <filesystem>
#include <memory>

#include "sdk/adapters/AdapterBase.h"
#include "sdk/webview/IWebView.h"
#include "sdk/webview/PageHost.h"

namespace Sdk::WebView {

class RecordingWebView final : public IWebView, public AdapterBase {
 public:
  // The page-error codes: the page is not there, or its scripts did not end in time.
  static constexpr int NOT_FOUND_CODE = 404;
  static constexpr int TIMED_OUT_CODE = 408;

  explicit RecordingWebView(const AdapterContext& context);
  void SetFrame(int x, int y, int width, int height) override;
  void Load(const std::string& page) override;
  void ReadPackagedText(const std::string& name, std::function<void(const PackagedText&)> done) override;
  void Evaluate(const std::string& script, std::function<void(const std::string& resultCode)> done) override;
  void Show(bool fade, double seconds) override;
  void Hide(bool fade, double seconds) override;
  void Destroy() override;

  // The folder pages come from: the packaged content's web folder unless tests point elsewhere.
  void SetPackagedFolder(std::filesystem::path folder);
  const std::filesystem::path& PackagedFolder() const { return _folder; }
  static std::filesystem::path DefaultPackagedFolder();

 private:
  std::filesystem::path _folder;
  std::unique_ptr<PageHost> _host;
  // A load answered after the view went is dropped, as is one superseded by a newer load.
  unsigned _generation = 0;
};

}  // namespace Sdk::WebView
