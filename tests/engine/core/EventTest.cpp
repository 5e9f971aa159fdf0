// Multicast events: raising over a snapshot of the subscribers, the late-subscriber variant, the
// class-level variants reset by every new World, and subscription from several threads at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <thread>

#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

TEST(Event, CallsEverySubscriberInSubscriptionOrderWithTheArguments) {
  Event<int, const std::string&> e;
  std::vector<std::string> calls;
  e.Subscribe([&](int v, const std::string& s) { calls.push_back("a" + std::to_string(v) + s); });
  const SubscriptionId b = e.Subscribe([&](int v, const std::string& s) { calls.push_back("b" + std::to_string(v) + s); });
  e.Raise(1, "x");
  e.Unsubscribe(b);
  e.Unsubscribe(b);                // twice is harmless
  e.Unsubscribe(987654321);        // so is an unknown id
  e.Unsubscribe(NO_SUBSCRIPTION);
  e.Raise(2, "y");
  EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x", "a2y"}));
  EXPECT_EQ(e.SubscriberCount(), 1u);
}

TEST(Event, ChangesMadeInsideARaiseTakeEffectFromTheNextRaise) {
  Event<> e;
  std::vector<std::string> calls;
  SubscriptionId self = NO_SUBSCRIPTION, later = NO_SUBSCRIPTION;
  self = e.Subscribe([&] {
    calls.push_back("self");
    e.Unsubscribe(self);
    e.Unsubscribe(later);
    e.Subscribe([&] { calls.push_back("added"); });
  });
  later = e.Subscribe([&] { calls.push_back("later"); });
  e.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "later"})) << "the raise runs over its snapshot";
  calls.clear();
  e.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
}

TEST(Event, SubscriptionsFromManyThreadsAreNeverLost) {
  Event<int> e;
  constexpr int THREADS = 4, EACH = 500;
  std::vector<std::thread> threads;
  std::vector<std::vector<SubscriptionId>> ids(THREADS);
  for (int t = 0; t < THREADS; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < EACH; ++i) ids[t].push_back(e.Subscribe([](int) {}));
      for (int i = 0; i < EACH; i += 2) e.Unsubscribe(ids[t][i]);
    });
  for (int i = 0; i < 200; ++i) e.Raise(i);  // raising meanwhile is safe
  for (auto& t : threads) t.join();
  EXPECT_EQ(e.SubscriberCount(), static_cast<size_t>(THREADS * EACH / 2));
}

TEST(LatchedEvent, CallsALateSubscriberAtOnceWithTheLastArguments) {
  LatchedEvent<int> ready(false);
  std::vector<std::string> calls;
  ready.Subscribe([&](int v) { calls.push_back("early" + std::to_string(v)); });
  EXPECT_TRUE(calls.empty()) << "nothing happened yet";
  EXPECT_FALSE(ready.HasHappened());
  ready.Raise(1);
  ready.Raise(2);
  ready.Subscribe([&](int v) { calls.push_back("late" + std::to_string(v)); });
  EXPECT_EQ(calls, (std::vector<std::string>{"early1", "early2", "late2"}));
  ready.Raise(3);
  EXPECT_EQ(calls.size(), 5u) << "both hear the next raise once";

  ready.Reset();
  EXPECT_FALSE(ready.HasHappened());
  calls.clear();
  ready.Subscribe([&](int v) { calls.push_back("afterReset"); });
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(ready.SubscriberCount(), 3u) << "reset keeps the subscribers";
}

TEST(LatchedEvent, ASubscriberAddedDuringTheRaiseIsCalledExactlyOnce) {
  LatchedEvent<> done(false);
  int lateCalls = 0;
  done.Subscribe([&] { done.Subscribe([&] { ++lateCalls; }); });
  done.Raise();
  EXPECT_EQ(lateCalls, 1);
}

TEST(ScopedSubscription, UnsubscribesWhenItGoes) {
  Event<> e;
  int calls = 0;
  {
    ScopedSubscription s(e, e.Subscribe([&] { ++calls; }));
    ScopedSubscription moved = std::move(s);
    e.Raise();
  }
  e.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(e.HasSubscribers());
}

// Class-level state, as the game's static events and fields are declared.
StaticEvent<int> g_staticEvent;
LatchedEvent<> g_staticLatched;
StaticField<int> g_staticField{7};

TEST(StaticState, ANewWorldStartsWithNoLeftoversOfTheLastOne) {
  {
    World world;
    g_staticEvent.Subscribe([](int) {});
    g_staticLatched.Raise();
    g_staticLatched.Subscribe([] {});
    g_staticField = 42;
  }
  World world;
  EXPECT_FALSE(g_staticEvent.HasSubscribers());
  EXPECT_FALSE(g_staticLatched.HasHappened());
  EXPECT_EQ(g_staticLatched.SubscriberCount(), 0u);
  EXPECT_EQ(*g_staticField, 7);
}

TEST(StaticState, ClassLevelObjectsThatGoAwayAreNoLongerReset) {
  // A latched event is class-level by default; one that lives inside an object must not leave a
  // reset behind that writes to its memory once it is gone. The memory here stays ours, so a
  // stray write shows.
  alignas(LatchedEvent<int>) unsigned char latched[sizeof(LatchedEvent<int>)];
  alignas(StaticEvent<>) unsigned char event[sizeof(StaticEvent<>)];
  auto* l = new (latched) LatchedEvent<int>();
  l->Raise(1);
  l->~LatchedEvent();
  auto* e = new (event) StaticEvent<>();
  e->~StaticEvent();
  std::memset(latched, 0, sizeof latched);
  std::memset(event, 0, sizeof event);
  { World world; }  // runs every registered reset
  EXPECT_TRUE(std::all_of(std::begin(latched), std::end(latched), [](unsigned char b) { return b == 0; }));
  EXPECT_TRUE(std::all_of(std::begin(event), std::end(event), [](unsigned char b) { return b == 0; }));
}

}  // namespace
}  // namespace Engine
