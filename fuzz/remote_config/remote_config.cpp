// Remote config as the backend adapter takes it: any answer body either becomes the activated
// values, exactly as sent and kept across a relaunch, or is refused and the values activated
// before stay as they were.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentData.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "fuzz/FuzzCheck.h"
#include "sdk/firebase/RecordingFirebase.h"
#include "sdk/http/IHttp.h"
#include "fuzz/FuzzWorld.h"

namespace {

using nlohmann::json;
using Sdk::Firebase::RecordingFirebase;

// Answers every GET with the input as a 200 body.
class AnsweringHttp final : public Sdk::Http::IHttp {
 public:
  void Get(const std::string&, double, std::function<void(const Sdk::Http::HttpResponse&)> done) override {
    // The callback runs before Get returns, so no network delay is involved; the caller may still
    // report its own result on a later frame.
    done(Sdk::Http::HttpResponse{200, body, ""});
  }
  std::string body;
};

// Pairs that each begin with a text make a JSON object, so this is one object with a number member
// and a text member.
const json PRIOR = {{"prior", 1}, {"RollReward", "x"}};

// Built on the first call and shared by the inputs after it, so services.json is read once per
// process.
std::shared_ptr<const Sdk::Settings::ServicesSettings> Settings() {
  static const auto settings = [] {
    std::ifstream in(Engine::ContentData::ContentDirectory() / "data" / "services.json");
    json root = json::parse(in);
    root["remoteConfig"]["source"] = "http://remote-config.invalid/values";
    return std::make_shared<const Sdk::Settings::ServicesSettings>(root);
  }();
  return settings;
}

json Active(const RecordingFirebase& firebase) {
  json out = json::object();
  // Starting from an empty object rather than null lets a config with no values compare equal to a
  // sent {}.
  for (const auto& [key, value] : firebase.ActiveValues()) out[key] = value;
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Game::Testing::GameTestWorld& game = FuzzInput::SharedWorld();
  FuzzInput::Quiet();
  game.Store().DeleteAll();
  game.Store().SetString(RecordingFirebase::ACTIVATED_KEY, PRIOR.dump());

  AnsweringHttp http;
  http.body.assign(reinterpret_cast<const char*>(data), size);
  const Sdk::AdapterContext context{game.World(), std::nullopt, Settings()};
  std::optional<bool> fetched, activated;
  {
    RecordingFirebase firebase(context, http);
    firebase.Fetch([&](bool ok) { fetched = ok; });
    for (int frame = 0; frame < 3 && !fetched; ++frame) game.World().RunFrame();
    KF_FUZZ_REQUIRE(fetched.has_value(), "a fetch always answers");
    firebase.Activate([&](bool ok) { activated = ok; });
    for (int frame = 0; frame < 3 && !activated; ++frame) game.World().RunFrame();
    KF_FUZZ_REQUIRE(activated.has_value(), "an activation always answers");

    // Taken as the adapter parses it: nothing nested past the ceiling, nothing after a NUL.
    const auto parsed = Engine::BoundedJson::Parse(http.body);
    const json& sent = parsed.value;
    KF_FUZZ_REQUIRE(*fetched == (parsed.Ok() && sent.is_object()), "a fetch takes exactly a JSON object");
    if (!parsed.Ok() && !json::parse(http.body, nullptr, false).is_discarded())
      KF_FUZZ_REQUIRE(parsed.error.find("nested deeper") == 0 || parsed.error.find("a NUL byte") == 0,
                      "what the library reads is refused only for its depth or a NUL");
    const json expected = *fetched ? sent : PRIOR;
    KF_FUZZ_REQUIRE(Active(firebase) == expected, "the active values are the ones sent, or the earlier ones");
    for (auto it = expected.begin(); it != expected.end(); ++it) {
      const auto value = firebase.Value(it.key());
      KF_FUZZ_REQUIRE(value && *value == *it, "each active value reads back as sent");
    }
  }
  // The next launch finds the same values in the store.
  RecordingFirebase relaunched(context, http);
  const json sent = Engine::BoundedJson::Parse(http.body).value;
  KF_FUZZ_REQUIRE(Active(relaunched) == (*fetched ? sent : PRIOR), "the activated values survive a relaunch");
  game.World().RunFrame();
  return 0;
}
