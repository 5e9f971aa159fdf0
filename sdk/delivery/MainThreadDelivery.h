// How the adapters answer: every answer of an outside SDK reaches the service layer on the main
// thread, at the start of a later frame, once its latency (unscaled seconds) has passed. Work that
// really waits on the outside world (HTTP) runs on another thread and hands its answer back here.
// In a fast headless run the frame clock must not outrun such work, so a frame that finds
// outside work in flight waits for it before anything else is delivered.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/System.h"

namespace Engine {
class World;
}

namespace Sdk::Delivery {

class MainThreadDelivery final : public Engine::System {
 public:
  explicit MainThreadDelivery(Engine::World& world) : _world(world) {}
  ~MainThreadDelivery() override;

  // The delivery of `world`, installed on first use.
  static MainThreadDelivery& Of(Engine::World& world);

  // Runs `answer` on a frame after this one, once `latencySeconds` of unscaled time have passed.
  // Answers due on the same frame run in the order they were posted.
  void Post(double latencySeconds, std::function<void()> answer);

  // Outside work: Begin on the main thread, then Complete exactly once from any thread; the
  // answer runs on the main thread at the start of the next frame.
  std::uint64_t BeginOutside();
  void CompleteOutside(std::uint64_t token, std::function<void()> answer);
  // Whether frames wait for outside work in flight (fast headless runs; not with --realtime or a window).
  void SetWaitForOutside(bool wait) { _waitForOutside = wait; }
  // Asked while a frame waits for outside work: true ends the wait (the program is quitting).
  void SetStopRequested(std::function<bool()> stopRequested) { _stopRequested = std::move(stopRequested); }
  int OutsideInFlight() const;

  std::size_t Pending() const { return _posted.size(); }

  void OnInputSampled() override;

 private:
  struct Posted {
    double due;
    std::uint64_t afterFrame;
    std::uint64_t order;
    std::function<void()> answer;
  };

  Engine::World& _world;
  std::vector<Posted> _posted;
  std::uint64_t _order = 0;
  std::uint64_t _frame = 0;
  bool _waitForOutside = true;
  std::function<bool()> _stopRequested;

  mutable std::mutex _mutex;
  std::condition_variable _outsideDone;
  int _inFlight = 0;
  std::uint64_t _nextToken = 1;
  std::vector<std::function<void()>> _arrived;
};

}  // namespace Sdk::Delivery
