// Life cycle through the manager and handles: kill and complete, pause, auto-kill, targets and
// guards, and callbacks that create, kill or complete tweens while the manager advances.
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ManualClock.h"
#include "engine/core/Log.h"

namespace Engine::Tweening {
namespace {

using Testing::ManualClock;
using Events = std::vector<std::string>;

// Records the callbacks of a tween by name.
TweenHandle Record(TweenHandle tween, Events& events) {
  // The setters return the handle, so callers can go on chaining after Record. The lambdas hold
  // `events` by reference, which means the vector has to outlive the callbacks. OnUpdate is left
  // free for the tests that need it.
  return tween.OnStart([&events] { events.push_back("start"); })
      .OnStepComplete([&events] { events.push_back("step"); })
      .OnComplete([&events] { events.push_back("complete"); })
      .OnKill([&events] { events.push_back("kill"); });
}

TEST(TweenKill, WithoutCompleteLeavesTheValueWhereItIsAndSkipsOnComplete) {
  ManualClock clock;
  float value = 0.0f;
  int writes = 0;
  Events events;
  auto tween = Record(clock.ToValue(value, 1.0f, 1.0f, &writes).SetEase(Ease::Linear), events);
  clock.Frame(0.5);
  tween.Kill();
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FLOAT_EQ(value, 0.5f);
  // The count is taken after the kill, so a write made by the kill itself would not show here; the
  // check on the value covers that. The frames that follow run past the original end at 1 s.
  const int writesAtKill = writes;
  clock.Frames(3, 0.5);
  EXPECT_EQ(writes, writesAtKill);
  // No "step" appears, since the kill came in the middle of the first loop.
  EXPECT_EQ(events, (Events{"start", "kill"}));
  tween.Kill();  // safe twice
  EXPECT_EQ(events.size(), 2u);
}

TEST(TweenKill, WithCompleteJumpsToTheEndAndFiresOnCompleteThenOnKill) {
  ManualClock clock;
  float value = 0.0f;
  Events events;
  auto tween = Record(clock.ToValue(value, 1.0f, 1.0f).SetLoops(3), events);
  clock.Frame(0.5);
  tween.Kill(true);
  EXPECT_EQ(value, 1.0f);
  EXPECT_FALSE(tween.IsActive());
  // Completing plays through all three loops, including the one in progress, so three steps come
  // before the single "complete". The kill is reported last.
  EXPECT_EQ(events, (Events{"start", "step", "step", "step", "complete", "kill"}));
}

TEST(TweenComplete, StartsATweenStillInItsDelayAndEndsIt) {
  ManualClock clock;
  float value = 2.0f;
  Events events;
  auto tween = Record(clock.ToValue(value, 8.0f, 1.0f).SetDelay(5.0), events);
  clock.Frame(0.1);
  value = 3.0f;
  // The tween is 0.1 s into a 5 s delay. Complete skips the rest of the delay but still goes
  // through the start, so code that pairs OnStart with OnComplete sees both.
  tween.Complete();
  EXPECT_EQ(value, 8.0f);
  EXPECT_EQ(events, (Events{"start", "step", "complete", "kill"}));
}

TEST(TweenComplete, EndsAnEndlessTweenAtTheEndOfTheLoopInProgress) {
  ManualClock clock;
  float value = 0.0f;
  Events events;
  auto tween = clock.ToValue(value, 1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
  clock.Frame(1.4);  // on the way back
  // Attached after the first loop has ended, so the one "step" expected below can come only from
  // Complete.
  tween.OnStepComplete([&] { events.push_back("step"); }).OnComplete([&] { events.push_back("complete"); });
  tween.Complete();
  // The second loop of the yoyo runs back from 1 to 0, so finishing it lands on the start value
  // and not on the tween's end value.
  EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(events, (Events{"step", "complete"}));
}

TEST(TweenAutoKill, OffKeepsACompletedTweenActiveButNotPlaying) {
  ManualClock clock;
  float value = 0.0f;
  auto tween = clock.ToValue(value, 1.0f, 0.5f).SetAutoKill(false);
  clock.Frame(1.0);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_TRUE(tween.IsComplete());
  EXPECT_FALSE(tween.IsPlaying());
  EXPECT_EQ(clock.tweens.ActiveCount(), 1u);
  // Changed from outside to show that the kept tween no longer writes: another write of its end
  // value would put 1 back.
  value = 5.0f;
  clock.Frame(1.0);  // a completed tween no longer writes
  EXPECT_EQ(value, 5.0f);
  tween.Kill();
  // An advance of zero length comes between the kill and the count, giving the manager the chance
  // to drop the dead tween from its list.
  clock.Frame(0.0);
  EXPECT_EQ(clock.tweens.ActiveCount(), 0u);
}

TEST(TweenPlayState, IsPlayingOnlyOnceStartedAndWhileNotPaused) {
  ManualClock clock;
  float value = 0.0f;
  auto tween = clock.ToValue(value, 1.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_FALSE(tween.IsPlaying());  // created
  clock.Frame(0.25);
  EXPECT_FALSE(tween.IsPlaying());  // in its delay
  tween.Pause();
  clock.Frame(1.0);  // the delay does not run while paused
  EXPECT_TRUE(tween.IsActive());
  EXPECT_TRUE(tween.IsPaused());
  EXPECT_FALSE(tween.IsPlaying());
  EXPECT_EQ(value, 0.0f);
  tween.Play();
  // The delay had 0.25 s left when it was paused. This frame uses that up and gives the other 0.25
  // s to the tween. Had the paused second counted, the tween would have started earlier and gone
  // further.
  clock.Frame(0.5);  // 0.25 s past the delay
  EXPECT_TRUE(tween.IsPlaying());
  EXPECT_FLOAT_EQ(value, 0.25f);
  tween.Pause();
  clock.Frame(0.5);
  EXPECT_FLOAT_EQ(value, 0.25f);
  EXPECT_FALSE(tween.IsPlaying());
}

TEST(TweenHandleCheck, AnswersFalseAndDoesNothingOnceTheTweenIsGone) {
  TweenHandle never;
  EXPECT_FALSE(never.IsActive());
  EXPECT_FALSE(static_cast<bool>(never));
  // A handle that was never given a tween accepts the whole chain: the setters still return
  // something to chain on, and the kill has nothing to do.
  never.SetEase(Ease::Linear).SetDelay(1.0).Kill(true);

  TweenHandle stale;
  float value = 0.0f;
  {
    ManualClock clock;
    stale = clock.ToValue(value, 1.0f, 0.1f);
    clock.Frame(0.2);  // completed, auto-killed and dropped
    EXPECT_FALSE(stale.IsActive());
    // SetLoops must not bring the finished tween back to life, and Complete must not write again.
    stale.SetLoops(-1).Play().Complete();
    EXPECT_EQ(stale.Duration(), 0.0);

    auto pending = clock.ToValue(value, 2.0f, 1.0f);
    // From here on the handle refers to an unfinished tween, so leaving the scope tests the case
    // where the manager goes away first. The calls below must notice that the tween is gone
    // instead of reaching into freed memory.
    stale = pending;
  }  // the manager and its tweens are gone
  EXPECT_FALSE(stale.IsActive());
  EXPECT_FALSE(stale.IsPlaying());
  stale.OnComplete([] {}).Kill(true);
}

TEST(TweenTargets, KillAllStopsOnlyTheTweensOfThatTargetInsideSequencesToo) {
  // The two ints serve just as addresses to tell targets apart; their values are not used.
  ManualClock clock;
  int panel = 0, other = 0;
  float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
  Events events;
  clock.ToValue(a, 1.0f, 1.0f).SetTarget(&panel).OnComplete([&] { events.push_back("a"); });
  clock.ToValue(b, 1.0f, 1.0f).SetTarget(&other);
  auto nested = clock.ToValue(c, 1.0f, 1.0f).SetTarget(&panel);
  auto sibling = clock.ToValue(d, 1.0f, 1.0f);
  auto sequence = clock.tweens.Sequence().Append(nested).Join(sibling);
  clock.Frame(0.5);

  // The count covers the free tween on a and the nested one on c. The sequence has no such target
  // itself and stays active.
  EXPECT_EQ(clock.tweens.KillAll(&panel), 2);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(nested.IsActive());
  EXPECT_TRUE(sequence.IsActive());
  const float cAtKill = c;
  clock.Frame(0.25);
  EXPECT_EQ(c, cAtKill);
  // With the default OutQuad, b and d stood at 0.75 after 0.5 s and reach 1 - 0.25^2 = 0.9375
  // after 0.75 s. Being above 0.75 therefore proves that they moved after the kill.
  EXPECT_GT(b, 0.75f);
  EXPECT_GT(d, 0.75f);  // the rest of the sequence plays on
  EXPECT_EQ(clock.tweens.KillAll(&panel), 0);
  EXPECT_EQ(clock.tweens.KillAll(nullptr), 0);  // untargeted tweens are not a target
  EXPECT_TRUE(sequence.IsActive());
}

TEST(TweenTargets, CompleteAllEndsEveryTweenOfTheTargetAndKillsIt) {
  ManualClock clock;
  int panel = 0;
  float a = 0.0f, b = 0.0f, free = 0.0f;
  Events events;
  auto ta = clock.ToValue(a, 1.0f, 1.0f).SetTarget(&panel).OnComplete([&] { events.push_back("a"); });
  auto tb = clock.ToValue(b, 3.0f, 2.0f).SetTarget(&panel).SetAutoKill(false).OnComplete([&] {
    events.push_back("b");
  });
  clock.ToValue(free, 1.0f, 1.0f);
  clock.Frame(0.2);
  // The tweens end in creation order although the second has most of its 2 s left.
  EXPECT_EQ(clock.tweens.CompleteAll(&panel), 2);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 3.0f);
  EXPECT_EQ(events, (Events{"a", "b"}));
  EXPECT_FALSE(ta.IsActive());
  EXPECT_FALSE(tb.IsActive());  // killed even without auto-kill
  EXPECT_LT(free, 1.0f);
  // With true, KillAll completes tweens before killing them. One tween is left to count, which
  // also shows that the two completed above are not counted again.
  EXPECT_EQ(clock.tweens.KillAll(true), 1);
  EXPECT_EQ(free, 1.0f);
}

// The object tweened by the guard tests. Their lambdas hold it through a raw pointer, and the
// shared pointer in the test decides when it is destroyed.
struct Widget {
  float alpha = 1.0f;
};

TEST(TweenGuard, ATweenOnADestroyedObjectIsDroppedWithoutTouchingIt) {
  ManualClock clock;
  auto widget = std::make_shared<Widget>();
  Widget* raw = widget.get();
  Events events;
  auto tween = clock.tweens
                   .To<float>([raw] { return raw->alpha; }, [raw](float v) { raw->alpha = v; }, 0.0f, 1.0f)
                   .SetTarget(raw, widget)
                   .OnUpdate([&] { events.push_back("update"); })
                   .OnComplete([&] { events.push_back("complete"); })
                   .OnKill([&] { events.push_back("kill"); });
  clock.Frame(0.5);
  EXPECT_EQ(events, (Events{"update"}));
  widget.reset();  // freed: a write through `raw` now is a use after free (caught under Asan)
  // The guard has to be checked before the getter, the setter or a callback runs, since the
  // lambdas would read or write through the dead pointer.
  clock.Frame(0.1);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(events, (Events{"update"}));  // silent: no OnKill either
  // Here the pointer serves just as a key to look up tweens by target.
  clock.tweens.CompleteAll(raw);
  tween.Complete();
  clock.Frame(1.0);
  EXPECT_EQ(clock.tweens.ActiveCount(), 0u);
}

TEST(TweenGuard, AGuardGoneBeforeTheFirstAdvanceOrACompleteCallAlsoKillsSilently) {
  ManualClock clock;
  auto widget = std::make_shared<Widget>();
  Widget* raw = widget.get();
  int writes = 0;
  auto setter = [raw, &writes](float v) {
    ++writes;
    raw->alpha = v;
  };
  auto first = clock.tweens.To<float>([raw] { return raw->alpha; }, setter, 0.0f, 1.0f).SetTarget(raw, widget);
  auto second = clock.tweens.To<float>([raw] { return raw->alpha; }, setter, 0.0f, 1.0f).SetTarget(raw, widget);
  // This guard is dead before it is handed over: its object ends with the inner scope. The third
  // tween therefore covers a guard that was expired from the start, even though its value still
  // exists.
  std::weak_ptr<Widget> expired;
  {
    auto gone = std::make_shared<Widget>();
    expired = gone;
  }
  float untouched = 0.0f;
  auto third = clock.ToValue(untouched, 1.0f, 1.0f).SetTarget(&untouched, expired);
  widget.reset();
  EXPECT_EQ(clock.tweens.CompleteAll(raw), 0);  // expired: neither completed nor counted
  // Kill(true) and Complete would normally write the end value. With the guard gone they must skip
  // that, which the write count of 0 confirms.
  first.Kill(true);
  second.Complete();
  clock.Frame(0.5);
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(untouched, 0.0f);
  EXPECT_FALSE(third.IsActive());
}

TEST(TweenGuard, ATweenInsideASequenceWhoseGuardExpiresLeavesTheRestPlaying) {
  ManualClock clock;
  auto widget = std::make_shared<Widget>();
  Widget* raw = widget.get();
  float other = 0.0f;
  auto guarded = clock.tweens.To<float>([raw] { return raw->alpha; }, [raw](float v) { raw->alpha = v; }, 0.0f, 1.0f)
                     .SetTarget(raw, widget);
  bool done = false;
  clock.tweens.Sequence().Append(guarded).Append(clock.ToValue(other, 1.0f, 1.0f)).OnComplete([&] { done = true; });
  clock.Frame(0.5);
  widget.reset();
  // The clock reaches 2.5 s, past the 2 s timeline. The second tween keeps its place at 1 s and
  // the sequence still reports its completion, so a destroyed object does not hold up the rest.
  clock.Frames(4, 0.5);
  EXPECT_FALSE(guarded.IsActive());
  EXPECT_EQ(other, 1.0f);
  EXPECT_TRUE(done);
}

// The tween on unscaled time sits between two on scaled time. Advancing the tweens in one pass per
// time mode would give "acb" or "bac" instead of "abc".
TEST(TweenAdvance, RunsTweensInCreationOrderEachOnItsOwnClock) {
  ManualClock clock;
  float a = 0.0f, b = 0.0f, c = 0.0f;
  std::string order;
  clock.ToValue(a, 1.0f, 1.0f).OnUpdate([&] { order += "a"; });
  clock.ToValue(b, 1.0f, 1.0f).SetUpdate(true).OnUpdate([&] { order += "b"; });
  clock.ToValue(c, 1.0f, 1.0f).OnUpdate([&] { order += "c"; });
  clock.Frame(0.1, 0.1);
  EXPECT_EQ(order, "abc");
}

TEST(TweenAdvance, ATweenKilledByAnEarlierOneDuringTheSameAdvanceDoesNotMove) {
  ManualClock clock;
  float a = 0.0f, b = 0.0f;
  int bWrites = 0;
  // Declared first so that the lambda of the first tween can refer to it. The first tween is
  // created earlier and so runs earlier, and its kill has to count before the second one gets its
  // turn in the same frame.
  TweenHandle second;
  clock.ToValue(a, 1.0f, 1.0f).OnUpdate([&] { second.Kill(); });
  second = clock.ToValue(b, 1.0f, 1.0f, &bWrites);
  clock.Frame(0.5);
  EXPECT_EQ(bWrites, 0);
  EXPECT_FALSE(second.IsActive());
}

TEST(TweenAdvance, ATweenCreatedByACallbackStartsOnTheNextAdvance) {
  ManualClock clock;
  float a = 0.0f, b = 0.0f;
  Events events;
  TweenHandle created;
  clock.ToValue(a, 1.0f, 0.0f).OnComplete([&] {
    // The new tween has no duration, so it would be over at once if the running advance still
    // reached it. Waiting for the next advance also keeps a callback that creates a tween on
    // completion from looping forever within one frame.
    created = Record(clock.ToValue(b, 1.0f, 0.0f), events);
  });
  clock.Frame(0.0);
  EXPECT_TRUE(created.IsActive());
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(b, 0.0f);
  clock.Frame(0.0);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(events, (Events{"start", "step", "complete", "kill"}));
}

TEST(TweenAdvance, ATweenThatKillsItselfStopsAtOnce) {
  ManualClock clock;
  float value = 0.0f;
  int writes = 0;
  Events events;
  TweenHandle self;
  self = Record(clock.ToValue(value, 1.0f, 0.5f, &writes), events).OnUpdate([&] {
    events.push_back("update");
    self.Kill();
  });
  // The frame covers the full 0.5 s, so the loop end and the completion are already due when
  // OnUpdate runs. After the kill neither may fire, and the second frame must not report the kill
  // again.
  clock.Frame(1.0);  // past the end: the kill in OnUpdate comes before the loop ends
  clock.Frame(1.0);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(events, (Events{"start", "update", "kill"}));
}

TEST(TweenAdvance, ATweenThatCompletesItselfFromItsCallbacksCompletesOnce) {
  ManualClock clock;
  float value = 0.0f;
  Events events;
  TweenHandle self;
  self = Record(clock.ToValue(value, 1.0f, 1.0f), events).OnUpdate([&] {
    self.Complete();  // asked again from the render that Complete itself starts
  });
  // After 0.1 s the first OnUpdate calls Complete, which writes the end value and so runs OnUpdate
  // again. That nested call has to be ignored, or it would recurse or fire the final callbacks
  // twice.
  clock.Frame(0.1);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(events, (Events{"start", "step", "complete", "kill"}));

  float other = 0.0f;
  Events otherEvents;
  TweenHandle starter;
  // This OnStart replaces the one set by Record, which is why the lambda records "start" itself
  // and the list still holds it once. Kill(true) then arrives before the tween has made its first
  // regular step, and it must still write the end value.
  starter = Record(clock.ToValue(other, 2.0f, 1.0f), otherEvents).OnStart([&] {
    otherEvents.push_back("start");
    starter.Kill(true);
  });
  clock.Frame(0.1);
  EXPECT_EQ(other, 2.0f);
  EXPECT_EQ(otherEvents, (Events{"start", "step", "complete", "kill"}));
}

TEST(TweenAdvance, CallbacksMayCreateManyTweensAndKillEverythingMidAdvance) {
  ManualClock clock;
  // Sized up front and not resized afterwards, because the tweens hold references to its elements.
  std::vector<float> values(200, 0.0f);
  float a = 0.0f, b = 0.0f;
  int bWrites = 0;
  clock.ToValue(a, 1.0f, 1.0f).OnUpdate([&] {
    for (auto& v : values) clock.ToValue(v, 1.0f, 1.0f);  // the list grows while it is walked
    // This kills the running tween, the 200 new ones and the one on b, whose turn has not come
    // yet. The advance in progress has to cope with its list both growing and losing its live
    // tweens.
    clock.tweens.KillAll();
  });
  clock.ToValue(b, 1.0f, 1.0f, &bWrites);
  clock.Frame(0.5);
  EXPECT_EQ(bWrites, 0);
  EXPECT_EQ(clock.tweens.ActiveCount(), 0u);
  // One more frame shows that none of the new tweens survived to start late.
  clock.Frame(0.5);
  EXPECT_EQ(values[0], 0.0f);
}

TEST(TweenAdvance, ACallbackThatThrowsKillsOnlyItsTweenAndIsLogged) {
  ScopedLogCapture log;
  ManualClock clock;
  float a = 0.0f, b = 0.0f;
  auto thrower = clock.ToValue(a, 1.0f, 1.0f).OnUpdate([] { throw std::runtime_error("broken"); });
  clock.ToValue(b, 1.0f, 1.0f).SetEase(Ease::Linear);
  // The exception must stop at the tween that raised it: it may not reach the caller of the frame,
  // and the tween created after it still has to move by its full 0.5 s in the same advance.
  EXPECT_NO_THROW(clock.Frame(0.5));
  EXPECT_FALSE(thrower.IsActive());
  EXPECT_FLOAT_EQ(b, 0.5f);
  // The message of the exception has to appear in the log, as nothing else tells the user why the
  // tween ended.
  EXPECT_TRUE(log.Sink().Contains("broken", LogSeverity::Error));
}

}  // namespace
}  // namespace Engine::Tweening
