#include "sdk/http/RecordingHttp.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "platform/HttpGet.h"
#include "sdk/delivery/MainThreadDelivery.h"

namespace Sdk::Http {

std::string RecordedUrl(const std::string& url) {
  std::string out = url.substr(0, url.find_first_of("?#"));
  const auto scheme = out.find("://");
  if (scheme != std::string::npos) {
    const auto hostStart = scheme + 3;
    const auto at = out.find('@', hostStart);
    if (at != std::string::npos && at < out.find('/', hostStart)) out.erase(hostStart, at + 1 - hostStart);
  }
  return out;
}

void RecordingHttp::Get(const std::string& url, double timeoutSeconds, std::function<void(const HttpResponse&)> done) {
  auto& delivery = Delivery::MainThreadDelivery::Current();
  const std::uint64_t token = delivery.BeginOutside();
  const std::string failure = Settings().Text("http.failure", "");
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
  const auto start = std::chrono::steady_clock::now();
  auto complete = [&delivery, token, start, finish = std::move(finish)](HttpResponse response) mutable {
    const long long ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    delivery.CompleteOutside(token, [finish = std::move(finish), response = std::move(response), ms]() mutable {
      finish(std::move(response), ms);
    });
  };
  const double bounded = BoundedTimeoutSeconds(timeoutSeconds);
  if (!failure.empty()) {
    // A failure asked for by the settings, without touching the network.
    HttpResponse response;
    response.error = failure;
    complete(std::move(response));
  } else if (unanswered) {
    Platform::After(bounded, [complete = std::move(complete)]() mutable {
      HttpResponse response;
      response.error = "Timeout was reached";
      complete(std::move(response));
    });
  } else {
    Platform::HttpGet(url, bounded, [complete = std::move(complete)](Platform::HttpAnswer answer) mutable {
      HttpResponse response;
      response.status = answer.status;
      response.body = std::move(answer.body);
      response.error = std::move(answer.error);
      complete(std::move(response));
    });
  }
}

double BoundedTimeoutSeconds(double seconds) {
  constexpr double LEAST = 0.001, MOST = 3600.0;
  if (!(seconds >= LEAST)) return LEAST;  // NaN too
  return std::min(seconds, MOST);
}

}  // namespace Sdk::Http
