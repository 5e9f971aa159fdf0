// The page host under the web view: one packaged HTML page at a time, its inline scripts run in
// an embedded JavaScript engine (ES5) on a bounded heap, with the little of a browser that a
// tracker page touches (window, document, navigator, location). It loads pages only from the
// packaged web folder, by plain file name, and never fetches anything: a <script src> is noted
// and skipped, as an unreachable network script would be.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Sdk::WebView {

// Result codes of a script: what the web view's completion receives.
inline constexpr const char* RESULT_OK = "0";
inline constexpr const char* RESULT_THREW = "1";
inline constexpr const char* RESULT_OUT_OF_MEMORY = "2";
inline constexpr const char* RESULT_NO_PAGE = "3";

struct ScriptResult {
  std::string code;   // RESULT_*
  std::string value;  // the script's value as text ("" unless code is "0"), or the error's text
};

struct PageLoad {
  bool ok = false;
  std::string error;                     // why the page did not load
  std::vector<std::string> scriptErrors;  // inline scripts that threw (the page still loads)
  int skippedExternalScripts = 0;
};

class PageHost {
 public:
  static constexpr std::size_t DEFAULT_HEAP_BYTES = 4u << 20;

  explicit PageHost(std::filesystem::path packagedFolder, std::size_t heapBytes = DEFAULT_HEAP_BYTES);
  ~PageHost();
  PageHost(const PageHost&) = delete;
  PageHost& operator=(const PageHost&) = delete;

  // `name` is a file of the packaged folder ("localpixel.html"); anything with a folder, a
  // scheme or ".." is refused.
  PageLoad Load(const std::string& name);
  // Reads a packaged file's text without loading it; false (with `error`) when it cannot.
  bool ReadText(const std::string& name, std::string* text, std::string* error) const;
  ScriptResult Evaluate(const std::string& script);
  bool HasPage() const { return _heap != nullptr; }
  void Unload();

  static bool IsPackagedName(const std::string& name);
  // The inline scripts of `html` in page order, and how many <script src> there were.
  static std::vector<std::string> InlineScripts(const std::string& html, int* externalScripts);

  struct Heap;

 private:
  std::filesystem::path _folder;
  std::size_t _heapBytes;
  std::unique_ptr<Heap> _heap;
};

}  // namespace Sdk::WebView
