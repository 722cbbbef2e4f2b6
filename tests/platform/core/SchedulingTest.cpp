/*
 * Pins down when delayed calls, routines, fixed steps and subsystem passes run relative to the
 * world's frames. Each test queues work on a component or system, moves the fixture's world on
 * with frame, step or stepFrames, then checks counters or the order of entries in the shared
 * journal j. Time scale, enabled state and active state are changed between steps to show which of
 * them holds, ends or leaves alone the work still pending.
 */
#include "platform/time/RoutineScheduler.h"
#include "platform/time/Time.h"
#include "tests/platform/core/Probe.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cmath>

using testing::ElementsAre;
using testing_support::Journal;
using testing_support::WorldTest;

namespace {

// Calls itself again with a zero delay from inside the call.
class Echo : public eng::Component {
    ENG_CLASS(Echo, eng::Component)
    int calls = 0;
    void Again() {
        ++calls;
        // Queued from inside the call itself: if a pass also ran what was added during it, a zero
        // delay would keep that pass from ending.
        invoke("Again", 0.f);
    }
    static void bindMethods(eng::MethodTable<Echo>& t) { t.bind("Again", &Echo::Again); }
};

// Routines started by a probe-like component, journalled.
class Runner : public eng::Component {
    ENG_CLASS(Runner, eng::Component)
    Journal* j = nullptr;
    std::string tag;

    eng::Routine Steps() {
        j->push_back(tag + ".begin");
        co_await eng::waitSeconds(1.0);
        j->push_back(tag + ".after1s");
        co_await eng::nextFrame();
        j->push_back(tag + ".nextFrame");
    }
    eng::Routine RealWait() {
        co_await eng::waitRealSeconds(0.5);
        j->push_back(tag + ".real");
    }
    eng::Routine ScaledWait() {
        co_await eng::waitSeconds(0.5);
        j->push_back(tag + ".scaled");
    }
    eng::Routine Loop() {
        for (;;) {
            j->push_back(tag + ".tick");
            co_await eng::nextFrame();
        }
    }
    // RealWait and ScaledWait have no entry here, so the tests start them by passing the routine
    // itself, not a name.
    static void bindMethods(eng::MethodTable<Runner>& t) {
        t.bind("Steps", &Runner::Steps);
        t.bind("Loop", &Runner::Loop);
    }
};

class Fixed : public eng::Component {
    ENG_CLASS(Fixed, eng::Component)
    int steps = 0;
    void fixedUpdate() override { ++steps; }
};

class Scheduling : public WorldTest {
protected:
    Runner& runner(const std::string& tag, eng::GameObject* on = nullptr) {
        auto& o = on ? *on : world.createObject(tag);
        auto& r = o.addComponent<Runner>();
        // Set before any routine starts, because Steps and Loop write through j before their first
        // wait.
        r.j = &j;
        r.tag = tag;
        return r;
    }
};

TEST_F(Scheduling, DelayedCallsRunOnScaledTimeAndAreHeldAtTimeScaleZero) {
    Probe& p = addProbe(world.createObject("O"), j, "p");
    p.invoke("Ping", 0.5f);
    world.time().setTimeScale(0.f);
    // Two real seconds pass while scaled time stands still, so the whole 0.5 s delay is still to
    // run: 0.4 s more is too little, and a further 0.2 s passes it.
    world.step(2.0);
    EXPECT_EQ(p.pings, 0);
    world.time().setTimeScale(1.f);
    world.step(0.4);
    EXPECT_EQ(p.pings, 0);
    world.step(0.2);
    EXPECT_EQ(p.pings, 1);
}

TEST_F(Scheduling, DelayedCallsKeepRunningOnDisabledComponentsAndHiddenObjects) {
    auto& o = world.createObject("O");
    Probe& p = addProbe(o, j, "p");
    p.invoke("Ping", 0.1f);
    p.invoke("Ping", 0.1f); // several pending calls of one name all run
    p.setEnabled(false);
    o.setActive(false);
    world.step(0.2);
    EXPECT_EQ(p.pings, 2);
}

TEST_F(Scheduling, ZeroDelayRunsAtTheNextPassNeverReentrantly) {
    Echo& e = world.createObject("E").addComponent<Echo>();
    e.invoke("Again", 0.f);
    EXPECT_EQ(e.calls, 0);
    world.frame();
    EXPECT_EQ(e.calls, 1);
    // One call ran in the first frame and each of these three runs the one queued by the call
    // before it, giving 1 + 3 = 4.
    world.stepFrames(3);
    EXPECT_EQ(e.calls, 4);
}

TEST_F(Scheduling, CancelByNameRepeatingAndUnknownNames) {
    Probe& p = addProbe(world.createObject("O"), j, "p");
    p.invokeRepeating("Ping", 0.1f, 0.25f);
    p.invoke("Add", 0.1f);
    EXPECT_TRUE(p.isInvoking("Ping"));
    world.step(1.0); // 0.1, 0.35, 0.6, 0.85
    EXPECT_EQ(p.pings, 4);
    EXPECT_EQ(p.lastArg, 0); // called with no argument: the default
    p.cancelInvoke("Ping");
    EXPECT_FALSE(p.isInvoking("Ping"));
    world.step(1.0);
    EXPECT_EQ(p.pings, 4);

    p.invoke("Nope", 0.f);
    EXPECT_TRUE(log.contains("Probe: no method 'Nope' to invoke on 'O'"));
    // An unknown name is logged and queues nothing. The repeating Ping was cancelled and the
    // single Add has already run, so no call of any name is pending.
    EXPECT_FALSE(p.isInvoking());
}

TEST_F(Scheduling, DelayedCallsOfADestroyedComponentAreDropped) {
    auto& o = world.createObject("O");
    Probe& p = addProbe(o, j, "p");
    p.invoke("Ping", 0.1f);
    world.destroy(o);
    world.step(0.5);
    // The component has gone with its object by now, so the check reads the journal and not
    // p.pings.
    EXPECT_EQ(std::count(j.begin(), j.end(), "p.Ping"), 0);
}

TEST_F(Scheduling, ManyPendingCallsDueInOrder) {
    Probe& p = addProbe(world.createObject("O"), j, "p");
    for (int i = 0; i < 1000; ++i) {
        // Delays shrink from 10 s for the first call queued to 0.01 s for the last, so queue order
        // is the reverse of due order. Ping takes the odd hundredths, 0.01 to 9.99: 250 of them
        // are due by 5 s and all 500 by 11 s.
        p.invoke(i % 2 ? "Ping" : "Add", 0.01f * static_cast<float>(1000 - i));
    }
    world.step(5.0);
    EXPECT_EQ(p.pings, 250);
    world.step(6.0);
    EXPECT_EQ(p.pings, 500);
}

TEST_F(Scheduling, RoutineRunsSynchronouslyToItsFirstWait) {
    Runner& r = runner("r");
    r.startRoutine(r.Steps());
    EXPECT_THAT(j, ElementsAre("r.begin"));
    world.step(0.9);
    EXPECT_THAT(j, ElementsAre("r.begin"));
    // Goes frame by frame to stop right where the wait ends; the 2 s limit ends the loop if it
    // never does.
    while (j.size() < 2 && world.time().time() < 2.0) {
        world.frame();
    }
    EXPECT_THAT(j, ElementsAre("r.begin", "r.after1s"));
    // A wait can end only on a frame, so it may be late by up to one frame of 1/60 s, plus a
    // little for rounding.
    EXPECT_NEAR(world.time().time(), 1.0, 1.0 / 60.0 + 1e-6);
    world.frame();
    EXPECT_THAT(j, ElementsAre("r.begin", "r.after1s", "r.nextFrame"));
    EXPECT_EQ(world.routines().count(), 0u);
}

TEST_F(Scheduling, RoutinesStopWhenTheObjectIsHiddenNotWhenTheComponentIsDisabled) {
    Runner& r = runner("r");
    r.startRoutine("Loop");
    world.frame();
    r.setEnabled(false);
    world.frame();
    // One tick came inside startRoutine and one in each of the two frames, the second with the
    // component already disabled.
    EXPECT_EQ(std::count(j.begin(), j.end(), "r.tick"), 3);
    r.gameObject().setActive(false);
    world.stepFrames(3);
    EXPECT_EQ(std::count(j.begin(), j.end(), "r.tick"), 3);
    r.gameObject().setActive(true);
    world.stepFrames(3);
    EXPECT_EQ(std::count(j.begin(), j.end(), "r.tick"), 3); // hidden ends it for good

    r.gameObject().setActive(false);
    // On a hidden object the start is refused: the handle tests false and the reason is logged.
    EXPECT_FALSE(r.startRoutine("Loop"));
    EXPECT_TRUE(log.containsPart("routine 'Loop' not started"));
}

TEST_F(Scheduling, RoutinesDueTogetherResumeInStartOrder) {
    // Started as b then a, so the expected order cannot come from sorting by name.
    Runner& b = runner("b");
    Runner& a = runner("a");
    b.startRoutine(b.Steps());
    a.startRoutine(a.Steps());
    world.step(1.01);
    world.frame();
    EXPECT_THAT(j, ElementsAre("b.begin", "a.begin", "b.after1s", "a.after1s", "b.nextFrame", "a.nextFrame"));
}

TEST_F(Scheduling, ScaledWaitsHoldAtTimeScaleZeroRealWaitsDoNot) {
    Runner& r = runner("r");
    r.startRoutine(r.ScaledWait());
    r.startRoutine(r.RealWait());
    world.time().setTimeScale(0.f);
    world.step(1.0);
    EXPECT_THAT(j, ElementsAre("r.real"));
}

// The UTC clock is the world's real time from a fixed date: a paused game still moves it, the host's does
// not.
TEST_F(Scheduling, TheUtcClockRunsOnRealTimeFromAFixedDate) {
    using namespace std::chrono_literals;
    EXPECT_EQ(world.time().utcNow(), eng::Time::kStartDate);
    world.time().setTimeScale(0.f);
    world.step(10.0);
    // Both sides are rounded to whole milliseconds because unscaledTime is a floating-point count
    // of seconds.
    EXPECT_EQ(std::chrono::round<std::chrono::milliseconds>(world.time().utcNow() - eng::Time::kStartDate),
              std::chrono::milliseconds(std::lround(world.time().unscaledTime() * 1000.0)));
    EXPECT_GE(world.time().utcNow() - eng::Time::kStartDate, 10s);
    world.time().setLocalOffset(2h);
    EXPECT_EQ(world.time().localNow() - world.time().utcNow(), 2h);
}

TEST_F(Scheduling, StopByHandleAndByName) {
    Runner& r = runner("r");
    eng::RoutineHandle h = r.startRoutine(r.Loop());
    r.startRoutine("Loop");
    EXPECT_TRUE(r.isRoutineRunning(h));
    r.stopRoutine(h);
    EXPECT_FALSE(r.isRoutineRunning(h));
    // Only the routine behind the handle ended; the one started by name still runs the same
    // method.
    EXPECT_EQ(world.routines().count(), 1u);
    r.stopRoutine("Loop");
    EXPECT_EQ(world.routines().count(), 0u);
}

TEST_F(Scheduling, ARoutineThatHidesItsOwnObjectEndsCleanly) {
    Runner& r = runner("r");
    // The routine reads r through the lambda's capture after it resumes, so the lambda must
    // outlive it. A named local does; a temporary would be gone after the start statement.
    auto self = [&r]() -> eng::Routine {
        co_await eng::nextFrame();
        r.gameObject().setActive(false);
        r.j->push_back("after-hide"); // runs on: the stop takes effect at the wait
        co_await eng::nextFrame();
        r.j->push_back("never");
    };
    r.startRoutine(self());
    world.stepFrames(3);
    EXPECT_THAT(j, ElementsAre("after-hide"));
}

TEST_F(Scheduling, FixedStepsRunAtTheFixedRateOfScaledTime) {
    Fixed& f = world.createObject("F").addComponent<Fixed>();
    world.step(1.0);
    // 50 steps in one second make a fixed step of 0.02 s. At half scale the next real second holds
    // 0.5 s of scaled time, 25 steps more, and at scale zero none are added.
    EXPECT_EQ(f.steps, 50);
    world.time().setTimeScale(0.5f);
    world.step(1.0);
    EXPECT_EQ(f.steps, 75);
    world.time().setTimeScale(0.f);
    world.step(1.0);
    EXPECT_EQ(f.steps, 75);
}

} // namespace

namespace {

// Counts its passes; may make another system from inside one.
struct CountingSystem : eng::Subsystem {
    explicit CountingSystem(eng::World& w) : world(w) {}
    eng::World& world;
    int passes = 0;
    bool spawn = false;
    // Defined further down, since its body needs LateSystem to be complete.
    void afterUpdate() override;
};
struct LateSystem : eng::Subsystem {
    explicit LateSystem(eng::World&) {}
    int passes = 0;
    void afterUpdate() override { ++passes; }
};
void CountingSystem::afterUpdate() {
    ++passes;
    if (spawn) {
        world.system<LateSystem>();
    }
}

TEST_F(Scheduling, ASystemMadeDuringAPassJoinsFromTheNextFrame) {
    auto& counting = world.system<CountingSystem>();
    counting.spawn = true;
    world.frame();
    auto* late = world.findSystem<LateSystem>();
    ASSERT_NE(late, nullptr);
    // The new system exists at once but sits out the frame that made it, so it stays one pass
    // behind: 1 against 2 after the second frame.
    EXPECT_EQ(late->passes, 0);
    world.frame();
    EXPECT_EQ(late->passes, 1);
    EXPECT_EQ(counting.passes, 2);
}

} // namespace
