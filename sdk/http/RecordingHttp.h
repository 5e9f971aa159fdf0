// The HTTP adapter: real requests as the platform makes them (platform/HttpGet.h), answered on the
// main thread at the start of a frame; a fast headless frame waits for them. Records each request's address
// (without its query, which may carry a key), status, wall milliseconds and error, never a body.
// A redirect from https may only go to https. Quitting cancels what is still in flight.
#pragma once

#include <memory>

#include "platform/HttpGet.h"

#include "sdk/adapters/AdapterBase.h"
#include "sdk/http/IHttp.h"

namespace Sdk::Http {

// The error of a request ended because the program is quitting.
inline constexpr const char* CANCELLED = "cancelled: the program is quitting";

// Shared by the adapter and its requests in flight, which may outlive it.
using CancelSignal = Platform::HttpCancel;

class RecordingHttp final : public IHttp, public AdapterBase {
 public:
  explicit RecordingHttp(const AdapterContext& context) : AdapterBase("http", context) {}
  ~RecordingHttp() override;
  void Get(const std::string& url, double timeoutSeconds, std::function<void(const HttpResponse&)> done) override;
  // Ends every request in flight and any made later at once, each answering CANCELLED (an answer
  // that reaches the main thread only if frames still run). Any thread.
  void CancelInFlight();

 private:
  std::shared_ptr<CancelSignal> _cancel = std::make_shared<CancelSignal>();
};

// The protocols a redirect of a request to `url` may lead to, in libcurl's words.
const char* RedirectProtocols(const std::string& url);

// A request's timeout as the adapter applies it: any seconds (negative, NaN, huge) held to
// 1 ms – 1 hour, so no cast overflows and no request waits without end.
double BoundedTimeoutSeconds(double seconds);

// The address as recorded: scheme, host and path, no query or user info.
std::string RecordedUrl(const std::string& url);

}  // namespace Sdk::Http
