#include "platform/time/RoutineScheduler.h"
#include "tests/platform/core/Probe.h"

#include <gmock/gmock.h>

#include <memory>

using testing_support::WorldTest;

namespace {

class Waiter : public eng::Component {
    ENG_CLASS(Waiter, eng::Component)
};

// Read by the wait condition through statics, never through its own captures once it may be gone.
std::weak_ptr<int> g_conditionToken;
bool g_conditionFreedWhileRunning = false;
int g_conditionRuns = 0;

using SchedulingLifetime = WorldTest;

TEST_F(SchedulingLifetime, AWaitConditionThatHidesItsObjectIsNotFreedWhileItRuns) {
    auto& w = world.createObject("W").addComponent<Waiter>();
    auto token = std::make_shared<int>(0);
    g_conditionToken = token;
    g_conditionFreedWhileRunning = false;
    g_conditionRuns = 0;
    auto routine = [](Waiter& self, std::shared_ptr<int> tok) -> eng::Routine {
        // Named first: an inline temporary here would meet the compiler fault of the next test.
        auto giveUp = [&self, tok] {
            ++g_conditionRuns;
            self.gameObject().setActive(false); // e.g. "time out and hide"
            g_conditionFreedWhileRunning = g_conditionToken.use_count() <= 0;
            return false;
        };
        co_await eng::waitUntil(giveUp);
    };
    w.startRoutine(routine(w, std::move(token)));
    world.frame();
    ASSERT_EQ(g_conditionRuns, 1);
    EXPECT_FALSE(g_conditionFreedWhileRunning) << "the wait condition was destroyed while it was running";
    EXPECT_EQ(world.routines().count(), 0u);
}

// A named wait condition that holds a handle by value releases it once (temporaries that own data are refused
// at compile time, as g++ 12 destroys those twice).
TEST_F(SchedulingLifetime, ANamedWaitConditionHoldingAHandleReleasesItOnce) {
    auto& w = world.createObject("W").addComponent<Waiter>();
    eng::Ref<Waiter> held(&w);
    world.frame(); // the start queue lets go of its handle
    const std::uint32_t before = held.anchor()->refs;
    auto routine = [](Waiter& self) -> eng::Routine {
        auto alive = [r = eng::Ref<Waiter>(&self)] { return r.alive(); };
        co_await eng::waitUntil(alive);
    };
    w.startRoutine(routine(w));
    world.frame();
    ASSERT_EQ(world.routines().count(), 0u);
    EXPECT_EQ(held.anchor()->refs, before) << "a handle captured by the wait condition was released twice";
}

TEST_F(SchedulingLifetime, CurrentWorldIsALiveWorldWhateverOrderWorldsEndIn) {
    auto older = std::make_unique<eng::World>();
    auto newer = std::make_unique<eng::World>();
    eng::World* olderAt = older.get();
    older.reset();
    EXPECT_EQ(eng::World::current(), newer.get());
    newer.reset();
    EXPECT_NE(eng::World::current(), olderAt) << "current() points at a destroyed world";
    EXPECT_EQ(eng::World::current(), &world);
}

} // namespace
