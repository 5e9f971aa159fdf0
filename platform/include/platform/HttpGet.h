// Outside work the program waits for without blocking its main thread: HTTP GETs and timers.
// Each platform carries them its own way (the desktop on threads, the browser on its event
// loop); callers hand the answer to the main thread themselves.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace Platform {

// The most of a body that is read; a longer answer is an error, not a truncated success.
inline constexpr std::size_t HTTP_MAX_BODY_BYTES = 64 * 1024;

struct HttpAnswer {
  long status = 0;    // 0 when no answer came
  std::string body;
  std::string error;  // empty when an answer came, whatever its status
};

// Starts a GET of `url` that gives up after `timeoutSeconds`; redirects are followed over http
// and https only, and https answers count only from a server whose certificate checks out.
// `done` runs exactly once, on any thread.
void HttpGet(const std::string& url, double timeoutSeconds, std::function<void(HttpAnswer)> done);

// Runs `done` once `seconds` have passed, on any thread.
void After(double seconds, std::function<void()> done);

}  // namespace Platform
