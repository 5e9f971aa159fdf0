#include "sdk/webview/RecordingWebView.h"

#include "engine/assets/ContentData.h"

namespace Sdk::WebView {

RecordingWebView::RecordingWebView(const AdapterContext& context)
    : AdapterBase("webview", context), _folder(DefaultPackagedFolder()) {}

std::filesystem::path RecordingWebView::DefaultPackagedFolder() {
  return Engine::ContentData::ContentDirectory() / "web";
}

void RecordingWebView::SetPackagedFolder(std::filesystem::path folder) {
  _folder = std::move(folder);
  // Without a host, Evaluate answers RESULT_NO_PAGE until the next Load builds one on the new
  // folder.
  _host.reset();
}

void RecordingWebView::SetFrame(int x, int y, int width, int height) {
  Note("set_frame", {{"x", x}, {"y", y}, {"width", width}, {"height", height}});
}

void RecordingWebView::Load(const std::string& page) {
  Note("load", {{"page", page}});
  const auto heapBytes = static_cast<std::size_t>(
      Settings().Number("webView.heapBytes", static_cast<double>(PageHost::DEFAULT_HEAP_BYTES)));
  const double timeLimit = Settings().Number("webView.scriptTimeLimitSeconds", PageHost::DEFAULT_TIME_LIMIT_SECONDS);
  _host = std::make_unique<PageHost>(_folder, heapBytes, timeLimit);
  const PageLoad load = _host->Load(page);
  for (const auto& error : load.scriptErrors) Note("page_script_error", {{"page", page}, {"error", error}});
  const unsigned generation = ++_generation;
  Answer(Settings().Number("webView.loadLatencySeconds", 0.2), [this, generation, page, load] {
    if (generation != _generation) return;
    if (load.ok) {
      Note("page_finished", {{"page", page}});
      PageFinished.Raise(page);
    } else {
      Note("page_error", {{"page", page}, {"error", load.error}});
      PageErrored.Raise(load.timedOut ? TIMED_OUT_CODE : NOT_FOUND_CODE, load.error);
    }
  });
}

void RecordingWebView::ReadPackagedText(const std::string& name, std::function<void(const PackagedText&)> done) {
  PackagedText read;
  // A separate host leaves the loaded page alone, and a budget of 0 is enough because ReadText
  // never starts the engine.
  PageHost reader(_folder, 0);
  read.completed = reader.ReadText(name, &read.text, &read.error);
  Note("read_text", {{"name", name}, {"completed", read.completed}, {"error", read.error}});
  Answer(0, [done = std::move(done), read = std::move(read)] {
    if (done) done(read);
  });
}

void RecordingWebView::Evaluate(const std::string& script, std::function<void(const std::string&)> done) {
  const ScriptResult result = _host ? _host->Evaluate(script) : ScriptResult{RESULT_NO_PAGE, "no page is loaded"};
  Note("evaluate", {{"script", script}, {"result", result.code}});
  Answer(0, [done = std::move(done), code = result.code] {
    if (done) done(code);
  });
}

void RecordingWebView::Show(bool fade, double seconds) { Note("show", {{"fade", fade}, {"seconds", seconds}}); }

void RecordingWebView::Hide(bool fade, double seconds) { Note("hide", {{"fade", fade}, {"seconds", seconds}}); }

void RecordingWebView::Destroy() {
  Note("destroy");
  // Makes any pending load answer stale, so no page event is raised after this.
  ++_generation;
  _host.reset();
}

}  // namespace Sdk::WebView
