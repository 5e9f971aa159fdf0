// The HTTP adapter: real requests (libcurl) on a worker thread, answered on the main thread at
// the start of a frame; a fast headless frame waits for them. Records each request's address
// (without its query, which may carry a key), status, wall milliseconds and error, never a body.
#pragma once

#include "sdk/adapters/AdapterBase.h"
#include "sdk/http/IHttp.h"

namespace Sdk::Http {

class RecordingHttp final : public IHttp, public AdapterBase {
 public:
  explicit RecordingHttp(const AdapterContext& context) : AdapterBase("http", context) {}
  void Get(const std::string& url, double timeoutSeconds, std::function<void(const HttpResponse&)> done) override;
};

// A request's timeout as the adapter applies it: any seconds (negative, NaN, huge) held to
// 1 ms – 1 hour, so no cast overflows and no request waits without end.
double BoundedTimeoutSeconds(double seconds);

// The address as recorded: scheme, host and path, no query or user info.
std::string RecordedUrl(const std::string& url);

}  // namespace Sdk::Http
