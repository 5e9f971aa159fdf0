#include "platform/HttpGet.h"

#include <emscripten/eventloop.h>
#include <emscripten/fetch.h>

#include <chrono>
#include <cstring>

namespace Platform {

// One thread: the flag is all there is, and nothing ever waits on it.
struct HttpCancel::State {
  bool cancelled = false;
};

HttpCancel::HttpCancel() : _state(std::make_unique<State>()) {}
HttpCancel::~HttpCancel() = default;
bool HttpCancel::Cancelled() const { return _state->cancelled; }
void HttpCancel::Cancel() { _state->cancelled = true; }
bool HttpCancel::WaitFor(double) { return _state->cancelled; }

namespace {

struct InFlight {
  HttpGetRequest request;
  std::shared_ptr<HttpCancel> cancel;
  std::function<void(HttpAnswer)> done;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  HttpAnswer answer;
};

void Finish(InFlight* flight) {
  if (flight->cancel->Cancelled()) {
    flight->answer = HttpAnswer{};
    flight->answer.error = flight->request.cancelledError;
  }
  flight->answer.ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - flight->start).count();
  auto done = std::move(flight->done);
  HttpAnswer answer = std::move(flight->answer);
  delete flight;
  done(std::move(answer));
}

// An answer decided without the network still arrives later, as a transfer's would.
void FinishLater(InFlight* flight, double ms) {
  emscripten_set_timeout([](void* data) { Finish(static_cast<InFlight*>(data)); }, ms, flight);
}

void Answered(emscripten_fetch_t* fetch, bool success) {
  auto* flight = static_cast<InFlight*>(fetch->userData);
  HttpAnswer& answer = flight->answer;
  if (fetch->numBytes > flight->request.maxBodyBytes) {
    answer.error = "the answer is longer than " + std::to_string(flight->request.maxBodyBytes / 1024) + " KiB";
  } else if (success || fetch->status != 0) {
    // Any status is an answer; the browser's fetch only calls the 2xx ones a success.
    answer.status = fetch->status;
    answer.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
  } else {
    const auto elapsed = std::chrono::steady_clock::now() - flight->start;
    // Status 0: the browser refused or lost the request (network, CORS, mixed content).
    answer.error = elapsed >= std::chrono::milliseconds(flight->request.timeoutMs) ? "Timeout was reached"
                                                                                  : "the browser refused the request";
  }
  emscripten_fetch_close(fetch);
  Finish(flight);
}

}  // namespace

void StartHttpGet(HttpGetRequest request, std::shared_ptr<HttpCancel> cancel, std::function<void(HttpAnswer)> done) {
  auto* flight = new InFlight{std::move(request), std::move(cancel), std::move(done)};
  const HttpGetRequest& r = flight->request;
  if (flight->cancel->Cancelled()) {
    flight->answer.error = r.cancelledError;
    FinishLater(flight, 0);
  } else if (!r.failure.empty()) {
    flight->answer.error = r.failure;
    FinishLater(flight, 0);
  } else if (r.neverAnswers) {
    flight->answer.error = "Timeout was reached";
    FinishLater(flight, static_cast<double>(r.timeoutMs));
  } else {
    // The browser follows redirects itself; a page served over https may not load http at all.
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(r.timeoutMs);
    attr.userData = flight;
    attr.onsuccess = [](emscripten_fetch_t* fetch) { Answered(fetch, true); };
    attr.onerror = [](emscripten_fetch_t* fetch) { Answered(fetch, false); };
    emscripten_fetch(&attr, r.url.c_str());
  }
}

}  // namespace Platform
