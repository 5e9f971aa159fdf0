// The review adapter: the flow is always available after the latency of the settings ("review");
// records each call in review.jsonl.
#pragma once

#include "sdk/adapters/AdapterBase.h"
#include "sdk/review/IReview.h"

namespace Sdk::Review {

class RecordingReview final : public IReview, public AdapterBase {
 public:
  explicit RecordingReview(const AdapterContext& context) : AdapterBase("review", context) {}
  void RequestReview(std::function<void(bool)> done) override {
    Note("request_review");
    Answer(Settings().Number("review.requestLatencySeconds", 0.5), [done = std::move(done)] {
      if (done) done(true);
    });
  }
  void LaunchReview(std::function<void()> done) override {
    Note("launch_review");
    Answer(Settings().Number("review.requestLatencySeconds", 0.5), [done = std::move(done)] {
      if (done) done();
    });
  }
};

}  // namespace Sdk::Review
