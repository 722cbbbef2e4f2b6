/*
 * Checks the geometry that colliders answer for themselves: world bounds, closest points, the
 * rigid body they belong to, and whether two shapes overlap. None of these tests steps the world,
 * so each answer must follow the transform and the fields as they stand at the time of the call.
 * The overlap test goes below the components and hands plain dimensions and poses straight to the
 * shape function, without a scene.
 */
#include "tests/platform/physics/PhysicsScene.h"

#include <gmock/gmock.h>

using physics_test::ContactProbe;
using physics_test::PhysicsTest;

namespace {

// Compares axis by axis, so a failure shows which coordinate is off.
void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(PhysicsTest, BoundsFollowTheTransform) {
    auto& b = box("Box", {1.f, 2.f, 3.f}, {2.f, 1.f, 1.f});
    // The offset lifts the box's middle from (1, 2, 3) to (1, 3, 3); half the size of (2, 1, 1) on
    // either side gives the corners below.
    b.center = {0.f, 1.f, 0.f};
    expectNear(b.bounds().min, {0.f, 2.5f, 2.5f});
    expectNear(b.bounds().max, {2.f, 3.5f, 3.5f});
    b.transform().setEulerAngles({0.f, 90.f, 0.f});
    b.transform().setLocalScale({2.f, 2.f, 2.f});
    // Turned a quarter about y and doubled: 4 along z, 2 along x and y; the centre offset doubles too.
    expectNear(b.bounds().center(), {1.f, 4.f, 3.f});
    expectNear(b.bounds().size(), {2.f, 2.f, 4.f});
}

TEST_F(PhysicsTest, SphereAndCapsuleBoundsAreTight) {
    auto& s = sphere("Ball", {0.f, 0.f, 0.f}, 1.f);
    s.transform().setLocalScale({1.f, 3.f, 2.f});
    // A sphere stays round under uneven scale and takes the largest axis: diameter 2 times 3 is 6
    // on every side.
    expectNear(s.bounds().size(), glm::vec3(6.f));
    auto& c = object("Pill", {0.f, 0.f, 0.f}).addComponent<eng::CapsuleCollider>();
    c.radius = 0.5f;
    c.height = 3.f;
    // Selects z as the long axis. The height of 3 includes both caps, so the bounds are 3 long and
    // one diameter wide.
    c.direction = 2;
    expectNear(c.bounds().size(), {1.f, 1.f, 3.f});
    c.height = 0.2f; // shorter than its caps: a ball
    expectNear(c.bounds().size(), glm::vec3(1.f));
}

TEST_F(PhysicsTest, ClosestPointIsOnTheSurfaceOrThePointItself) {
    auto& b = box("Box", {0.f, 0.f, 0.f}, glm::vec3(2.f));
    // Each axis is clamped to the box by itself: 5 becomes 1, 0.5 is already inside, -3 becomes
    // -1.
    expectNear(b.closestPoint({5.f, 0.5f, -3.f}), {1.f, 0.5f, -1.f});
    // Exact equality is meant here: a point inside comes back unchanged, not pushed out to the
    // surface.
    EXPECT_EQ(b.closestPoint({0.3f, 0.2f, 0.1f}), glm::vec3(0.3f, 0.2f, 0.1f));
    auto& c = object("Pill", {10.f, 0.f, 0.f}).addComponent<eng::CapsuleCollider>();
    expectNear(c.closestPoint({10.f, 5.f, 0.f}), {10.f, 1.f, 0.f});
    expectNear(c.closestPoint({12.f, 0.2f, 0.f}), {10.5f, 0.2f, 0.f});
    EXPECT_TRUE(c.containsPoint({10.f, 0.9f, 0.f}));
    // Inside the capsule's bounds but outside its round cap: the cap's centre is at y = 0.5, so
    // the point is 0.45 away on two axes, about 0.64 in all, against a radius of 0.5.
    EXPECT_FALSE(c.containsPoint({10.45f, 0.95f, 0.f}));
    auto& s = sphere("Ball", {0.f, 0.f, 10.f}, 1.f);
    expectNear(s.closestPoint({0.f, 0.f, 0.f}), {0.f, 0.f, 9.f});
}

TEST_F(PhysicsTest, AttachedBodyIsTheNearestEnabledOneUpTheTree) {
    auto& root = object("Root", {0.f, 0.f, 0.f});
    auto& rootBody = root.addComponent<eng::Rigidbody>();
    auto& mid = object("Mid", {0.f, 0.f, 0.f}, 0, &root);
    auto& leaf = object("Leaf", {0.f, 0.f, 0.f}, 0, &mid).addComponent<eng::BoxCollider>();
    EXPECT_EQ(leaf.attachedRigidbody(), &rootBody);
    auto& midBody = mid.addComponent<eng::Rigidbody>();
    // The collider was bound to the root's body a moment ago; a body added closer to it takes over
    // at once.
    EXPECT_EQ(leaf.attachedRigidbody(), &midBody);
    midBody.setEnabled(false);
    EXPECT_EQ(leaf.attachedRigidbody(), &rootBody);
    // A cast has to report the same owner as attachedRigidbody(), with the disabled body passed
    // over.
    eng::RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0.f, 0.f, -5.f}, {0.f, 0.f, 1.f}, 10.f, hit));
    EXPECT_EQ(hit.rigidbody.get(), &rootBody);
}

// Trigger contacts rest on this test of two shapes; touching counts.
TEST(PhysicsShapeOverlap, TouchingOverlapsAndAGapDoesNot) {
    using eng::ColliderShape;
    const auto sphere = [](float r) {
        eng::ShapeDims d;
        d.shape = ColliderShape::Sphere;
        d.radius = r;
        d.halfExtents = glm::vec3(r);
        return d;
    };
    // Sets no shape, so it relies on a default ShapeDims being a box.
    const auto box = [](glm::vec3 half) {
        eng::ShapeDims d;
        d.halfExtents = half;
        return d;
    };
    // halfSegment runs from the middle to a cap's centre and leaves the cap out. With 1 and a
    // radius of 0.2 the capsule reaches 1.2, so at y = 1.69 its end is at 0.49, just inside a box
    // top at 0.5.
    const auto capsule = [](float r, float halfSegment, int axis) {
        eng::ShapeDims d;
        d.shape = ColliderShape::Capsule;
        d.radius = r;
        d.halfSegment = halfSegment;
        d.axis = axis;
        return d;
    };
    // Angles are given in degrees and converted, because glm builds the quaternion from radians.
    const auto at = [](glm::vec3 p, glm::vec3 eulerDeg = glm::vec3(0.f)) {
        return eng::ShapePose{p, glm::quat(glm::radians(eulerDeg))};
    };
    const float diag = 0.5f + 0.3f; // a sphere off the corner (0.5, 0.5) of a unit box: 0.4243 away
    struct Case {
        const char* what;
        eng::ShapeDims a;
        eng::ShapePose pa;
        eng::ShapeDims b;
        eng::ShapePose pb;
        bool overlap;
    };
    // Most cases come in pairs on either side of the limit. A unit box turned by 45 degrees
    // reaches 0.707 along x, so a capsule of radius 0.1 touches it at 0.8 (near side 0.7) and
    // clears it at 0.82 (0.72). Two such boxes reach 1.414 together, which is why 1.4 meets and
    // 1.5 does not.
    const Case cases[] = {
        {"spheres touching", sphere(0.5f), at({0.f, 0.f, 0.f}), sphere(0.5f), at({1.f, 0.f, 0.f}), true},
        {"spheres apart", sphere(0.5f), at({0.f, 0.f, 0.f}), sphere(0.5f), at({1.01f, 0.f, 0.f}), false},
        {"sphere off a box corner", box(glm::vec3(0.5f)), at({}), sphere(0.4f), at({diag, diag, 0.f}), false},
        {"sphere on a box corner", box(glm::vec3(0.5f)), at({}), sphere(0.45f), at({diag, diag, 0.f}), true},
        {"capsule beside a box", box(glm::vec3(0.5f)), at({}), capsule(0.2f, 1.f, 1), at({0.71f, 0.f, 0.f}),
         false},
        {"capsule end on a box", box(glm::vec3(0.5f)), at({}), capsule(0.2f, 1.f, 1), at({0.f, 1.69f, 0.f}),
         true},
        {"capsule across a turned box edge", box(glm::vec3(0.5f)), at({}, {0.f, 45.f, 0.f}),
         capsule(0.1f, 2.f, 1), at({0.8f, 0.f, 0.f}), true},
        {"capsule past a turned box edge", box(glm::vec3(0.5f)), at({}, {0.f, 45.f, 0.f}),
         capsule(0.1f, 2.f, 1), at({0.82f, 0.f, 0.f}), false},
        {"crossed capsules touching", capsule(0.25f, 1.f, 0), at({}), capsule(0.25f, 1.f, 2),
         at({0.f, 0.5f, 0.f}), true},
        {"crossed capsules apart", capsule(0.25f, 1.f, 0), at({}), capsule(0.25f, 1.f, 2),
         at({0.f, 0.51f, 0.f}), false},
        {"boxes face to face", box(glm::vec3(0.5f)), at({}), box(glm::vec3(0.5f)), at({1.f, 0.f, 0.f}), true},
        {"turned box near a face", box(glm::vec3(0.5f)), at({}), box(glm::vec3(0.5f)),
         at({1.2f, 0.f, 0.f}, {0.f, 45.f, 0.f}), true},
        // Edges crossed like a plus sign: only the edge-edge axis separates them.
        {"crossed box edges apart", box(glm::vec3(0.5f)), at({}, {0.f, 0.f, 45.f}), box(glm::vec3(0.5f)),
         at({1.5f, 0.f, 0.f}, {0.f, 45.f, 0.f}), false},
        {"crossed box edges meeting", box(glm::vec3(0.5f)), at({}, {0.f, 0.f, 45.f}), box(glm::vec3(0.5f)),
         at({1.4f, 0.f, 0.f}, {0.f, 45.f, 0.f}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(eng::shape::overlap(c.a, c.pa, c.b, c.pb), c.overlap);
        // Swapping the arguments must not change the answer, so each mixed pair is tried in both
        // orders.
        EXPECT_EQ(eng::shape::overlap(c.b, c.pb, c.a, c.pa), c.overlap);
    }
}

} // namespace
