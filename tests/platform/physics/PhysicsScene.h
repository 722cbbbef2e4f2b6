/*
 * Gives the physics tests a small world, short builders for objects, colliders and bodies, and a
 * probe that turns contact hooks into lines of text. Every probe made by the fixture writes to the
 * same journal, so one list shows the events of all objects in the order they happened. A test
 * builds its scene, runs steps and then reads the journal or the collisions a probe has kept.
 */
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <string>
#include <vector>

namespace physics_test {

// Writes every contact hook it receives as "<own object> <hook> <other object> @<physics step>".
class ContactProbe : public eng::Component {
    ENG_CLASS(ContactProbe, eng::Component)

    std::vector<std::string>* journal = nullptr;
    // Overwritten by enter, stay and exit alike.
    eng::Collision lastCollision;
    std::function<void(eng::Collider&)> onEnter; // runs inside the enter hook
    // Written by enter alone, so the impact data outlives the stays that follow.
    eng::Collision enterCollision;

    // The line is written before the callback runs, so it stays in the journal even if the
    // callback switches one of the objects off.
    void onTriggerEnter(eng::Collider& o) override {
        note("trigger.enter", o);
        if (onEnter) {
            onEnter(o);
        }
    }
    void onTriggerStay(eng::Collider& o) override { note("trigger.stay", o); }
    void onTriggerExit(eng::Collider& o) override { note("trigger.exit", o); }
    void onCollisionEnter(const eng::Collision& c) override { noteCollision("collision.enter", c); }
    void onCollisionStay(const eng::Collision& c) override { noteCollision("collision.stay", c); }
    void onCollisionExit(const eng::Collision& c) override { noteCollision("collision.exit", c); }

private:
    void note(const char* hook, const eng::Collider& other) {
        // Without a journal a probe writes nothing but still keeps its collisions.
        if (journal) {
            journal->push_back(name() + " " + hook + " " + other.name() + " @" +
                               std::to_string(world().system<eng::Physics>().stepCount()));
        }
    }
    void noteCollision(const char* hook, const eng::Collision& c) {
        lastCollision = c;
        // Wrapped in a string so that the text is compared and not the two pointers.
        if (std::string(hook) == "collision.enter") {
            enterCollision = c;
        }
        // The collider may be empty, in which case the collision is stored but no line is written.
        if (c.collider) {
            note(hook, *c.collider);
        }
    }
};

// A world whose frames are exactly one physics step long, with small scene builders.
class PhysicsTest : public testing_support::WorldTest {
protected:
    // One frame is one step, so steps(n) advances the step count in the journal by exactly n.
    PhysicsTest() { world.setFrameDelta(0.02f); }

    // Taken from the base class's world, which is built before the members here.
    eng::Physics& physics = world.system<eng::Physics>();
    std::vector<std::string> contacts;

    eng::GameObject& object(const std::string& name, glm::vec3 pos, int layer = 0,
                            eng::GameObject* parent = nullptr) {
        eng::GameObject& o = world.createObject(name, parent);
        // Set after the parent is attached and meant in world space, so a child's position does
        // not depend on where its parent stands.
        o.transform().setPosition(pos);
        o.setLayer(layer);
        return o;
    }
    eng::BoxCollider& box(const std::string& name, glm::vec3 pos, glm::vec3 size = glm::vec3(1.f),
                          int layer = 0) {
        auto& c = object(name, pos, layer).addComponent<eng::BoxCollider>();
        c.size = size;
        return c;
    }
    eng::SphereCollider& sphere(const std::string& name, glm::vec3 pos, float radius = 0.5f, int layer = 0) {
        auto& c = object(name, pos, layer).addComponent<eng::SphereCollider>();
        c.radius = radius;
        return c;
    }
    // Accepts any component and adds the body to that component's object, so a collider returned
    // by box() or sphere() can be passed straight in.
    eng::Rigidbody& body(eng::Component& on, bool gravity = true) {
        auto& rb = on.gameObject().addComponent<eng::Rigidbody>();
        rb.useGravity = gravity;
        return rb;
    }
    ContactProbe& probe(eng::Component& on) { return probe(on.gameObject()); }
    ContactProbe& probe(eng::GameObject& on) {
        auto& p = on.addComponent<ContactProbe>();
        // Points at the fixture's own member, so a probe must not receive hooks once the fixture
        // is gone.
        p.journal = &contacts;
        return p;
    }
    // Runs whole physics steps.
    void steps(int n) { world.stepFrames(n); }
};

} // namespace physics_test
