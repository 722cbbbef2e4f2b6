/*
 * Casts rays and spheres at one turned, off-origin box and compares each answer with a value
 * worked out by hand. The fixture builds the box once for each way of holding it, so every test
 * runs three times against the same geometry. Expected values are written in the box's own frame;
 * point() and along() carry them into the world just before a cast or a comparison. Neither test
 * steps the world, so the casts have to see the scene as the constructor and the test body left
 * it.
 */
#include "platform/math/Mathf.h"
#include "tests/platform/physics/PhysicsScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using eng::RaycastHit;
using physics_test::PhysicsTest;

namespace {

// How the box under test is held: on its own, as its body's only part, or as one part of a body that has a
// round part too (Bullet then walks the body's compound).
enum class Mount { Static, OwnBody, PartOfBody };

// A 2 x 1 x 3 box, turned and moved off the origin. Cases are written in the box's own frame.
class PhysicsBoxEdges : public PhysicsTest, public testing::WithParamInterface<Mount> {
protected:
    PhysicsBoxEdges() {
        // Stays null for Static and OwnBody, which puts the crate at the top level of the scene.
        eng::GameObject* parent = nullptr;
        if (GetParam() == Mount::PartOfBody) {
            parent = &object("Cart", {-3.f, 0.f, 0.f});
            parent->addComponent<eng::Rigidbody>().isKinematic = true;
            // Placed 20 m down, clear of the path of every cast, so the all-hits ray can still
            // expect exactly one collider.
            object("Wheel", {-3.f, -20.f, 0.f}, 0, parent).addComponent<eng::SphereCollider>();
        }
        eng::GameObject& crate = object("Crate", center, 0, parent);
        crate.transform().setRotation(turn);
        crate.addComponent<eng::BoxCollider>().size = {2.f, 1.f, 3.f};
        if (GetParam() == Mount::OwnBody) {
            crate.addComponent<eng::Rigidbody>().isKinematic = true;
        }
    }
    // Positions are turned and then moved, while directions and normals go through along(), which
    // only turns them. Adding the centre to a direction would bend it and change its length.
    glm::vec3 point(glm::vec3 local) const { return center + turn * local; }
    glm::vec3 along(glm::vec3 local) const { return turn * local; }

    // These two have initialisers, so they are set before the constructor body reads them to place
    // the crate.
    const glm::vec3 center{2.f, 1.f, 4.f};
    const glm::quat turn = eng::math::fromEuler({10.f, 35.f, 0.f});
};

struct EdgeCase {
    const char* what;
    glm::vec3 origin;
    glm::vec3 dir;
    // Zero selects a raycast; anything above zero selects a sphere cast of that radius.
    float radius;
    bool hits;
    // For a sphere this is how far its centre travels, not the distance to the touched point. For
    // the edge case the centre passes 0.1 beside the edge, so it stops sqrt(0.25^2 - 0.1^2) =
    // sqrt(0.0525), about 0.229, short of the face plane: 3.5 - 0.229 = 3.271.
    float distance;
    glm::vec3 normal; // in the box's frame
    glm::vec3 point;  // in the box's frame, on its surface
};

// Distances are in metres only along a direction of length one. The slanted ray drops 2 m, from y
// 2.5 to 0.5, along (-0.3, -1, 0.3), whose length is sqrt(1.18), hence its distance of 2 *
// sqrt(1.18).
glm::vec3 unit(glm::vec3 v) {
    return glm::normalize(v);
}

// Half size (1, 0.5, 1.5). Rays meet faces a few millimetres from an edge or corner and keep the face's
// normal; spheres meet faces, edges and corners, each with the normal of the point they touch.
const EdgeCase kEdgeCases[] = {
    {"ray onto the front face 5 mm from an edge",
     {0.995f, 0.f, -5.f},
     {0.f, 0.f, 1.f},
     0.f,
     true,
     3.5f,
     {0.f, 0.f, -1.f},
     {0.995f, 0.f, -1.5f}},
    {"ray onto the front face 5 mm from a corner",
     {0.995f, 0.495f, -5.f},
     {0.f, 0.f, 1.f},
     0.f,
     true,
     3.5f,
     {0.f, 0.f, -1.f},
     {0.995f, 0.495f, -1.5f}},
    {"ray onto the side face 2 mm from the front edge",
     {4.f, 0.2f, -1.498f},
     {-1.f, 0.f, 0.f},
     0.f,
     true,
     3.f,
     {1.f, 0.f, 0.f},
     {1.f, 0.2f, -1.498f}},
    {"slanted ray onto the top 3 mm from a corner",
     {1.597f, 2.5f, -2.097f},
     unit({-0.3f, -1.f, 0.3f}),
     0.f,
     true,
     2.f * std::sqrt(1.18f),
     {0.f, 1.f, 0.f},
     {0.997f, 0.5f, -1.497f}},
    {"ray 5 mm past an edge", {1.005f, 0.f, -5.f}, {0.f, 0.f, 1.f}, 0.f, false, 0.f, {}, {}},
    {"sphere onto the front face 10 cm from an edge",
     {0.9f, 0.f, -5.f},
     {0.f, 0.f, 1.f},
     0.25f,
     true,
     3.25f,
     {0.f, 0.f, -1.f},
     {0.9f, 0.f, -1.5f}},
    {"sphere onto an edge",
     {1.1f, 0.f, -5.f},
     {0.f, 0.f, 1.f},
     0.25f,
     true,
     3.5f - std::sqrt(0.0525f),
     unit({0.1f, 0.f, -std::sqrt(0.0525f)}),
     {1.f, 0.f, -1.5f}},
    {"sphere onto a corner",
     {1.1f, 0.6f, -5.f},
     {0.f, 0.f, 1.f},
     0.25f,
     true,
     3.5f - std::sqrt(0.0425f),
     unit({0.1f, 0.1f, -std::sqrt(0.0425f)}),
     {1.f, 0.5f, -1.5f}},
    {"sphere starting by a corner, within its reach of three faces",
     {1.2f, 0.7f, -1.7f},
     unit({-1.f, -1.f, 1.f}),
     0.25f,
     true,
     0.2f * std::sqrt(3.f) - 0.25f,
     unit({1.f, 1.f, -1.f}),
     {1.f, 0.5f, -1.5f}},
    {"sphere 1 mm clear of an edge", {1.251f, 0.f, -5.f}, {0.f, 0.f, 1.f}, 0.25f, false, 0.f, {}, {}},
};

void expectNear(glm::vec3 got, glm::vec3 want, const char* what) {
    // Bounds the length of the whole difference to 1 mm, not each axis on its own.
    EXPECT_LT(glm::length(got - want), 1e-3f)
        << what << ": got (" << got.x << ", " << got.y << ", " << got.z << "), want (" << want.x << ", "
        << want.y << ", " << want.z << ")";
}

TEST_P(PhysicsBoxEdges, CastsNearEdgesAndCornersAreExact) {
    for (const EdgeCase& c : kEdgeCases) {
        SCOPED_TRACE(c.what);
        const glm::vec3 from = point(c.origin);
        const glm::vec3 dir = along(c.dir);
        RaycastHit hit;
        const bool got = c.radius > 0.f ? physics.sphereCast(from, c.radius, dir, 20.f, hit)
                                        : physics.raycast(from, dir, 20.f, hit);
        // Has to be an ASSERT, since the lines below read hit.collider, which means something only
        // after a hit. A mismatch ends the whole test, so later cases do not run.
        ASSERT_EQ(got, c.hits);
        if (!got) {
            continue;
        }
        // The collider is named even when the rigid body sits on the Cart above it.
        EXPECT_EQ(hit.collider->name(), "Crate");
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        expectNear(hit.normal, along(c.normal), "normal");
        expectNear(hit.point, point(c.point), "point");
        if (c.radius == 0.f) {
            // The all-hits query must list the box once, by the face the ray enters, with the same
            // distance and normal as the single raycast.
            const auto all = physics.raycastAll(from, dir, 20.f);
            ASSERT_EQ(all.size(), 1u);
            EXPECT_NEAR(all[0].distance, c.distance, 1e-3f);
            expectNear(all[0].normal, along(c.normal), "normal of the all-hits ray");
        }
    }
}

// The box stands in front of a ball: the nearer of the two answers, whichever answered first.
TEST_P(PhysicsBoxEdges, NearestOfBoxesAndRoundShapesWins) {
    sphere("Ball", point({0.f, 0.f, -4.f}), 0.5f);
    sphere("Behind", point({0.f, 0.f, 4.f}), 0.5f);
    RaycastHit hit;
    // The ball's near side is at z = -4.5, so the ray from -10 travels 5.5.
    ASSERT_TRUE(physics.raycast(point({0.f, 0.f, -10.f}), along({0.f, 0.f, 1.f}), 30.f, hit));
    EXPECT_EQ(hit.collider->name(), "Ball");
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    // Starts between the ball, which ends at z = -3.5, and the box face at -1.5, so the ball now
    // lies behind the ray.
    ASSERT_TRUE(physics.raycast(point({0.f, 0.f, -3.f}), along({0.f, 0.f, 1.f}), 30.f, hit));
    EXPECT_EQ(hit.collider->name(), "Crate");
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    // The sphere's leading side starts at -2.8 and meets the face at -1.5 after 1.3. Its rear, at
    // -3.2, is clear of the ball.
    ASSERT_TRUE(physics.sphereCast(point({0.f, 0.f, -3.f}), 0.2f, along({0.f, 0.f, 1.f}), 30.f, hit));
    EXPECT_EQ(hit.collider->name(), "Crate");
    EXPECT_NEAR(hit.distance, 1.3f, 1e-3f);
    std::vector<std::string> names;
    for (const RaycastHit& h : physics.raycastAll(point({0.f, 0.f, -10.f}), along({0.f, 0.f, 1.f}), 30.f)) {
        names.push_back(h.collider->name());
    }
    // Compared as a sequence, so the hits must also come sorted from near to far.
    EXPECT_EQ(names, (std::vector<std::string>{"Ball", "Crate", "Behind"}));
}

INSTANTIATE_TEST_SUITE_P(Each, PhysicsBoxEdges,
                         testing::Values(Mount::Static, Mount::OwnBody, Mount::PartOfBody),
                         [](const testing::TestParamInfo<Mount>& p) {
                             switch (p.param) {
                             case Mount::Static:
                                 return std::string("Static");
                             case Mount::OwnBody:
                                 return std::string("OwnBody");
                             case Mount::PartOfBody:
                                 return std::string("PartOfBody");
                             }
                             // Reached only by a value outside the enum. GoogleTest accepts just
                             // letters, digits and underscores in these names, so a new Mount
                             // needs its own case above.
                             return std::string("?");
                         });

} // namespace
