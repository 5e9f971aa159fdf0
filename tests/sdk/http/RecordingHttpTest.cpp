// The HTTP client's bounds: an answer over 64 KiB is an error rather than a cut body, a server
// that never answers ends in a timeout, and an HTTP error status is an answer, not an error;
// addresses are recorded without secrets, a redirect never leaves https for http, and a cancel
// ends what is in flight.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <optional>
#include <thread>
#include <string>

#include <gtest/gtest.h>

#include "sdk/adapters/Adapters.h"
#include "support/FrameLoop.h"
#include "support/GameTestWorld.h"
#include "support/LoopbackHttpsServer.h"
#include "support/ScriptedHttpServer.h"

namespace {

using Reply = Testing::ScriptedHttpServer::Reply;

// Sends real requests to a scripted local server and checks the one response each callback
// receives. The cases run in turn: Get starts a request, and frames run until its answer is in, so
// no two overlap. An answer that is too large or never comes arrives with status 0, an empty body
// and an error text, while a 500 keeps its status and body and has no error. The second test
// covers the range that timeouts are held to.
TEST(RecordingHttp, AnswersAreBoundedInSizeAndTimeAndAnErrorStatusIsStillAnAnswer) {
  Game::Testing::GameTestWorld world;
  auto loaded = Sdk::Settings::LoadServicesSettings(std::nullopt);
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  auto& sdk = Sdk::Adapters::Configure(world.World(), std::nullopt,
                                       std::make_shared<Sdk::Settings::ServicesSettings>(loaded.settings));
  // Exactly 65536 bytes must still pass; the "/over" reply adds a single byte to land just
  // outside.
  const std::string limit(64 * 1024, 'x');
  Testing::ScriptedHttpServer server({{"/limit", {200, limit}},
                                      {"/over", {200, limit + "x"}},
                                      {"/missing", {500, "no"}},
                                      {"/silent", {200, "", true}}});
  const struct {
    const char* path;
    long status;
    bool error;
    std::size_t bodySize;
  } cases[] = {{"/limit", 200, false, limit.size()}, {"/over", 0, true, 0}, {"/missing", 500, false, 2}, {"/silent", 0, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Declared inside the loop so that every case starts without an answer and cannot pass on the
    // previous one's.
    std::optional<Sdk::Http::HttpResponse> answer;
    sdk.http.Get(server.Url(c.path), 0.5, [&](const Sdk::Http::HttpResponse& r) { answer = r; });
    ASSERT_TRUE(Testing::RunUntil(world.World(), [&] { return answer.has_value(); }, 10));
    EXPECT_EQ(answer->status, c.status);
    EXPECT_EQ(!answer->error.empty(), c.error) << answer->error;
    EXPECT_EQ(answer->body.size(), c.bodySize);
    // The size error must name the limit, which tells it apart from the timeout that "/silent"
    // ends in.
    if (std::string(c.path) == "/over") {
      EXPECT_NE(answer->error.find("64 KiB"), std::string::npos) << answer->error;
    }
  }
}

TEST(RecordingHttp, AnyTimeoutIsHeldBetweenAMillisecondAndAnHour) {
  // Comparisons with NaN are false, so it can slip through a plain pair of bound checks; here it
  // must come out as the shortest wait.
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const struct {
    double given, applied;
  } cases[] = {{-1, 0.001}, {0, 0.001}, {nan, 0.001}, {-inf, 0.001}, {2.5, 2.5}, {3600, 3600}, {1e300, 3600}, {inf, 3600}};
  // Exact equality holds because a value is either passed through unchanged or replaced by the
  // bound itself.
  for (const auto& c : cases) EXPECT_EQ(Sdk::Http::BoundedTimeoutSeconds(c.given), c.applied) << c.given;

  // A nonsense timeout still ends a request to a silent server, at the shortest wait.
  Game::Testing::GameTestWorld world;
  auto loaded = Sdk::Settings::LoadServicesSettings(std::nullopt);
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  auto& sdk = Sdk::Adapters::Configure(world.World(), std::nullopt,
                                       std::make_shared<Sdk::Settings::ServicesSettings>(loaded.settings));
  Testing::ScriptedHttpServer server({{"/silent", {200, "", true}}});
  std::optional<Sdk::Http::HttpResponse> answer;
  // -1e300 is raised to 0.001 seconds, so the request ends with an error almost at once instead of
  // waiting without end.
  sdk.http.Get(server.Url("/silent"), -1e300, [&](const Sdk::Http::HttpResponse& r) { answer = r; });
  ASSERT_TRUE(Testing::RunUntil(world.World(), [&] { return answer.has_value(); }, 10));
  EXPECT_FALSE(answer->error.empty());
}

TEST(RecordingHttp, AnAddressIsRecordedWithoutUserInfoQueryOrFragment) {
  const struct {
    const char* given;
    const char* recorded;
  } cases[] = {
      {"https://ip.example/json/", "https://ip.example/json/"},
      {"https://ip.example/json/?key=s3cret&lang=en", "https://ip.example/json/"},
      {"https://ip.example/json#token=s3cret", "https://ip.example/json"},
      {"https://ip.example/json/?a=1#frag", "https://ip.example/json/"},
      {"https://user:pa55@ip.example/json/", "https://ip.example/json/"},
      {"https://user:pa55@ip.example", "https://ip.example"},
      {"https://user@ip.example:8443/json?token=x", "https://ip.example:8443/json"},
      {"https://ip.example/path@with-at", "https://ip.example/path@with-at"},  // an @ in the path is no user info
      {"https://ip.example/?next=user:pw@other.example", "https://ip.example/"},
      {"https://user:pa#s5@ip.example/json/", "https://ip.example/json/"},  // an unencoded # in the password
      {"https://user:p?a@ip.example", "https://ip.example"},
  };
  for (const auto& c : cases) EXPECT_EQ(Sdk::Http::RecordedUrl(c.given), c.recorded) << c.given;
}

TEST(RecordingHttp, ARedirectFromHttpsMayOnlyStayOnHttps) {
  const auto folder = std::filesystem::temp_directory_path() / ("kf-https-" + std::to_string(::getpid()));
  Testing::ScriptedHttpServer plain({{"/json", {200, "plain"}}});
  Testing::LoopbackHttpsServer secure(folder, {{"/json", {200, "secure"}},
                                               {"/to-https", {302, "", false, "/json"}},
                                               {"/to-http", {302, "", false, plain.Url("/json")}}});
  Game::Testing::GameTestWorld world;
  auto loaded = Sdk::Settings::LoadServicesSettings(std::nullopt);
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  loaded.settings.merge_patch({{"http", {{"caFile", secure.CaFile().string()}}}});
  auto& sdk = Sdk::Adapters::Configure(world.World(), std::nullopt,
                                       std::make_shared<Sdk::Settings::ServicesSettings>(loaded.settings));
  const struct {
    const char* path;
    const char* body;  // the answer's, or nullptr when the request ends in an error
  } cases[] = {{"/json", "secure"}, {"/to-https", "secure"}, {"/to-http", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::optional<Sdk::Http::HttpResponse> answer;
    sdk.http.Get(secure.Url(c.path), 10, [&](const Sdk::Http::HttpResponse& r) { answer = r; });
    ASSERT_TRUE(Testing::RunUntil(world.World(), [&] { return answer.has_value(); }, 20));
    if (c.body) {
      EXPECT_EQ(answer->error, "");
      EXPECT_EQ(answer->body, c.body);
    } else {
      EXPECT_NE(answer->error, "");
    }
  }
  EXPECT_TRUE(plain.Asked().empty()) << "the redirect left https for http";
  std::filesystem::remove_all(folder);
}

TEST(RecordingHttp, CancellingEndsARequestInFlightAtOnceAndRefusesLaterOnes) {
  Game::Testing::GameTestWorld world;
  auto loaded = Sdk::Settings::LoadServicesSettings(std::nullopt);
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  auto& sdk = Sdk::Adapters::Configure(world.World(), std::nullopt,
                                       std::make_shared<Sdk::Settings::ServicesSettings>(loaded.settings));
  Testing::ScriptedHttpServer server({{"/silent", {200, "", true}}});
  std::optional<Sdk::Http::HttpResponse> answer, later;
  sdk.http.Get(server.Url("/silent"), 30, [&](const Sdk::Http::HttpResponse& r) { answer = r; });
  while (server.Asked().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const auto start = std::chrono::steady_clock::now();
  sdk.http.CancelInFlight();
  ASSERT_TRUE(Testing::RunUntil(world.World(), [&] { return answer.has_value(); }, 10));
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 3.0);
  EXPECT_EQ(answer->error, Sdk::Http::CANCELLED);
  sdk.http.Get(server.Url("/silent"), 30, [&](const Sdk::Http::HttpResponse& r) { later = r; });
  ASSERT_TRUE(Testing::RunUntil(world.World(), [&] { return later.has_value(); }, 10));
  EXPECT_EQ(later->error, Sdk::Http::CANCELLED);
  EXPECT_EQ(server.Asked().size(), 1u) << "a request after the cancel went out";
}

}  // namespace
