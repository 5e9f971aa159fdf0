// The mediation adapter: fills, latencies, show lengths, rewards and display failures from the
// settings ("mediation"), drawn from its own random stream; every call and every callback it
// delivers is recorded in mediation.jsonl.
#pragma once

#include <map>
#include <set>

#include "sdk/adapters/AdapterBase.h"
#include "sdk/mediation/IMediation.h"

namespace Sdk::Mediation {

class RecordingMediation final : public IMediation, public AdapterBase {
 public:
  explicit RecordingMediation(const AdapterContext& context) : AdapterBase("mediation", context) {}
  void Initialize(const std::string& sdkKey, const std::vector<std::string>& units,
                  std::function<void(const SdkConfiguration&)> initialized) override;
  bool IsInitialized() const override { return _initialized; }
  void SetListener(std::function<void(const AdCallback&)> listener) override { _listener = std::move(listener); }
  void Load(AdFormat format, const std::string& unit) override;
  bool IsReady(AdFormat format, const std::string& unit) const override;
  void Show(AdFormat format, const std::string& unit, const std::string& placement) override;
  void Hide(AdFormat format, const std::string& unit) override;
  int ConsentAnswer() const override;
  void SetConsentAnswer(int answer) override;
  // FIXME: smallest body until ads lands
  bool IsConsentRegion() const override { return _initialized && Settings().Flag("mediation.consentRegion", false); }
  // FIXME: smallest body until ads lands
  void ShowConsentDialog(std::function<void(int answer)> onAnswered) override {
    const int answer = Settings().Text("mediation.consentAnswer", "accept") == "accept" ? 1 : 2;
    SetConsentAnswer(answer);
    Answer(0, [answer, onAnswered = std::move(onAnswered)] {
      if (onAnswered) onAnswered(answer);
    });
  }
  static constexpr const char* CONSENT_KEY = "Sdk.Mediation.ConsentAnswer";

 private:
  std::string Key(AdFormat format, const std::string& path) const;
  void Deliver(double seconds, AdCallback callback);
  nlohmann::ordered_json AdInfo(const std::string& placement) const;

  std::function<void(const AdCallback&)> _listener;
  std::set<std::pair<int, std::string>> _ready;
  bool _initialized = false;
};

}  // namespace Sdk::Mediation
