#include "platform/time/Routine.h"
#include "platform/time/RoutineScheduler.h"
#include "tests/platform/core/Probe.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>

using testing::ElementsAre;
using testing_support::Journal;
using testing_support::WorldTest;

namespace {

enum class Wait { NextFrame, ZeroSeconds, ZeroRealSeconds, UntilTrue };

// Journals "<frame>" each time it passes one of its waits. The journal is a parameter, so the routine's frame
// owns it and never reaches back into its component.
eng::Routine ticker(Journal* j, const eng::World* world, Wait kind) {
    const auto alwaysTrue = [] { return true; };
    for (;;) {
        switch (kind) {
        case Wait::NextFrame:
            co_await eng::nextFrame();
            break;
        case Wait::ZeroSeconds:
            co_await eng::waitSeconds(0.0);
            break;
        case Wait::ZeroRealSeconds:
            co_await eng::waitRealSeconds(0.0);
            break;
        case Wait::UntilTrue:
            co_await eng::waitUntil(alwaysTrue);
            break;
        }
        j->push_back(std::to_string(world->time().frameCount()));
    }
}

// Starts a ticker from inside its every-frame step, once.
class Starter : public eng::Component {
    ENG_CLASS(Starter, eng::Component)
    Journal* j = nullptr;
    Wait kind = Wait::NextFrame;
    bool startInUpdate = true;
    eng::RoutineHandle handle;
    void update() override {
        if (startInUpdate && !handle) {
            handle = startRoutine(ticker(j, &world(), kind));
            j->push_back("started in " + std::to_string(world().time().frameCount()));
        }
    }
};

class SchedulingRules : public WorldTest, public testing::WithParamInterface<Wait> {
protected:
    Starter& starter(bool inUpdate) {
        auto& s = world.createObject("S").addComponent<Starter>();
        s.j = &j;
        s.kind = GetParam();
        s.startInUpdate = inUpdate;
        return s;
    }
};

TEST_P(SchedulingRules, ARoutineStartedInsideUpdateWaitsForTheNextFrame) {
    starter(true);
    world.stepFrames(3);
    EXPECT_THAT(j, ElementsAre("started in 1", "2", "3"));
}

TEST_P(SchedulingRules, ADestroyedComponentsRoutinesNeverResume) {
    Starter& s = starter(false);
    const eng::RoutineHandle h = s.startRoutine(ticker(&j, &world, GetParam()));
    world.frame();
    ASSERT_THAT(j, ElementsAre("1"));
    // Destroying the component, not its object: the object stays active, so only the destroy stops it.
    world.destroy(s);
    world.frame(); // its steps still run to the end of this frame
    j.clear();
    world.stepFrames(3);
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(world.routines().running(h));
}

INSTANTIATE_TEST_SUITE_P(Waits, SchedulingRules,
                         testing::Values(Wait::NextFrame, Wait::ZeroSeconds, Wait::ZeroRealSeconds,
                                         Wait::UntilTrue),
                         [](const testing::TestParamInfo<Wait>& p) {
                             switch (p.param) {
                             case Wait::NextFrame:
                                 return std::string("NextFrame");
                             case Wait::ZeroSeconds:
                                 return std::string("ZeroSeconds");
                             case Wait::ZeroRealSeconds:
                                 return std::string("ZeroRealSeconds");
                             case Wait::UntilTrue:
                                 return std::string("UntilTrue");
                             }
                             return std::string("Unknown");
                         });

class DelayedCalls : public WorldTest {};

TEST_F(DelayedCalls, ACallAlreadyDueIsHeldWhileTheTimeScaleIsZero) {
    Probe& p = addProbe(world.createObject("O"), j, "p");
    p.invoke("Ping", 0.f); // due at once
    world.time().setTimeScale(0.f);
    world.stepFrames(5);
    EXPECT_EQ(p.pings, 0);

    // One that comes due in the frame whose every-frame step stops time.
    world.time().setTimeScale(1.f);
    world.frame();
    ASSERT_EQ(p.pings, 1);
    p.invoke("Ping", 0.01f);
    p.onUpdateFn = [this](Probe&) { world.time().setTimeScale(0.f); };
    world.stepFrames(5);
    EXPECT_EQ(p.pings, 1);
    p.onUpdateFn = nullptr;
    world.time().setTimeScale(1.f);
    world.frame();
    EXPECT_EQ(p.pings, 2);
}

} // namespace
