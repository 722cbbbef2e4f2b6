// The hider walker on a floor built in code: it walks its waypoints, waits at each, loops or stops, keeps the
// animator's speed while waiting and restarts when enabled again.
#include "hideseek/SimpleHiderAI.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "tests/hideseek/WalkableFloor.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <vector>

namespace {

class HiderWalker : public testing_support::WorldTest {
protected:
    HiderWalker() { hideseek_test::walkableFloor(world, 40.f); }
    // A walker built hidden with its route, then shown.
    SimpleHiderAI& walker(const std::vector<glm::vec3>& route, bool loop) {
        eng::GameObject& obj = world.createObject("Hider");
        obj.setActive(false);
        agent = &obj.addComponent<eng::NavAgent>();
        agent->speed = 4.f;
        auto controller = std::make_shared<eng::AnimatorController>("Hider");
        controller->addFloat("Speed");
        controller->addLayer("Base Layer");
        controller->addState("Move", 1.f, true);
        animator = &obj.addComponent<eng::Animator>();
        animator->setController(controller);
        auto& w = obj.addComponent<SimpleHiderAI>();
        w.loop = loop;
        w.animator = animator;
        for (std::size_t i = 0; i < route.size(); ++i) {
            eng::GameObject& p = world.createObject("Point");
            p.transform().setPosition(route[i]);
            w.waypoints.emplace_back(&p);
        }
        obj.setActive(true);
        return w;
    }
    glm::vec3 at() const { return agent->transform().position(); }
    // Frames until the walker stops moving (arrives) or `seconds` pass.
    bool runUntilWaiting(SimpleHiderAI& w, double seconds) {
        const double end = world.time().time() + seconds;
        while (world.time().time() < end) {
            world.stepFrames(1);
            if (!w._moving) {
                return true;
            }
        }
        return false;
    }

    eng::NavAgent* agent = nullptr;
    eng::Animator* animator = nullptr;
};

TEST_F(HiderWalker, WithoutWaypointsItNeverMoves) {
    auto& w = walker({}, true);
    world.step(2.0);
    EXPECT_FALSE(w._moving);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(at().x, 0.f);
    EXPECT_EQ(at().z, 0.f);
}

TEST_F(HiderWalker, OneLoopedPointIsVisitedAgainAfterEachWait) {
    auto& w = walker({{4.f, 0.f, 0.f}}, true);
    ASSERT_TRUE(runUntilWaiting(w, 3.0));
    const double arrived = world.time().time();
    // Arrival is accepted near the point, not exactly on it, hence the 0.3 m.
    EXPECT_LT(glm::distance(at(), glm::vec3(4.f, 0.f, 0.f)), 0.3f);
    EXPECT_EQ(w._index, 0);
    // Sent again after 1 s; already there, it waits again at once.
    std::vector<double> waits;
    // The waits end near 1.017, 2.033 and 3.05 s after the first arrival. A fourth would come near
    // 4.07 s, outside the 3.5 s window, so exactly three are expected.
    for (double t = world.time().time(); t < arrived + 3.5; t = world.time().time()) {
        const bool before = w._moving;
        world.stepFrames(1);
        // A fall of `_moving` from true to false within one frame marks an arrival; looking at the
        // flag alone would count each waiting frame.
        if (before && !w._moving) {
            waits.push_back(world.time().time() - arrived);
        }
    }
    ASSERT_EQ(waits.size(), 3u);
    for (std::size_t i = 0; i < waits.size(); ++i) {
        // The wait, then one frame to notice the arrival again.
        EXPECT_NEAR(waits[i], (1.0 + 1.0 / 60.0) * static_cast<double>(i + 1), 0.02) << i;
    }
}

TEST_F(HiderWalker, WithoutLoopItStopsPastTheLastPointUntilEnabledAgain) {
    auto& w = walker({{3.f, 0.f, 0.f}, {3.f, 0.f, 3.f}}, false);
    ASSERT_TRUE(runUntilWaiting(w, 3.0));
    // The extra 0.05 s covers the frames around the 1 s wait. The next point is 3 m off, so the
    // walker cannot have reached it yet.
    world.step(1.05);
    EXPECT_TRUE(w._moving);
    EXPECT_EQ(w._index, 1);
    ASSERT_TRUE(runUntilWaiting(w, 3.0));
    world.step(1.05);
    // After the last point the index moves on to 2, the size of the route, and stays there as the
    // mark of a finished walk.
    EXPECT_EQ(w._index, 2) << "the count";
    EXPECT_FALSE(w._moving);
    const glm::vec3 end = at();
    world.step(3.0);
    EXPECT_EQ(at(), end);

    // Enabling resets the index within the call, before a frame runs. The walker is not moved
    // back: it walks from the last point to the first.
    w.gameObject().setActive(false);
    w.gameObject().setActive(true);
    EXPECT_EQ(w._index, 0);
    EXPECT_TRUE(w._moving);
    ASSERT_TRUE(runUntilWaiting(w, 5.0));
    EXPECT_LT(glm::distance(at(), glm::vec3(3.f, 0.f, 0.f)), 0.3f);
}

TEST_F(HiderWalker, TheSpeedIsKeptWhileWaitingAndOneWaitRunsPerArrival) {
    auto& w = walker({{5.f, 0.f, 0.f}, {5.f, 0.f, 5.f}}, true);
    // At 4 m/s it covers at most 2 m in this time, so it is still on its 5 m leg.
    world.step(0.5);
    EXPECT_GT(animator->getFloat("Speed"), 1.f);
    ASSERT_TRUE(runUntilWaiting(w, 3.0));
    const float kept = animator->getFloat("Speed");
    // At 0.9 s the 1 s wait is still running, and 0.2 s later it is over. A second wait for the
    // same arrival would advance the index twice, back to 0 in this loop of two points.
    world.step(0.9);
    EXPECT_EQ(animator->getFloat("Speed"), kept);
    EXPECT_EQ(w._index, 0);
    world.step(0.2);
    EXPECT_EQ(w._index, 1) << "one wait moved it on by one";
    EXPECT_TRUE(w._moving);
}

// Facing +z and sent along +x, the walker turns each frame by frame time x 10 of what is left: the agent's
// own turning is off, so only the walker's rule moves its heading.
TEST_F(HiderWalker, ItTurnsTowardItsTravelByTenTimesTheFrameTime) {
    auto& w = walker({{8.f, 0.f, 0.f}}, false);
    agent->updateRotation = false;
    const auto yaw = [&] {
        const glm::vec3 f = w.transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    };
    world.stepFrames(1); // the agent sets out after the first frame's pass: nothing to turn toward yet
    EXPECT_NEAR(yaw(), 0.f, 1e-3f);
    float expected = 0.f;
    for (int frame = 0; frame < 4; ++frame) {
        world.stepFrames(1);
        expected += (90.f - expected) * (10.f / 60.f);
        EXPECT_NEAR(yaw(), expected, 0.2f) << "frame " << frame;
    }
}

} // namespace
