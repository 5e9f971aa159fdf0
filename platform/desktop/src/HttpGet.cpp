#include "platform/HttpGet.h"

#include <curl/curl.h>

#include <chrono>
#include <thread>
#include <utility>

namespace Platform {

namespace {

struct Body {
  std::string text;
  bool tooLong = false;
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* out) {
  auto* body = static_cast<Body*>(out);
  if (body->text.size() + size * count > HTTP_MAX_BODY_BYTES) {
    body->tooLong = true;
    return 0;  // ends the transfer
  }
  body->text.append(data, size * count);
  return size * count;
}

HttpAnswer Fetch(const std::string& url, double timeoutSeconds) {
  HttpAnswer answer;
  CURL* curl = curl_easy_init();
  if (!curl) {
    answer.error = "cannot start a request";
    return answer;
  }
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  const long timeoutMs = static_cast<long>(timeoutSeconds * 1000);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  Body body;
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  const CURLcode code = curl_easy_perform(curl);
  if (code == CURLE_OK) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    answer.body = std::move(body.text);
  } else {
    answer.error = body.tooLong ? "the answer is longer than 64 KiB" : curl_easy_strerror(code);
  }
  curl_easy_cleanup(curl);
  return answer;
}

}  // namespace

void HttpGet(const std::string& url, double timeoutSeconds, std::function<void(HttpAnswer)> done) {
  static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  std::thread([url, timeoutSeconds, done = std::move(done)] {
    HttpAnswer answer;
    if (curlReady) answer = Fetch(url, timeoutSeconds);
    else answer.error = "the HTTP library did not start";
    done(std::move(answer));
  }).detach();
}

void After(double seconds, std::function<void()> done) {
  std::thread([seconds, done = std::move(done)] {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    done();
  }).detach();
}

}  // namespace Platform
