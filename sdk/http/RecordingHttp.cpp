#include "sdk/http/RecordingHttp.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "sdk/delivery/MainThreadDelivery.h"

namespace Sdk::Http {

namespace {

// The most of a body that is read; a longer answer is an error, not a truncated success.
constexpr std::size_t MAX_BODY_BYTES = 64 * 1024;

struct Body {
  std::string text;
  bool tooLong = false;
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* out) {
  auto* body = static_cast<Body*>(out);
  if (body->text.size() + size * count > MAX_BODY_BYTES) {
    body->tooLong = true;
    return 0;  // ends the transfer
  }
  body->text.append(data, size * count);
  return size * count;
}

int StopWhenCancelled(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<CancelSignal*>(cancel)->Cancelled() ? 1 : 0;  // non-zero aborts the transfer
}

HttpResponse Fetch(const std::string& url, double timeoutSeconds, const std::string& caFile, CancelSignal& cancel) {
  HttpResponse response;
  CURL* curl = curl_easy_init();
  if (!curl) {
    response.error = "cannot start a request";
    return response;
  }
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, RedirectProtocols(url));
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  const long timeoutMs = static_cast<long>(BoundedTimeoutSeconds(timeoutSeconds) * 1000);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  // HTTPS answers count only from a server whose certificate checks out.
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // A certificate authority of one's own (a test server's) is trusted instead of the system's.
  if (!caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, StopWhenCancelled);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &cancel);
  Body body;
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  const CURLcode code = curl_easy_perform(curl);
  if (code == CURLE_OK) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(body.text);
  } else {
    response.error = body.tooLong                        ? "the answer is longer than 64 KiB"
                     : code == CURLE_ABORTED_BY_CALLBACK ? CANCELLED
                                                         : curl_easy_strerror(code);
  }
  curl_easy_cleanup(curl);
  return response;
}

}  // namespace

const char* RedirectProtocols(const std::string& url) {
  // What came over https may not be handed on in the clear.
  return url.rfind("https:", 0) == 0 ? "https" : "http,https";
}

bool CancelSignal::Cancelled() const {
  std::lock_guard lock(_mutex);
  return _cancelled;
}

void CancelSignal::Cancel() {
  std::lock_guard lock(_mutex);
  _cancelled = true;
  _changed.notify_all();
}

bool CancelSignal::WaitFor(double seconds) {
  std::unique_lock lock(_mutex);
  return _changed.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return _cancelled; });
}

RecordingHttp::~RecordingHttp() { CancelInFlight(); }

void RecordingHttp::CancelInFlight() { _cancel->Cancel(); }

std::string RecordedUrl(const std::string& url) {
  std::string out = url;
  // User info goes first, up to the last '@' before the path: a password may hold an unencoded
  // '#' or '?', and cutting the query first would leave the part before it in the record.
  const auto scheme = out.find("://");
  if (scheme != std::string::npos) {
    const auto hostStart = scheme + 3;
    const auto at = out.rfind('@', out.find('/', hostStart));
    if (at != std::string::npos && at >= hostStart) out.erase(hostStart, at + 1 - hostStart);
  }
  return out.substr(0, out.find_first_of("?#"));
}

void RecordingHttp::Get(const std::string& url, double timeoutSeconds, std::function<void(const HttpResponse&)> done) {
  static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  auto& delivery = MainThread();
  const std::uint64_t token = delivery.BeginOutside();
  const std::string failure = Settings().Text("http.failure", "");
  const std::string caFile = Settings().Text("http.caFile", "");
  // A server that takes the request and never answers ("http.neverAnswers": URL prefixes): the
  // request waits out its whole timeout, as it would against such a host.
  bool unanswered = false;
  if (const auto* hosts = Settings().Node("http.neverAnswers"); hosts && hosts->is_array())
    for (const auto& prefix : *hosts)
      if (prefix.is_string() && !prefix.get<std::string>().empty() && url.rfind(prefix.get<std::string>(), 0) == 0)
        unanswered = true;
  auto finish = [this, url, done = std::move(done)](HttpResponse response, long long ms) {
    Note("get", {{"url", RecordedUrl(url)}, {"status", response.status}, {"ms", ms},
                 {"error", response.error.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(response.error)}});
    if (done) done(response);
  };
  std::thread([&delivery, token, url, timeoutSeconds, failure, caFile, unanswered, cancel = _cancel,
               finish = std::move(finish)]() mutable {
    const auto start = std::chrono::steady_clock::now();
    HttpResponse response;
    if (!curlReady)
      response.error = "the HTTP library did not start";
    else if (cancel->Cancelled())
      response.error = CANCELLED;
    else if (!failure.empty())
      response.error = failure;  // a failure asked for by the settings, without touching the network
    else if (unanswered) {
      response.error = cancel->WaitFor(BoundedTimeoutSeconds(timeoutSeconds)) ? CANCELLED : "Timeout was reached";
    } else
      response = Fetch(url, timeoutSeconds, caFile, *cancel);
    const long long ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    delivery.CompleteOutside(token, [finish = std::move(finish), response = std::move(response), ms]() mutable {
      finish(std::move(response), ms);
    });
  }).detach();
}

double BoundedTimeoutSeconds(double seconds) {
  constexpr double LEAST = 0.001, MOST = 3600.0;
  if (!(seconds >= LEAST)) return LEAST;  // NaN too
  return std::min(seconds, MOST);
}

}  // namespace Sdk::Http
