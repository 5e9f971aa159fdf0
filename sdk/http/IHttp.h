// The HTTP client as the service layer sees it: a GET whose answer comes back on the main thread.
#pragma once

#include <functional>
#include <string>

namespace Sdk::Http {

struct HttpResponse {
  long status = 0;    // 0 when no answer came
  std::string body;
  std::string error;  // empty on an answer, whatever its status
};

class IHttp {
 public:
  virtual ~IHttp() = default;
  virtual void Get(const std::string& url, double timeoutSeconds, std::function<void(const HttpResponse&)> done) = 0;
};

}  // namespace Sdk::Http
