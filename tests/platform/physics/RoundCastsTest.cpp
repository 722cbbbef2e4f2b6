/*
 * Casts rays at a scaled sphere and two capsules and compares the answers with distances worked
 * out by hand and with Bullet's own ray test on the same world. A table holds the rays in each
 * shape's local frame; the fixture places the shapes and keeps their centres and rotations, and
 * the test uses these to carry each ray into the world. The suite runs once per Mount, so the same
 * table covers shapes without a body, with their own body and inside a parent's body. The
 * closest-hit query and the all-hits query must agree as well.
 */
#include "platform/math/Mathf.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "tests/platform/physics/PhysicsScene.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>

using eng::RaycastHit;
using physics_test::PhysicsTest;

namespace {

// How the round shapes are held: on their own, as their body's only part, or as one part of a body that has a
// box too (Bullet then walks the body's compound).
enum class Mount { Static, OwnBody, PartOfBody };

// The values also index center, turn, kNames and the turns in the constructor, so their order must
// match those arrays. kShapes is the count and has to stay last.
enum Shape { Ball, Pill, Stretched, kShapes };

// Ball: radius 1 after a (2, 1, 1.2) scale. Pill: radius 0.4, cap centres 1.1 m above and below the centre on
// y. Stretched: a z capsule scaled (2, 1, 1.5) to radius 0.5, cap centres 1 m from the centre. Each is turned
// and stands 100 m from the others; rays are written in its turned, unscaled frame.
struct RoundCase {
    const char* what;
    Shape shape;
    glm::vec3 origin;
    glm::vec3 dir;
    bool hits;
    // Misses carry 0, which is not read: the test moves on to the next ray before it compares
    // distances.
    float distance; // worked out by hand; < 0: Bullet's answer alone
    // Set for rays 1 mm inside an edge. The distance worked out by hand is still checked for them;
    // the distance and point from Bullet are not.
    bool grazes = false;
};

// Directions must have length 1, so that a distance along the ray is in metres and dir * kLength
// ends exactly at the ray's reach.
glm::vec3 unit(glm::vec3 v) {
    return glm::normalize(v);
}

// Shorter than the 100 m between shapes, so a ray can meet only the shape it is aimed at. The ball
// out of reach starts at z -22 and ends at -2, 1 m short of the surface.
constexpr float kLength = 20.f;

const RoundCase kCases[] = {
    {"ball head on", Ball, {0.f, 0.f, -5.f}, {0.f, 0.f, 1.f}, true, 4.f},
    {"ball off its centre", Ball, {0.6f, 0.f, -5.f}, {0.f, 0.f, 1.f}, true, 5.f - 0.8f},
    {"ball slanted", Ball, {3.f, 2.f, -4.f}, unit({-3.f, -2.5f, 4.f}), true, -1.f},
    {"ball grazed 1 mm inside its edge",
     Ball,
     {0.999f, 0.f, -5.f},
     {0.f, 0.f, 1.f},
     true,
     5.f - std::sqrt(0.001999f),
     true},
    {"ball missed 1 mm outside its edge", Ball, {1.001f, 0.f, -5.f}, {0.f, 0.f, 1.f}, false, 0.f},
    {"ball behind the ray", Ball, {0.f, 0.f, 2.f}, {0.f, 0.f, 1.f}, false, 0.f},
    {"ball out of reach", Ball, {0.f, 0.f, -22.f}, {0.f, 0.f, 1.f}, false, 0.f},
    {"ray from inside the ball", Ball, {0.3f, 0.2f, 0.f}, {0.f, 0.f, 1.f}, false, 0.f},
    {"pill's cylinder head on", Pill, {-5.f, 0.5f, 0.f}, {1.f, 0.f, 0.f}, true, 4.6f},
    {"pill's cylinder slanted", Pill, {-4.f, -1.f, 1.f}, unit({4.f, 1.5f, -1.f}), true, -1.f},
    {"pill's cylinder grazed",
     Pill,
     {-5.f, 0.f, 0.399f},
     {1.f, 0.f, 0.f},
     true,
     5.f - std::sqrt(0.000799f),
     true},
    {"pill's cylinder missed", Pill, {-5.f, 0.f, 0.401f}, {1.f, 0.f, 0.f}, false, 0.f},
    {"pill where cap meets cylinder", Pill, {-5.f, 1.1f, 0.f}, {1.f, 0.f, 0.f}, true, 4.6f},
    {"pill's cap just above the seam",
     Pill,
     {-5.f, 1.3f, 0.f},
     {1.f, 0.f, 0.f},
     true,
     5.f - std::sqrt(0.12f)},
    {"pill's top down its axis", Pill, {0.f, 5.f, 0.f}, {0.f, -1.f, 0.f}, true, 3.5f},
    {"pill's cap along the axis, off it",
     Pill,
     {0.3f, 5.f, 0.f},
     {0.f, -1.f, 0.f},
     true,
     3.9f - std::sqrt(0.07f)},
    {"pill missed along the axis", Pill, {0.41f, 5.f, 0.f}, {0.f, -1.f, 0.f}, false, 0.f},
    {"pill's bottom cap from below", Pill, {0.5f, -4.f, 0.2f}, unit({-0.5f, 2.5f, -0.2f}), true, -1.f},
    {"ray from inside the pill's cap", Pill, {0.f, 1.3f, 0.1f}, {1.f, 0.f, 0.f}, false, 0.f},
    {"stretched side", Stretched, {0.f, -5.f, 0.5f}, {0.f, 1.f, 0.f}, true, 4.5f},
    {"stretched cap down the axis", Stretched, {0.f, 0.f, 6.f}, {0.f, 0.f, -1.f}, true, 4.5f},
    {"stretched cap slanted", Stretched, {2.f, 1.f, -3.f}, unit({-2.f, -1.f, 1.6f}), true, -1.f},
    {"stretched missed beside", Stretched, {0.6f, -5.f, 0.f}, {0.f, 1.f, 0.f}, false, 0.f},
};

class PhysicsRoundRays : public PhysicsTest, public testing::WithParamInterface<Mount> {
protected:
    PhysicsRoundRays() {
        const glm::vec3 turns[kShapes] = {{10.f, 35.f, 0.f}, {20.f, 0.f, 30.f}, {0.f, -50.f, 15.f}};
        for (int i = 0; i < kShapes; ++i) {
            center[i] = {100.f * static_cast<float>(i), 2.f, -3.f};
            turn[i] = eng::math::fromEuler(turns[i]);
            eng::GameObject* parent = nullptr;
            if (GetParam() == Mount::PartOfBody) {
                parent = &object("Cart" + std::to_string(i), center[i]);
                parent->addComponent<eng::Rigidbody>().isKinematic = true;
                // The crate makes the cart's body a compound of two parts. It sits 20 m below the
                // round shape, out of the way of the rays.
                object("Crate" + std::to_string(i), center[i] + glm::vec3(0.f, -20.f, 0.f), 0, parent)
                    .addComponent<eng::BoxCollider>();
            }
            eng::GameObject& o = object(kNames[i], center[i], 0, parent);
            o.transform().setRotation(turn[i]);
            if (i == Ball) {
                // The sphere stays round under uneven scale by taking the largest factor: 0.5 * 2
                // = 1.
                o.transform().setLocalScale({2.f, 1.f, 1.2f});
                o.addComponent<eng::SphereCollider>().radius = 0.5f;
            } else if (i == Pill) {
                auto& c = o.addComponent<eng::CapsuleCollider>();
                c.radius = 0.4f;
                // The height includes both caps: 3 / 2 - 0.4 puts the cap centres 1.1 from the
                // middle.
                c.height = 3.f;
            } else {
                o.transform().setLocalScale({2.f, 1.f, 1.5f});
                auto& c = o.addComponent<eng::CapsuleCollider>();
                // The radius takes the larger scale across the axis, 0.25 * 2 = 0.5, and the
                // height takes the scale along z, 2 * 1.5 = 3. The cap centres are then 1.5 - 0.5
                // = 1 from the middle.
                c.radius = 0.25f;
                c.height = 2.f;
                c.direction = 2;
            }
            if (GetParam() == Mount::OwnBody) {
                o.addComponent<eng::Rigidbody>().isKinematic = true;
            }
        }
    }

    static constexpr const char* kNames[kShapes] = {"Ball", "Pill", "Stretched"};
    glm::vec3 center[kShapes];
    glm::quat turn[kShapes];
};

glm::vec3 vec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// The tolerance bounds the length of the whole difference, not each component on its own.
void expectNear(glm::vec3 got, glm::vec3 want, float tolerance, const char* what) {
    EXPECT_LT(glm::length(got - want), tolerance)
        << what << ": got (" << got.x << ", " << got.y << ", " << got.z << "), want (" << want.x << ", "
        << want.y << ", " << want.z << ")";
}

// Each ray against Bullet's own ray (with the flag that makes it exact on round shapes) on the same world.
TEST_P(PhysicsRoundRays, RaysMeetSpheresAndCapsulesWhereBulletDoes) {
    physics.raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 1.f); // builds the Bullet objects
    for (const RoundCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // The shape's scale is left out here, since the table's lengths already include it. The
        // direction is only turned, never shifted.
        const glm::vec3 from = center[c.shape] + turn[c.shape] * c.origin;
        const glm::vec3 dir = turn[c.shape] * c.dir;
        RaycastHit hit;
        const bool got = physics.raycast(from, dir, kLength, hit);
        ASSERT_EQ(got, c.hits);
        const auto all = physics.raycastAll(from, dir, kLength);
        // One hit exactly: a capsule must not be reported once for its cylinder and again for a
        // cap.
        ASSERT_EQ(all.size(), c.hits ? 1u : 0u);
        if (!got) {
            continue;
        }
        EXPECT_EQ(hit.collider->name(), kNames[c.shape]);
        if (c.distance >= 0.f) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        }
        const btVector3 to(from.x + dir.x * kLength, from.y + dir.y * kLength, from.z + dir.z * kLength);
        btCollisionWorld::ClosestRayResultCallback bullet(btVector3(from.x, from.y, from.z), to);
        bullet.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        physics.bulletWorld().rayTest(bullet.m_rayFromWorld, bullet.m_rayToWorld, bullet);
        ASSERT_TRUE(bullet.hasHit());
        // On a graze the surface runs almost along the ray, so Bullet's stop, a hair off the surface, lies
        // centimetres along it: only its normal is compared there.
        if (!c.grazes) {
            // Bullet gives a fraction of the segment, so it is scaled by the reach: 0.2 * 20 = 4
            // for the ball met head on.
            EXPECT_NEAR(hit.distance, bullet.m_closestHitFraction * kLength, 1e-3f);
            expectNear(hit.point, vec(bullet.m_hitPointWorld), 1e-3f, "point");
        }
        // Between unit normals, 1e-2 is about 0.6 degrees and 5e-2 about 3 degrees.
        expectNear(hit.normal, vec(bullet.m_hitNormalWorld.normalized()), c.grazes ? 5e-2f : 1e-2f, "normal");
        // Compared without tolerance: both queries must give the very same numbers for the same
        // ray.
        EXPECT_EQ(all[0].distance, hit.distance);
        EXPECT_EQ(all[0].normal, hit.normal);
    }
}

INSTANTIATE_TEST_SUITE_P(Each, PhysicsRoundRays,
                         testing::Values(Mount::Static, Mount::OwnBody, Mount::PartOfBody),
                         [](const testing::TestParamInfo<Mount>& p) {
                             // The text becomes part of the test's name, where gtest accepts only
                             // letters, digits and underscores.
                             switch (p.param) {
                             case Mount::Static:
                                 return std::string("Static");
                             case Mount::OwnBody:
                                 return std::string("OwnBody");
                             case Mount::PartOfBody:
                                 return std::string("PartOfBody");
                             }
                             return std::string("?");
                         });

} // namespace
