#include "sdk/delivery/MainThreadDelivery.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Sdk::Delivery {

MainThreadDelivery::~MainThreadDelivery() {
  // Threads still working hold no reference to answers that will never run: wait them out.
  std::unique_lock lock(_mutex);
  _outsideDone.wait(lock, [this] { return _inFlight == 0; });
}

MainThreadDelivery& MainThreadDelivery::Of(Engine::World& world) {
  if (auto* delivery = world.GetSystem<MainThreadDelivery>()) return *delivery;
  return world.AddSystem<MainThreadDelivery>(world);
}

void MainThreadDelivery::Post(double latencySeconds, std::function<void()> answer) {
  _posted.push_back({_world.TimeData().unscaledTime + std::max(0.0, latencySeconds), _frame, _order++,
                     std::move(answer)});
}

std::uint64_t MainThreadDelivery::BeginOutside() {
  std::lock_guard lock(_mutex);
  ++_inFlight;
  return _nextToken++;
}

void MainThreadDelivery::CompleteOutside(std::uint64_t, std::function<void()> answer) {
  // Notified under the lock: once it is released the worker touches this object no more, so the
  // destructor waiting for it may go ahead.
  std::lock_guard lock(_mutex);
  _arrived.push_back(std::move(answer));
  --_inFlight;
  _outsideDone.notify_all();
}

int MainThreadDelivery::OutsideInFlight() const {
  std::lock_guard lock(_mutex);
  return _inFlight;
}

void MainThreadDelivery::OnInputSampled() {
  ++_frame;
  std::vector<std::function<void()>> arrived;
  {
    std::unique_lock lock(_mutex);
    // In slices: a stop asked for by a signal cannot wake the wait, so it is looked at in between.
    while (_waitForOutside && _inFlight > 0 && !(_stopRequested && _stopRequested()))
      _outsideDone.wait_for(lock, std::chrono::milliseconds(20));
    arrived.swap(_arrived);
  }
  for (auto& answer : arrived) answer();

  const double now = _world.TimeData().unscaledTime;
  std::vector<Posted> due;
  for (auto it = _posted.begin(); it != _posted.end();) {
    if (it->afterFrame < _frame && it->due <= now + 1e-9) {
      due.push_back(std::move(*it));
      it = _posted.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(), [](const Posted& a, const Posted& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  // An answer may post more answers; those wait for a later frame.
  for (auto& p : due) {
    try {
      p.answer();
    } catch (const std::exception& e) {
      Engine::Log::Error(std::string("An outside service's answer failed: ") + e.what());
    }
  }
}

}  // namespace Sdk::Delivery
