// Joints hold a body to another by a pivot, within their limits, and let go when either side leaves.
#include "platform/physics/Joint.h"
#include "tests/platform/physics/PhysicsScene.h"

#include <gtest/gtest.h>

#include <glm/gtx/vector_angle.hpp>

namespace physics_test {
namespace {

class Joints : public PhysicsTest {
protected:
    // A fixed block with a 1 m tall box hanging from its underside; the box is pushed sideways along z.
    eng::Rigidbody& hang(eng::Joint& (*join)(eng::GameObject&)) {
        eng::Rigidbody& top = body(box("Top", {0.f, 5.f, 0.f}));
        top.isKinematic = true;
        eng::BoxCollider& hung = box("Hung", {0.f, 4.f, 0.f}, {0.2f, 1.f, 0.2f});
        eng::Rigidbody& rb = body(hung);
        // A null maker leaves the two boxes unconnected, which the falling test uses as its
        // control case.
        if (join) {
            eng::Joint& made = join(hung.gameObject());
            made.connectedBody = &top;
            // The pivot is in the hung box's own frame: its centre at y 4 plus 0.5 gives 4.5, the
            // world point the swing test measures against.
            made.pivot = {0.f, 0.5f, 0.f};
        }
        steps(1);
        rb.setVelocity({0.f, 0.f, 3.f});
        return rb;
    }
    static eng::Joint& hinge(eng::GameObject& o) {
        auto& h = o.addComponent<eng::HingeJoint>();
        // The push along z turns the box about x, so the hinge must turn about x for its limits to
        // bound the same angle that tilt() measures.
        h.axis = {1.f, 0.f, 0.f};
        h.minAngle = -20.f;
        h.maxAngle = 20.f;
        return h;
    }
    static eng::Joint& cone(eng::GameObject& o) {
        auto& c = o.addComponent<eng::ConeTwistJoint>();
        c.axis = {0.f, 1.f, 0.f};
        // The cone's axis runs along the box's length, so leaning over counts as swing. Both spans
        // are equal, which makes the limit the same in each direction.
        c.swingSpan1 = c.swingSpan2 = 20.f;
        return c;
    }
    static float tilt(const eng::Rigidbody& rb) {
        return glm::degrees(glm::angle(rb.rotation() * glm::vec3(0.f, 1.f, 0.f), glm::vec3(0.f, 1.f, 0.f)));
    }
};

TEST_F(Joints, AJointedBodyHangsFromItsPivotWithinItsLimits) {
    const struct {
        const char* what;
        eng::Joint& (*join)(eng::GameObject&);
    } cases[] = {{"hinge", &hinge}, {"cone-twist", &cone}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Rigidbody& rb = hang(c.join);
        float most = 0.f;
        for (int i = 0; i < 100; ++i) {
            steps(1);
            // The peak is kept because the box may have swung back by the last step.
            most = std::max(most, tilt(rb));
            const glm::vec3 pivot = rb.position() + rb.rotation() * glm::vec3(0.f, 0.5f, 0.f);
            ASSERT_LT(glm::distance(pivot, glm::vec3(0.f, 4.5f, 0.f)), 0.05f) << "step " << i;
        }
        EXPECT_GT(most, 5.f) << "the push swings it";
        // The limit is 20 degrees; the other 5 are slack for the solver.
        EXPECT_LT(most, 25.f) << "the limit stops the swing";
        EXPECT_NEAR(rb.position().x, 0.f, 0.01f);
        // The next case builds boxes with the same names at the same place in this world, so both
        // must go first.
        for (const char* name : {"Top", "Hung"}) {
            world.destroy(*world.find(name));
        }
        steps(1);
    }
}

// Without a joint, with it switched off or once the body it hangs from is gone, the box falls.
TEST_F(Joints, ABodyFallsOnceItsJointLetsGo) {
    const struct {
        const char* what;
        bool joined;
        void (*letGo)(eng::World&);
    } cases[] = {
        {"no joint", false, nullptr},
        {"joint switched off", true,
         [](eng::World& w) { w.find("Hung")->getComponent<eng::Joint>()->setEnabled(false); }},
        {"connected body gone", true, [](eng::World& w) { w.destroy(*w.find("Top")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Rigidbody& rb = hang(c.joined ? &cone : nullptr);
        steps(30);
        // A held box has its centre 0.5 m from the pivot at 4.5, so it cannot sink much below 4;
        // under 3 means it is falling.
        EXPECT_EQ(rb.position().y < 3.f, !c.joined);
        if (c.letGo) {
            c.letGo(world);
        }
        steps(50);
        EXPECT_LT(rb.position().y, 3.f);
        for (const char* name : {"Top", "Hung"}) {
            // The last case has already destroyed "Top", so a name may no longer be found.
            if (eng::GameObject* o = world.find(name)) {
                world.destroy(*o);
            }
        }
        steps(1);
    }
}

} // namespace
} // namespace physics_test
