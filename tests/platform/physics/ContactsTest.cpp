/*
 * Steps a small physics world and compares the text lines that probes add to `contacts` with the
 * expected ones. A line holds the listener, the event, the other side and, after an '@', the step
 * count, so both order and timing can be checked. Fixtures create colliders and bodies in member
 * initialisers and attach probes in their constructors; a test then moves or toggles objects and
 * calls steps(), at 0.02 s a step. The step count runs on when `contacts` is cleared, so later
 * expectations include the steps of earlier phases.
 */
#include "tests/platform/physics/PhysicsScene.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

using physics_test::ContactProbe;
using physics_test::PhysicsTest;

namespace {

// Lines begin with the listener's name, so a prefix such as "Zone" picks what the zone heard and
// leaves out "Ball trigger.enter Zone". The order of the lines is kept.
std::vector<std::string> withPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    // rfind with start position 0 can match at the very beginning and nowhere else, so a name
    // later in the line does not count.
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(out),
                 [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    return out;
}

// A ball on a rigid body crossing a 1 m trigger box at 0.1 m per step: after step k its centre is at
// -1.52 + 0.1 k, so its 0.25 radius first reaches the box (x >= -0.75) after step 8 and last touches it
// (x <= 0.75) after step 22.
class PhysicsCrossing : public PhysicsTest {
protected:
    PhysicsCrossing() {
        zone.isTrigger = true;
        // 5 m/s over a 0.02 s step gives the 0.1 m per step that the expected step numbers rest
        // on.
        ballBody.setVelocity({5.f, 0.f, 0.f});
        probe(zone);
        probe(ball);
    }
    eng::BoxCollider& zone = box("Zone", {0.f, 0.f, 0.f});
    eng::SphereCollider& ball = sphere("Ball", {-1.52f, 0.f, 0.f}, 0.25f);
    // Must stay declared after `ball`, since members are initialised in declaration order and this
    // one uses the collider.
    eng::Rigidbody& ballBody = body(ball, false);
};

TEST_F(PhysicsCrossing, EnterAndExitFallOnTheExactStep) {
    steps(24);
    const auto zoneLines = withPrefix(contacts, "Zone");
    // One enter at step 8, fourteen stays for steps 9 to 22 and one exit at step 23 make 16 lines.
    // Entry i of the stays therefore belongs to step 8 + i, which puts step 22 at index 14.
    ASSERT_EQ(zoneLines.size(), 16u);
    EXPECT_EQ(zoneLines.front(), "Zone trigger.enter Ball @8");
    EXPECT_EQ(zoneLines[1], "Zone trigger.stay Ball @9");
    EXPECT_EQ(zoneLines[14], "Zone trigger.stay Ball @22");
    EXPECT_EQ(zoneLines.back(), "Zone trigger.exit Ball @23");
    EXPECT_THAT(withPrefix(contacts, "Ball trigger.enter"), ElementsAre("Ball trigger.enter Zone @8"));
    EXPECT_THAT(withPrefix(contacts, "Ball trigger.exit"), ElementsAre("Ball trigger.exit Zone @23"));
}

// The same crossing for every mover shape against every zone shape, each pair in its own lane: all reach the
// zone (whose near face is at x = -0.5) after step 8 and leave it after step 22.
TEST_F(PhysicsTest, EveryShapePairEntersAndExitsOnTheExactStep) {
    using Make = std::function<eng::Collider&(eng::GameObject&)>;
    // The shapes share a 0.25 m half-width along the path. As movers they keep that size; as zones
    // the object's scale of 2 doubles it to 0.5 m. One set of step numbers then fits all nine
    // pairs.
    const std::pair<const char*, Make> shapes[] = {
        {"sphere",
         [](eng::GameObject& o) -> eng::Collider& {
             auto& c = o.addComponent<eng::SphereCollider>();
             c.radius = 0.25f;
             return c;
         }},
        {"box",
         [](eng::GameObject& o) -> eng::Collider& {
             o.addComponent<eng::BoxCollider>().size = glm::vec3(0.5f);
             return *o.getComponent<eng::BoxCollider>();
         }},
        {"capsule",
         [](eng::GameObject& o) -> eng::Collider& {
             auto& c = o.addComponent<eng::CapsuleCollider>();
             c.radius = 0.25f;
             c.height = 1.2f;
             c.direction = 2; // across the path: its round side leads
             return c;
         }},
    };
    int lane = 0;
    for (const auto& [zoneName, makeZone] : shapes) {
        for (const auto& [moverName, makeMover] : shapes) {
            // Lanes are 4 m apart. The longest pair is a capsule zone of 2.4 m after scaling and a
            // capsule mover of 1.2 m, which reach 1.2 m and 0.6 m from their centres, so
            // neighbouring lanes cannot touch.
            const float z = 4.f * static_cast<float>(lane++);
            auto& zoneObj = object(std::string("Zone-") + zoneName + "-" + moverName, {0.f, 0.f, z});
            zoneObj.transform().setLocalScale(glm::vec3(2.f)); // 1 m across whatever the shape
            makeZone(zoneObj).isTrigger = true;
            // The movers get no probe, so `contacts` holds the zones' lines alone.
            probe(zoneObj);
            auto& mover = object(std::string("Mover-") + moverName, {-1.52f, 0.f, z});
            makeMover(mover);
            auto& rb = mover.addComponent<eng::Rigidbody>();
            rb.useGravity = false;
            rb.setVelocity({5.f, 0.f, 0.f});
        }
    }
    // All nine lanes run in the same 24 steps, one more than the exit at step 23 needs.
    steps(24);
    for (const auto& [zoneName, makeZone] : shapes) {
        for (const auto& [moverName, makeMover] : shapes) {
            const std::string zone = std::string("Zone-") + zoneName + "-" + moverName;
            SCOPED_TRACE(zone);
            // The trailing space ends the name, so a zone whose name merely starts the same way
            // would not be picked up.
            const auto lines = withPrefix(contacts, zone + " ");
            ASSERT_EQ(lines.size(), 16u);
            EXPECT_EQ(lines.front(), zone + " trigger.enter Mover-" + moverName + " @8");
            EXPECT_EQ(lines.back(), zone + " trigger.exit Mover-" + moverName + " @23");
        }
    }
}

// Contacts follow from where the ball is at a step, not from the path it took: a jump into the
// zone enters on the next step, and a jump out exits on the next one with no stay in between.
TEST_F(PhysicsCrossing, ATeleportedBodyEntersOnTheNextStep) {
    steps(2);
    ball.transform().setPosition({0.f, 0.f, 0.f});
    steps(1);
    EXPECT_THAT(contacts, ElementsAre("Zone trigger.enter Ball @3", "Ball trigger.enter Zone @3"));
    contacts.clear();
    ball.transform().setPosition({0.f, 5.f, 0.f});
    steps(1);
    EXPECT_THAT(contacts, ElementsAre("Zone trigger.exit Ball @4", "Ball trigger.exit Zone @4"));
}

TEST_F(PhysicsCrossing, DisablingRaisesNoExitAndEnablingInsideRaisesANewEnter) {
    ball.transform().setPosition({0.f, 0.f, 0.f});
    // The ball has to stay at the zone's centre through every case, or it would drift out and
    // raise exits of its own.
    ballBody.setVelocity(glm::vec3(0.f));
    struct Case {
        const char* what;
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        {"ball collider", [&](bool on) { ball.setEnabled(on); }},
        {"ball object", [&](bool on) { ball.gameObject().setActive(on); }},
        {"zone collider", [&](bool on) { zone.setEnabled(on); }},
        {"zone object", [&](bool on) { zone.gameObject().setActive(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets up the overlap before the switch-off. In the first case this step raises the enter,
        // in later ones the pair is already touching; either way the lines are dropped by the
        // clear that follows.
        steps(1);
        contacts.clear();
        c.set(false);
        steps(3);
        EXPECT_THAT(contacts, IsEmpty());
        c.set(true);
        steps(1);
        // Each case takes 1 + 3 + 1 steps, so the new enter falls on step 5 in the first case and
        // step 20 in the last. Reading the count keeps the expectation independent of the order of
        // the cases.
        const std::string at = " @" + std::to_string(physics.stepCount());
        EXPECT_THAT(contacts, ElementsAre("Zone trigger.enter Ball" + at, "Ball trigger.enter Zone" + at));
    }
}

TEST_F(PhysicsCrossing, AHookThatDisablesTheOtherSideEndsThePairQuietly) {
    zone.getComponent<ContactProbe>()->onEnter = [](eng::Collider& other) { other.setEnabled(false); };
    // Runs past step 23, where an undisturbed ball would leave the zone, so a late exit would show
    // up here.
    steps(30);
    // The zone heard the enter first; the ball, switched off inside that hook, heard nothing, and no exit
    // came.
    EXPECT_THAT(contacts, ElementsAre("Zone trigger.enter Ball @8"));
    EXPECT_FALSE(ball.enabled());
}

// The clone is expected to carry over the velocity as well as the collider: both balls cover 1 m
// in ten steps, from x = -1.52 to -0.52. The 3 m offset in z keeps the twin clear of the zone and
// of the first ball.
TEST_F(PhysicsCrossing, AClonedBodyMovesOnItsOwn) {
    eng::GameObject& twin = world.clone(ball.gameObject());
    twin.transform().setPosition({-1.52f, 0.f, 3.f});
    steps(10);
    EXPECT_NEAR(twin.transform().position().x, -1.52f + 0.1f * 10.f, 1e-4f);
    EXPECT_NEAR(ball.transform().position().x, -1.52f + 0.1f * 10.f, 1e-4f);
    EXPECT_EQ(twin.transform().position().z, 3.f);
    EXPECT_EQ(physics.colliderCount(), 3u);
}

TEST_F(PhysicsCrossing, TheRigidBodysObjectHearsItsChildsContacts) {
    // The fixture's ball would travel the same path as the hull and reach the zone on the same
    // step, so it is taken out first.
    ball.gameObject().setActive(false);
    // This body is on a parent; its collider on a child object.
    auto& carrier = object("Carrier", {-1.52f, 3.f, 0.f});
    auto& rb = carrier.addComponent<eng::Rigidbody>();
    rb.useGravity = false;
    rb.setVelocity({5.f, 0.f, 0.f});
    // The hull has to be at world height 0, 3 m below its parent, to meet the zone. With the same
    // start x, radius and speed as the ball, it enters on step 8 too.
    auto& hull = object("Hull", {-1.52f, 0.f, 0.f}, 0, &carrier).addComponent<eng::SphereCollider>();
    hull.radius = 0.25f;
    probe(carrier);
    probe(hull);
    steps(8);
    EXPECT_THAT(contacts, Contains("Carrier trigger.enter Zone @8"));
    EXPECT_THAT(contacts, Contains("Hull trigger.enter Zone @8"));
    // The zone is told about the object that holds the collider, not the one that holds the body.
    EXPECT_THAT(contacts, Contains("Zone trigger.enter Hull @8"));
    EXPECT_EQ(hull.attachedRigidbody(), &rb);
}

// Both solids overlap the zone from the start. The rock has no body and must stay silent, while a
// kinematic body is enough for the crate; the exact list checks both.
TEST_F(PhysicsTest, TriggersNeedARigidBodyOnOneSide) {
    box("Zone", {0.f, 0.f, 0.f}).isTrigger = true;
    probe(sphere("Rock", {0.3f, 0.f, 0.f}));
    auto& crate = box("Crate", {-0.3f, 0.f, 0.f}, glm::vec3(0.5f));
    body(crate).isKinematic = true;
    probe(crate);
    steps(2);
    EXPECT_THAT(contacts, ElementsAre("Crate trigger.enter Zone @1", "Crate trigger.stay Zone @2"));
}

// ---------------------------------------------------------------- collisions

class PhysicsLanding : public PhysicsTest {
protected:
    PhysicsLanding() {
        probe(floor);
        probe(crate);
    }
    // Floor and crate sit on layers 9 and 8, the pair that the ignore tests switch off and on. The
    // floor's top is at y = 0 and the crate's underside starts at 1.5, so the crate comes to rest
    // with its centre at 0.5.
    eng::BoxCollider& floor = box("Floor", {0.f, -0.5f, 0.f}, {10.f, 1.f, 10.f}, 9);
    eng::BoxCollider& crate = box("Crate", {0.f, 2.f, 0.f}, glm::vec3(1.f), 8);
    eng::Rigidbody& crateBody = body(crate);

    // Finds the first recorded line that starts with `line` and reads the number after its '@', so
    // "Crate collision.enter Floor @28" gives 28. Returns -1 if no line matches. A matching line
    // must contain an '@', as std::stoi would otherwise be handed the whole text and throw.
    int firstStepWith(const std::string& line) const {
        for (const auto& l : contacts) {
            if (l.rfind(line, 0) == 0) {
                return std::stoi(l.substr(l.find('@') + 1));
            }
        }
        return -1;
    }
};

TEST_F(PhysicsLanding, ACollisionIsReportedOnBothSidesWithTheOtherCollider) {
    steps(60);
    const int landed = firstStepWith("Crate collision.enter Floor");
    ASSERT_GT(landed, 0);
    EXPECT_EQ(firstStepWith("Floor collision.enter Crate"), landed);
    // Free fall of 1.5 m under 9.81 m/s^2 in 0.02 s steps takes about 28 steps.
    EXPECT_NEAR(landed, 28, 2);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    const eng::Collision& seenByFloor = floor.getComponent<ContactProbe>()->lastCollision;
    ASSERT_TRUE(seenByFloor.rigidbody);
    // Each side is given the other side's body, so the floor, which has none itself, sees the
    // crate's.
    EXPECT_EQ(seenByFloor.rigidbody.get(), &crateBody);
    EXPECT_THAT(withPrefix(contacts, "Crate collision.exit"), IsEmpty());

    contacts.clear();
    // Lifting the crate off the floor ends the contact on the next step, the 61st, and both sides
    // hear it.
    crate.transform().setPosition({0.f, 3.f, 0.f});
    steps(1);
    EXPECT_THAT(contacts, ElementsAre("Floor collision.exit Crate @61", "Crate collision.exit Floor @61"));
}

TEST_F(PhysicsLanding, EnterCarriesTheImpactVelocityAndContactPoints) {
    crateBody.setVelocity({0.f, -3.f, 0.f});
    // Thrown at 3 m/s, the crate lands after about 16 steps, so by step 40 `lastCollision` can
    // describe the resting contact, while `enterCollision` keeps the values of the impact.
    steps(40);
    const eng::Collision& c = crate.getComponent<ContactProbe>()->lastCollision;
    ASSERT_TRUE(c.collider);
    EXPECT_EQ(c.collider.get(), &floor);
    ASSERT_FALSE(c.contacts.empty());
    for (const auto& cp : c.contacts) {
        EXPECT_NEAR(cp.point.y, 0.f, 0.02f);
        EXPECT_NEAR(cp.normal.y, 1.f, 1e-3f); // from the floor towards the crate
        EXPECT_LE(cp.separation, 0.01f);
    }
    // The crate hit the floor faster than it was thrown, and the floor saw the mirror image.
    const eng::Collision& atEnter = crate.getComponent<ContactProbe>()->enterCollision;
    // Falling 1.5 m from 3 m/s gives about sqrt(9 + 2 * 9.81 * 1.5) = 6.2 m/s, so a bound of 3.5
    // shows that the speed at impact is reported and not the starting one.
    EXPECT_LT(atEnter.relativeVelocity.y, -3.5f);
    EXPECT_EQ(floor.getComponent<ContactProbe>()->enterCollision.relativeVelocity, -atEnter.relativeVelocity);
}

TEST_F(PhysicsLanding, IgnoredLayersAndPairsPassThrough) {
    physics.ignoreLayerCollision(8, 9);
    // Asked with the layers swapped: the setting belongs to the pair, whichever comes first.
    EXPECT_TRUE(physics.getIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(physics.getIgnoreLayerCollision(8, 8));
    physics.ignoreLayerCollision(8, 32);
    EXPECT_TRUE(log.containsPart("ignoreLayerCollision takes layers 0 to 31"));
    steps(60);
    EXPECT_LT(crate.transform().position().y, -1.f);
    EXPECT_THAT(contacts, IsEmpty());

    // The layers must collide again before the pair is ignored, or the second drop would pass
    // through because of the layers and prove nothing about the pair.
    physics.ignoreLayerCollision(8, 9, false);
    crate.transform().setPosition({0.f, 2.f, 0.f});
    // Each drop starts from rest; otherwise the speed gained in the previous fall could carry
    // over.
    crateBody.setVelocity(glm::vec3(0.f));
    physics.ignoreCollision(crate, floor);
    EXPECT_TRUE(physics.isIgnoringCollision(floor, crate));
    steps(60);
    EXPECT_LT(crate.transform().position().y, -1.f);
    EXPECT_THAT(contacts, IsEmpty());

    physics.ignoreCollision(crate, floor, false);
    crate.transform().setPosition({0.f, 2.f, 0.f});
    crateBody.setVelocity(glm::vec3(0.f));
    steps(60);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    // The two drops before this one took 60 steps each, so a landing has to come after step 120.
    // The -1 for a missing line fails this check as well.
    EXPECT_GT(firstStepWith("Crate collision.enter Floor"), 120);
}

TEST_F(PhysicsLanding, IgnoredLayersSkipTriggersToo) {
    // The zone spans y = 0 to 2 and overlaps the crate from the start. In ten steps the crate
    // falls only about 0.2 m, so it is still inside when the layers are switched back on and the
    // enter comes on step 11.
    box("Zone", {0.f, 1.f, 0.f}, glm::vec3(2.f), 9).isTrigger = true;
    physics.ignoreLayerCollision(8, 9);
    steps(10);
    EXPECT_THAT(withPrefix(contacts, "Crate trigger"), IsEmpty());
    physics.ignoreLayerCollision(8, 9, false);
    steps(1);
    EXPECT_THAT(withPrefix(contacts, "Crate trigger"), ElementsAre("Crate trigger.enter Zone @11"));
}

// ---------------------------------------------------------------- the step's place in the frame

class Pusher : public eng::Component {
    ENG_CLASS(Pusher, eng::Component)
    std::vector<std::size_t> seenSteps;
    // Notes how many steps are complete when the hook runs, then sets the velocity for the step
    // that follows.
    void fixedUpdate() override {
        seenSteps.push_back(world().system<eng::Physics>().stepCount());
        getComponent<eng::Rigidbody>()->setVelocity({1.f, 0.f, 0.f});
    }
};

TEST_F(PhysicsTest, FixedStepHooksRunBeforeEachStepOfTwoHundredthsOfASecond) {
    auto& ball = sphere("Ball", {0.f, 0.f, 0.f});
    body(ball, false);
    auto& pusher = ball.gameObject().addComponent<Pusher>();
    // A 1/60 s frame is shorter than a 0.02 s step, so frames and steps do not line up one to one.
    world.setFrameDelta(1.f / 60.f);
    world.step(0.1);
    // Five steps of 0.02 s; each hook saw the count of the steps before it, and its velocity moved the ball.
    EXPECT_THAT(pusher.seenSteps, ElementsAre(0u, 1u, 2u, 3u, 4u));
    EXPECT_EQ(physics.stepCount(), 5u);
    // Five steps at 1 m/s give 0.1 m. If the hook ran after its step, the first step would add
    // nothing and the ball would reach just 0.08 m.
    EXPECT_NEAR(ball.transform().position().x, 0.1f, 1e-4f);
}

} // namespace

// ---------------------------------------------------------------- query-only kinematic parts

// A kinematic part inside a trigger zone, a ball dropped on it and a floor below. With the query-only flag
// the part is still found by every query, follows its object, and meets neither the zone nor the ball, until
// it turns dynamic: then it lands on the floor and the zone sees it.
class PhysicsQueryOnlyPart : public PhysicsTest, public ::testing::WithParamInterface<bool> {
protected:
    PhysicsQueryOnlyPart() {
        box("Zone", {0.f, 1.f, 0.f}, glm::vec3(2.f)).isTrigger = true;
        rb.isKinematic = true;
        rb.queryOnlyWhenKinematic = GetParam();
        probe(part);
        probe(ball);
    }
    eng::BoxCollider& floor = box("Floor", {0.f, -0.5f, 0.f}, {10.f, 1.f, 10.f});
    eng::BoxCollider& part = box("Part", {0.f, 1.f, 0.f}, {1.f, 0.4f, 1.f});
    eng::Rigidbody& rb = body(part);
    eng::SphereCollider& ball = sphere("Ball", {0.f, 2.f, 0.f}, 0.2f);
    eng::Rigidbody& ballBody = body(ball);

    // Casts from 5 m above `at` to 5 m below it and accepts the part alone as the reported hit, so
    // a ball or floor found instead gives false. `hit` is read only when the cast succeeds.
    bool rayFindsPartAt(glm::vec3 at) {
        eng::RaycastHit hit;
        return physics.raycast(at + glm::vec3(0.f, 5.f, 0.f), {0.f, -1.f, 0.f}, 10.f, hit) &&
               hit.collider.get() == &part;
    }
};

TEST_P(PhysicsQueryOnlyPart, QueriesFindItWherePairsWouldNot) {
    const bool queryOnly = GetParam();
    // Long enough for the longer fall: 1.8 m down to the floor takes about 30 steps.
    steps(50);
    const bool partInZone =
        std::find(contacts.begin(), contacts.end(), "Part trigger.enter Zone @1") != contacts.end();
    EXPECT_EQ(partInZone, !queryOnly);
    // The ball rests on the part, or falls through it onto the floor.
    EXPECT_NEAR(ball.transform().position().y, queryOnly ? 0.2f : 1.4f, 0.05f);

    // No step runs between this move and the queries, so they have to see the new position at
    // once.
    part.transform().setPosition({3.f, 1.f, 0.f});
    EXPECT_TRUE(rayFindsPartAt({3.f, 0.f, 0.f}));
    EXPECT_FALSE(rayFindsPartAt({0.f, 0.f, 0.f}));
    eng::RaycastHit hit;
    EXPECT_TRUE(physics.sphereCast({3.f, 5.f, 0.f}, 0.1f, {0.f, -1.f, 0.f}, 10.f, hit));
    EXPECT_EQ(hit.collider.get(), &part);
    EXPECT_THAT(physics.overlapSphere({3.f, 1.f, 0.f}, 0.3f), Contains(&part));

    // Dynamic, it meets the world again.
    contacts.clear();
    // Puts the ball on the floor well away from the part, so that nothing but the floor stops the
    // part's fall.
    ball.transform().setPosition({-4.f, 0.2f, 0.f});
    part.transform().setPosition({0.f, 1.f, 0.f});
    rb.isKinematic = false;
    steps(60);
    EXPECT_NEAR(part.transform().position().y, 0.2f, 0.05f);
    EXPECT_THAT(contacts, Contains(testing::StartsWith("Part collision.enter Floor")));
    // Stay is checked rather than enter because it fits both runs. With the flag off, the part was
    // in the zone before it was moved, and no step ran while it was away, so there may be no new
    // enter.
    EXPECT_THAT(contacts, Contains(testing::StartsWith("Part trigger.stay Zone")));
}

// Runs the test once with the flag off and once with it on.
INSTANTIATE_TEST_SUITE_P(Flag, PhysicsQueryOnlyPart, ::testing::Bool());
