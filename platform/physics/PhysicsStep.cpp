/*
 * Advances the physics world by one step and carries state between the engine's components and
 * Bullet. Before the solver runs, queued requests in Rigidbody::State (move targets, velocities,
 * pushes, sleep and wake) are turned into Bullet body state; afterwards poses and velocities are
 * copied back to the Transforms and that same state. Pushes are cleared before the solver, while
 * move targets last until the write-back, which still needs them for kinematic bodies. Contacts
 * are looked for last, once the moved poses are applied.
 */
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

namespace eng {

namespace {

// Leaves the move targets alone, because writeBack still reads them after the solver.
void clearPushes(Rigidbody::State& st) {
    for (int m = 0; m < 4; ++m) {
        st.force[m] = glm::vec3(0.f);
        st.torque[m] = glm::vec3(0.f);
    }
    st.velocityDirty = st.sleepAsked = st.wakeAsked = false;
}

} // namespace

// A dt of zero or less changes nothing, so pushes queued so far wait for the next real step.
void Physics::Impl::step(float dt) {
    if (dt <= 0.f) {
        return;
    }
    if (dt != stepLength) {
        stepLength = dt;
        for (auto& be : bodies) {
            be.applied.drag = -1.f; // damping depends on the step length
        }
    }
    sync(true);
    prepareBodies(dt);
    // Joints are linked after the bodies are placed and before the solver, so a new constraint
    // already acts in this step.
    if (liveJoints > 0) {
        linkJoints();
    }
    // Zero substeps makes Bullet advance once by dt itself, with no accumulator and no
    // interpolated poses.
    dyn.stepSimulation(dt, 0, dt);
    ++steps;
    writeBack();
    applyMoved(true);
    findContacts();
}

void Physics::Impl::prepareBodies(float dt) {
    if (appliedGravity != owner->gravity) {
        appliedGravity = owner->gravity;
        dyn.setGravity(bt::vec(appliedGravity));
    }
    for (auto& be : bodies) {
        if (!be.rb || !be.inWorld) {
            continue;
        }
        applySettings(be);
        // Tested again so that nothing below touches a body that applySettings took out of the
        // world.
        if (!be.rb || !be.inWorld) {
            continue;
        }
        Rigidbody::State& st = be.rb->state;
        btRigidBody& body = *be.body;
        const Transform& t = be.rb->transform();
        if (st.hasMovePosition || st.hasMoveRotation) {
            const glm::vec3 p = st.hasMovePosition ? st.movePosition : t.position();
            const glm::quat q = st.hasMoveRotation ? st.moveRotation : t.rotation();
            // A kinematic body sweeps to the target over the step and pushes what it meets.
            placeBody(be, p, q, be.dynamic());
        }
        if (be.dynamic()) {
            applyForces(be, dt);
        }
        // Runs for kinematic bodies too, so pushes on them are dropped, not saved up.
        clearPushes(st);
        be.stepVelocity = bt::vec(body.getLinearVelocity());
        be.wasActive = body.isActive();
        be.written = false;
    }
}

// Order matters: sleep comes first, so a velocity, push or wake request from the same step
// overrides it.
void Physics::Impl::applyForces(BodyEntry& be, float dt) {
    Rigidbody::State& st = be.rb->state;
    btRigidBody& body = *be.body;
    if (st.sleepAsked) {
        body.setLinearVelocity(btVector3(0.f, 0.f, 0.f));
        body.setAngularVelocity(btVector3(0.f, 0.f, 0.f));
        body.setActivationState(ISLAND_SLEEPING);
    }
    if (st.velocityDirty) {
        body.setLinearVelocity(bt::vec(st.velocity));
        body.setAngularVelocity(bt::vec(st.angularVelocity));
    }
    const auto f = [&st](ForceMode m) { return st.force[static_cast<int>(m)]; };
    const auto tq = [&st](ForceMode m) { return st.torque[static_cast<int>(m)]; };
    const float invMass = body.getInvMass();
    // With mass 2 and dt 0.02, a value of 10 adds 0.1 as Force, 0.2 as Acceleration, 5 as Impulse
    // and 10 as VelocityChange.
    const glm::vec3 dv = (f(ForceMode::Force) * invMass + f(ForceMode::Acceleration)) * dt +
                         f(ForceMode::Impulse) * invMass + f(ForceMode::VelocityChange);
    const btMatrix3x3& invI = body.getInvInertiaTensorWorld();
    const glm::vec3 massScaled = tq(ForceMode::Force) * dt + tq(ForceMode::Impulse);
    glm::vec3 dw = bt::vec(invI * bt::vec(massScaled)) + tq(ForceMode::Acceleration) * dt +
                   tq(ForceMode::VelocityChange);
    // Keeps pushes from turning the body about an axis whose angular factor is zero.
    dw *= bt::vec(body.getAngularFactor());
    const bool pushed = dv != glm::vec3(0.f) || dw != glm::vec3(0.f);
    if (pushed) {
        body.setLinearVelocity(body.getLinearVelocity() + bt::vec(dv));
        body.setAngularVelocity(body.getAngularVelocity() + bt::vec(dw));
    }
    if (pushed || st.velocityDirty || st.wakeAsked) {
        body.activate(true); // a sleeping body ignores new velocities otherwise
    }
    // A negative limit counts as zero. With a limit of 7, a spin of 14 is halved and keeps its
    // axis.
    const float maxW = std::max(be.applied.maxAngularVelocity, 0.f);
    const btVector3 w = body.getAngularVelocity();
    if (w.length2() > maxW * maxW) {
        body.setAngularVelocity(w * (maxW / w.length()));
    }
}

void Physics::Impl::writeBack() {
    std::vector<int>& order = writeOrder;
    order.clear();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        if (bodies[i].rb && bodies[i].inWorld) {
            order.push_back(static_cast<int>(i));
        }
    }
    // Parents first: a child's world pose is set after its parent has moved. Slot order breaks ties, so the
    // in-place sort gives what a stable one would.
    std::sort(order.begin(), order.end(), [this](int a, int b) {
        const int da = bodies[static_cast<std::size_t>(a)].depth;
        const int db = bodies[static_cast<std::size_t>(b)].depth;
        return da != db ? da < db : a < b;
    });
    for (int i : order) {
        BodyEntry& be = bodies[static_cast<std::size_t>(i)];
        Rigidbody& rb = *be.rb;
        btRigidBody& body = *be.body;
        Rigidbody::State& st = rb.state;
        Transform& t = rb.transform();
        if (!be.dynamic()) {
            if (st.hasMovePosition || st.hasMoveRotation) {
                t.setPositionAndRotation(st.hasMovePosition ? st.movePosition : t.position(),
                                         st.hasMoveRotation ? st.moveRotation : t.rotation());
                be.written = true;
            }
            st.hasMovePosition = st.hasMoveRotation = false;
            continue;
        }
        st.hasMovePosition = st.hasMoveRotation = false;
        st.sleeping = !body.isActive();
        // Capped again because the solver can raise the spin above the limit set before the step.
        const float maxW = std::max(be.applied.maxAngularVelocity, 0.f);
        const btVector3 w = body.getAngularVelocity();
        if (w.length2() > maxW * maxW) {
            body.setAngularVelocity(w * (maxW / w.length()));
        }
        st.velocity = bt::vec(body.getLinearVelocity());
        st.angularVelocity = bt::vec(body.getAngularVelocity());
        // Asleep before and after the step means it has not moved; a body that fell asleep during
        // the step still gets its final pose written.
        if (st.sleeping && !be.wasActive) {
            continue;
        }
        const btTransform& pose = body.getWorldTransform();
        const glm::quat q = glm::normalize(bt::quat(pose.getRotation()));
        // Bullet's origin is the centre of mass: with com (0,1,0), no rotation and origin (0,5,0),
        // the Transform goes to (0,4,0).
        t.setPositionAndRotation(bt::vec(pose.getOrigin()) - q * be.com, q);
        be.written = true;
        // Collider poses follow the body here, since the queries measure against these stored
        // poses.
        for (std::size_t k = 0; k < be.parts.size(); ++k) {
            const btTransform part = pose * partLocal(be, static_cast<int>(k));
            ShapePose& p = colliders[static_cast<std::size_t>(be.parts[k])].pose;
            p.center = bt::vec(part.getOrigin());
            p.rotation = glm::normalize(bt::quat(part.getRotation()));
        }
    }
}

} // namespace eng
