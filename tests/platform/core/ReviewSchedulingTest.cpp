/*
 * Checks that a wait condition outlives its own call even when that call hides the object whose
 * routine waits on it, and that World::current() names a live world when the older of two worlds
 * ends first.
 */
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

using ReviewScheduling = WorldTest;

TEST_F(ReviewScheduling, AWaitConditionThatHidesItsObjectIsNotFreedWhileItRuns) {
    auto& w = world.createObject("W").addComponent<Waiter>();
    auto token = std::make_shared<int>(0);
    g_conditionToken = token;
    g_conditionFreedWhileRunning = false;
    auto routine = [](Waiter& self, std::shared_ptr<int> tok) -> eng::Routine {
        co_await eng::waitUntil([&self, tok = std::move(tok)] {
            ++g_conditionRuns;
            self.gameObject().setActive(false); // e.g. "give up and hide" on a time-out
            g_conditionFreedWhileRunning = g_conditionToken.expired();
            return false;
        });
    };
    // The token is moved in, so the test body keeps no owner and the weak pointer can expire as
    // soon as the condition is freed.
    w.startRoutine(routine(w, std::move(token)));
    world.frame();
    ASSERT_EQ(g_conditionRuns, 1);
    EXPECT_FALSE(g_conditionFreedWhileRunning) << "the wait condition was destroyed while it was running";
    // The condition returned false, so it is the hiding that ended the routine.
    EXPECT_EQ(world.routines().count(), 0u);
}

TEST_F(ReviewScheduling, CurrentWorldIsALiveWorldWhateverOrderWorldsEndIn) {
    auto older = std::make_unique<eng::World>();
    auto newer = std::make_unique<eng::World>();
    // Kept only to compare addresses; it is not dereferenced after the reset.
    eng::World* olderAt = older.get();
    older.reset();
    EXPECT_EQ(eng::World::current(), newer.get());
    newer.reset();
    EXPECT_NE(eng::World::current(), olderAt) << "current() points at a destroyed world";
    EXPECT_EQ(eng::World::current(), &world);
}

} // namespace
