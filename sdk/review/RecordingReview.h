// The review adapter: each step answers after the latency of the settings ("review") with the
// error they name ("requestError", "launchError"; "" by default); records each call in
// review.jsonl. Whether a sheet would show is the platform's call, so nothing says it did.
#pragma once

#include "sdk/adapters/AdapterBase.h"
#include "sdk/review/IReview.h"

namespace Sdk::Review {

class RecordingReview final : public IReview, public AdapterBase {
 public:
  explicit RecordingReview(const AdapterContext& context) : AdapterBase("review", context) {}
  void RequestReview(std::function<void(const std::string&, const ReviewInfo&)> done) override {
    Note("request_review");
    const std::string error = Settings().Text("review.requestError", "");
    Answer(Settings().Number("review.requestLatencySeconds", 0.5), [this, error, done = std::move(done)] {
      const ReviewInfo info{error.empty() ? "review-" + std::to_string(++_requests) : ""};
      Note("review_requested", {{"error", error}});
      if (done) done(error, info);
    });
  }
  void LaunchReview(const ReviewInfo& info, std::function<void(const std::string&)> done) override {
    Note("launch_review", {{"info", info.token}});
    const std::string error = Settings().Text("review.launchError", "");
    Answer(Settings().Number("review.requestLatencySeconds", 0.5), [this, error, done = std::move(done)] {
      Note("review_finished", {{"error", error}});
      if (done) done(error);
    });
  }
  void OpenAddress(const std::string& address) override { Note("open_address", {{"address", address}}); }

 private:
  int _requests = 0;
};

}  // namespace Sdk::Review
