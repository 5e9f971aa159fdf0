// The web view: one hidden page of the packaged web folder, its frame, showing and hiding it,
// scripts evaluated in it with a result code ("0" when the script ran), and the page's
// finished and error events.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace Sdk::WebView {

struct PackagedText {
  bool completed = false;  // the whole text was read
  std::string error;       // why not ("" when completed)
  std::string text;
};

class IWebView {
 public:
  virtual ~IWebView() = default;
  virtual void SetFrame(int x, int y, int width, int height) = 0;
  // Loads a packaged page by file name; PageFinished or PageErrored follows on a later frame.
  virtual void Load(const std::string& page) = 0;
  // Reads a packaged file's text, as a local request would, answering on a later frame.
  virtual void ReadPackagedText(const std::string& name, std::function<void(const PackagedText&)> done) = 0;
  virtual void Evaluate(const std::string& script, std::function<void(const std::string& resultCode)> done) = 0;
  virtual void Show(bool fade, double seconds) = 0;
  virtual void Hide(bool fade, double seconds) = 0;
  virtual void Destroy() = 0;

  Engine::Event<const std::string&> PageFinished;              // the page's name
  Engine::Event<int, const std::string&> PageErrored;          // code, message
};

}  // namespace Sdk::WebView
