#include "sdk/http/RecordingHttp.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string_view>

#include "sdk/delivery/MainThreadDelivery.h"

namespace Sdk::Http {

namespace {

// The most of a body that is read; a longer answer is an error, not a truncated success.
constexpr std::size_t MAX_BODY_BYTES = 64 * 1024;

}  // namespace

const char* RedirectProtocols(const std::string& url) {
  // What came over https may not be handed on in the clear.
  return url.rfind("https:", 0) == 0 ? "https" : "http,https";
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
  auto& delivery = MainThread();
  const std::uint64_t token = delivery.BeginOutside();
  Platform::HttpGetRequest request;
  request.url = url;
  request.timeoutMs = static_cast<long>(BoundedTimeoutSeconds(timeoutSeconds) * 1000);
  request.maxBodyBytes = MAX_BODY_BYTES;
  request.httpsRedirectsOnly = std::string_view(RedirectProtocols(url)) == "https";
  // A failure asked for by the settings, without touching the network.
  request.failure = Settings().Text("http.failure", "");
  request.caFile = Settings().Text("http.caFile", "");
  // A server that takes the request and never answers ("http.neverAnswers": URL prefixes): the
  // request waits out its whole timeout, as it would against such a host.
  if (const auto* hosts = Settings().Node("http.neverAnswers"); hosts && hosts->is_array())
    for (const auto& prefix : *hosts)
      if (prefix.is_string() && !prefix.get<std::string>().empty() && url.rfind(prefix.get<std::string>(), 0) == 0)
        request.neverAnswers = true;
  request.cancelledError = CANCELLED;
  auto finish = [this, url, done = std::move(done)](const HttpResponse& response, long long ms) {
    Note("get", {{"url", RecordedUrl(url)}, {"status", response.status}, {"ms", ms},
                 {"error", response.error.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(response.error)}});
    if (done) done(response);
  };
  Platform::StartHttpGet(std::move(request), _cancel,
                         [&delivery, token, finish = std::move(finish)](Platform::HttpAnswer answer) mutable {
                           delivery.CompleteOutside(token, [finish = std::move(finish), answer = std::move(answer)] {
                             finish(HttpResponse{answer.status, answer.body, answer.error}, answer.ms);
                           });
                         });
}

double BoundedTimeoutSeconds(double seconds) {
  // The least value becomes 1 ms for libcurl, where a total timeout of 0 would mean no limit.
  constexpr double LEAST = 0.001, MOST = 3600.0;
  if (!(seconds >= LEAST)) return LEAST;  // NaN too
  return std::min(seconds, MOST);
}

}  // namespace Sdk::Http
