// The hidden web view: load a page, evaluate script in it, hide and destroy it.
#pragma once

#include <functional>
#include <string>

namespace Sdk::WebView {

class IWebView {
 public:
  virtual ~IWebView() = default;
  virtual void Load(const std::string& page, std::function<void()> loaded) = 0;
  virtual void Evaluate(const std::string& script, std::function<void(const std::string&)> result) = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
};

}  // namespace Sdk::WebView
