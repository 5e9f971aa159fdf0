#include "sdk/webview/PageHost.h"

#include <duktape.h>

#if !defined(DUK_USE_EXEC_TIMEOUT_CHECK)
#error "the page host needs the script engine built with its time limit (the project copy)"
#endif

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <locale>
#include <optional>
#include <sstream>

namespace Sdk::WebView {

// The engine's heap with a budget: every block carries its size in front so that a realloc or
// free can keep the count, and an allocation past the budget fails (the engine then throws a
// RangeError inside the protected call instead of growing without end).
struct PageHost::Heap {
  std::size_t budget = 0;
  std::size_t used = 0;
  bool exhausted = false;
  // The run in progress ends at this moment; none is running while it is unset.
  std::optional<std::chrono::steady_clock::time_point> deadline;
  bool timedOut = false;
  duk_context* ctx = nullptr;
};

}  // namespace Sdk::WebView

// Asked by the script engine every so many instructions. Once it says yes it must keep saying so
// until the run has unwound: the engine then throws past every catch of the script.
extern "C" duk_bool_t kf_page_script_timed_out(void* udata) {
  auto* heap = static_cast<Sdk::WebView::PageHost::Heap*>(udata);
  if (!heap || !heap->deadline) return 0;
  if (!heap->timedOut && std::chrono::steady_clock::now() >= *heap->deadline) heap->timedOut = true;
  return heap->timedOut ? 1 : 0;
}

namespace Sdk::WebView {

namespace {

// The header is at least one full alignment unit, because the engine gets the address just after
// it and that address must stay aligned for any type. With an alignment of 16 and an 8-byte
// size_t, the header takes 16 bytes.
constexpr std::size_t HEADER = alignof(std::max_align_t) > sizeof(std::size_t) ? alignof(std::max_align_t)
                                                                                 : sizeof(std::size_t);

void* Allocate(void* udata, duk_size_t size) {
  auto* heap = static_cast<PageHost::Heap*>(udata);
  if (size == 0) return nullptr;
  // Leaving the heap untouched on refusal keeps the count right. With a budget of 100 and 90 in
  // use, a request for 10 passes and one for 11 fails.
  if (heap->used + size > heap->budget) {
    heap->exhausted = true;
    return nullptr;
  }
  auto* block = static_cast<unsigned char*>(std::malloc(size + HEADER));
  if (!block) return nullptr;
  std::memcpy(block, &size, sizeof size);
  heap->used += size;
  return block + HEADER;
}

void Free(void* udata, void* ptr) {
  if (!ptr) return;
  auto* heap = static_cast<PageHost::Heap*>(udata);
  auto* block = static_cast<unsigned char*>(ptr) - HEADER;
  std::size_t size = 0;
  std::memcpy(&size, block, sizeof size);
  heap->used -= size;
  std::free(block);
}

// Follows the realloc contract the engine expects: a null block means allocate, size 0 means free,
// and after a failure the old block is still valid and still counted at its old size.
void* Reallocate(void* udata, void* ptr, duk_size_t size) {
  if (!ptr) return Allocate(udata, size);
  if (size == 0) {
    Free(udata, ptr);
    return nullptr;
  }
  auto* heap = static_cast<PageHost::Heap*>(udata);
  auto* block = static_cast<unsigned char*>(ptr) - HEADER;
  std::size_t old = 0;
  std::memcpy(&old, block, sizeof old);
  // Only the growth is held against the budget, since the old bytes are already in the count:
  // going from 100 to 150 needs 50 spare. Shrinking is never refused here.
  if (size > old && heap->used + (size - old) > heap->budget) {
    heap->exhausted = true;
    return nullptr;
  }
  auto* grown = static_cast<unsigned char*>(std::realloc(block, size + HEADER));
  if (!grown) return nullptr;
  // realloc carried the old size over in the header, so it has to be rewritten, or the later free
  // would subtract the wrong amount.
  std::memcpy(grown, &size, sizeof size);
  heap->used = heap->used - old + size;
  return grown + HEADER;
}

// Only reached for an error outside a protected call, which this host never makes; ending the
// process is still better than running on in an undefined state.
void Fatal(void*, const char* message) {
  std::fprintf(stderr, "page host: script engine failed: %s\n", message ? message : "");
  std::abort();
}

// The browser surface a tracker page uses: the globals, a document whose elements can be made
// and inserted (and are then inert), a navigator and a location of the packaged page.
constexpr const char* BROWSER_SURFACE = R"JS(
(function (g) {
  g.window = g; g.self = g; g.top = g; g.parent = g;
  function Element(tag) { this.tagName = String(tag).toUpperCase(); this.attributes = {}; this.childNodes = [];
    this.parentNode = null; this.style = {}; }
  Element.prototype.setAttribute = function (k, v) { this.attributes[k] = String(v); };
  Element.prototype.getAttribute = function (k) { return this.attributes.hasOwnProperty(k) ? this.attributes[k] : null; };
  Element.prototype.appendChild = function (c) { c.parentNode = this; this.childNodes.push(c); return c; };
  Element.prototype.insertBefore = function (c, ref) {
    var i = this.childNodes.indexOf(ref); c.parentNode = this;
    if (i < 0) this.childNodes.push(c); else this.childNodes.splice(i, 0, c); return c; };
  Element.prototype.addEventListener = function () {};
  var head = new Element('head'), body = new Element('body'), anchor = new Element('script');
  head.appendChild(anchor);
  g.document = { head: head, body: body, readyState: 'complete', cookie: '', referrer: '',
    createElement: function (t) { return new Element(t); },
    getElementsByTagName: function (t) { t = String(t).toUpperCase();
      if (t === 'SCRIPT') return [anchor]; if (t === 'HEAD') return [head]; if (t === 'BODY') return [body]; return []; },
    addEventListener: function () {} };
  g.navigator = { userAgent: 'KetterfallPageHost/1', language: 'en', cookieEnabled: false };
  g.location = { protocol: 'packaged:', host: '', href: '', pathname: '' };
  g.addEventListener = function () {};
  g.setTimeout = function () { return 0; };
  g.clearTimeout = function () {};
})(this);
)JS";

std::string Seconds(double seconds) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << seconds;
  return out.str();
}

ScriptResult Run(PageHost::Heap& heap, const std::string& script, const char* fileName, double timeLimitSeconds) {
  duk_context* ctx = heap.ctx;
  heap.exhausted = false;
  heap.timedOut = false;
  heap.deadline = std::chrono::steady_clock::now() +
                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(timeLimitSeconds));
  duk_push_string(ctx, fileName);
  duk_int_t rc = duk_pcompile_lstring_filename(ctx, 0, script.data(), script.size());
  if (rc == 0) rc = duk_pcall(ctx, 0);
  // The check stays true until here, so nothing of the script ran after its deadline; the
  // texts below are made outside any deadline.
  const bool timedOut = heap.timedOut;
  heap.deadline.reset();
  heap.timedOut = false;
  ScriptResult result;
  if (rc == 0) {
    result.code = RESULT_OK;
    result.value = duk_safe_to_string(ctx, -1);
  } else if (timedOut) {
    result.code = RESULT_TIMED_OUT;
    result.value = "the script ran past its time limit of " + Seconds(timeLimitSeconds) + " s";
  } else {
    result.code = heap.exhausted ? RESULT_OUT_OF_MEMORY : RESULT_THREW;
    // The error's text may itself not fit any more; the safe form then gives a fixed text.
    result.value = heap.exhausted ? "out of memory" : duk_safe_to_string(ctx, -1);
  }
  duk_pop(ctx);
  return result;
}

std::string Lower(std::string text) {
  // The parameter is unsigned char because tolower is undefined for negative values, which bytes
  // above 127 may be as plain char.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

PageHost::PageHost(std::filesystem::path packagedFolder, std::size_t heapBytes, double timeLimitSeconds)
    : _folder(std::move(packagedFolder)), _heapBytes(heapBytes), _timeLimitSeconds(timeLimitSeconds) {}

PageHost::~PageHost() { Unload(); }

void PageHost::Unload() {
  if (!_heap) return;
  // The engine gives its blocks back through Free, which updates the Heap struct, so the engine
  // must be destroyed before the struct is.
  duk_destroy_heap(_heap->ctx);
  _heap.reset();
}

// Allows letters, digits, dot, underscore and hyphen, which shuts out separators and scheme
// colons. "../a.html" fails on the slash, and "a..b" passes the character test but fails on the
// double dot.
bool PageHost::IsPackagedName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '_' || c == '-';
  }) && name.find("..") == std::string::npos;
}

// Needs no script heap. On success only `text` is written, on failure only `error`.
bool PageHost::ReadText(const std::string& name, std::string* text, std::string* error) const {
  if (!IsPackagedName(name)) {
    *error = "\"" + name + "\" is not a packaged page";
    return false;
  }
  std::ifstream in(_folder / name, std::ios::binary);
  if (!in) {
    *error = "404 Not Found: " + name;
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  *text = buffer.str();
  return true;
}

std::vector<std::string> PageHost::InlineScripts(const std::string& html, int* externalScripts) {
  std::vector<std::string> scripts;
  // Searching is done in the lowercase copy and bodies are cut from the original; both have the
  // same length, so offsets fit either.
  const std::string lower = Lower(html);
  int external = 0;
  std::size_t at = 0;
  while ((at = lower.find("<script", at)) != std::string::npos) {
    const std::size_t tagEnd = lower.find('>', at);
    if (tagEnd == std::string::npos) break;
    const std::size_t close = lower.find("</script", tagEnd);
    // A script that is never closed runs to the end of the page and is the last one taken.
    const std::size_t bodyEnd = close == std::string::npos ? html.size() : close;
    const std::string tag = lower.substr(at, tagEnd - at);
    if (tag.find(" src") != std::string::npos || tag.find("\tsrc") != std::string::npos ||
        tag.find("\nsrc") != std::string::npos) {
      ++external;
    } else {
      // For "<script>a()</script>" the tag ends at 7 and the closing tag starts at 11, so 3
      // characters are taken from offset 8.
      scripts.push_back(html.substr(tagEnd + 1, bodyEnd - tagEnd - 1));
    }
    if (close == std::string::npos) break;
    at = close + 1;
  }
  if (externalScripts) *externalScripts = external;
  return scripts;
}

PageLoad PageHost::Load(const std::string& name) {
  Unload();
  PageLoad load;
  std::string html;
  if (!ReadText(name, &html, &load.error)) return load;
  auto heap = std::make_unique<Heap>();
  heap->budget = _heapBytes;
  heap->ctx = duk_create_heap(Allocate, Reallocate, Free, heap.get(), Fatal);
  if (!heap->ctx) {
    load.error = "the script engine could not start within its heap";
    return load;
  }
  _heap = std::move(heap);
  if (const ScriptResult surface = Run(*_heap, BROWSER_SURFACE, "surface", _timeLimitSeconds); surface.code != RESULT_OK) {
    load.error = "the browser surface did not start: " + surface.value;
    Unload();
    return load;
  }
  for (const std::string& script : InlineScripts(html, &load.skippedExternalScripts)) {
    const ScriptResult r = Run(*_heap, script, name.c_str(), _timeLimitSeconds);
    if (r.code == RESULT_TIMED_OUT) {
      // A page that never finishes its scripts never finishes loading.
      load.timedOut = true;
      load.error = "a script of " + name + " ran past its time limit of " + Seconds(_timeLimitSeconds) + " s";
      Unload();
      return load;
    }
    if (r.code != RESULT_OK) load.scriptErrors.push_back(r.value);
  }
  load.ok = true;
  return load;
}

ScriptResult PageHost::Evaluate(const std::string& script) {
  if (!_heap) return {RESULT_NO_PAGE, "no page is loaded"};
  return Run(*_heap, script, "evaluate", _timeLimitSeconds);
}

}  // namespace Sdk::WebView
