// A GET as the platform makes it. The desktop makes it on a worker thread of its own (libcurl) and
// answers on that thread; the browser makes it through fetch and answers on the main thread at a
// later turn of its loop (no thread starts there). The caller hands the answer on to where it is
// wanted.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace Platform {

struct HttpAnswer {
  long status = 0;    // 0 when no answer came
  std::string body;
  std::string error;  // empty on an answer, whatever its status
  long long ms = 0;   // wall time from the start to the answer
};

struct HttpGetRequest {
  std::string url;
  long timeoutMs = 0;
  std::size_t maxBodyBytes = 0;  // a longer answer is an error, not a truncated success
  bool httpsRedirectsOnly = false;
  // A certificate authority of one's own (a test server's), trusted instead of the system's; the
  // browser ignores it, as it trusts only its own authorities.
  std::string caFile;
  // Answered at once with this error, without touching the network, when not empty.
  std::string failure;
  // The host takes the request and never answers: the request waits out its whole timeout.
  bool neverAnswers = false;
  std::string cancelledError;  // the error of a request ended by Cancel
};

// Shared by the caller and the requests in flight, which may outlive the caller by the moment
// they need to notice. Any thread.
class HttpCancel {
 public:
  HttpCancel();
  ~HttpCancel();
  bool Cancelled() const;
  void Cancel();
  // Waits `seconds` or until cancelled; true when cancelled.
  bool WaitFor(double seconds);

 private:
  struct State;
  std::unique_ptr<State> _state;
};

// Starts the request; `done` is called exactly once with its answer.
void StartHttpGet(HttpGetRequest request, std::shared_ptr<HttpCancel> cancel, std::function<void(HttpAnswer)> done);

}  // namespace Platform
