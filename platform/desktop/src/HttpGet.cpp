/*
 * Runs each HTTP GET on its own detached thread and hands the answer to a callback on that thread.
 * The caller and the worker share an HttpCancel, a flag guarded by a mutex: a running transfer
 * polls it through curl's progress callback, while a request that never answers sleeps on its
 * condition variable. Failures come back as text in the answer's error.
 */
#include "platform/HttpGet.h"

#include <curl/curl.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Platform {

struct HttpCancel::State {
  mutable std::mutex mutex;
  std::condition_variable changed;
  bool cancelled = false;
};

HttpCancel::HttpCancel() : _state(std::make_unique<State>()) {}
HttpCancel::~HttpCancel() = default;

bool HttpCancel::Cancelled() const {
  std::lock_guard lock(_state->mutex);
  return _state->cancelled;
}

void HttpCancel::Cancel() {
  std::lock_guard lock(_state->mutex);
  _state->cancelled = true;
  _state->changed.notify_all();
}

bool HttpCancel::WaitFor(double seconds) {
  std::unique_lock lock(_state->mutex);
  // The predicate makes an earlier Cancel count at once and ignores spurious wake-ups. True means
  // cancelled, false that the time ran out.
  return _state->changed.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return _state->cancelled; });
}

namespace {

struct Body {
  std::string text;
  std::size_t most = 0;
  bool tooLong = false;
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* out) {
  auto* body = static_cast<Body*>(out);
  // Checked before appending, so the text never outgrows the limit: with a limit of 1000 and 900
  // bytes held, 100 more fit and 101 end the transfer.
  if (body->text.size() + size * count > body->most) {
    body->tooLong = true;
    return 0;  // ends the transfer
  }
  body->text.append(data, size * count);
  return size * count;
}

int StopWhenCancelled(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<HttpCancel*>(cancel)->Cancelled() ? 1 : 0;  // non-zero aborts the transfer
}

HttpAnswer Transfer(const HttpGetRequest& request, HttpCancel& cancel) {
  HttpAnswer answer;
  CURL* curl = curl_easy_init();
  if (!curl) {
    answer.error = "cannot start a request";
    return answer;
  }
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  // Keeps curl's timeouts from using signals, which would affect the whole process rather than
  // this thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, request.httpsRedirectsOnly ? "https" : "http,https");
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.timeoutMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.timeoutMs);
  // HTTPS answers count only from a server whose certificate checks out.
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!request.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, request.caFile.c_str());
  // curl calls the progress function only with this switched off; otherwise a cancel would go
  // unnoticed during the transfer.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, StopWhenCancelled);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &cancel);
  Body body;
  body.most = request.maxBodyBytes;
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  const CURLcode code = curl_easy_perform(curl);
  // An HTTP error such as 404 also lands here, with its status and body; only a failed transfer
  // sets the error.
  if (code == CURLE_OK) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    answer.body = std::move(body.text);
  } else {
    // The flag is tested first because curl reports a refused piece merely as a write error. The
    // limit is shown in whole KiB: 65536 gives 64.
    answer.error = body.tooLong                        ? "the answer is longer than " + std::to_string(request.maxBodyBytes / 1024) + " KiB"
                   : code == CURLE_ABORTED_BY_CALLBACK ? request.cancelledError
                                                       : curl_easy_strerror(code);
  }
  curl_easy_cleanup(curl);
  return answer;
}

}  // namespace

void StartHttpGet(HttpGetRequest request, std::shared_ptr<HttpCancel> cancel, std::function<void(HttpAnswer)> done) {
  // A static local is initialised once even when several threads arrive together, and before this
  // call starts its worker.
  static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  std::thread([request = std::move(request), cancel = std::move(cancel), done = std::move(done)]() {
    const auto start = std::chrono::steady_clock::now();
    HttpAnswer answer;
    if (!curlReady)
      answer.error = "the HTTP library did not start";
    else if (cancel->Cancelled())
      answer.error = request.cancelledError;
    else if (!request.failure.empty())
      answer.error = request.failure;
    else if (request.neverAnswers)
      answer.error = cancel->WaitFor(request.timeoutMs / 1000.0) ? request.cancelledError : "Timeout was reached";
    else
      answer = Transfer(request, *cancel);
    answer.ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // Runs on the worker thread, so an exception leaving the callback would terminate the program.
    done(std::move(answer));
  }).detach();
}

}  // namespace Platform
