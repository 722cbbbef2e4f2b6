/*
 * Walks agents over small scenes and checks where they stand, how fast they go and what they
 * report about their path. A fixture loads the scene, a test places an agent, gives it a
 * destination and advances the world, so a reading belongs to the frames run before it. The loops
 * count sixty frames as one second. The later tests cover several agents keeping apart, and an
 * object whose rigid body the agent takes over and hands back.
 */
#include "tests/platform/nav/NavScene.h"

#include "platform/math/Mathf.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <vector>

using eng::NavAgent;

namespace {

// The wall stands across x = 0 from z = -6 to z = 6. Tests that need an undisturbed straight walk
// run at z = 8 or z = -8, where the line from x = -5 to x = 5 passes its end; those that need a
// detour start level with the wall.
class NavAgents : public NavScene {
protected:
    void SetUp() override {
        load("Walled", [](eng::World& w) {
            floor(w);
            wall(w);
        });
    }
};

// Records where its agent stands in the every-frame pass and in the late pass of each frame.
class Watcher : public eng::Component {
    ENG_CLASS(Watcher, eng::Component)
    std::vector<float> early, late;
    std::function<void()> onFirstUpdate;
    void update() override {
        if (onFirstUpdate) {
            // The member is emptied before the call, so the next frame skips this branch. The
            // function runs ahead of the reading below, which would therefore show an agent that
            // moved at once.
            std::exchange(onFirstUpdate, nullptr)();
        }
        early.push_back(transform().position().x);
    }
    void lateUpdate() override { late.push_back(transform().position().x); }
};

// Leaves height out, because the mesh may lie a little above or below the floor; the tests allow
// it 0.2.
float flatDistance(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

TEST_F(NavAgents, TheAgentWalksAroundTheWallAndStopsAtTheStoppingDistanceWithThePathKept) {
    NavAgent& a = agent({-5.f, 0.f, 0.f});
    a.stoppingDistance = 1.5f;
    a.speed = 6.f;
    const glm::vec3 goal(5.f, 0.f, 0.f);
    ASSERT_TRUE(a.setDestination(goal));
    // Planned inside the call: no frame has run.
    EXPECT_TRUE(a.hasPath());
    // The straight line from x = -5 to x = 5 measures 10, so a longer remaining distance shows
    // that the plan already bends around the wall.
    EXPECT_GT(a.remainingDistance(), 10.f);
    EXPECT_NEAR(flatDistance(a.destination(), goal), 0.f, 0.05f);

    // Holds the deepest intrusion seen. An agent at x = 0.85 level with the wall gives 0.9 - 0.85
    // = 0.05 and fails the check after the loop, while one at x = 1 gives -0.1 and leaves the zero
    // in place.
    float worst = 0.f;
    // Twelve seconds. The way round is about 16.4 long, under three seconds at speed 6, so the
    // frames left over check that the agent stays at rest once it has arrived.
    for (int i = 0; i < 60 * 12; ++i) {
        world.frame();
        const glm::vec3 p = a.transform().position();
        // Never inside the wall or its clearance (half width 0.5 plus the radius 0.5, less a voxel).
        if (std::abs(p.z) < 6.f) {
            worst = std::max(worst, 0.9f - std::abs(p.x));
        }
        EXPECT_LE(eng::math::magnitude(a.velocity()), a.speed + 1e-3f);
    }
    EXPECT_LE(worst, 0.f);
    EXPECT_TRUE(a.hasPath());
    // The walk ends short of the goal by the stopping distance, and the part not walked still
    // counts as remaining. Code that waits for zero here would wait forever; it has to compare
    // with stoppingDistance.
    EXPECT_NEAR(a.remainingDistance(), 1.5f, 0.01f);
    EXPECT_NEAR(flatDistance(a.transform().position(), goal), 1.5f, 0.1f);
    EXPECT_EQ(a.velocity(), glm::vec3(0.f));
    EXPECT_EQ(a.desiredVelocity(), glm::vec3(0.f));
}

TEST_F(NavAgents, AnAgentSpeedsUpAtItsAccelerationAndKeepsToItsSpeed) {
    NavAgent& a = agent({-5.f, 0.f, 8.f});
    // At an acceleration of 6 the agent needs 2 / 6 of a second, about twenty frames, to reach
    // speed 2. The first frame thus catches it while it speeds up, and the second that follows
    // completes this with the goal still far off.
    a.speed = 2.f;
    a.acceleration = 6.f;
    ASSERT_TRUE(a.setDestination({5.f, 0.f, 8.f}));
    world.frame();
    const float dt = world.time().deltaTime();
    EXPECT_NEAR(eng::math::magnitude(a.velocity()), 6.f * dt, 1e-3f);
    EXPECT_NEAR(a.desiredVelocity().x, 2.f, 1e-3f);
    world.step(1.0);
    EXPECT_NEAR(a.velocity().x, 2.f, 1e-3f);
    EXPECT_NEAR(a.velocity().z, 0.f, 1e-3f);
}

TEST_F(NavAgents, AgentsMoveAfterTheEveryFramePassByTheScaledFrameTime) {
    NavAgent& a = agent({-5.f, 0.f, 8.f});
    a.acceleration = 1000.f; // full speed at once
    auto& w = a.gameObject().addComponent<Watcher>();
    // Given from inside update, the destination exists only from the middle of the frame on. That
    // the agent has moved by the late pass of this same frame shows that agents are advanced
    // between the two passes.
    w.onFirstUpdate = [&] { a.setDestination({5.f, 0.f, 8.f}); };
    world.frame();
    ASSERT_EQ(w.early.size(), 1u);
    ASSERT_EQ(w.late.size(), 1u);
    const float dt = world.time().deltaTime();
    EXPECT_NEAR(w.early[0], -5.f, 1e-4f);
    EXPECT_NEAR(w.late[0], -5.f + a.speed * dt, 1e-3f);

    // The expected step is worked out from the unscaled time and the factor 0.5, so a frame that
    // ignored the time scale would come out twice as long and fail.
    world.time().setTimeScale(0.5f);
    const float before = a.transform().position().x;
    world.frame();
    EXPECT_NEAR(a.transform().position().x - before, a.speed * world.time().unscaledDeltaTime() * 0.5f,
                1e-3f);
}

TEST_F(NavAgents, AtTimeScaleZeroTheAgentStandsStillAndGoesOnAfterwards) {
    NavAgent& a = agent({-5.f, 0.f, 8.f});
    ASSERT_TRUE(a.setDestination({5.f, 0.f, 8.f}));
    world.step(0.5);
    // Compared exactly after the pause: a frame of zero length must not nudge the agent, and a
    // division by its duration that spoiled the position with NaN would fail as well.
    const glm::vec3 held = a.transform().position();
    const float left = a.remainingDistance();
    world.time().setTimeScale(0.f);
    world.step(2.0);
    EXPECT_EQ(a.transform().position(), held);
    EXPECT_FLOAT_EQ(a.remainingDistance(), left);
    EXPECT_TRUE(a.hasPath());
    world.time().setTimeScale(1.f);
    world.step(0.5);
    EXPECT_GT(a.transform().position().x, held.x + 0.5f);
}

TEST_F(NavAgents, AStoppedAgentKeepsItsPathAndStandsUntilReleased) {
    NavAgent& a = agent({-5.f, 0.f, 8.f});
    ASSERT_TRUE(a.setDestination({5.f, 0.f, 8.f}));
    world.step(0.5);
    a.setStopped(true);
    EXPECT_TRUE(a.isStopped());
    const glm::vec3 held = a.transform().position();
    world.step(1.0);
    EXPECT_EQ(a.transform().position(), held);
    EXPECT_EQ(a.velocity(), glm::vec3(0.f));
    EXPECT_TRUE(a.hasPath());
    EXPECT_GT(a.remainingDistance(), 5.f);
    // A destination given while stopped is planned but not walked.
    ASSERT_TRUE(a.setDestination({5.f, 0.f, 7.f}));
    world.step(0.5);
    EXPECT_EQ(a.transform().position(), held);
    a.setStopped(false);
    world.step(0.5);
    EXPECT_GT(a.transform().position().x, held.x + 0.5f);
}

TEST_F(NavAgents, WarpMovesOntoTheMeshAndDropsThePath) {
    NavAgent& a = agent({-5.f, 0.f, 8.f});
    ASSERT_TRUE(a.setDestination({5.f, 0.f, 8.f}));
    // The target lies 0.3 above the floor on purpose: x and z are kept as asked while the height
    // comes from the mesh. The half second run afterwards would carry the agent off if the old
    // path were still followed.
    ASSERT_TRUE(a.warp({3.f, 0.3f, -4.f}));
    EXPECT_NEAR(a.transform().position().x, 3.f, 1e-3f);
    EXPECT_NEAR(a.transform().position().y, 0.f, 0.2f);
    EXPECT_NEAR(a.transform().position().z, -4.f, 1e-3f);
    EXPECT_FALSE(a.hasPath());
    EXPECT_EQ(a.remainingDistance(), 0.f);
    world.step(0.5);
    EXPECT_NEAR(a.transform().position().x, 3.f, 1e-3f);

    log.clear();
    EXPECT_FALSE(a.warp({40.f, 0.f, 0.f}));
    EXPECT_TRUE(log.containsPart("no navigation mesh near (40.00, 0.00, 0.00); warp ignored"));
    EXPECT_NEAR(a.transform().position().x, 3.f, 1e-3f);
    EXPECT_TRUE(a.isOnNavMesh());
}

TEST_F(NavAgents, ResetPathStopsTheAgentWithNoDistanceLeft) {
    NavAgent& a = agent({-5.f, 0.f, 8.f});
    EXPECT_EQ(a.remainingDistance(), 0.f); // no path yet
    ASSERT_TRUE(a.setDestination({5.f, 0.f, 8.f}));
    world.step(0.5);
    a.resetPath();
    EXPECT_FALSE(a.hasPath());
    // With no path the remaining distance reads 0, the same as on arrival, so callers need hasPath
    // or the path status to tell the two apart.
    EXPECT_EQ(a.remainingDistance(), 0.f);
    const glm::vec3 held = a.transform().position();
    world.step(0.5);
    EXPECT_EQ(a.transform().position(), held);
}

TEST_F(NavAgents, AnAgentOffTheMeshIsLoggedAndRefusesDestinations) {
    NavAgent& a = agent({40.f, 0.f, 40.f}, "Stray");
    EXPECT_FALSE(a.isOnNavMesh());
    world.frame();
    world.frame();
    EXPECT_EQ(
        log.countOf("NavAgent 'Stray': no navigation mesh near (40.00, 0.00, 40.00); the agent stays off "
                    "the mesh"),
        1u);
    EXPECT_FALSE(a.setDestination({0.f, 0.f, 0.f}));
    EXPECT_TRUE(log.containsPart("NavAgent 'Stray': not on a navigation mesh"));
    EXPECT_EQ(a.transform().position(), glm::vec3(40.f, 0.f, 40.f));
    // Moved onto the floor by other code, it finds the mesh again.
    a.transform().setPosition({0.f, 0.f, 8.f});
    // No frame has run since the move, so the question itself has to find the mesh at the new
    // position.
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_TRUE(a.setDestination({4.f, 0.f, 8.f}));
}

TEST_F(NavAgents, AnUnreachableDestinationKeepsThePartialPathToTheNearestPoint) {
    box(world, "Island", {20.f, -0.5f, 8.f}, {4.f, 1.f, 4.f}, eng::NavArea::Walkable);
    // The island joined after the scene was loaded, and the rebuild puts it into the mesh. It
    // spans x = 18 to 22 while the floor ends at x = 10, so the destination lies on the mesh, yet
    // across a gap.
    nav().rebuild();
    NavAgent& a = agent({0.f, 0.f, 8.f}, "Runner");
    ASSERT_TRUE(a.setDestination({20.f, 0.f, 8.f}));
    EXPECT_TRUE(log.containsPart("NavAgent 'Runner': destination (20.00, 0.00, 8.00) cannot be reached"));
    // destination() gives the end of the planned path, not the point asked for, and so tells where
    // the agent will really stop.
    EXPECT_NEAR(a.destination().x, 9.42f, 0.1f); // the floor's edge, less the radius and up to a voxel
    world.step(5.0);
    EXPECT_NEAR(a.transform().position().x, a.destination().x, 1e-3f);
    EXPECT_TRUE(a.hasPath());
    EXPECT_NEAR(a.remainingDistance(), 0.f, 1e-3f);
    // Asked again and again (a chase), it is logged once.
    a.setDestination({20.f, 0.f, 8.f});
    a.setDestination({20.f, 0.f, 8.5f});
    const auto warned =
        std::count_if(log.lines().begin(), log.lines().end(), [](const eng::LogCapture::Line& l) {
            return l.text.find("cannot be reached") != std::string::npos;
        });
    EXPECT_EQ(warned, 1);
}

// A brain tells "arrived" from "stopped at the nearest point" by the status, which holds after the walk.
TEST_F(NavAgents, ThePathStatusTellsAnArrivalFromTheNearestPointAndNoPath) {
    box(world, "Island", {20.f, -0.5f, 8.f}, {4.f, 1.f, 4.f}, eng::NavArea::Walkable);
    nav().rebuild();
    NavAgent& a = agent({0.f, 0.f, 8.f});
    EXPECT_EQ(a.pathStatus(), eng::NavPathStatus::Invalid); // nothing asked yet
    ASSERT_TRUE(a.setDestination({5.f, 0.f, 8.f}));
    EXPECT_EQ(a.pathStatus(), eng::NavPathStatus::Complete);
    world.step(3.0);
    EXPECT_EQ(a.pathStatus(), eng::NavPathStatus::Complete);
    ASSERT_TRUE(a.setDestination({20.f, 0.f, 8.f}));
    EXPECT_EQ(a.pathStatus(), eng::NavPathStatus::Partial);
    world.step(3.0);
    // Nothing remains to walk here, just as after a full arrival; the status is what separates the
    // two.
    EXPECT_NEAR(a.remainingDistance(), 0.f, 1e-3f);
    EXPECT_EQ(a.pathStatus(), eng::NavPathStatus::Partial);
    // A refused destination keeps the path and its status.
    EXPECT_FALSE(a.setDestination({0.f, 40.f, 0.f}));
    EXPECT_EQ(a.pathStatus(), eng::NavPathStatus::Partial);
    ASSERT_TRUE(a.setDestination({-5.f, 0.f, 8.f}));
    a.resetPath();
    EXPECT_EQ(a.pathStatus(), eng::NavPathStatus::Invalid);
    ASSERT_TRUE(a.setDestination({-5.f, 0.f, 8.f}));
    ASSERT_TRUE(a.warp({3.f, 0.f, -4.f}));
    EXPECT_EQ(a.pathStatus(), eng::NavPathStatus::Invalid);
}

TEST_F(NavAgents, ADestinationFarFromTheMeshIsRefusedAndThePathKept) {
    NavAgent& a = agent({-5.f, 0.f, 8.f});
    ASSERT_TRUE(a.setDestination({5.f, 0.f, 8.f}));
    const glm::vec3 end = a.destination();
    EXPECT_FALSE(a.setDestination({0.f, 40.f, 0.f}));
    EXPECT_TRUE(log.containsPart("no navigation mesh near the destination"));
    // NaN compares false with every number, so a plain "farther than the limit" check would let it
    // through. The exact equality at the end shows that none of the refused calls touched the
    // plan.
    EXPECT_FALSE(a.setDestination({std::nanf(""), 0.f, 0.f}));
    EXPECT_FALSE(a.warp({0.f, eng::math::Infinity, 0.f}));
    EXPECT_TRUE(a.hasPath());
    EXPECT_EQ(a.destination(), end);
}

TEST_F(NavAgents, ADisabledAgentTakesNoDestinationAndLosesItsPath) {
    NavAgent& a = agent({-5.f, 0.f, 8.f}, "Sleeper");
    ASSERT_TRUE(a.setDestination({5.f, 0.f, 8.f}));
    world.step(0.25);
    a.setEnabled(false);
    EXPECT_FALSE(a.hasPath());
    EXPECT_FALSE(a.isOnNavMesh());
    const glm::vec3 held = a.transform().position();
    EXPECT_FALSE(a.setDestination({5.f, 0.f, 8.f}));
    EXPECT_TRUE(log.containsPart("NavAgent 'Sleeper': setDestination (5.00, 0.00, 8.00) needs an active"));
    world.step(0.5);
    EXPECT_EQ(a.transform().position(), held);

    a.setEnabled(true);
    ASSERT_TRUE(a.setDestination({5.f, 0.f, 8.f}));
    world.step(0.5);
    EXPECT_GT(a.transform().position().x, held.x + 0.5f);
}

TEST_F(NavAgents, TheAgentTurnsTowardItsVelocityAtItsAngularSpeed) {
    NavAgent& a = agent({-5.f, 0.f, 8.f});
    a.angularSpeed = 90.f;
    ASSERT_TRUE(a.setDestination({5.f, 0.f, 8.f})); // along +x; it faces +z
    // One sixtieth of a second at 90 degrees per second turns the agent by 1.5 degrees. The
    // quarter turn from +z to +x takes a second, so the 1.5 seconds below finish it.
    world.frame();
    const float dt = world.time().deltaTime();
    EXPECT_NEAR(eng::math::angle(a.transform().rotation(), eng::math::identity()), 90.f * dt, 1e-2f);
    world.step(1.5);
    EXPECT_NEAR(a.transform().forward().x, 1.f, 1e-3f);

    NavAgent& b = agent({-5.f, 0.f, -8.f});
    b.updateRotation = false;
    ASSERT_TRUE(b.setDestination({5.f, 0.f, -8.f}));
    world.step(1.0);
    EXPECT_EQ(b.transform().rotation(), eng::math::identity());
}

TEST_F(NavAgents, AgentsFindTheirPlaceAgainWhenTheMeshIsRebuilt) {
    NavAgent& a = agent({-5.f, 0.f, 8.f});
    ASSERT_TRUE(a.setDestination({5.f, 0.f, 8.f}));
    world.step(0.5);
    nav().rebuild();
    world.step(6.0);
    EXPECT_NEAR(flatDistance(a.transform().position(), {5.f, 0.f, 8.f}), 0.f, 0.05f);
}

// One long frame carries the walk past the corners at the wall's end, but the move over the mesh stops at the
// wall's face: from there the corner it heads for lies straight through the wall, so it presses against the
// face. Half a second of that and it plans again from where it stands, around the wall's end.
TEST_F(NavAgents, AnAgentHeldAgainstAnEdgePlansAgainFromWhereItStandsAfterHalfASecond) {
    NavAgent& a = agent({-3.f, 0.f, -3.f});
    a.speed = 3.f;
    a.acceleration = 1000.f;
    const glm::vec3 goal(3.f, 0.f, -3.f);
    ASSERT_TRUE(a.setDestination(goal));
    const float around = a.remainingDistance();
    // Stretches one frame, normally a sixtieth of a second, to the time the walk needs less 0.2 of
    // distance. With 10 to go at speed 3 the scale would be 9.8 / 3 * 60 = 196, a single frame of
    // about 3.3 seconds. The scale has to go back to 1 before the half second is measured.
    world.time().setTimeScale((around - 0.2f) / a.speed * 60.f);
    world.frame();
    world.time().setTimeScale(1.f);
    ASSERT_NEAR(a.transform().position().x, -1.f, 0.05f) << "stopped at the wall's face";
    ASSERT_LT(a.remainingDistance(), around * 0.5f) << "its corners at the wall's end are behind it";

    // At 0.4 seconds the limit has not passed, so the path still begins at the old starting point;
    // the 0.2 seconds that follow bring the total to 0.6 and must lead to the new plan.
    world.step(0.4);
    EXPECT_NEAR(a.transform().position().x, -1.f, 0.05f);
    EXPECT_NEAR(flatDistance(a.pathCorners().front(), {-3.f, 0.f, -3.f}), 0.f, 0.05f)
        << "not yet planned again";
    world.step(0.2);
    ASSERT_TRUE(a.hasPath());
    EXPECT_NEAR(a.pathCorners().front().x, -1.f, 0.05f) << "planned from where it stood";
    // From the wall's face the goal is 4 away in a straight line, so more than 6 means a detour.
    EXPECT_GT(a.remainingDistance(), 6.f) << "around the wall's end";
    world.step(5.0);
    EXPECT_NEAR(flatDistance(a.transform().position(), goal), 0.f, 0.05f);
}

TEST_F(NavAgents, SettingTheVelocityToZeroStartsTheAgentFromRest) {
    NavAgent& a = agent({-5.f, 0.f, 8.f});
    ASSERT_TRUE(a.setDestination({5.f, 0.f, 8.f}));
    world.step(1.0);
    a.setVelocity(glm::vec3(0.f));
    EXPECT_EQ(a.velocity(), glm::vec3(0.f));
    world.frame();
    EXPECT_NEAR(eng::math::magnitude(a.velocity()), a.acceleration * world.time().deltaTime(), 1e-3f);
}

// ---------------------------------------------------------------- keeping apart

class NavCrowd : public NavScene {
protected:
    void SetUp() override {
        load("Open", [](eng::World& w) { floor(w); });
    }
    // The closest two agents come to each other, on the floor's plane.
    static float closestPair(const std::vector<NavAgent*>& agents) {
        float closest = eng::math::Infinity;
        for (std::size_t i = 0; i < agents.size(); ++i) {
            // Starting past i takes each pair once and keeps an agent from being measured against
            // itself, which would give 0. Nine agents make 36 pairs.
            for (std::size_t k = i + 1; k < agents.size(); ++k) {
                closest = std::min(closest, flatDistance(agents[i]->transform().position(),
                                                         agents[k]->transform().position()));
            }
        }
        return closest;
    }
};

// Nine walkers sent to one point gather around it, each on a place of its own, and come to rest.
TEST_F(NavCrowd, AGroupSentToOnePointGathersAroundItAndRests) {
    const glm::vec3 goal(4.f, 0.f, 0.f);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 9; ++i) {
        NavAgent& a = agent({-6.f, 0.f, -4.f + float(i)}, "Walker" + std::to_string(i));
        ASSERT_TRUE(a.setDestination(goal));
        agents.push_back(&a);
    }
    float closest = eng::math::Infinity;
    for (int f = 0; f < 60 * 10; ++f) {
        world.frame();
        closest = std::min(closest, closestPair(agents));
    }
    const float diameter = 2.f * nav().agentShape().radius;
    EXPECT_GT(closest, diameter * 0.8f); // pushed apart within the frame they meet, never through
    int onGoal = 0;
    for (NavAgent* a : agents) {
        EXPECT_EQ(a->velocity(), glm::vec3(0.f)) << a->name();
        EXPECT_TRUE(a->hasPath()) << a->name();
        EXPECT_EQ(a->pathStatus(), eng::NavPathStatus::Complete) << a->name();
        EXPECT_LT(flatDistance(a->transform().position(), goal), 4.f * diameter) << a->name();
        // Just one agent can stand on the goal itself. The others rest around it with distance
        // left over although their status is Complete, so in a crowd a remaining distance near
        // zero is no test for having finished.
        onGoal += a->remainingDistance() < 0.01f ? 1 : 0;
    }
    EXPECT_EQ(onGoal, 1);
    EXPECT_GT(closestPair(agents), diameter * 0.95f);
}

// Head on along one line: they step around each other instead of pushing forever.
TEST_F(NavCrowd, TwoAgentsWalkingHeadOnPassEachOther) {
    // Both walk exactly along z = 2, so their positions give no side to prefer, and a push
    // straight back along the line would leave them stuck.
    NavAgent& a = agent({-5.f, 0.f, 2.f}, "East");
    NavAgent& b = agent({5.f, 0.f, 2.f}, "West");
    ASSERT_TRUE(a.setDestination({5.f, 0.f, 2.f}));
    ASSERT_TRUE(b.setDestination({-5.f, 0.f, 2.f}));
    float closest = eng::math::Infinity;
    for (int f = 0; f < 60 * 8; ++f) {
        world.frame();
        closest = std::min(closest, closestPair({&a, &b}));
    }
    EXPECT_GT(closest, 2.f * nav().agentShape().radius * 0.8f);
    EXPECT_NEAR(flatDistance(a.transform().position(), {5.f, 0.f, 2.f}), 0.f, 0.05f);
    EXPECT_NEAR(flatDistance(b.transform().position(), {-5.f, 0.f, 2.f}), 0.f, 0.05f);
}

// A walker goes around an agent that stands (no path, or stopped) and does not move it.
TEST_F(NavCrowd, AStandingAgentIsWalkedAroundAndNotPushed) {
    NavAgent& idle = agent({0.f, 0.f, 0.f}, "Idle");
    NavAgent& held = agent({0.f, 0.f, 3.f}, "Held");
    ASSERT_TRUE(held.setDestination({0.f, 0.f, 6.f}));
    held.setStopped(true);
    ASSERT_TRUE(idle.isOnNavMesh());
    const glm::vec3 idleAt = idle.transform().position(), heldAt = held.transform().position();
    NavAgent& a = agent({-5.f, 0.f, 0.f}, "Walker");
    NavAgent& b = agent({-5.f, 0.f, 3.f}, "Walker2");
    ASSERT_TRUE(a.setDestination({5.f, 0.f, 0.f}));
    ASSERT_TRUE(b.setDestination({5.f, 0.f, 3.f}));
    float closest = eng::math::Infinity;
    for (int f = 0; f < 60 * 6; ++f) {
        world.frame();
        closest = std::min(closest, closestPair({&idle, &a, &held, &b}));
    }
    EXPECT_GT(closest, 2.f * nav().agentShape().radius * 0.8f);
    EXPECT_EQ(idle.transform().position(), idleAt);
    EXPECT_EQ(held.transform().position(), heldAt);
    EXPECT_NEAR(flatDistance(a.transform().position(), {5.f, 0.f, 0.f}), 0.f, 0.05f);
    EXPECT_NEAR(flatDistance(b.transform().position(), {5.f, 0.f, 3.f}), 0.f, 0.05f);
}

// Sent onto the spot where another agent stands, the walker rests beside it.
TEST_F(NavCrowd, AWalkerSentOntoAStandingAgentRestsBesideIt) {
    NavAgent& idle = agent({3.f, 0.f, 0.f}, "Idle");
    NavAgent& a = agent({-3.f, 0.f, 0.f}, "Walker");
    ASSERT_TRUE(a.setDestination({3.f, 0.f, 0.f}));
    world.step(4.0);
    EXPECT_EQ(a.velocity(), glm::vec3(0.f));
    // The goal is taken, so the walker settles with distance still left, and this must read true
    // all the same. The centres then lie one diameter apart, 1.0 for a radius of 0.5.
    EXPECT_TRUE(a.restsAtEnd());
    EXPECT_NEAR(flatDistance(a.transform().position(), idle.transform().position()),
                2.f * nav().agentShape().radius, 0.1f);
}

// ---------------------------------------------------------------- the object's rigid body

struct BodyCase {
    const char* name;
    bool kinematicBefore;
    // Tells whether the body is there when the agent is added. If not, it arrives while the agent
    // is already in place, and the agent has to take it over then.
    bool bodyAddedFirst;
};

// GoogleTest finds this through the argument's type and prints the case name when a test fails,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const BodyCase& c, std::ostream* os) {
    *os << c.name;
}

class NavBody : public NavAgents, public testing::WithParamInterface<BodyCase> {};

// While the agent drives, the body is kinematic: it gathers no fall speed and throws nothing on release. The
// agent gives it back as it found it, at rest.
TEST_P(NavBody, TheAgentDrivesTheBodyAsKinematicAndGivesItBackAtRest) {
    const BodyCase& c = GetParam();
    eng::GameObject& o = world.createObject("Carrier");
    o.transform().setPosition({-5.f, 0.f, 8.f});
    auto addBody = [&]() -> eng::Rigidbody& {
        auto& rb = o.addComponent<eng::Rigidbody>();
        rb.isKinematic = c.kinematicBefore;
        auto& shape = o.addComponent<eng::CapsuleCollider>();
        shape.center = {0.f, 1.2f, 0.f}; // clear of the floor
        shape.radius = 0.3f;
        return rb;
    };
    eng::Rigidbody* rb = c.bodyAddedFirst ? &addBody() : nullptr;
    NavAgent& a = o.addComponent<NavAgent>();
    if (!rb) {
        rb = &addBody();
    }
    ASSERT_TRUE(a.setDestination({5.f, 0.f, 8.f}));
    world.step(1.0);
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_NEAR(o.transform().position().y, 0.f, 0.2f);
    EXPECT_GT(o.transform().position().x, -3.f);

    a.setEnabled(false);
    EXPECT_EQ(rb->isKinematic, c.kinematicBefore);
    EXPECT_EQ(rb->velocity(), glm::vec3(0.f));
    const glm::vec3 released = o.transform().position();
    // One free frame shows what the body was left with: walking speed handed over would appear in
    // x. Ordinary gravity adds roughly 9.81 / 60 = 0.16 downwards in that time, well inside the
    // 0.5 allowed.
    world.frame();
    EXPECT_NEAR(rb->velocity().x, 0.f, 1e-3f);
    EXPECT_NEAR(rb->velocity().z, 0.f, 1e-3f);
    EXPECT_GT(rb->velocity().y, -0.5f); // a frame of falling at most
    EXPECT_NEAR(o.transform().position().x, released.x, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, NavBody,
                         testing::Values(BodyCase{"dynamic", false, true},
                                         BodyCase{"dynamicAddedAfterTheAgent", false, false},
                                         BodyCase{"kinematic", true, true}),
                         [](const testing::TestParamInfo<BodyCase>& p) { return std::string(p.param.name); });

// An agent built with its scene is put on the mesh of that scene, which is built only once the scene's
// objects exist.
TEST_F(NavScene, AnAgentLoadedWithItsSceneStandsOnThatScenesMesh) {
    load("Arena", [](eng::World& w) {
        floor(w);
        auto& o = w.createObject("Walker");
        // Placed one metre up, so the height near 0 checked below shows that the agent was set
        // down on the mesh.
        o.transform().setPosition({2.f, 1.f, 2.f});
        o.addComponent<NavAgent>();
    });
    NavAgent* a = world.find("Walker")->getComponent<NavAgent>();
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_NEAR(a->transform().position().y, 0.f, 0.2f);
    EXPECT_TRUE(a->setDestination({6.f, 0.f, 2.f}));
    world.step(3.0);
    EXPECT_NEAR(a->transform().position().x, 6.f, 0.05f);
    // The missing warning counts as much as the position: an agent that looked for its place
    // before the mesh was built would have been logged.
    EXPECT_FALSE(log.containsPart("stays off the mesh"));
}

} // namespace
