// Subscriptions held by components end with the component, however it goes: without its own
// unsubscribe, and when the object whose event it listens to has gone first.
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace Engine::Testing {
namespace {

StaticEvent<int> g_announced;

// Has an event of its own, like a button's click.
class Announcer : public Component {
 public:
  Event<> Pressed;
};

// Listens to a class-level event and to another object's event, and never unsubscribes by hand.
class Listener : public Component {
 public:
  int heard = 0;
  void Listen(Handle<Announcer> announcer) {
    _announced = ScopedSubscription::To(g_announced, [this](int) { ++heard; });
    _pressed = ScopedSubscription::On(announcer, &Announcer::Pressed, [this] { ++heard; });
  }
  bool StillSubscribed() const { return _announced.Active() || _pressed.Active(); }

 private:
  ScopedSubscription _announced;
  ScopedSubscription _pressed;
};

TEST(ScopedSubscription, AComponentDestroyedWithoutUnsubscribingLeavesNoLiveSubscription) {
  World world;
  Announcer& announcer = world.CreateObject("announcer").AddComponent<Announcer>();
  Listener& listener = world.CreateObject("listener").AddComponent<Listener>();
  listener.Listen(&announcer);
  g_announced.Raise(1);
  announcer.Pressed.Raise();
  ASSERT_EQ(listener.heard, 2);
  ASSERT_EQ(g_announced.SubscriberCount(), 1u);
  ASSERT_EQ(announcer.Pressed.SubscriberCount(), 1u);

  world.Destroy(listener.Owner());
  world.RunFrame();

  EXPECT_EQ(g_announced.SubscriberCount(), 0u);
  EXPECT_EQ(announcer.Pressed.SubscriberCount(), 0u);
  // A raise after the listener went must not reach it (it would write into freed memory).
  g_announced.Raise(2);
  announcer.Pressed.Raise();
}

TEST(ScopedSubscription, TheHandleGuardedFormOutlivesTheEventsOwner) {
  World world;
  Announcer& announcer = world.CreateObject("announcer").AddComponent<Announcer>();
  Listener& listener = world.CreateObject("listener").AddComponent<Listener>();
  Handle<Listener> listenerHandle = &listener;
  listener.Listen(&announcer);

  world.Destroy(announcer.Owner());
  world.RunFrame();
  ASSERT_TRUE(listenerHandle.Exists());
  EXPECT_TRUE(listener.StillSubscribed()) << "its class-level subscription is still its own";

  // Ending the subscription to the gone owner's event touches nothing of the owner.
  world.Destroy(listener.Owner());
  world.RunFrame();
  EXPECT_FALSE(listenerHandle.Exists());
  EXPECT_EQ(g_announced.SubscriberCount(), 0u);
}

TEST(ScopedSubscription, AGoneOwnerGivesAnInactiveSubscription) {
  World world;
  Announcer& announcer = world.CreateObject("announcer").AddComponent<Announcer>();
  Handle<Announcer> handle = &announcer;
  world.Destroy(announcer.Owner());
  world.RunFrame();
  ASSERT_FALSE(handle.Exists());
  int calls = 0;
  ScopedSubscription s = ScopedSubscription::On(handle, &Announcer::Pressed, [&] { ++calls; });
  EXPECT_FALSE(s.Active());
}

TEST(ScopedSubscription, AssigningANewSubscriptionEndsTheOldOne) {
  Event<> e;
  int first = 0, second = 0;
  ScopedSubscription s = ScopedSubscription::To(e, [&] { ++first; });
  s = ScopedSubscription::To(e, [&] { ++second; });
  e.Raise();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(e.SubscriberCount(), 1u);
  s.Reset();
  s.Reset();  // twice is harmless
  EXPECT_FALSE(e.HasSubscribers());
}

}  // namespace
}  // namespace Engine::Testing
