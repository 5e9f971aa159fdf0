// Sequences: where Append, Join, Insert and the intervals put things, when their tweens start
// and their callbacks fire, loops, and what killing does to the tweens inside.
#include "engine/tween/SequenceTween.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ManualClock.h"
#include "engine/core/Log.h"

namespace Engine::Tweening {
namespace {

using Testing::ManualClock;
using Events = std::vector<std::string>;
using Times = std::vector<std::pair<std::string, double>>;

TEST(SequenceLayout, PlacesAppendJoinInsertIntervalsAndCallbacksInTime) {
  ManualClock clock;
  float a = 0, b = 0, c = 0, d = 0;
  Times starts;
  // The name is captured by value because the returned callback outlives this call's parameter.
  // The clock adds the delta to now before it advances the tweens, so a recorded time is the end
  // of the frame in which the callback fired.
  auto startAt = [&](const char* name) { return [&, name] { starts.emplace_back(name, clock.now); }; };
  auto sequence = clock.tweens.Sequence()
                      .Append(clock.ToValue(a, 1, 1.0f).OnStart(startAt("a")))
                      .Join(clock.ToValue(b, 1, 0.5f).OnStart(startAt("b")))        // with a: 0
                      .AppendInterval(0.25)                                         // 1 .. 1.25
                      .Append(clock.ToValue(c, 1, 1.0f).SetDelay(0.5).OnStart(startAt("c")))
                      .AppendCallback(startAt("callback"))                          // 2.75
                      .Insert(0.25, clock.ToValue(d, 1, 0.25f).OnStart(startAt("d")))
                      .PrependInterval(0.5);                                        // all +0.5
  // Before the shift, c is placed at 1.25 and waits out its 0.5 delay, so it runs from 1.75 to
  // 2.75 and sets the length. The inserted d, 0.25 to 0.5, adds nothing. The prepended 0.5 makes
  // it 3.25.
  EXPECT_DOUBLE_EQ(sequence.Duration(), 3.25);
  // Fourteen frames reach 3.5, just past the end, so the sequence has finished by the last check.
  clock.Frames(14, 0.25);  // binary fractions: the frame times are exact
  // Listed by time, not by the order of the build calls: d was inserted last but starts before c.
  const Times expected = {{"a", 0.5}, {"b", 0.5}, {"d", 0.75}, {"c", 2.25}, {"callback", 3.25}};
  ASSERT_EQ(starts.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(starts[i].first, expected[i].first);
    EXPECT_EQ(starts[i].second, expected[i].second);
  }
  EXPECT_FALSE(sequence.IsActive());
}

TEST(SequenceLayout, JoinsAfterAnIntervalStartWithTheInterval) {
  ManualClock clock;
  float a = 0, b = 0;
  auto sequence = clock.tweens.Sequence()
                      .Append(clock.ToValue(a, 1, 1.0f))
                      .AppendInterval(2.0)
                      .Join(clock.ToValue(b, 1, 0.5f).SetEase(Ease::Linear));
  // The interval runs from 1 to 3 and b joins at 1, ending at 1.5, so it does not lengthen the
  // sequence.
  EXPECT_DOUBLE_EQ(sequence.Duration(), 3.0);
  clock.Frame(1.25);
  // At 1.25 b is 0.25 into its 0.5 seconds. Joined to a it would already be at 1, and placed after
  // the interval still at 0.
  EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST(SequencePlayback, EachTweenReadsItsStartWhenThePlayheadReachesIt) {
  ManualClock clock;
  float x = 0.0f;
  clock.tweens.Sequence()
      .Append(clock.ToValue(x, 5.0f, 1.0f).SetEase(Ease::Linear))
      .Append(clock.ToValue(x, 10.0f, 1.0f).SetEase(Ease::Linear));
  clock.Frame(0.5);
  EXPECT_FLOAT_EQ(x, 2.5f);
  clock.Frame(1.0);  // the second started from 5
  // Halfway from 5 to 10. Had the second tween read its start when it was built, it would run from
  // 0 and show 5 here.
  EXPECT_FLOAT_EQ(x, 7.5f);
  clock.Frame(1.0);
  EXPECT_EQ(x, 10.0f);
}

TEST(SequencePlayback, ALongFrameFinishesEverythingItPassesInOrder) {
  ManualClock clock;
  float x = 0.0f, y = 0.0f;
  Events events;
  auto push = [&](const char* e) { return [&, e] { events.push_back(e); }; };
  clock.tweens.Sequence()
      .Append(clock.ToValue(x, 5.0f, 1.0f).OnStart(push("x start")).OnComplete(push("x complete")))
      .AppendCallback(push("callback"))
      .Append(clock.ToValue(x, 10.0f, 1.0f).OnStart(push("x2 start")).OnComplete(push("x2 complete")))
      .Join(clock.ToValue(y, 1.0f, 0.5f).OnComplete(push("y complete")))
      .OnStart(push("sequence start"))
      .OnComplete(push("sequence complete"))
      .OnKill(push("sequence kill"));
  // One frame of 10 seconds passes the whole 2 second timeline, so the order of events comes from
  // the sequence and not from separate frames.
  clock.Frame(10.0);
  EXPECT_EQ(x, 10.0f);
  EXPECT_EQ(y, 1.0f);
  // x2 completes before y although y ends at 1.5 and x2 at 2: within this one frame they finish in
  // the order they were added, not by end time. The sequence's own completion follows its tweens,
  // and its kill comes last.
  EXPECT_EQ(events, (Events{"sequence start", "x start", "x complete", "callback", "x2 start",
                            "x2 complete", "y complete", "sequence complete", "sequence kill"}));
}

TEST(SequencePlayback, FiresACallbackAtTimeZeroOnTheFirstAdvance) {
  ManualClock clock;
  int fired = 0;
  auto sequence = clock.tweens.Sequence().AppendCallback([&] { ++fired; }).AppendInterval(1.0);
  EXPECT_EQ(fired, 0);
  // A frame of no length is enough to start the sequence and fire what stands at time 0; building
  // it fires nothing. The later frame checks that the callback does not fire again.
  clock.Frame(0.0);
  EXPECT_EQ(fired, 1);
  clock.Frame(0.5);
  EXPECT_EQ(fired, 1);
}

TEST(SequenceLoops, RestartRewindsEverythingAndFiresCallbacksEveryLoop) {
  ManualClock clock;
  float x = 0.0f;
  int atStart = 0, atEnd = 0, steps = 0;
  clock.tweens.Sequence()
      .AppendCallback([&] { ++atStart; })
      .Append(clock.ToValue(x, 1.0f, 1.0f).SetEase(Ease::Linear))
      .Append(clock.ToValue(x, 2.0f, 1.0f).SetEase(Ease::Linear))
      .AppendCallback([&] { ++atEnd; })
      .SetLoops(3)
      .OnStepComplete([&] { ++steps; });
  clock.Frame(1.5);
  EXPECT_FLOAT_EQ(x, 1.5f);
  clock.Frame(1.0);  // 2.5: second loop, from the start again
  // A loop lasts 2 seconds, so 2.5 is 0.5 into the second one. The value can be 0.5 only if x was
  // rewound to 0 and the first tween is playing again.
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_EQ(atStart, 2);
  EXPECT_EQ(atEnd, 1);
  // This frame runs far past the end at 6 seconds, so it has to finish the second loop and play
  // the whole third, with the callbacks of both.
  clock.Frame(10.0);
  EXPECT_EQ(x, 2.0f);
  EXPECT_EQ(atStart, 3);
  EXPECT_EQ(atEnd, 3);
  EXPECT_EQ(steps, 3);
}

TEST(SequenceLoops, YoyoPlaysBackThroughItsTweensAndEndsAtTheStart) {
  ManualClock clock;
  float x = 0.0f;
  Events events;
  clock.tweens.Sequence()
      .Append(clock.ToValue(x, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { events.push_back("first"); }))
      .AppendCallback([&] { events.push_back("middle"); })
      .Append(clock.ToValue(x, 3.0f, 1.0f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  clock.Frame(2.5);  // half a second into the way back
  // 2.5 on the way back is position 1.5 of the timeline, halfway through the tween from 1 to 3.
  EXPECT_FLOAT_EQ(x, 2.0f);
  clock.Frame(1.0);  // 3.5: back inside the first tween
  EXPECT_FLOAT_EQ(x, 0.5f);
  // The first tween is also re-entered backward by now, yet its OnComplete has fired only on the
  // way forward.
  EXPECT_EQ(events, (Events{"first", "middle", "middle"}));  // the callback fires both ways
  clock.Frame(1.0);
  EXPECT_EQ(x, 0.0f);
}

TEST(SequenceLoops, AnEndlessYoyoSequenceStaysInPhase) {
  ManualClock clock;
  float x = 0.0f;
  auto sequence = clock.tweens.Sequence()
                      .Append(clock.ToValue(x, 1.0f, 0.5f).SetEase(Ease::Linear))
                      .Append(clock.ToValue(x, 2.0f, 0.5f).SetEase(Ease::Linear))
                      .SetLoops(-1, LoopType::Yoyo);
  clock.Frames(6015, 1.0 / 60.0);  // 100.25 s: loop 100 (forward), 0.25 s in
  // A loop takes 1 second, so 0.25 is halfway through the first tween. The tolerance allows for
  // 1/60 having no exact binary form; time lost at each loop end would add up and show as a far
  // larger error.
  EXPECT_NEAR(x, 0.5f, 1e-4);
  clock.Frames(60, 1.0 / 60.0);  // 101.25 s: loop 101 (back), 0.75 s from its start
  // Position 0.75 is halfway through the second tween, from 1 to 2.
  EXPECT_NEAR(x, 1.5f, 1e-4);
  EXPECT_TRUE(sequence.IsPlaying());
}

TEST(SequenceTiming, HasItsOwnDelayAndTimeMode) {
  ManualClock clock;
  float x = 0.0f;
  clock.tweens.Sequence()
      .Append(clock.ToValue(x, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(false))
      .SetDelay(0.5)
      .SetUpdate(true);
  clock.Frame(0.0, 1.0);  // only unscaled time passes
  // One unscaled second less the 0.5 delay leaves 0.5. The tween asked for scaled time, which
  // stood still, so its movement shows that the sequence's time mode overrides its own.
  EXPECT_FLOAT_EQ(x, 0.5f);
}

TEST(SequenceKill, KillsTheTweensInsideWithoutTheirCallbacks) {
  ManualClock clock;
  float x = 0.0f;
  Events events;
  auto inner = clock.ToValue(x, 1.0f, 1.0f).OnKill([&] { events.push_back("inner kill"); });
  // The handle stays usable after Append, which lets the test watch the tween from outside while
  // the sequence plays it.
  auto sequence = clock.tweens.Sequence().Append(inner).OnKill([&] { events.push_back("sequence kill"); });
  clock.Frame(0.5);
  EXPECT_TRUE(inner.IsPlaying());
  sequence.Pause();
  EXPECT_FALSE(inner.IsPlaying());  // the sequence drives it
  sequence.Kill();
  EXPECT_FALSE(inner.IsActive());
  EXPECT_EQ(events, (Events{"sequence kill"}));
}

TEST(SequenceKill, CompletingATweenInsideTakesItOutAndTheRestPlaysOn) {
  ManualClock clock;
  float x = 0.0f, y = 0.0f;
  auto first = clock.ToValue(x, 1.0f, 1.0f);
  auto sequence = clock.tweens.Sequence().Append(first).Append(clock.ToValue(y, 1.0f, 1.0f).SetEase(Ease::Linear));
  clock.Frame(0.25);
  first.Complete();
  EXPECT_EQ(x, 1.0f);
  EXPECT_FALSE(first.IsActive());
  EXPECT_TRUE(sequence.IsActive());
  clock.Frame(1.25);
  // The second tween keeps its place from 1 to 2, so at 1.5 it is halfway. If taking out the first
  // had closed the gap, y would already be at 1.
  EXPECT_FLOAT_EQ(y, 0.5f);
  EXPECT_EQ(x, 1.0f);
}

TEST(SequenceKill, CompletingTheSequenceFromItsOwnCallbackFiresEachCallbackOnce) {
  ManualClock clock;
  float x = 0.0f;
  Events events;
  // Declared before it is assigned, because the callback holds it by reference and uses it only
  // when it fires, after the assignment below.
  SequenceHandle sequence;
  sequence = clock.tweens.Sequence()
                 .AppendCallback([&] {
                   events.push_back("first");
                   // This runs in the middle of the sequence's own advance. The rest must still
                   // play to its end, but the callback that is now running must not fire again.
                   sequence.Complete();
                 })
                 .Append(clock.ToValue(x, 1.0f, 1.0f))
                 .AppendCallback([&] { events.push_back("last"); })
                 .OnComplete([&] { events.push_back("complete"); });
  clock.Frame(0.1);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(events, (Events{"first", "last", "complete"}));
  EXPECT_FALSE(sequence.IsActive());
}

TEST(SequenceKill, CompletingTheSequenceFromACallbackStillFiresTheOthersAtTheSameTime) {
  // At the start (the playhead just placed) and further on (the playhead arriving there).
  for (const double lead : {0.0, 1.0}) {
    ManualClock clock;
    float x = 0.0f;
    Events events;
    SequenceHandle sequence;
    sequence = clock.tweens.Sequence()
                   .AppendInterval(lead)
                   .AppendCallback([&] {
                     events.push_back("completes");
                     sequence.Complete();
                   })
                   .AppendCallback([&] { events.push_back("beside"); })
                   .AppendCallback([&] { events.push_back("beside too"); })
                   .Append(clock.ToValue(x, 1.0f, 1.0f))
                   .AppendCallback([&] { events.push_back("last"); })
                   .OnComplete([&] { events.push_back("complete"); });
    // The frame stops 0.1 after the callbacks, long before the tween's end at lead + 1, so "last"
    // and the final x can only come from Complete. The callbacks beside the first must come before
    // "last", neither skipped nor repeated.
    clock.Frame(lead + 0.1);
    EXPECT_EQ(events, (Events{"completes", "beside", "beside too", "last", "complete"})) << "at " << lead;
    EXPECT_EQ(x, 1.0f);
  }
}

TEST(SequenceNesting, ASequenceInsideASequencePlaysOnTheOuterTimeline) {
  ManualClock clock;
  float x = 0.0f, y = 0.0f;
  auto inner = clock.tweens.Sequence()
                   .Append(clock.ToValue(x, 1.0f, 1.0f).SetEase(Ease::Linear))
                   .SetLoops(2, LoopType::Yoyo);
  auto outer = clock.tweens.Sequence().AppendInterval(1.0).Append(inner).Append(
      clock.ToValue(y, 1.0f, 1.0f).SetEase(Ease::Linear));
  // 1 for the interval, 2 for both loops of the inner sequence and 1 for y.
  EXPECT_DOUBLE_EQ(outer.Duration(), 4.0);
  clock.Frame(2.5);  // inner at 1.5: on its way back
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_EQ(y, 0.0f);
  clock.Frame(1.0);
  // At 3.5 the inner sequence has been over since 3. Its yoyo ended at 0, and x must stay there
  // while y plays.
  EXPECT_EQ(x, 0.0f);
  EXPECT_FLOAT_EQ(y, 0.5f);
}

TEST(SequenceBuild, IgnoresAKilledTweenWithAWarning) {
  // The capture is set up first so that it is in place when the warning is logged.
  ScopedLogCapture log;
  ManualClock clock;
  float x = 0.0f;
  auto dead = clock.ToValue(x, 1.0f, 1.0f);
  dead.Kill();
  auto sequence = clock.tweens.Sequence().Append(dead);
  // The dead tween takes up no time, so the sequence stays empty but usable.
  EXPECT_DOUBLE_EQ(sequence.Duration(), 0.0);
  EXPECT_TRUE(log.Sink().Contains("no longer active", LogSeverity::Warning));
}

TEST(SequenceBuild, PlaysOneLoopOfAnEndlessTween) {
  ScopedLogCapture log;
  ManualClock clock;
  float x = 0.0f;
  auto sequence = clock.tweens.Sequence().Append(clock.ToValue(x, 1.0f, 0.5f).SetLoops(-1));
  // An endless tween has no finite length to place anything after, so the sequence counts a single
  // loop of 0.5.
  EXPECT_DOUBLE_EQ(sequence.Duration(), 0.5);
  EXPECT_TRUE(log.Sink().Contains("endless", LogSeverity::Warning));
}

}  // namespace
}  // namespace Engine::Tweening
