// The AI seeker without a level around it: the cone of vision, the start delay, and the strike on a room
// NPC, on a thing that is neither NPC nor player, and without an animator.
#include "hideseek/SeekerNavMeshRoamer.h"
#include "hideseek/SimpleFieldOfView.h"
#include "hideseek/SimpleSeekerAI.h"
#include "tests/hideseek/CrowdFixture.h"

#include <gtest/gtest.h>

namespace {

using hideseek_test::CrowdTest;

constexpr int kTargetLayer = 13;
constexpr int kObstacleLayer = 0;

class SeekerTest : public CrowdTest {
protected:
    SimpleFieldOfView& eyes(eng::GameObject* parent = nullptr) {
        eng::GameObject& obj = world.createObject("Eyes", parent);
        obj.transform().setLocalPosition({0.f, 1.f, 0.f});
        auto& f = obj.addComponent<SimpleFieldOfView>();
        f.targetMask = 1 << kTargetLayer;
        f.obstacleMask = 1 << kObstacleLayer;
        return f;
    }
    eng::GameObject& target(const std::string& name, glm::vec3 at) {
        eng::GameObject& obj = world.createObject(name);
        obj.setLayer(kTargetLayer);
        obj.transform().setPosition(at);
        obj.addComponent<eng::SphereCollider>().radius = 0.2f;
        return obj;
    }
    SimpleSeekerAI& seeker(glm::vec3 at, bool withAnimator = true) {
        eng::GameObject& obj = world.createObject("Seeker");
        obj.setActive(false);
        obj.transform().setPosition(at);
        obj.addComponent<eng::NavAgent>();
        auto& brain = obj.addComponent<SimpleSeekerAI>();
        brain.startFrozen = false;
        brain.fov = &eyes(&obj);
        if (withAnimator) {
            auto& anim = obj.addComponent<eng::Animator>();
            auto c = std::make_shared<eng::AnimatorController>("Seeker");
            c->addTrigger("Attack").addTrigger("LookAround").addBool("IsWalking").addBool("IsRunning");
            c->addLayer("Base Layer");
            c->addState("Idle", 1.f, true);
            c->addLayer("Body Top Layer", 0.f);
            c->addState("Empty", 1.f, true);
            anim.setController(c);
            brain.animator = &anim;
        }
        obj.setActive(true);
        return brain;
    }
    // A room NPC for the seeker to catch, with a ragdoll whose hip is its only body.
    RoomWorkNPC_AI& victim(glm::vec3 at) {
        RoomWorkNPC_AI& ai = npc(at);
        ai.gameObject().setLayer(kTargetLayer);
        eng::GameObject& hip = world.createObject("Hip", &ai.gameObject());
        hip.setLayer(kTargetLayer);
        hip.transform().setLocalPosition({0.f, 1.f, 0.f});
        hip.addComponent<eng::Rigidbody>().mass = 4.f;
        hip.addComponent<eng::SphereCollider>().radius = 0.2f;
        ai.gameObject().addComponent<RagdollDeath>();
        ai.fleeFromHunter = false;
        show(ai);
        return ai;
    }
};

// Looking along +z from (0, 1, 0), 8 m, 90 degrees wide.
TEST_F(SeekerTest, TheConeHoldsWhatIsWithinHalfItsAngle) {
    struct Case {
        const char* what;
        glm::vec3 at;
        bool seen;
    };
    const Case cases[] = {
        {"on the axis", {0.f, 1.f, 5.f}, true},       {"at the half-angle", {3.f, 1.f, 3.f}, true},
        {"just outside it", {3.1f, 1.f, 3.f}, false}, {"at the eyes", {0.f, 1.f, 0.f}, true},
        {"behind", {0.f, 1.f, -2.f}, false},          {"beyond the radius", {0.f, 1.f, 8.5f}, false},
    };
    SimpleFieldOfView& fov = eyes();
    for (const Case& c : cases) {
        eng::GameObject& t = target(c.what, c.at);
        EXPECT_EQ(fov.FindNearestVisible() == &t, c.seen) << c.what;
        world.destroy(t);
        world.frame();
    }
}

TEST_F(SeekerTest, AnObstacleHidesATargetAndATieKeepsTheFirstListed) {
    SimpleFieldOfView& fov = eyes();
    eng::GameObject& left = target("Left", {-3.f, 1.f, 4.f});
    eng::GameObject& right = target("Right", {3.f, 1.f, 4.f});
    EXPECT_EQ(fov.FindNearestVisible(), &left) << "same distance: the first the query lists";

    eng::GameObject& wall = world.createObject("Wall");
    wall.transform().setPosition({-1.5f, 1.f, 2.f});
    wall.addComponent<eng::BoxCollider>().size = {1.f, 2.f, 0.2f};
    EXPECT_EQ(fov.FindNearestVisible(), &right) << "the wall hides the left one";

    // A trigger zone on the obstacle layer (a task zone the player stands in) is no obstacle.
    eng::GameObject& zone = world.createObject("Task Zone");
    zone.setLayer(kObstacleLayer);
    zone.transform().setPosition({3.f, 1.f, 4.f});
    auto& box = zone.addComponent<eng::BoxCollider>();
    box.size = {2.f, 2.f, 2.f};
    box.isTrigger = true;
    EXPECT_EQ(fov.FindNearestVisible(), &right) << "seen inside the zone";
}

// A corpse nearer than a live target does not hide it.
TEST_F(SeekerTest, DeadBodiesArePassedOver) {
    SimpleFieldOfView& fov = eyes();
    RoomWorkNPC_AI& dead = victim({0.f, 0.f, 2.f});
    eng::GameObject& live = target("Live", {0.f, 1.f, 6.f});
    EXPECT_NE(fov.FindNearestVisible(), &live);
    dead.Kill();
    dead.getComponent<RagdollDeath>()->Die({0.f, 0.f, 1.f}, 1.f);
    EXPECT_EQ(fov.FindNearestVisible(), &live);
}

TEST_F(SeekerTest, TheScanRunsOncePerInterval) {
    SimpleFieldOfView& fov = eyes();
    eng::GameObject& t = target("Target", {0.f, 1.f, 4.f});
    world.frame();
    EXPECT_EQ(fov.CurrentTarget.get(), &t) << "the first scan runs on the first frame";
    t.transform().setPosition({0.f, 1.f, -4.f});
    world.step(0.15);
    EXPECT_EQ(fov.CurrentTarget.get(), &t) << "not scanned again yet";
    world.step(0.1);
    EXPECT_EQ(fov.CurrentTarget.get(), nullptr);
}

TEST_F(SeekerTest, AnUngatedSeekerWaitsItsStartDelay) {
    SimpleSeekerAI& brain = seeker({0.f, 0.f, 0.f});
    brain.startFrozen = true; // as the default; without a level flow the gate does not apply
    brain.gameObject().setActive(false);
    brain.gameObject().setActive(true);
    world.step(0.3);
    EXPECT_TRUE(brain.holdsStill());
    world.step(0.1);
    EXPECT_FALSE(brain.holdsStill());
    EXPECT_TRUE(brain._started);
}

// A runner in reach is killed at once and thrown by its ragdoll with the seeker's force.
TEST_F(SeekerTest, TheStrikeKillsARoomNpcAndThrowsIt) {
    SimpleSeekerAI& brain = seeker({0.f, 0.f, 0.f});
    RoomWorkNPC_AI& ai = victim({0.f, 0.f, 1.2f});
    int found = 0;
    brain.OnTargetFound.add([&](eng::GameObject*) { ++found; });
    world.step(0.1);
    EXPECT_TRUE(ai.isDead);
    EXPECT_TRUE(ai.getComponent<RagdollDeath>()->isDead);
    EXPECT_EQ(found, 1);
    EXPECT_FLOAT_EQ(brain.animator->getLayerWeight(brain._upperBodyLayerIndex), 1.f);
    world.step(0.02);
    const auto* hip = ai.transform().find("Hip")->gameObject().getComponent<eng::Rigidbody>();
    EXPECT_GT(hip->velocity().z, 1.5f) << "8 / 4 kg along the blow, a little less after a step";
    world.step(1.2);
    EXPECT_FLOAT_EQ(brain.animator->getLayerWeight(brain._upperBodyLayerIndex), 0.f);
}

// Without an animator the blow still lands; a thing that is neither NPC nor player is struck once per
// cooldown and stays the target; so does a "Player"-tagged thing without the player's body.
TEST_F(SeekerTest, StrikesWithoutAnAnimatorAndOnOtherTargets) {
    SimpleSeekerAI& plain = seeker({0.f, 0.f, 0.f}, false);
    RoomWorkNPC_AI& ai = victim({0.f, 0.f, 1.2f});
    world.step(0.1);
    EXPECT_TRUE(ai.isDead);
    world.frame();
    world.destroy(plain.gameObject());

    SimpleSeekerAI& brain = seeker({5.f, 0.f, 0.f});
    eng::GameObject& post = target("Post", {5.f, 1.f, 1.f});
    post.setTag("Player");
    brain.chaseSpeed = brain.slowChaseSpeed = 0.f; // it stands and strikes
    int strikes = 0;
    double last = 0.0;
    for (int f = 0; f < 150; ++f) {
        world.frame();
        if (brain._nextAttackTime != last) {
            ++strikes;
            last = brain._nextAttackTime;
        }
    }
    EXPECT_EQ(strikes, 3) << "2.5 s with a 1 s cooldown";
    EXPECT_EQ(brain._target.get(), &post);
}

} // namespace

namespace {

// The roamer plans nothing for a seeker that holds still, even when it runs after the brain in the frame.
TEST_F(SeekerTest, AFrozenSeekerIgnoresItsRoamer) {
    SimpleSeekerAI& brain = seeker({0.f, 0.f, 0.f});
    auto& roamer = brain.gameObject().addComponent<SeekerNavMeshRoamer>();
    roamer.minMoveDistance = 1.f;
    brain.SetFrozenState(true);
    const glm::vec3 at = brain.transform().position();
    world.step(10.0);
    EXPECT_EQ(brain.transform().position(), at);
    brain.SetFrozenState(false);
    world.step(4.0);
    EXPECT_GT(glm::distance(brain.transform().position(), at), 0.5f) << "released, it roams";
}

} // namespace
