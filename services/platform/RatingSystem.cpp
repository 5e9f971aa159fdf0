/*
 * Runs the platform's review flow as a routine in two waits, first for the review request and then
 * for the launch, and opens the store page as a separate path. An error in the request ends the
 * routine before anything is launched.
 */
#include "services/platform/RatingSystem.h"

#include <memory>

#include "sdk/adapters/Adapters.h"
#include "services/hub/BootTrace.h"
#include "services/hub/Ostravane.h"
#include "services/hub/OstravaneLogger.h"

namespace Tarnwick::Ostravane::Production {

namespace {
// One asynchronous answer, held by shared pointer so that the callback and the waiting routine
// both keep it alive.
struct Step {
  bool done = false;
  std::string error;
  Sdk::Review::ReviewInfo info;
};
}  // namespace

RatingSystem::RatingSystem(RatingSystemConfig config) : _config(std::move(config)) {
  BootTrace::Step("RatingSystem.Create");
}

void RatingSystem::Rate() {
  // Review is static and uses no member, so the routine does not depend on this object staying
  // alive.
  if (Ostravane* hub = Ostravane::Instance()) hub->StartRoutine(Review());
}

Engine::Routine RatingSystem::Review() {
  auto& review = Sdk::Adapters::Current().review;
  auto request = std::make_shared<Step>();
  review.RequestReview([request](const std::string& error, const Sdk::Review::ReviewInfo& info) {
    request->error = error;
    request->info = info;
    request->done = true;
  });
  auto requested = [request] { return request->done; };
  co_await Engine::WaitUntil(requested);
  if (!request->error.empty()) {
    OstravaneLogger::LogErrorFormatLabelled("RatingSystem", "{0}", request->error);
    co_return;
  }
  // A fresh Step is needed: the first one already has done set, so waiting on it would end at
  // once.
  auto launch = std::make_shared<Step>();
  review.LaunchReview(request->info, [launch](const std::string& error) {
    launch->error = error;
    launch->done = true;
  });
  auto launched = [launch] { return launch->done; };
  co_await Engine::WaitUntil(launched);
  if (!launch->error.empty()) OstravaneLogger::LogErrorFormatLabelled("RatingSystem", "{0}", launch->error);
}

void RatingSystem::OpenRatePage() {
  Sdk::Adapters::Current().review.OpenAddress(OstravaneLogger::Format(STORE_ADDRESS, {_config.applicationIdentifier}));
}

}  // namespace Tarnwick::Ostravane::Production
