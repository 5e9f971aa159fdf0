// The games-service adapter: sign-in answers after the latency of the settings ("games") with
// the outcome they give; records each call in games.jsonl.
#pragma once

#include "sdk/adapters/AdapterBase.h"
#include "sdk/games/IGames.h"

namespace Sdk::Games {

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

 private:
  bool _authenticated = false;
};

}  // namespace Sdk::Games
