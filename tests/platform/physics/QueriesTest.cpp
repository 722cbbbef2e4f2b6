/*
 * Fires rays, sphere casts, lines and overlaps at small scenes and compares the colliders found
 * with distances worked out by hand. Fixtures build their scene in the constructor, so a test goes
 * straight to the query. namesOf turns result lists into names, so one matcher checks both content
 * and order. Objects are changed between queries to pin down when a change shows: at once after a
 * setter, from the next frame after a plain field write. Bad input is checked through the result
 * and the log together.
 */
#include "tests/platform/physics/PhysicsScene.h"

#include <gmock/gmock.h>

#include <algorithm>

using eng::QueryTriggers;
using eng::RaycastHit;
using testing::ElementsAre;

using physics_test::ContactProbe;
using physics_test::PhysicsTest;

namespace {

// A hit whose collider handle reads empty becomes "?", so it shows up as a mismatch in the list
// instead of being dereferenced.
std::vector<std::string> namesOf(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) {
        out.push_back(h.collider ? h.collider->name() : "?");
    }
    return out;
}

// Overlap results are raw pointers dereferenced without a check, so the list must hold no null.
std::vector<std::string> namesOf(const std::vector<eng::Collider*>& found) {
    std::vector<std::string> out;
    for (const auto* c : found) {
        out.push_back(c->name());
    }
    return out;
}

// Unit length along +z, so expected distances are plain differences in z.
constexpr glm::vec3 kForward{0.f, 0.f, 1.f};

// ---------------------------------------------------------------- casts from inside a collider

// The player: a capsule on a rigid body, with the camera inside it, and a wall ahead.
class PhysicsInsidePlayer : public PhysicsTest {
protected:
    // The capsule is 2 high around y 1, so it spans y 0 to 2. The wall is 1 deep around z 5, which
    // puts its near face at z 4.5, and it covers y -1 to 3, so a level ray at eye height meets it.
    PhysicsInsidePlayer() {
        auto& cap = object("Player", {0.f, 1.f, 0.f}).addComponent<eng::CapsuleCollider>();
        cap.radius = 0.5f;
        cap.height = 2.f;
        body(cap).isKinematic = true;
        box("Wall", {0.f, 1.f, 5.f}, {4.f, 4.f, 1.f});
    }
    // Inside the upper cap: the cap's centre is at y 1.5, so the eye is 0.1 from it against a
    // radius of 0.5.
    glm::vec3 eye{0.f, 1.6f, 0.f};
};

TEST_F(PhysicsInsidePlayer, RayFromInsideTheCapsuleHitsWhatIsAhead) {
    RaycastHit hit;
    // ASSERT ends the test on a miss, before hit.collider is dereferenced below.
    ASSERT_TRUE(physics.raycast(eye, kForward, 100.f, hit));
    EXPECT_EQ(hit.collider->name(), "Wall");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
    // The wall has no body, so transform() falls back to the collider's own transform. With a body
    // it gives the body's.
    EXPECT_FALSE(hit.rigidbody);
    EXPECT_EQ(hit.transform(), &hit.collider->transform());
}

TEST_F(PhysicsInsidePlayer, EveryCastFormPassesTheColliderHoldingItsOrigin) {
    EXPECT_THAT(namesOf(physics.raycastAll(eye, kForward, 100.f)), ElementsAre("Wall"));
    RaycastHit hit;
    ASSERT_TRUE(physics.sphereCast(eye, 0.2f, kForward, 100.f, hit));
    EXPECT_EQ(hit.collider->name(), "Wall");
    // The sphere stops when its surface touches: the face at 4.5 less the radius 0.2 leaves 4.3
    // for the centre to travel.
    EXPECT_NEAR(hit.distance, 4.3f, 0.01f);
    // The segment ends at z 10, well beyond the wall, so its length does not limit the hit.
    ASSERT_TRUE(physics.linecast(eye, eye + kForward * 10.f, hit));
    EXPECT_EQ(hit.collider->name(), "Wall");
    // Backwards nothing is there but the capsule around the eye.
    EXPECT_FALSE(physics.raycast(eye, -kForward, 100.f));
    EXPECT_TRUE(physics.raycastAll(eye, -kForward, 100.f).empty());
}

// The same capsule is hit once the origin lies outside it, so passing it depends on where the cast
// starts and not on the collider. From z -5 to the surface at z -0.5 is 4.5.
TEST_F(PhysicsInsidePlayer, RayFromOutsideHitsTheCapsule) {
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0.f, 1.f, -5.f}, kForward, 100.f, hit));
    EXPECT_EQ(hit.collider->name(), "Player");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    ASSERT_TRUE(hit.rigidbody);
    EXPECT_EQ(hit.rigidbody->name(), "Player");
}

// ---------------------------------------------------------------- masks and the trigger policy

class PhysicsCorridor : public PhysicsTest {
protected:
    // From the usual start at z -2 the near faces lie at z 1 (Zone), 2.5 (Near) and 5.5 (Far), so
    // the distances are 3, 4.5 and 7.5. Zone and Far share layer 0 while Near is on 8, which lets
    // the effects of mask and trigger policy be told apart.
    PhysicsCorridor() {
        box("Near", {0.f, 0.f, 3.f}, glm::vec3(1.f), 8);
        box("Far", {0.f, 0.f, 6.f}, glm::vec3(1.f), 0);
        box("Zone", {0.f, 0.f, 1.5f}, glm::vec3(1.f), 0).isTrigger = true;
    }
};

// A row names the nearest collider that passes both its mask and its policy. With 1 << 0, Zone is
// nearest when triggers count; ignoring them moves the hit on to Far, because Near is on layer 8.
// Mask 0 selects no layer, so nothing is hit.
TEST_F(PhysicsCorridor, MaskSkipsLayers) {
    struct Case {
        int mask;
        QueryTriggers triggers;
        const char* expected; // nullptr: no hit
    };
    const Case cases[] = {
        {-1, QueryTriggers::Collide, "Zone"},      {-1, QueryTriggers::Ignore, "Near"},
        {~(1 << 8), QueryTriggers::Ignore, "Far"}, {1 << 8, QueryTriggers::Collide, "Near"},
        {1 << 0, QueryTriggers::Collide, "Zone"},  {1 << 0, QueryTriggers::Ignore, "Far"},
        {1 << 5, QueryTriggers::Collide, nullptr}, {0, QueryTriggers::Collide, nullptr},
    };
    for (const Case& c : cases) {
        // The rows share the same assertion lines, so the trace is what tells which row failed.
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " triggers " << static_cast<int>(c.triggers));
        RaycastHit hit;
        const bool got = physics.raycast({0.f, 0.f, -2.f}, kForward, 100.f, hit, c.mask, c.triggers);
        // A mismatch leaves the whole test, so later rows are not run. It also guards the
        // dereference and the use of a null expected name below.
        ASSERT_EQ(got, c.expected != nullptr);
        if (got) {
            EXPECT_EQ(hit.collider->name(), c.expected);
        }
        RaycastHit swept;
        // A thin sphere down the same axis meets the boxes in the same order, so it must agree
        // with the ray.
        ASSERT_EQ(physics.sphereCast({0.f, 0.f, -2.f}, 0.1f, kForward, 100.f, swept, c.mask, c.triggers),
                  got);
        if (got) {
            EXPECT_EQ(swept.collider->name(), c.expected);
        }
    }
}

TEST_F(PhysicsCorridor, TriggersAreHitByDefaultAndSkippedOnRequest) {
    EXPECT_THAT(namesOf(physics.raycastAll({0.f, 0.f, -2.f}, kForward)), ElementsAre("Zone", "Near", "Far"));
    EXPECT_THAT(
        namesOf(physics.raycastAll({0.f, 0.f, -2.f}, kForward, eng::kInfinity, -1, QueryTriggers::Ignore)),
        ElementsAre("Near", "Far"));
    // The sphere reaches from z 0.4 to 1.6: into Zone, which starts at 1, but short of Near at
    // 2.5.
    EXPECT_THAT(namesOf(physics.overlapSphere({0.f, 0.f, 1.f}, 0.6f)), ElementsAre("Zone"));
    EXPECT_TRUE(physics.overlapSphere({0.f, 0.f, 1.f}, 0.6f, -1, QueryTriggers::Ignore).empty());
    // The segment crosses Zone's face at z 1 and ends at z 2, short of Near, so ignoring triggers
    // leaves nothing to hit.
    EXPECT_TRUE(physics.linecast({0.f, 0.f, 0.f}, {0.f, 0.f, 2.f}));
    EXPECT_FALSE(physics.linecast({0.f, 0.f, 0.f}, {0.f, 0.f, 2.f}, -1, QueryTriggers::Ignore));
}

// The setting is read when a query runs, so flipping it takes effect on the next call with no
// frame or step between.
TEST_F(PhysicsCorridor, DefaultTriggerPolicyFollowsTheWorldSetting) {
    EXPECT_TRUE(physics.queriesHitTriggers);
    physics.queriesHitTriggers = false;
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0.f, 0.f, -2.f}, kForward, 100.f, hit));
    EXPECT_EQ(hit.collider->name(), "Near");
    ASSERT_TRUE(physics.sphereCast({0.f, 0.f, -2.f}, 0.1f, kForward, 100.f, hit));
    EXPECT_EQ(hit.collider->name(), "Near");
    EXPECT_THAT(namesOf(physics.raycastAll({0.f, 0.f, -2.f}, kForward)), ElementsAre("Near", "Far"));
    EXPECT_FALSE(physics.linecast({0.f, 0.f, 0.f}, {0.f, 0.f, 2.f}));
    EXPECT_TRUE(physics.overlapSphere({0.f, 0.f, 1.f}, 0.6f).empty());
    EXPECT_FALSE(physics.checkSphere({0.f, 0.f, 1.f}, 0.6f));
    // Asked for by name, a policy overrides the setting.
    EXPECT_THAT(namesOf(physics.overlapSphere({0.f, 0.f, 1.f}, 0.6f, -1, QueryTriggers::Collide)),
                ElementsAre("Zone"));
    physics.queriesHitTriggers = true;
    ASSERT_TRUE(physics.raycast({0.f, 0.f, -2.f}, kForward, 100.f, hit));
    EXPECT_EQ(hit.collider->name(), "Zone");
}

// The level's room volume: a trigger round the player on the layer rays pass, inside walls.
TEST_F(PhysicsTest, DefaultMaskPassesTheIgnoreRaycastLayer) {
    // The volume spans z -5 to 5 and the wall starts at 5.5, so from z -8 the volume is much
    // nearer: 3 against 13.5. Triggers are hit by default, so it is the layer alone that lets
    // these casts through to the wall.
    box("Room Volume", {0.f, 0.f, 0.f}, {10.f, 4.f, 10.f}, eng::kIgnoreRaycastLayer).setTrigger(true);
    box("Wall", {0.f, 0.f, 6.f}, {10.f, 4.f, 1.f});
    const glm::vec3 outside{0.f, 0.f, -8.f};
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast(outside, kForward, 100.f, hit));
    EXPECT_EQ(hit.collider->name(), "Wall");
    ASSERT_TRUE(physics.sphereCast(outside, 0.2f, kForward, 100.f, hit));
    EXPECT_EQ(hit.collider->name(), "Wall");
    ASSERT_TRUE(physics.linecast(outside, {0.f, 0.f, 20.f}, hit));
    EXPECT_EQ(hit.collider->name(), "Wall");
    EXPECT_THAT(namesOf(physics.raycastAll(outside, kForward)), ElementsAre("Wall"));
    // checkSphere leaves this layer out by default, while overlapSphere at the end of the test
    // includes it. Code that swaps one for the other must pass a mask to keep its result.
    EXPECT_FALSE(physics.checkSphere({0.f, 0.f, 0.f}, 0.5f));
    // Every layer: by asking for it, and overlapSphere's own default.
    ASSERT_TRUE(physics.raycast(outside, kForward, 100.f, hit, eng::kAllLayers));
    EXPECT_EQ(hit.collider->name(), "Room Volume");
    EXPECT_THAT(namesOf(physics.overlapSphere({0.f, 0.f, 0.f}, 0.5f)), ElementsAre("Room Volume"));
}

// A zero direction points nowhere and a zero or negative length covers no distance, so these count
// as a miss. The linecast has equal end points, which is both cases at once. The first origin lies
// inside Near, and that does not count as a hit either.
TEST_F(PhysicsCorridor, ZeroDirectionAndEmptyLengthsHitNothing) {
    RaycastHit hit;
    EXPECT_FALSE(physics.raycast({0.f, 0.f, 3.f}, glm::vec3(0.f), 100.f, hit));
    EXPECT_FALSE(physics.raycast({0.f, 0.f, -2.f}, kForward, 0.f));
    EXPECT_FALSE(physics.raycast({0.f, 0.f, -2.f}, kForward, -5.f));
    EXPECT_TRUE(physics.raycastAll({0.f, 0.f, -2.f}, glm::vec3(0.f)).empty());
    EXPECT_FALSE(physics.sphereCast({0.f, 0.f, -2.f}, 0.3f, glm::vec3(0.f), 100.f, hit));
    EXPECT_FALSE(physics.linecast({0.f, 0.f, -2.f}, {0.f, 0.f, -2.f}));
}

TEST_F(PhysicsCorridor, MaxDistanceLimitsTheRay) {
    RaycastHit hit;
    // Near's face is 4.5 away: 3.4 falls short and 4.6 just reaches it. Zone at 3 is within both
    // limits, so the miss depends on triggers being ignored.
    EXPECT_FALSE(physics.raycast({0.f, 0.f, -2.f}, kForward, 3.4f, hit, -1, QueryTriggers::Ignore));
    EXPECT_TRUE(physics.raycast({0.f, 0.f, -2.f}, kForward, 4.6f, hit, -1, QueryTriggers::Ignore));
    // A limit of 5 takes in Zone at 3 and Near at 4.5 and leaves out Far at 7.5.
    EXPECT_THAT(namesOf(physics.raycastAll({0.f, 0.f, -2.f}, kForward, 5.f)), ElementsAre("Zone", "Near"));
}

TEST_F(PhysicsCorridor, NonFiniteInputIsLoggedAndHitsNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(physics.raycast({nan, 0.f, 0.f}, kForward, 10.f));
    // The centre is in the middle of Near, so with a usable radius this would find something.
    EXPECT_TRUE(physics.overlapSphere({0.f, 0.f, 3.f}, nan).empty());
    EXPECT_TRUE(log.containsPart("raycast with a non-finite"));
    EXPECT_TRUE(log.containsPart("overlapSphere with a non-finite"));
}

// ---------------------------------------------------------------- all hits, overlaps

TEST_F(PhysicsTest, AllHitsComeNearestFirst) {
    // Made far to near and scattered, so Bullet's tree order is not the distance order.
    const float zs[] = {9.f, 2.f, 7.f, 4.f, 11.f, 3.f, 8.f};
    for (float z : zs) {
        // The z value goes into the name, so the expected order can be read off. A box 0.5 deep
        // has its near face 0.25 before its centre, which gives 1.75 for Box2.
        box("Box" + std::to_string(static_cast<int>(z)), {0.f, 0.f, z}, glm::vec3(0.5f));
    }
    const auto hits = physics.raycastAll({0.f, 0.f, 0.f}, kForward, 100.f);
    EXPECT_THAT(namesOf(hits), ElementsAre("Box2", "Box3", "Box4", "Box7", "Box8", "Box9", "Box11"));
    // Strictly increasing, because no two boxes share a z.
    for (std::size_t i = 1; i < hits.size(); ++i) {
        EXPECT_LT(hits[i - 1].distance, hits[i].distance);
    }
    EXPECT_NEAR(hits[0].distance, 1.75f, 1e-3f);
}

// C is made first and is listed first, although its surface is 1.5 away while B surrounds the
// centre. Away starts at x 5.5, out of reach of the 1.6 sphere.
TEST_F(PhysicsTest, OverlapListsCollidersInCreationOrder) {
    sphere("C", {2.f, 0.f, 0.f});
    box("A", {-1.f, 0.f, 0.f});
    sphere("B", {0.f, 0.f, 0.f}); // holds the centre: overlapping it is touching it
    sphere("Away", {6.f, 0.f, 0.f});
    box("Masked", {0.f, 1.f, 0.f}, glm::vec3(1.f), 3);
    EXPECT_THAT(namesOf(physics.overlapSphere({0.f, 0.f, 0.f}, 1.6f)), ElementsAre("C", "A", "B", "Masked"));
    EXPECT_THAT(namesOf(physics.overlapSphere({0.f, 0.f, 0.f}, 1.6f, ~(1 << 3))), ElementsAre("C", "A", "B"));
    // Exact shapes, not boxes: a point near a sphere's bounding-box corner is outside the sphere.
    EXPECT_TRUE(physics.overlapSphere({6.45f, 0.45f, 0.45f}, 0.05f).empty());
    // The point above is 0.45 off on each axis, about 0.78 from the centre, so a 0.05 sphere does
    // not bridge the gap to the radius 0.5. At 0.3 per axis the distance is about 0.52, and 0.05
    // is enough.
    EXPECT_TRUE(physics.checkSphere({6.3f, 0.3f, 0.3f}, 0.05f));
}

// ---------------------------------------------------------------- queries see objects where they are now

// Weapons keep their last hit: once its objects are gone it names nothing.
TEST_F(PhysicsTest, AKeptHitReadsEmptyOnceWhatItNamesIsGone) {
    auto& crate = box("Crate", {0.f, 0.f, 5.f});
    auto& rb = body(crate, false);
    RaycastHit kept;
    ASSERT_TRUE(physics.raycast({0.f, 0.f, 0.f}, kForward, 10.f, kept));
    // The crate's object carries both the collider and the body, so they share this transform.
    EXPECT_EQ(kept.transform(), &rb.transform());
    world.destroy(crate.gameObject());
    // The handles are read after a step, once the destruction has gone through. They then test
    // false instead of dangling, so code that keeps a hit must check them before use.
    steps(1);
    EXPECT_FALSE(kept.collider);
    EXPECT_FALSE(kept.rigidbody);
    EXPECT_EQ(kept.transform(), nullptr);
}

// No step or frame runs in this test, so the queries themselves must pick up transforms changed
// since the last one, for a collider without a body and for a dynamic body alike.
TEST_F(PhysicsTest, MovedAndTeleportedObjectsAreFoundWhereTheyAre) {
    auto& wall = box("Wall", {0.f, 0.f, 5.f});
    auto& ball = sphere("Ball", {0.f, 0.f, 20.f});
    body(ball, false);
    EXPECT_TRUE(physics.raycast({0.f, 0.f, 0.f}, kForward, 10.f));

    // The wall now lies along x with its near face at 10 - 0.5 = 9.5. The ball at z 20 is still
    // beyond the ray's length of 10.
    wall.transform().setPosition({10.f, 0.f, 0.f});
    RaycastHit hit;
    EXPECT_FALSE(physics.raycast({0.f, 0.f, 0.f}, kForward, 10.f));
    ASSERT_TRUE(physics.raycast({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 20.f, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

    ball.transform().setPosition({0.f, 0.f, 3.f}); // a dynamic body teleported by code
    ASSERT_TRUE(physics.raycast({0.f, 0.f, 0.f}, kForward, 10.f, hit));
    EXPECT_EQ(hit.collider->name(), "Ball");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);

    // Scale multiplies the radius, so the surface comes nearer: 3 - 1 = 2, against 3 - 0.5 = 2.5
    // before.
    ball.transform().setLocalScale(glm::vec3(2.f)); // radius 1 now
    ASSERT_TRUE(physics.raycast({0.f, 0.f, 0.f}, kForward, 10.f, hit));
    EXPECT_NEAR(hit.distance, 2.f, 1e-3f);
}

TEST_F(PhysicsTest, SettersAndLayerChangesAreSeenByTheNextQuery) {
    auto& wall = box("Wall", {0.f, 0.f, 5.f});
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0.f, 0.f, 0.f}, kForward, 10.f, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // Half of the new depth is 1.5, so the near face moves from 4.5 to 3.5 with the centre
    // unchanged.
    wall.setSize({1.f, 1.f, 3.f});
    ASSERT_TRUE(physics.raycast({0.f, 0.f, 0.f}, kForward, 10.f, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    // The centre offset adds to the object's position: 5 + 1 - 1.5 = 4.5.
    wall.setCenter({0.f, 0.f, 1.f});
    ASSERT_TRUE(physics.raycast({0.f, 0.f, 0.f}, kForward, 10.f, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // The wall stays in place from here on, so the misses below come from filtering by layer and
    // trigger flag.
    wall.gameObject().setLayer(4);
    EXPECT_FALSE(physics.raycast({0.f, 0.f, 0.f}, kForward, 10.f, ~(1 << 4)));
    wall.setTrigger(true);
    EXPECT_FALSE(physics.raycast({0.f, 0.f, 0.f}, kForward, 10.f, -1, QueryTriggers::Ignore));
    EXPECT_TRUE(physics.raycast({0.f, 0.f, 0.f}, kForward, 10.f));
}

TEST_F(PhysicsTest, PlainFieldWritesAreSeenFromTheNextFrame) {
    auto& wall = box("Wall", {0.f, 0.f, 5.f});
    auto& ball = sphere("Ball", {0.f, 0.f, 8.f}, 0.5f);
    RaycastHit hit;
    // Runs with the old values first, so the writes below must replace shape data already in use.
    ASSERT_TRUE(physics.raycast({0.f, 0.f, 0.f}, kForward, 10.f, hit));
    wall.size = {1.f, 1.f, 3.f};
    ball.radius = 2.f;
    wall.isTrigger = true;
    world.frame(0.f); // a frame with no step
    // Ignoring triggers passes the wall and measures the ball: 8 - 2 = 6. The default query then
    // stops at the wall: 5 - 1.5 = 3.5. Together they show that the three writes arrived.
    ASSERT_TRUE(physics.raycast({0.f, 0.f, 0.f}, kForward, 10.f, hit, -1, QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider->name(), "Ball");
    EXPECT_NEAR(hit.distance, 6.f, 1e-3f);
    ASSERT_TRUE(physics.raycast({0.f, 0.f, 0.f}, kForward, 10.f, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
}

// Enabling and activation show in the next query with no step between; destruction is checked
// after one. The wall is found again after each return, so hiding it does not lose its shape or
// place.
TEST_F(PhysicsTest, DisabledAndHiddenCollidersAreNotFound) {
    auto& wall = box("Wall", {0.f, 0.f, 5.f});
    wall.setEnabled(false);
    EXPECT_FALSE(physics.raycast({0.f, 0.f, 0.f}, kForward, 10.f));
    wall.setEnabled(true);
    EXPECT_TRUE(physics.raycast({0.f, 0.f, 0.f}, kForward, 10.f));
    wall.gameObject().setActive(false);
    EXPECT_FALSE(physics.raycast({0.f, 0.f, 0.f}, kForward, 10.f));
    EXPECT_TRUE(physics.overlapSphere({0.f, 0.f, 5.f}, 1.f).empty());
    wall.gameObject().setActive(true);
    EXPECT_TRUE(physics.raycast({0.f, 0.f, 0.f}, kForward, 10.f));
    world.destroy(wall.gameObject());
    steps(1);
    EXPECT_FALSE(physics.raycast({0.f, 0.f, 0.f}, kForward, 10.f));
}

// A body made of two children on different layers: each part answers for itself.
TEST_F(PhysicsTest, PartsOfOneBodyAreReportedOneByOne) {
    auto& root = object("Crate", {0.f, 0.f, 0.f});
    auto& rb = root.addComponent<eng::Rigidbody>();
    rb.isKinematic = true;
    // The children carry the colliders and the root carries the body. Layers 3 and 6 belong to the
    // children, so a mask picks out a part and not the body.
    auto& front = object("Front", {0.f, 0.f, 4.f}, 3, &root);
    front.addComponent<eng::BoxCollider>();
    object("Back", {0.f, 0.f, 8.f}, 6, &root).addComponent<eng::BoxCollider>();

    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0.f, 0.f, 0.f}, kForward, 20.f, hit));
    EXPECT_EQ(hit.collider->name(), "Front");
    ASSERT_TRUE(hit.rigidbody);
    EXPECT_EQ(hit.rigidbody.get(), &rb);
    // collider names the part that was hit and transform() the body's object, so code acting on
    // the whole crate wants the latter.
    EXPECT_EQ(hit.transform(), &root.transform());
    // Front is nearer on the same body, yet the mask filters it out and the ray goes on to Back's
    // face at 8 - 0.5 = 7.5.
    ASSERT_TRUE(physics.raycast({0.f, 0.f, 0.f}, kForward, 20.f, hit, 1 << 6));
    EXPECT_EQ(hit.collider->name(), "Back");
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    ASSERT_TRUE(physics.sphereCast({0.f, 0.f, 0.f}, 0.2f, kForward, 20.f, hit, 1 << 6));
    EXPECT_EQ(hit.collider->name(), "Back");
    EXPECT_THAT(namesOf(physics.raycastAll({0.f, 0.f, 0.f}, kForward, 20.f)), ElementsAre("Front", "Back"));
    // The sphere spans z 4 to 8: it reaches Front, which ends at 4.5, and Back, which starts at
    // 7.5.
    EXPECT_THAT(namesOf(physics.overlapSphere({0.f, 0.f, 6.f}, 2.f)), ElementsAre("Front", "Back"));

    front.transform().setLocalPosition({0.f, 0.f, 6.f}); // a part moved against its body
    ASSERT_TRUE(physics.raycast({0.f, 0.f, 0.f}, kForward, 20.f, hit));
    EXPECT_EQ(hit.collider->name(), "Front");
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
}

TEST_F(PhysicsTest, SphereCastPassesWhatItStartsIn) {
    box("Close", {0.f, 0.f, 0.6f}); // overlaps a 0.3 sphere at the origin, not its centre
    box("Ahead", {0.f, 0.f, 4.f});
    RaycastHit hit;
    // Close spans z 0.1 to 1.1 and the sphere reaches to 0.3, so they overlap before it moves.
    // That is enough to be passed, even with the centre outside.
    ASSERT_TRUE(physics.sphereCast({0.f, 0.f, 0.f}, 0.3f, kForward, 10.f, hit));
    EXPECT_EQ(hit.collider->name(), "Ahead");
    // Ahead's face is at 3.5: the centre travels 3.5 - 0.3 = 3.2, while the reported point lies on
    // the face itself.
    EXPECT_NEAR(hit.distance, 3.2f, 0.01f);
    EXPECT_NEAR(hit.point.z, 3.5f, 0.01f);
}

TEST_F(PhysicsTest, BadShapeDataIsLoggedAndNeverCrashes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The bad size takes this collider out of the queries, so the ray must pass z 5 and go on to
    // the pill.
    auto& broken = box("Broken", {0.f, 0.f, 5.f}, {nan, 1.f, 1.f});
    auto& pill = object("Pill", {0.f, 0.f, 10.f}).addComponent<eng::CapsuleCollider>();
    pill.direction = 5; // taken as z: the pill lies along the ray
    pill.height = 4.f;
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0.f, 0.f, 0.f}, kForward, 20.f, hit));
    EXPECT_EQ(hit.collider->name(), "Pill");
    // Along z the pill reaches half its height towards the origin: 10 - 2 = 8. Upright it would be
    // hit at its radius instead, so the distance proves which direction was used.
    EXPECT_NEAR(hit.distance, 8.f, 1e-3f);
    EXPECT_TRUE(log.containsPart("BoxCollider on 'Broken' has a size that is not a number"));
    EXPECT_TRUE(log.containsPart("left out until fixed"));
    EXPECT_TRUE(log.containsPart("CapsuleCollider on 'Pill' has direction 5 outside 0..2; using 2"));
    steps(2);
    // A usable size brings the collider back without it being created again.
    broken.setSize(glm::vec3(1.f));
    ASSERT_TRUE(physics.raycast({0.f, 0.f, 0.f}, kForward, 20.f, hit));
    EXPECT_EQ(hit.collider->name(), "Broken");

    // A body put where no number is: logged, left out, and back once moved somewhere real.
    auto& ball = sphere("Ball", {0.f, 3.f, 0.f});
    auto& rb = body(ball);
    ball.transform().setPosition({nan, 0.f, 0.f});
    steps(2);
    EXPECT_TRUE(log.containsPart("rigid body on 'Ball' is placed at a position that is not a number"));
    ball.transform().setPosition({0.f, 3.f, 0.f});
    steps(5);
    // A drop in height and a downward velocity show that the body is simulated again, not just
    // placed.
    EXPECT_LT(ball.transform().position().y, 3.f);
    EXPECT_LT(rb.velocity().y, 0.f);
}

TEST_F(PhysicsTest, NegativeSizeIsLoggedAndUsedAsItsAbsoluteValue) {
    box("Wall", {0.f, 0.f, 5.f}, {-2.f, 2.f, -2.f});
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0.f, 0.f, 0.f}, kForward, 10.f, hit));
    // A depth of 2 gives a half depth of 1, so the near face is at 5 - 1 = 4.
    EXPECT_NEAR(hit.distance, 4.f, 1e-3f);
    EXPECT_TRUE(log.containsPart("BoxCollider on 'Wall' has a negative size; using its absolute value"));
    EXPECT_EQ(log.countLevel(eng::LogLevel::Warning), 1u);
    // The same bad value must not be logged again by a second query, or a ray cast in each frame
    // would flood the log.
    physics.raycast({0.f, 0.f, 0.f}, kForward, 10.f, hit);
    EXPECT_EQ(log.countLevel(eng::LogLevel::Warning), 1u);
}

} // namespace
