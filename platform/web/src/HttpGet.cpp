#include "platform/HttpGet.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>
#include <utility>

namespace Platform {

namespace {

struct Pending {
  std::function<void(HttpAnswer)> done;
};

void Finish(emscripten_fetch_t* fetch, bool answered) {
  std::unique_ptr<Pending> pending(static_cast<Pending*>(fetch->userData));
  HttpAnswer answer;
  // A request the browser refuses (no network, a cross-origin answer it withholds) reaches here
  // with status 0: a failed request, as a refused connection is on the desktop.
  if (answered && fetch->status != 0) {
    answer.status = fetch->status;
    if (fetch->numBytes > HTTP_MAX_BODY_BYTES) answer.error = "the answer is longer than 64 KiB";
    else answer.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    if (!answer.error.empty()) answer.status = 0;
  } else {
    answer.error = fetch->status == 0 ? "the browser refused or could not make the request" : fetch->statusText;
  }
  emscripten_fetch_close(fetch);
  pending->done(std::move(answer));
}

void Succeeded(emscripten_fetch_t* fetch) { Finish(fetch, true); }
void Failed(emscripten_fetch_t* fetch) { Finish(fetch, fetch->status >= 400); }

void Timer(void* arg) {
  std::unique_ptr<std::function<void()>> done(static_cast<std::function<void()>*>(arg));
  (*done)();
}

}  // namespace

void HttpGet(const std::string& url, double timeoutSeconds, std::function<void(HttpAnswer)> done) {
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(timeoutSeconds * 1000);
  attr.userData = new Pending{std::move(done)};
  attr.onsuccess = Succeeded;
  attr.onerror = Failed;
  emscripten_fetch(&attr, url.c_str());
}

void After(double seconds, std::function<void()> done) {
  emscripten_async_call(Timer, new std::function<void()>(std::move(done)), static_cast<int>(seconds * 1000));
}

}  // namespace Platform
