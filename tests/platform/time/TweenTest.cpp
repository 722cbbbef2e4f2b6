/*
 * Runs tweens and delayed calls through whole frames of a test world and checks when they move, in
 * what order their callbacks run and what ends them. A test makes some, advances the world, then
 * compares the values a Cell received and the names left in the journal by mark, or by markTime
 * with the time added. Frames last 0.25 s unless a test changes that. Controls such as complete(),
 * kill() and restart() act at once, what is due by time waits for a pass, and a destroy takes
 * effect at the end of its frame.
 */
#include "tests/platform/time/TweenTestKit.h"

#include "platform/time/Invoker.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

using eng::Ease;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// ---------------------------------------------------------------- clocks

TEST_F(TweenTest, ScaledTweenHoldsAtTimeScaleZeroWhileARealTimeOneMoves) {
    Cell scaled, real;
    tw.to(scaled.get(), scaled.set(), 1.f, 1.f).setEase(Ease::Linear);
    tw.to(real.get(), real.set(), 1.f, 1.f).setEase(Ease::Linear).setUpdate(true);
    // Due from the start, yet it must wait, because its clock stands still at time scale 0.
    tw.delayedCall(0.f, mark("scaledCall"));
    tw.delayedCall(0.25f, mark("realCall")).setUpdate(true);
    world.time().setTimeScale(0.f);
    world.stepFrames(2);
    // Not even the start value is written while the scaled clock stands.
    EXPECT_EQ(scaled.writes, 0);
    EXPECT_FLOAT_EQ(real.value, 0.5f);
    EXPECT_THAT(j, ElementsAre("realCall"));

    // One 0.25 s frame now counts 0.5 s on the scaled clock and still 0.25 s on the real one,
    // which takes the second tween from 0.5 to 0.75.
    world.time().setTimeScale(2.f);
    world.stepFrames(1);
    EXPECT_FLOAT_EQ(scaled.value, 0.5f);
    EXPECT_FLOAT_EQ(real.value, 0.75f);
    EXPECT_THAT(j, ElementsAre("realCall", "scaledCall"));
}

// A tween made inside a frame gets no time from that frame's pass, so it ends exactly its duration after it
// was made, on the same frame as a delayed call by name of the same length.
TEST_F(TweenTest, ClockStartsWhenTheTweenIsMade) {
    world.setFrameDelta(0.1f);
    auto& s = world.createObject("S").addComponent<Stepper>();
    s.onUpdateFn = [&](Stepper& self) {
        // Both are made in the same step of the same frame, so only a difference in how their
        // clocks start could set them apart.
        if (world.time().frameCount() == 1) {
            self.invoke("Ping", 1.f);
            tw.delayedCall(1.f, mark("tween"));
        }
    };
    s.journal = &j;
    std::vector<std::string> events;
    for (int frame = 1; frame <= 15; ++frame) {
        world.frame();
        for (const std::string& e : j) {
            // The component journals its own steps too; they are left out here.
            if (e == "Ping" || e == "tween") {
                events.push_back(fmt::format("{}@{}", e, frame));
            }
        }
        // Emptied each frame, so that an entry is tagged with the frame it happened in.
        j.clear();
    }
    // Made in frame 1; 1 s of 0.1 s frames later.
    EXPECT_THAT(events, ElementsAre("Ping@11", "tween@11"));
}

// ---------------------------------------------------------------- order of the pass

TEST_F(TweenTest, TweensDueTogetherCompleteInCreationOrder) {
    Cell a, c;
    tw.to(a.get(), a.set(), 1.f, 1.f).onComplete(mark("first"));
    tw.delayedCall(1.f, mark("second"));
    world.step(0.5);
    // Made later and shorter: due on the same frame as the two above.
    tw.to(c.get(), c.set(), 1.f, 0.5f).onComplete(mark("third"));
    tw.delayedCall(0.25f, mark("early"));
    world.step(0.5);
    // "early" was made last but is due at 0.5 + 0.25 = 0.75 s, a frame before the rest. The other
    // three fall due at 1 s and keep the order they were made in.
    EXPECT_THAT(j, ElementsAre("early", "first", "second", "third"));
}

TEST_F(TweenTest, TweenMadeInACallbackStartsOnTheNextPass) {
    Cell inner;
    tw.delayedCall(0.f, [&] {
        j.push_back("outer");
        // Both are due at once, but a pass does not pick up tweens made while it runs. Otherwise a
        // callback that makes another zero-delay call each time would never let the frame end.
        tw.delayedCall(0.f, mark("inner call"));
        tw.to(inner.get(), inner.set(), 1.f, 0.f).onStart(mark("inner start"));
    });
    world.frame();
    EXPECT_THAT(j, ElementsAre("outer"));
    // No write at all, so the new tween has not been started early either.
    EXPECT_EQ(inner.writes, 0);
    world.frame();
    EXPECT_THAT(j, ElementsAre("outer", "inner call", "inner start"));
    EXPECT_FLOAT_EQ(inner.value, 1.f);
}

TEST_F(TweenTest, ZeroDelayCallRunsAtTheNextPassNeverInsideTheCall) {
    auto& s = world.createObject("S").addComponent<Stepper>();
    s.journal = &j;
    // Without this the second frame would make a call of its own and change the journal checked at
    // the end.
    bool once = false;
    s.onUpdateFn = [&](Stepper&) {
        if (!once) {
            once = true;
            tw.delayedCall(0.f, mark("call"));
            j.push_back("made");
        }
    };
    world.frame();
    // The pass comes after the every-frame steps and before the late ones, in the same frame.
    EXPECT_THAT(j, ElementsAre("update", "made", "call", "late"));

    j.clear();
    tw.delayedCall(0.f, mark("outside"));
    EXPECT_THAT(j, IsEmpty());
    world.frame();
    EXPECT_THAT(j, ElementsAre("update", "outside", "late"));
}

// ---------------------------------------------------------------- owners and targets

class TweenOwnerTest : public TweenTest {
protected:
    // A 1 s tween owned by `owner`, journalling every callback.
    eng::Tween ownedTween(eng::Object& owner) {
        return tw.to(cell.get(), cell.set(), 1.f, 1.f)
            .setOwner(&owner)
            .onUpdate([this] { ++updates; })
            .onComplete(mark("complete"))
            .onKill(mark("kill"));
    }
    // Shared by the owned tweens of a test, so writes and updates count them together.
    Cell cell;
    int updates = 0;
};

TEST_F(TweenOwnerTest, OwnedTweenDiesWithItsOwnerWithoutAnyCallback) {
    auto& obj = world.createObject("Owner");
    auto& s = obj.addComponent<Stepper>();
    eng::Tween byObject = ownedTween(obj);
    // Owned by a component of the same object, to show that destroying the object ends its
    // components' tweens too.
    eng::Tween byComponent = ownedTween(s);
    world.step(0.5);
    ASSERT_TRUE(byObject.isActive());
    world.destroy(obj);
    world.frame(); // the destroy takes effect at the end of this frame
    // Counted only after the destroying frame, because the pass in that frame still runs and moves
    // both tweens.
    const int updatesAtDeath = updates;
    const int writesAtDeath = cell.writes;
    EXPECT_FALSE(byObject.isActive());
    EXPECT_FALSE(byComponent.isActive());

    // Longer than the tweens had left, so a survivor would have written and journalled its
    // completion by now.
    world.step(2.0);
    EXPECT_EQ(updates, updatesAtDeath);
    EXPECT_EQ(cell.writes, writesAtDeath);
    EXPECT_THAT(j, IsEmpty());
    EXPECT_EQ(tw.activeCount(), 0u);
    byObject.kill(true); // no-op on a dead tween
    EXPECT_THAT(j, IsEmpty());
}

TEST_F(TweenOwnerTest, ComponentDestroyedAloneTakesItsTweensToo) {
    auto& obj = world.createObject("Owner");
    auto& s = obj.addComponent<Stepper>();
    eng::Tween t = ownedTween(s);
    // Only the component goes; its object stays, so the tween must follow the owner it was given
    // and not the object.
    world.destroy(s);
    world.step(2.0);
    EXPECT_FALSE(t.isActive());
    EXPECT_THAT(j, IsEmpty());
    EXPECT_EQ(cell.writes, 1); // the one pass before the end of the frame
}

TEST_F(TweenOwnerTest, TweenOnADestroyedTransformNeverTouchesIt) {
    auto& obj = world.createObject("Mover");
    // No owner is set here: the death of the target alone ends the tween, and its kill callback
    // stays silent.
    eng::Tween t = tw.moveY(obj.transform(), 5.f, 1.f).onUpdate([this] { ++updates; }).onKill(mark("kill"));
    auto seq = tw.sequence();
    seq.append(tw.moveX(obj.transform(), 3.f, 1.f)).appendCallback(mark("seq callback"));
    world.step(0.25);
    world.destroy(obj);
    // Long enough for the sequence to get past the 1 s its dead move would have taken and reach
    // the callback.
    world.step(2.0);
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(updates, 2); // the destroy frame still moved it
    // The sequence itself has no owner: it goes on, skipping the dead object's tween.
    EXPECT_THAT(j, ElementsAre("seq callback"));
}

TEST_F(TweenOwnerTest, KillAllOfAnOwnerOrTarget) {
    auto& a = world.createObject("A");
    auto& b = world.createObject("B");
    ownedTween(a);
    tw.scale(a.transform(), 2.f, 1.f).onKill(mark("scale kill"));
    // Setting a callback replaces the earlier one: the journal below shows "b complete" and no
    // "complete".
    ownedTween(b).onComplete(mark("b complete"));
    world.frame();
    // Finds both kinds of link: the first tween has the object as its owner, the second only moves
    // its transform.
    EXPECT_EQ(tw.killAll(a), 2);
    EXPECT_THAT(j, ElementsAre("kill", "scale kill"));
    EXPECT_EQ(tw.activeCount(), 1u);

    j.clear();
    // With true each tween first jumps to its end value and completes, then is killed, which gives
    // the order of the two entries.
    EXPECT_EQ(tw.killAll(b, true), 1);
    EXPECT_THAT(j, ElementsAre("b complete", "kill"));
    EXPECT_FLOAT_EQ(cell.value, 1.f);
    EXPECT_EQ(tw.killAll(b), 0);
}

// ---------------------------------------------------------------- handles and controls

TEST_F(TweenTest, HandlesStaySafeAfterTheTweenEndsAndAfterTheWorld) {
    Cell c;
    // Lasts exactly one frame, so it has ended and been removed after the next one.
    eng::Tween done = tw.to(c.get(), c.set(), 1.f, 0.25f);
    eng::Tween empty;
    world.frame();
    EXPECT_FALSE(done.isActive());
    EXPECT_TRUE(done == eng::Tween());
    // A handle whose tween has ended and one that never had a tween must behave alike: each
    // control does nothing, and the setters can still be chained.
    for (eng::Tween* h : {&done, &empty}) {
        h->kill(true);
        h->complete();
        h->pause();
        h->play();
        h->restart();
        h->setDelay(1.f).setLoops(2).onComplete(mark("never"));
        EXPECT_FALSE(h->isActive());
        EXPECT_FALSE(h->isPlaying());
    }
    EXPECT_THAT(j, IsEmpty());

    // Declared outside the block so that it outlives the world that made its tween. Asking it
    // afterwards must give "not active" and must not reach into the destroyed system.
    eng::Tween outlives;
    {
        eng::World other;
        outlives = other.system<eng::TweenSystem>().delayedCall(5.f, mark("never"));
        EXPECT_TRUE(outlives.isActive());
    }
    EXPECT_FALSE(outlives.isActive());
    outlives.kill();
    EXPECT_THAT(j, IsEmpty());
}

TEST_F(TweenTest, KillWithOrWithoutCompleting) {
    Cell a, b;
    eng::Tween ta = tw.to(a.get(), a.set(), 1.f, 1.f).onComplete(mark("a complete")).onKill(mark("a kill"));
    eng::Tween tb = tw.to(b.get(), b.set(), 1.f, 1.f).onComplete(mark("b complete")).onKill(mark("b kill"));
    world.step(0.5);
    // Kept to show that a plain kill leaves the value where it was, both at once and after more
    // time.
    const float aMid = a.value;
    ta.kill();
    tb.kill(true);
    EXPECT_THAT(j, ElementsAre("a kill", "b complete", "b kill"));
    EXPECT_FLOAT_EQ(a.value, aMid);
    EXPECT_FLOAT_EQ(b.value, 1.f);
    EXPECT_FALSE(ta.isActive());
    world.step(1.0);
    EXPECT_FLOAT_EQ(a.value, aMid);
    EXPECT_EQ(j.size(), 3u);
}

TEST_F(TweenTest, CompleteRunsTheDelayAndLoopsOutAtOnce) {
    Cell c;
    eng::Tween t = tw.to(c.get(), c.set(), 2.f, 1.f)
                       .setDelay(3.f)
                       .setLoops(3, eng::LoopType::Yoyo)
                       .onStart(mark("start"))
                       .onStepComplete(mark("step"))
                       .onComplete(mark("complete"));
    // No frame has run yet. The call itself works through the 3 s delay, the start and the three
    // loops, and runs the callbacks in the order they would have come with time.
    t.complete();
    EXPECT_THAT(j, ElementsAre("start", "step", "step", "step", "complete"));
    EXPECT_FLOAT_EQ(c.value, 2.f); // odd count of yoyo loops ends at the end value
    EXPECT_FALSE(t.isActive());
}

TEST_F(TweenTest, CompletingAnEndlessTweenEndsItsCurrentLoop) {
    Cell c;
    eng::Tween t =
        tw.to(c.get(), c.set(), 1.f, 1.f).setLoops(-1).setEase(Ease::Linear).onComplete(mark("done"));
    // Two loops of 1 s are done and the third is half way.
    world.step(2.5);
    EXPECT_FLOAT_EQ(c.value, 0.5f);
    EXPECT_EQ(t.completedLoops(), 2);
    // An endless tween has no last loop to run to, so completing it finishes the loop it is in, at
    // the end value 1.
    t.complete();
    EXPECT_FLOAT_EQ(c.value, 1.f);
    EXPECT_THAT(j, ElementsAre("done"));
}

TEST_F(TweenTest, PausePlayAndRestart) {
    Cell c;
    eng::Tween t = tw.to(c.get(), c.set(), 1.f, 1.f).setEase(Ease::Linear).onStart(mark("start"));
    world.step(0.5);
    t.pause();
    EXPECT_TRUE(t.isActive());
    EXPECT_FALSE(t.isPlaying());
    // This second must not count: after play() one frame takes the value from 0.5 to 0.75.
    world.step(1.0);
    EXPECT_FLOAT_EQ(c.value, 0.5f);
    t.play();
    world.step(0.25);
    EXPECT_FLOAT_EQ(c.value, 0.75f);

    t.restart();
    EXPECT_FLOAT_EQ(c.value, 0.f); // back to the start value at once
    EXPECT_TRUE(t.isPlaying());
    world.step(0.5);
    EXPECT_FLOAT_EQ(c.value, 0.5f);
    EXPECT_THAT(j, ElementsAre("start")); // started once
}

TEST_F(TweenTest, StartValueIsTakenAfterTheDelay) {
    Cell c;
    tw.to(c.get(), c.set(), 10.f, 1.f).setDelay(1.f).setEase(Ease::Linear).onStart(markTime("start"));
    world.step(0.5);
    c.value = 6.f; // moved by something else during the delay
    c.writes = 0;
    world.step(0.5);
    EXPECT_THAT(j, ElementsAre("start@1"));
    world.step(0.5);
    // The start is read when the delay ends, so the value goes from 6 towards 10 and is 8 at half
    // time. A start read when the tween was made would give 5.
    EXPECT_FLOAT_EQ(c.value, 8.f);
}

TEST_F(TweenTest, WithoutAutoKillACompletedTweenWaitsForARestart) {
    Cell c;
    // Left alive on completion, the tween keeps its handle valid and can be restarted, and it
    // stays until something kills it.
    eng::Tween t = tw.to(c.get(), c.set(), 1.f, 0.5f).setAutoKill(false).onComplete(mark("done"));
    world.step(1.0);
    EXPECT_TRUE(t.isActive());
    EXPECT_TRUE(t.isComplete());
    EXPECT_FALSE(t.isPlaying());
    t.restart();
    EXPECT_FLOAT_EQ(c.value, 0.f);
    world.step(0.5);
    EXPECT_THAT(j, ElementsAre("done", "done"));
    t.kill();
    EXPECT_FALSE(t.isActive());
}

// Tweens waiting out a delay leave the pass until they are due; every control still works on them.
TEST_F(TweenTest, WaitingTweensObeyEveryControl) {
    eng::Tween paused = tw.delayedCall(1.f, markTime("paused"));
    eng::Tween switched = tw.delayedCall(1.5f, markTime("switched"));
    eng::Tween restarted = tw.delayedCall(1.f, markTime("restarted"));
    eng::Tween killed = tw.delayedCall(1.f, markTime("killed"));
    eng::Tween delayed = tw.delayedCall(1.f, markTime("delayed"));
    world.step(0.5);
    // Elapsed time has to be right for a waiting tween as well, although no pass visits it.
    EXPECT_DOUBLE_EQ(paused.elapsed(), 0.5);
    EXPECT_EQ(tw.activeCount(), 5u);
    paused.pause();
    restarted.restart();
    killed.kill();
    // Replaces the 1 s wait but keeps the 0.5 s already counted, so the call is due at 2 s and not
    // at 2.5 s.
    delayed.setDelay(2.f);
    world.step(0.5);
    EXPECT_DOUBLE_EQ(paused.elapsed(), 0.5);
    world.time().setTimeScale(0.f);
    switched.setUpdate(true); // 0.5 s counted on the scaled clock, the rest on the real one
    paused.play();
    // Scaled time stays at 1 through these two frames. "switched" has 1 s behind it and gets its
    // last 0.5 s from the real clock, so it is journalled at 1, while "paused" plays again but
    // gains nothing.
    world.step(0.5);
    EXPECT_THAT(j, ElementsAre("switched@1"));
    world.time().setTimeScale(1.f);
    world.step(1.0);
    // "paused" had 0.5 s left when time resumed at 1, and "restarted" began anew at 0.5, so both
    // are due at 1.5 and run in the order they were made.
    EXPECT_THAT(j, ElementsAre("switched@1", "paused@1.5", "restarted@1.5", "delayed@2"));
    EXPECT_EQ(tw.activeCount(), 0u);
}

TEST_F(TweenTest, KillAllReachesWaitingTweens) {
    auto& obj = world.createObject("Owner");
    tw.delayedCall(5.f, mark("owned")).setOwner(&obj).onKill(mark("owned kill"));
    tw.delayedCall(5.f, mark("free")).onKill(mark("free kill"));
    world.step(1.0);
    // Killed without completing, so only its kill callback runs and the delayed call itself does
    // not.
    EXPECT_EQ(tw.killAll(obj), 1);
    // Without an object it reaches the tweens that are left, and true makes each one run its call
    // before it is killed.
    EXPECT_EQ(tw.killAll(true), 1);
    EXPECT_THAT(j, ElementsAre("owned kill", "free", "free kill"));
    // Goes past the 5 s both calls were waiting for, to show that neither still wakes up.
    world.step(5.0);
    EXPECT_EQ(j.size(), 3u);
}

TEST_F(TweenTest, ManyWaitingTweensWakeInCreationOrder) {
    // Made in reverse order of their delays, all due on the same frame or later.
    std::vector<std::string> expected;
    for (int i = 0; i < 200; ++i) {
        // The remainders 0 to 3 wait 2, 1.75, 1.5 and 1.25 s, whole numbers of frames, so each
        // group of 50 wakes in a frame of its own.
        const float delay = 2.f - 0.25f * static_cast<float>(i % 4);
        tw.delayedCall(delay, mark(std::to_string(i)));
    }
    // Remainder 3 wakes first and remainder 0 last, each group in the order it was made: 3, 7, 11
    // and so on to 199, then 2, 6, and at the very end 196.
    for (int i = 3; i >= 0; --i) {
        for (int k = i; k < 200; k += 4) {
            expected.push_back(std::to_string(k));
        }
    }
    world.step(2.0);
    EXPECT_EQ(j, expected);
}

TEST_F(TweenTest, KillFromInsideItsOwnCallbacksStopsTheRest) {
    Cell c;
    // Declared first so that the callback can refer to it. It is assigned before a frame can run
    // that callback.
    eng::Tween t;
    t = tw.to(c.get(), c.set(), 1.f, 1.f)
            .setLoops(3)
            .onStepComplete([&] {
                j.push_back("step");
                t.kill();
            })
            .onComplete(mark("complete"))
            .onKill(mark("kill"));
    // Time enough for the three loops, yet the kill in the first one ends them: no further step
    // and no completion, though the kill callback still runs.
    world.step(3.0);
    EXPECT_THAT(j, ElementsAre("step", "kill"));
}

TEST_F(TweenTest, CallbackReplacingItselfWhileRunning) {
    Cell c;
    eng::Tween t;
    t = tw.to(c.get(), c.set(), 1.f, 1.f).onUpdate([&] {
        j.push_back("first");
        // Replaces the callback that is running at this moment. The new one is first called on the
        // next pass, not within this one.
        t.onUpdate(mark("second"));
    });
    world.stepFrames(2);
    EXPECT_THAT(j, ElementsAre("first", "second"));
}

TEST_F(TweenTest, BadArgumentsLogAndMakeNothing) {
    Cell c;
    // A missing getter, or an empty callback below, is logged or refused and gives back a handle
    // that is not active.
    eng::Tween none = tw.to(eng::TweenSystem::FloatGetter{}, c.set(), 1.f, 1.f);
    EXPECT_FALSE(none.isActive());
    EXPECT_FALSE(tw.delayedCall(1.f, {}).isActive());
    EXPECT_TRUE(log.containsPart("needs both a getter and a setter"));

    // A negative duration, unlike a missing getter, still makes a tween: it is taken as 0, writes
    // its end value on the next pass and is then gone.
    eng::Tween negative = tw.to(c.get(), c.set(), 1.f, -2.f);
    EXPECT_TRUE(log.containsPart("duration -2 taken as 0"));
    world.frame();
    EXPECT_FLOAT_EQ(c.value, 1.f);
    EXPECT_FALSE(negative.isActive());
}

} // namespace
