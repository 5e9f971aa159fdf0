// The page host under the web view: one packaged HTML page at a time, its inline scripts run in
// an embedded JavaScript engine (ES5) on a bounded heap and each script run within a time limit
// (a script that loops would otherwise hold the main thread for good), with the little of a browser that a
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
inline constexpr const char* RESULT_TIMED_OUT = "4";

struct ScriptResult {
  std::string code;   // RESULT_*
  std::string value;  // the script's value as text ("" unless code is "0"), or the error's text
};

struct PageLoad {
  bool ok = false;
  std::string error;                     // why the page did not load
  bool timedOut = false;                 // a script of the page ran past its time limit
  std::vector<std::string> scriptErrors;  // inline scripts that threw (the page still loads)
  int skippedExternalScripts = 0;
};

class PageHost {
 public:
  static constexpr std::size_t DEFAULT_HEAP_BYTES = 4u << 20;
  static constexpr double DEFAULT_TIME_LIMIT_SECONDS = 0.5;

  // `timeLimitSeconds` bounds each script run: every inline script while the page loads, and
  // each evaluation. A page whose script passes it does not load.
  explicit PageHost(std::filesystem::path packagedFolder, std::size_t heapBytes = DEFAULT_HEAP_BYTES,
                    double timeLimitSeconds = DEFAULT_TIME_LIMIT_SECONDS);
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
  double _timeLimitSeconds;
  std::unique_ptr<Heap> _heap;
};

}  // namespace Sdk::WebView
