// The games-service adapter: sign-in and reports answer after the latency of the settings
// ("games") with the outcome they give; records each call in games.jsonl.
#pragma once

#include "sdk/adapters/AdapterBase.h"
#include "sdk/games/IGames.h"

namespace Sdk::Games {

// Holds one piece of state, _authenticated, which sign-in writes and reports read. The outcome of
// a call is fixed when it is made, and only the answer waits: Authenticate changes the flag inside
// its delayed answer, while Report reads it at once. Sign-in and reports each leave two notes, one
// for the request and one for the answer.
class RecordingGames final : public IGames, public AdapterBase {
 public:
  explicit RecordingGames(const AdapterContext& context) : AdapterBase("games", context) {}
  void Authenticate(std::function<void(bool)> done) override {
    Note("authenticate");
    const bool ok = Settings().Flag("games.signInSucceeds", false);
    Answer(Settings().Number("games.signInLatencySeconds", 0.5), [this, ok, done = std::move(done)] {
      _authenticated = ok;
      Note("authenticated", {{"ok", ok}});
      if (done) done(ok);
    });
  }
  bool IsAuthenticated() const override { return _authenticated; }
  void ReportScore(long score, const std::string& boardId, std::function<void(bool)> done) override {
    Note("report_score", {{"score", score}, {"board", boardId}});
    Report(std::move(done));
  }
  void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> done) override {
    Note("report_progress", {{"achievement", achievementId}, {"progress", progress}});
    Report(std::move(done));
  }
  void ShowLeaderboards() override { Note("show_leaderboards"); }
  void ShowAchievements() override { Note("show_achievements"); }

 private:
  void Report(std::function<void(bool)> done) {
    // A score reported while sign-in is still pending is answered as not sent, even if sign-in
    // completes before the 0.3 s default delay is over.
    const bool sent = _authenticated && Settings().Flag("games.reportSucceeds", true);
    Answer(Settings().Number("games.reportLatencySeconds", 0.3), [this, sent, done = std::move(done)] {
      Note("reported", {{"sent", sent}});
      if (done) done(sent);
    });
  }
  bool _authenticated = false;
};

}  // namespace Sdk::Games
