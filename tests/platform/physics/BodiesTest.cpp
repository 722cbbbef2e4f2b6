/*
 * Checks rigid body motion against values worked out by hand: forces, spin, drag, gravity,
 * explosions, kinematic bodies, fast bodies at thin walls, sleep and repeatability. Most tests
 * build colliders with the fixture's helpers, attach bodies, apply a push or a velocity, advance
 * with steps() and only then read the result, because forces act in the next step. PhysicsFloating
 * supplies a single ball without gravity, so its velocity comes only from what the test applies.
 * The determinism test uses no fixture and compares two worlds of its own bit by bit.
 */
#include "tests/platform/physics/PhysicsScene.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <memory>

using eng::ForceMode;

using physics_test::ContactProbe;
using physics_test::PhysicsTest;

namespace {

// A 2 kg ball without gravity, far from anything.
class PhysicsFloating : public PhysicsTest {
protected:
    // Members are initialised before the constructor body runs, so rb already refers to the ball's
    // body here.
    PhysicsFloating() { rb.mass = 2.f; }
    // Must stay declared before rb: members are initialised in declaration order and rb is made
    // from the ball.
    eng::SphereCollider& ball = sphere("Ball", {0.f, 10.f, 0.f}, 0.5f);
    eng::Rigidbody& rb = body(ball, false);
};

TEST_F(PhysicsFloating, ForceModesScaleByMassAndStepAsDocumented) {
    struct Case {
        ForceMode mode;
        float expected; // velocity after one 0.02 s step, for a push of 4 on a 2 kg body
    };
    const Case cases[] = {
        {ForceMode::Force, 4.f / 2.f * 0.02f},
        {ForceMode::Acceleration, 4.f * 0.02f},
        {ForceMode::Impulse, 4.f / 2.f}, // an impulse is a velocity change divided by the mass
        {ForceMode::VelocityChange, 4.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The body is shared by all cases, so each starts by clearing the velocity left by the one
        // before.
        rb.setVelocity(glm::vec3(0.f));
        steps(1);
        rb.addForce({4.f, 0.f, 0.f}, c.mode);
        steps(1);
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-5f);
        EXPECT_NEAR(rb.velocity().y, 0.f, 1e-6f);
    }
}

TEST_F(PhysicsFloating, TorqueAndOffCentreForcesSpinTheBody) {
    // The push of 1 acts 1 m to the side of the centre. It still changes the linear velocity by
    // the full 1 / 2 kg = 0.5, and adds spin on top.
    rb.addForceAtPosition({0.f, 0.f, 1.f}, ball.transform().position() + glm::vec3(1.f, 0.f, 0.f),
                          ForceMode::Impulse);
    steps(1);
    EXPECT_NEAR(rb.velocity().z, 0.5f, 1e-5f);
    EXPECT_LT(rb.angularVelocity().y, -0.1f); // (1,0,0) x (0,0,1) = (0,-1,0)
    rb.setAngularVelocity(glm::vec3(0.f));
    // VelocityChange leaves inertia out, so a torque of 1 gives 1 rad/s. A solid ball of 2 kg and
    // radius 0.5 has an inertia of 0.2, so dividing by it would give 5.
    rb.addTorque({0.f, 0.f, 1.f}, ForceMode::VelocityChange);
    steps(1);
    EXPECT_NEAR(rb.angularVelocity().z, 1.f, 0.01f);
}

TEST_F(PhysicsFloating, AngularVelocityIsCapped) {
    // Without angular drag, the cap is the only thing that can slow the spin.
    rb.angularDrag = 0.f;
    rb.setAngularVelocity({0.f, 100.f, 0.f});
    steps(1);
    EXPECT_NEAR(glm::length(rb.angularVelocity()), 7.f, 1e-3f);
    // The cap of 7 is a limit of the body, not of the engine: once raised, the same velocity goes
    // through.
    rb.maxAngularVelocity = 1000.f;
    rb.setAngularVelocity({0.f, 100.f, 0.f});
    steps(1);
    EXPECT_NEAR(rb.angularVelocity().y, 100.f, 0.5f);
}

TEST_F(PhysicsFloating, DragDividesVelocityEachStep) {
    rb.drag = 5.f;
    rb.setVelocity({1.f, 0.f, 0.f});
    steps(1);
    // 1 / 1.1 = 0.9091. Multiplying by 1 - 0.1 would give 0.9, which the tolerance of 1e-4 tells
    // apart.
    EXPECT_NEAR(rb.velocity().x, 1.f / (1.f + 5.f * 0.02f), 1e-4f);
}

TEST_F(PhysicsFloating, GravityOnlyWhenAsked) {
    steps(10);
    EXPECT_FLOAT_EQ(ball.transform().position().y, 10.f);
    rb.useGravity = true;
    steps(10);
    // Ten steps of 0.02 s make 0.2 s of fall, about -1.96 m/s.
    EXPECT_NEAR(rb.velocity().y, -9.81f * 0.2f, 1e-3f);
    // useGravity stays on, so this shows that the scene's gravity is read while running and not
    // fixed when the body was made.
    physics.gravity = {0.f, 0.f, 0.f};
    rb.setVelocity(glm::vec3(0.f));
    steps(5);
    EXPECT_EQ(rb.velocity(), glm::vec3(0.f));
}

TEST_F(PhysicsFloating, BadMassIsLoggedAndReplaced) {
    rb.mass = -3.f;
    rb.addForce({1.f, 0.f, 0.f}, ForceMode::Impulse);
    steps(1);
    EXPECT_TRUE(log.containsPart("rigid body on 'Ball' has mass -3; using 0.0001"));
    // An impulse of 1 on a mass of 0.0001 gives a speed near 10000, so passing 1000 shows that the
    // replacement mass was really used.
    EXPECT_GT(rb.velocity().x, 1000.f);
}

// ---------------------------------------------------------------- explosions

TEST_F(PhysicsFloating, ExplosionForceFallsOffWithDistance) {
    struct Case {
        float centreDistance; // from the explosion to the ball's centre, along x
        float radius;
        float expectedSpeed; // impulse 10 on 2 kg, scaled by 1 - surface distance / radius
    };
    const Case cases[] = {
        {0.5f, 10.f, 5.f},        // at the surface: full force
        {5.5f, 10.f, 5.f * 0.5f}, // half way
        {10.5f, 10.f, 0.f},       // at the edge
        {12.f, 10.f, 0.f},        // beyond it
        {50.f, 0.f, 5.f},         // radius 0: no fall-off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centreDistance);
        rb.setVelocity(glm::vec3(0.f));
        steps(1);
        // Placed relative to the ball's present position, because the ball drifts during the
        // earlier cases. Fall-off counts from the surface, 0.5 m nearer than the centre: at 5.5 m
        // it is 1 - 5 / 10 = 0.5, so the speed is 10 / 2 * 0.5 = 2.5.
        const glm::vec3 at = ball.transform().position() - glm::vec3(c.centreDistance, 0.f, 0.f);
        rb.addExplosionForce(10.f, at, c.radius, 0.f, ForceMode::Impulse);
        steps(1);
        EXPECT_NEAR(glm::length(rb.velocity()), c.expectedSpeed, 1e-4f);
        // The push must lead away from the explosion; zero is allowed for the cases at or beyond
        // the edge.
        EXPECT_GE(rb.velocity().x, 0.f);
    }
}

TEST_F(PhysicsFloating, UpwardsModifierLiftsThePush) {
    // The modifier of 2 lowers the point the push comes from by 2 m. The direction is then the
    // diagonal of x and y, about 7.07 on each axis, while the total stays 10 because radius 0
    // means no fall-off.
    rb.addExplosionForce(10.f, ball.transform().position() - glm::vec3(2.f, 0.f, 0.f), 0.f, 2.f,
                         ForceMode::VelocityChange);
    steps(1);
    const glm::vec3 v = rb.velocity();
    EXPECT_NEAR(glm::length(v), 10.f, 1e-4f);
    EXPECT_NEAR(v.x, v.y, 1e-4f); // the push comes from 2 m aside and 2 m below
}

// ---------------------------------------------------------------- kinematic bodies

TEST_F(PhysicsTest, KinematicBodiesArePushedByNothing) {
    auto& wall = box("Wall", {0.f, 0.f, 0.f});
    auto& wallBody = body(wall);
    wallBody.isKinematic = true;
    auto& ball = sphere("Ball", {-3.f, 0.f, 0.f}, 0.5f);
    body(ball, false).setVelocity({20.f, 0.f, 0.f});
    // The wall body is pushed in three ways: by the ball, by a force and by a set velocity. None
    // may move it or leave it a velocity.
    wallBody.addForce({100.f, 0.f, 0.f}, ForceMode::VelocityChange);
    wallBody.setVelocity({5.f, 0.f, 0.f});
    steps(30);
    EXPECT_EQ(wall.transform().position(), glm::vec3(0.f));
    EXPECT_EQ(wallBody.velocity(), glm::vec3(0.f));
    EXPECT_LT(ball.transform().position().x, -0.9f); // bounced off, never went through
}

TEST_F(PhysicsTest, KinematicMovesPushDynamicBodies) {
    auto& paddle = box("Paddle", {-2.f, 0.f, 0.f});
    auto& paddleBody = body(paddle);
    paddleBody.isKinematic = true;
    auto& ball = sphere("Ball", {0.f, 0.f, 0.f}, 0.5f);
    body(ball, false);
    for (int i = 1; i <= 20; ++i) {
        // Moves 0.1 m per step, from -1.9 to exactly 0 after 20 steps, and must carry the ball
        // ahead of it.
        paddleBody.movePosition({-2.f + 0.1f * static_cast<float>(i), 0.f, 0.f});
        steps(1);
    }
    EXPECT_NEAR(paddle.transform().position().x, 0.f, 1e-5f);
    EXPECT_GT(ball.transform().position().x, 0.9f);
}

// ---------------------------------------------------------------- continuous collision

// Grenades and shells: small bodies that cover more than a thin wall's thickness in one step.
TEST_F(PhysicsTest, SmallFastBodiesStopAtAThinWall) {
    // The wall covers z from 4.9 to 5.1. In one 0.02 s step the grenade covers 1.2 m, the pellet 4
    // m and the shell 0.8 m, all more than its 0.2 m.
    box("Wall", {0.f, 0.f, 5.f}, {20.f, 4.f, 0.2f});
    struct Case {
        eng::Collider* mover;
        float speed; // towards the wall
    };
    // The movers start 4 m apart in x, so they fly side by side and meet only the wall.
    const Case cases[] = {
        {&sphere("Grenade", {-4.f, 0.f, 0.f}, 0.05f), 60.f},
        {&sphere("Pellet", {0.f, 0.f, 0.f}, 0.01f), 200.f},
        {&box("Shell", {4.f, 0.f, 0.f}, {0.02f, 0.02f, 0.05f}), 40.f},
    };
    for (const Case& c : cases) {
        body(*c.mover, false).setVelocity({0.f, 0.f, c.speed});
        probe(*c.mover);
    }
    steps(30);
    for (const Case& c : cases) {
        const std::string name = c.mover->name();
        SCOPED_TRACE(name);
        EXPECT_LT(c.mover->transform().position().z, 4.9f) << "passed the wall";
        // The stop must also be reported as a contact, since a shell that halts without an event
        // could not react to the hit.
        EXPECT_TRUE(std::any_of(contacts.begin(), contacts.end(), [&name](const std::string& line) {
            return line.starts_with(name + " collision.enter Wall");
        }));
    }
}

// ---------------------------------------------------------------- sleep

TEST_F(PhysicsTest, ASleepingBodyWakesForANewVelocity) {
    box("Floor", {0.f, -0.5f, 0.f}, {10.f, 1.f, 10.f});
    auto& crate = box("Crate", {0.f, 0.5f, 0.f});
    auto& rb = body(crate);
    // 200 steps are 4 s, enough for the crate to come to rest and fall asleep.
    steps(200);
    ASSERT_TRUE(rb.isSleeping());
    rb.setVelocity({0.f, 5.f, 0.f});
    steps(1);
    EXPECT_FALSE(rb.isSleeping());
    // One step at 5 m/s lifts the crate by nearly 0.1 m from 0.5, so it has to move in the very
    // step that wakes it.
    EXPECT_GT(crate.transform().position().y, 0.55f);
}

// ---------------------------------------------------------------- determinism

struct Pile {
    // Held by pointer so that the test can destroy one world before it builds the next.
    std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
    // Plain pointers to objects of the world, usable only while it exists.
    std::vector<eng::GameObject*> crates;

    Pile() {
        world->setFrameDelta(0.02f);
        auto& floor = world->createObject("Floor");
        floor.transform().setPosition({0.f, -0.5f, 0.f});
        floor.addComponent<eng::BoxCollider>().size = {20.f, 1.f, 20.f};
        for (int i = 0; i < 30; ++i) {
            auto& o = world->createObject("Crate" + std::to_string(i));
            const float f = static_cast<float>(i);
            // The sideways offsets repeat after 5 and 3 crates, so crates land off centre on each
            // other and the pile topples through many contacts.
            o.transform().setPosition(
                {0.3f * static_cast<float>(i % 5), 1.f + 1.1f * f, 0.2f * static_cast<float>(i % 3)});
            o.transform().setEulerAngles({7.f * f, 13.f * f, 3.f * f});
            if (i % 2) {
                o.addComponent<eng::BoxCollider>();
            } else {
                // Even indices only, yet i % 3 still runs through 0, 2 and 1, so capsules lie
                // along all three axes.
                o.addComponent<eng::CapsuleCollider>().direction = i % 3;
            }
            o.addComponent<eng::Rigidbody>().mass = 1.f + 0.1f * f;
            crates.push_back(&o);
        }
    }
};

TEST(PhysicsDeterminism, SameSceneSameBits) {
    eng::Log::get().setStderr(false);
    Pile a;
    a.world->stepFrames(150);
    std::vector<float> first;
    for (auto* o : a.crates) {
        const glm::vec3 p = o->transform().position();
        const glm::quat q = o->transform().rotation();
        first.insert(first.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    // The first world is gone before the second is built, so its state has been copied into plain
    // floats above.
    a.world.reset();
    Pile b;
    b.world->stepFrames(150);
    std::vector<float> second;
    for (auto* o : b.crates) {
        const glm::vec3 p = o->transform().position();
        const glm::quat q = o->transform().rotation();
        second.insert(second.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    ASSERT_EQ(first.size(), second.size());
    // Compares bits and not values, so even 0 against -0 counts as a difference.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // Element 1 is the height of the first crate. Without this check, two piles that fell through
    // the floor in the same way would pass.
    EXPECT_GT(first[1], -1.f); // the pile stood on the floor
    eng::Log::get().setStderr(true);
}

} // namespace
