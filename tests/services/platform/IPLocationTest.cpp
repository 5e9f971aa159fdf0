// The country lookup against a local server: services asked strictly in order, each answer read
// in the form of its row, failures (HTTP errors, bad or empty fields, bare text, timeouts)
// moving on, the result announced once, and the hub hearing it however late it subscribes.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "sdk/adapters/Adapters.h"
#include "services/analytics/OV_AnalyticsUtility.h"
#include "services/hub/Ostravane.h"
#include "services/platform/IPLocation.h"
#include "support/FrameLoop.h"
#include "support/GameTestWorld.h"
#include "support/ScriptedHttpServer.h"
#include "support/SentAnalytics.h"

namespace Tarnwick::Ostravane::Production {
namespace {

using Reply = Testing::ScriptedHttpServer::Reply;
using Status = IPLocationData::StatusType;

// An empty component to pass to FetchCountry, which takes one. Each test that starts a lookup adds
// it to a new object in the test's world.
struct Host final : Engine::Component {};

// The tests configure a list of services, start the lookup and then check three things:
// IPLocation's result, the paths the server was asked for, and the number of announcements. The
// position of a service in the list matters as much as its address, because the row decides which
// field of the answer is read.
class CountryLookup : public ::testing::Test {
 protected:
  // Subscribes to LocationObtained at each call, so a test that checks the number of announcements
  // calls this once, before its lookup starts.
  void Configure(const std::vector<std::string>& services, double timeoutSeconds = 5) {
    auto loaded = Sdk::Settings::LoadServicesSettings(std::nullopt);
    // A failed ASSERT returns from this helper only, not from the test that called it.
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    // The assignment replaces the whole ipLookup entry, so a lookup sees just the services and the
    // timeout given here.
    loaded.settings["ipLookup"] = {{"services", services}, {"timeoutSeconds", timeoutSeconds}};
    Sdk::Adapters::Configure(W(), std::nullopt, std::make_shared<Sdk::Settings::ServicesSettings>(loaded.settings));
    obtained = 0;
    IPLocation::LocationObtained.Subscribe([this](const IPLocationData&) { ++obtained; });
  }
  // Runs the lookup to its end.
  void Lookup() {
    // Both Obtained and Failed end the wait, so a test still has to check which of them it got. A
    // lookup that never starts, as with an empty list, would fail here after 600 frames.
    IPLocation::FetchCountry(W().CreateObject("Boot").AddComponent<Host>());
    ASSERT_TRUE(Testing::RunUntil(W(), [] { return IPLocation::Data().Status != Status::NotFetched; }, 600));
  }
  Engine::World& W() { return world.World(); }

  Game::Testing::GameTestWorld world;
  int obtained = 0;
};

// The wrong answers differ from the right one, so the result shows what went wrong: DE would mean
// that the body of an HTTP 500 was read, XX that row 3 read countryCode, and FR that the lookup
// ran past the first code.
TEST_F(CountryLookup, AnHttpErrorMovesOnAndTheNextServicesCodeIsObtainedAndAnnouncedOnce) {
  Testing::ScriptedHttpServer server({{"/one", {200, "TR"}},
                                      {"/two", {500, R"({"countryCode": "DE"})"}},
                                      {"/three", {200, R"({"country_code": "TR", "countryCode": "XX"})"}},
                                      {"/four", {200, R"({"country_code": "FR"})"}}});
  Configure({server.Url("/one"), server.Url("/two"), server.Url("/three"), server.Url("/four")});
  Engine::ScopedLogCapture log;
  Lookup();
  EXPECT_EQ(IPLocation::Data().Status, Status::Obtained);
  EXPECT_EQ(IPLocation::Data().Country, "TR") << "row 3 reads country_code";
  EXPECT_EQ(obtained, 1);
  // Row 1 was asked and passed over although its bare text is a country code, and /four is not
  // asked once row 3 has answered.
  EXPECT_EQ(server.Asked(), (std::vector<std::string>{"/one", "/two", "/three"})) << "one at a time, stopping at the first code";
  EXPECT_TRUE(log.Sink().Contains("HTTP 500", Engine::LogSeverity::Error)) << "a failed attempt is an error";
}

TEST_F(CountryLookup, AFailedRequestIsAnErrorThatNamesTheAddressWithoutItsSecrets) {
  Testing::ScriptedHttpServer server({});  // answers 404 to every path
  std::string withSecrets = server.Url("/geo/?key=s3cret#token=t0ken");
  withSecrets.insert(withSecrets.find("://") + 3, "user:pa55@");
  // The second address refuses the connection, so the lookup fails once with an HTTP status and
  // once without any.
  Configure({withSecrets, "http://127.0.0.1:1/closed"});
  Engine::ScopedLogCapture log;
  Lookup();
  EXPECT_TRUE(log.Sink().Contains("HTTP 404 from " + server.Url("/geo/"), Engine::LogSeverity::Error));
  // Counts entries of every severity, so the end of a lookup in which all services failed must not
  // add a line of its own.
  EXPECT_EQ(log.Sink().entries.size(), 2u) << "one error for each failed request";
  for (const auto& e : log.Sink().entries) {
    EXPECT_EQ(e.severity, Engine::LogSeverity::Error) << e.message;
    for (const char* secret : {"s3cret", "t0ken", "pa55", "user"})
      EXPECT_EQ(e.message.find(secret), std::string::npos) << e.message;
  }
}

TEST_F(CountryLookup, EachRowReadsItsOwnFieldAndAMissingEmptyOrMalformedAnswerMovesOn) {
  // Every service but the last fails in its own way; the last (row 7) reads country_code.
  Testing::ScriptedHttpServer server({{"/text", {200, "DE"}},
                                      {"/wrongField", {200, R"({"country_code": "DE"})"}},
                                      {"/empty", {200, R"({"country_code": ""})"}},
                                      {"/notJson", {200, "<html>"}},
                                      {"/number", {200, R"({"country": 49})"}},
                                      {"/array", {200, R"(["country_code", "DE"])"}},
                                      {"/last", {200, R"({"country_code": "NL"})"}}});
  // The order is part of the test. For example, /wrongField holds country_code but stands in row
  // 2, which reads countryCode, and /empty stands in row 3, which does read country_code but finds
  // no text in it.
  Configure({server.Url("/text"), server.Url("/wrongField"), server.Url("/empty"), server.Url("/notJson"),
             server.Url("/number"), server.Url("/array"), server.Url("/last")});
  Lookup();
  EXPECT_EQ(IPLocation::Data().Country, "NL");
  // Seven requests for seven services: none was skipped, and none was asked again after its bad
  // answer.
  EXPECT_EQ(server.Asked().size(), 7u);
}

// Covers three kinds of failure: an HTTP error, a valid object without the field, and a refused
// connection. The dash is also the country before any lookup, so only the status tells a failed
// lookup from one that has not run.
TEST_F(CountryLookup, WhenEveryServiceFailsTheCountryIsADashAndNothingIsAnnounced) {
  Testing::ScriptedHttpServer server({{"/a", {404, ""}}, {"/b", {200, "{}"}}});
  Configure({server.Url("/a"), server.Url("/b"), "http://127.0.0.1:1/closed"});
  Lookup();
  EXPECT_EQ(IPLocation::Data().Status, Status::Failed);
  EXPECT_EQ(IPLocation::Data().Country, "-");
  EXPECT_EQ(obtained, 0);
}

TEST_F(CountryLookup, AServiceThatNeverAnswersTimesOutAndTheChainMovesOn) {
  // The third value of a reply makes the server hold its answer back. PL is given as countryCode
  // because /json stands in row 2.
  Testing::ScriptedHttpServer server({{"/silent", {200, "", true}}, {"/json", {200, R"({"countryCode": "PL"})"}}});
  Configure({server.Url("/silent"), server.Url("/json")}, 0.3);
  Lookup();
  EXPECT_EQ(IPLocation::Data().Country, "PL");
}

TEST_F(CountryLookup, NoServicesOrTooManyMeanNoRequestAndTooManyIsSaid) {
  Configure({});
  // Lookup() can't be used here, since it waits for the status to leave NotFetched and that must
  // not happen. A few frames give an unwanted request the chance to show itself.
  IPLocation::FetchCountry(W().CreateObject("Boot").AddComponent<Host>());
  for (int i = 0; i < 5; ++i) W().RunFrame();
  EXPECT_EQ(IPLocation::Data().Status, Status::NotFetched) << "the built-in list is empty";
  EXPECT_EQ(IPLocation::Data().Country, "-");

  Testing::ScriptedHttpServer server({{"/x", {200, R"({"countryCode": "DE"})"}}});
  // Eight entries are one more than the seven allowed. The whole list is refused: the server must
  // not see a request even for the first seven.
  Configure(std::vector<std::string>(8, server.Url("/x")));
  Engine::ScopedLogCapture log;
  IPLocation::FetchCountry(W().CreateObject("Boot2").AddComponent<Host>());
  for (int i = 0; i < 5; ++i) W().RunFrame();
  EXPECT_TRUE(server.Asked().empty());
  EXPECT_TRUE(log.Sink().Contains("at most 7", Engine::LogSeverity::Error));
}

TEST_F(CountryLookup, TheMediationCountryIsTheResultWhileNoneCameAndADifferentOneIsReported) {
  Testing::ScriptedHttpServer server({{"/silent", {200, "", true}}, {"/json", {200, R"({"countryCode": "TR"})"}}});
  ::Testing::SentAnalytics sent;
  // A lookup still waiting is overtaken: the mediation's country stands, announced once.
  Configure({server.Url("/silent"), server.Url("/json")}, 0.3);
  IPLocation::FetchCountry(W().CreateObject("Boot").AddComponent<Host>());
  // One frame starts the lookup and leaves its first request waiting on /silent, so the
  // mediation's country comes in the middle of it.
  W().RunFrame();
  IPLocation::CheckCountryAgainstMediation("");
  EXPECT_EQ(IPLocation::Data().Status, Status::NotFetched) << "an empty country is no result";
  IPLocation::CheckCountryAgainstMediation("DE");
  EXPECT_EQ(IPLocation::Data().Country, "DE");
  // Gives the 0.3 second timeout time to pass and /json time to offer TR, which must neither
  // replace DE nor raise a second announcement.
  for (int i = 0; i < 120; ++i) W().RunFrame();
  EXPECT_EQ(IPLocation::Data().Country, "DE") << "the overtaken lookup changed the result";
  EXPECT_EQ(obtained, 1);
  EXPECT_TRUE(sent.Named("CountryDiff").empty());

  IPLocation::CheckCountryAgainstMediation("DE");
  EXPECT_TRUE(sent.Named("CountryDiff").empty()) << "the same country is no difference";
  // Only now do a known result and another country meet. The difference is reported with both
  // values, and DE stays the result.
  IPLocation::CheckCountryAgainstMediation("FR");
  EXPECT_EQ(sent.Texts("CountryDiff", "ServicesCountry"), std::vector<std::string>{"DE"});
  EXPECT_EQ(sent.Texts("CountryDiff", "MediationCountry"), std::vector<std::string>{"FR"});
  EXPECT_EQ(IPLocation::Data().Country, "DE");
}

TEST_F(CountryLookup, AnActionWaitingForTheCountryRunsOnceWhetherItCameBeforeOrAfter) {
  Testing::ScriptedHttpServer server({{"/json", {200, R"({"countryCode": "TR"})"}}});
  // The closed address fills row 1, so that /json stands in row 2, the row that reads countryCode.
  Configure({"http://127.0.0.1:1/closed", server.Url("/json")});
  int early = 0, late = 0;
  IPLocation::DoAfterCountyObtained([&] { ++early; });
  Lookup();
  IPLocation::DoAfterCountyObtained([&] { ++late; });
  // Raises the event again by hand. An action still subscribed after its first run would count to
  // 2 here.
  IPLocation::LocationObtained.Raise(IPLocation::Data());
  EXPECT_EQ(early, 1);
  EXPECT_EQ(late, 1);
}

TEST_F(CountryLookup, AHubThatSubscribesAfterTheCountryCameSendsCountryObtainedOnce) {
  Testing::ScriptedHttpServer server({{"/json", {200, R"({"countryCode": "TR"})"}}});
  Configure({"http://127.0.0.1:1/closed", server.Url("/json")});
  ::Testing::SentAnalytics sent;
  Lookup();
  // The hub is created after the announcement has gone by, so it can learn of TR only from the
  // result that IPLocation keeps.
  auto& hub = W().CreateObject("Hub").AddComponent<Ostravane>();
  hub.Initialize();
  IPLocation::LocationObtained.Raise(IPLocation::Data());  // a second announcement is not heard
  EXPECT_EQ(sent.Texts("CountryObtained", "CountryCode"), std::vector<std::string>{"TR"});
}

}  // namespace
}  // namespace Tarnwick::Ostravane::Production
