// The pooled casings (detach times, the walk's velocity, the clink, the way back) and arrows (stick, hang,
// fall, back to the pool, a removed target).
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "player/ArrowObject.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/OruObjectPool.h"
#include "player/PlayerWeapons.h"
#include "player/ShellEjection.h"
#include "shooter/AI.h"
#include "shooter/CharacterDamage.h"
#include "shooter/DestroyAfterSomeTime2.h"
#include "tests/player/ImpactEffectsFixture.h"
#include "tests/player/WeaponFixture.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kind = WeaponHitReceiver::Kind;

// Positions in the pool's registry, fixed by the order of the add() calls in the fixture's
// constructor: emitter 0, shell 1, arrow 2. Reordering those calls means changing these numbers
// too.
constexpr int kShellEntry = 1;
constexpr int kArrowEntry = 2;
constexpr float kFrame = 1.f / 60.f;
constexpr glm::vec3 kFlightBox{0.04f, 0.04f, 0.6f};

// The pool (emitters, shells, arrows) and a player whose body, walker and inventory hang off the main camera
// controller, all parked so that none of them runs.
class PooledProjectiles : public testing_support::WorldTest {
protected:
    PooledProjectiles() {
        player = &world.createObject("FPS Player");
        // Switched off before the components are added, so walker, body and rigid body stay idle
        // and keep the flags and velocity that the tests write into them.
        player->setActive(false);
        walker = &player->addComponent<FPSRigidBodyWalker>();
        body = &player->addComponent<FPSPlayer>();
        playerBody = &player->addComponent<eng::Rigidbody>();
        eng::GameObject& weapons = world.createObject("FPS Weapons");
        weapons.setActive(false);
        inventory = &weapons.addComponent<PlayerWeapons>();
        auto& cam = world.createObject("Main Camera").addComponent<CameraControl>();
        cam.setEnabled(false);
        cam.playerObj = player;
        cam.weaponObj = &weapons;

        pool = &world.createObject("Object Pool").addComponent<OruObjectPool>();
        add(impact_test::emitter(), 2);
        add(shell(), 2);
        add(arrow(), 2);
        world.createObject("Effects").addComponent<weapon_test::Effects>();
        // Runs after the three add() calls, so the pool starts with its registry complete.
        world.frame();
    }
    // Appends one registry entry; its position is the index that SpawnPooledObj and the objects'
    // own pool index fields refer to.
    void add(eng::Template t, int size) {
        MultiDimensionalPool entry;
        entry.obj = std::move(t);
        entry.poolSize = size;
        pool->objRegistry.push_back(std::move(entry));
    }
    // Returns a function that builds one shell in the world it is given. It captures nothing, so
    // it does not depend on the fixture.
    static eng::Template shell() {
        return [](eng::World& w) -> eng::GameObject& {
            eng::GameObject& obj = w.createObject("Shell");
            obj.addComponent<eng::Rigidbody>().mass = 0.02f;
            obj.addComponent<eng::BoxCollider>().size = {0.02f, 0.02f, 0.04f};
            // With a single clip the sound played has a known name, which lets the test count it.
            obj.addComponent<ShellEjection>().shellSounds = {eng::AudioClip("Clink", 0.2f)};
            return obj;
        };
    }
    static eng::Template arrow() {
        return [](eng::World& w) -> eng::GameObject& {
            eng::GameObject& obj = w.createObject("Arrow");
            // Without gravity the flight is a straight line, so the height stays at 1 and the hit
            // point can be worked out from the target's box alone.
            obj.addComponent<eng::Rigidbody>().useGravity = false;
            auto& box = obj.addComponent<eng::BoxCollider>();
            box.size = kFlightBox;
            w.createObject("Arrow Mesh", &obj).addComponent<eng::MeshRenderer>();
            auto& a = obj.addComponent<ArrowObject>();
            a.damage = 50.f;
            // Tests that wait for the return to the pool step slightly more than these 2 s.
            a.waitDuration = 2.f;
            // All bits set, so no layer is masked out.
            a.rayMask = -1;
            a.initialColSize = kFlightBox;
            // Has to match the arrow's place in the registry, the entry it is handed back to.
            a.objectPoolIndex = kArrowEntry;
            return obj;
        };
    }

    // ------------------------------------------------------------ shells
    ShellEjection& eject(eng::GameObject& gun) {
        // Does the gun's part: takes a copy from the pool, hangs it under the gun and fills in its
        // links. InitializeShell comes last so that it works on a complete shell.
        eng::GameObject* obj =
            pool->SpawnPooledObj(kShellEntry, gun.transform().position(), {1.f, 0.f, 0.f, 0.f});
        obj->transform().setParent(&gun.transform());
        auto& s = *obj->getComponent<ShellEjection>();
        s.RigidbodyComponent = obj->getComponent<eng::Rigidbody>();
        s.PlayerRigidbodyComponent = playerBody;
        s.RBPoolIndex = kShellEntry;
        s.InitializeShell();
        return s;
    }
    // Seconds until the shell leaves the gun (capped at 2 s).
    float detachTime(ShellEjection& s) {
        float t = 0.f;
        // parentState turns false when the shell leaves the gun. The cap ends the loop for a shell
        // that never does, and the caller's upper bound then fails instead of the test hanging.
        while (s.parentState && t < 2.f) {
            world.frame(kFrame);
            t += kFrame;
        }
        return t;
    }

    // ------------------------------------------------------------ arrows
    ArrowObject& shoot(glm::vec3 from = {0.f, 1.f, 0.f}, float speed = 20.f) {
        eng::GameObject* obj = pool->SpawnPooledObj(kArrowEntry, from, {1.f, 0.f, 0.f, 0.f});
        auto& a = *obj->getComponent<ArrowObject>();
        a.InitializeProjectile();
        // Added to the arrow's own 50, so a hit deals 60. It is set after InitializeProjectile, so
        // it does not depend on what that call does to the field.
        a.damageAddAmt = 10.f;
        // A velocity change ignores mass, so the argument is the arrow's speed along z.
        obj->getComponent<eng::Rigidbody>()->addForce({0.f, 0.f, speed}, eng::ForceMode::VelocityChange);
        return a;
    }
    eng::GameObject& target(const char* name, glm::vec3 at, bool loose) {
        eng::GameObject& obj = world.createObject(name);
        obj.setTag("Wood");
        obj.transform().setPosition(at);
        // Half of the 0.5 depth lies in front of the centre: a target at z = 5 is hit at z = 4.75.
        obj.addComponent<eng::BoxCollider>().size = {2.f, 2.f, 0.5f};
        // A rigid body is what separates the two outcomes: on a loose target the arrow hangs from
        // it, on a still one it keeps the pool as its parent.
        if (loose) {
            obj.addComponent<eng::Rigidbody>().useGravity = false;
        }
        obj.addComponent<weapon_test::Receiver>().kind = Kind::Breakable;
        return obj;
    }
    void flyUntilHit(ArrowObject& a) {
        // Allows 120 frames, or 2 s. At the default speed a target 5 units away is reached in
        // about a quarter of a second.
        for (int i = 0; i < 120 && !a.hit; ++i) {
            world.frame(kFrame);
        }
        // A fatal assertion leaves only this helper, not the test that called it, so the calling
        // test carries on after a miss.
        ASSERT_TRUE(a.hit);
    }

    // Borrowed pointers: the world owns the objects, and the constructor sets these once for each
    // test.
    eng::GameObject* player = nullptr;
    FPSRigidBodyWalker* walker = nullptr;
    FPSPlayer* body = nullptr;
    eng::Rigidbody* playerBody = nullptr;
    PlayerWeapons* inventory = nullptr;
    OruObjectPool* pool = nullptr;
};

struct DetachCase {
    const char* name;
    bool bulletTime, dzAiming, switching, sprinting, onPlatform;
    // The expected delay, taken as a lower bound with two frames of tolerance above it.
    float seconds;
};

// The combined rows pin down which rule wins. On a platform, dead-zone aiming no longer shortens
// the delay to 0.1 s and it stays 0.5 s, while bullet time still brings it down to 0.2 s.
// Switching or sprinting releases the shell at once.
const DetachCase kDetachCases[] = {
    {"plain", false, false, false, false, false, 0.5f},
    {"bullet time", true, false, false, false, false, 0.2f},
    {"dead-zone aiming", false, true, false, false, false, 0.1f},
    {"switching", false, false, true, false, false, 0.f},
    {"sprinting", false, false, false, true, false, 0.f},
    {"on a platform", false, false, false, false, true, 0.5f},
    {"on a platform, dead-zone aiming", false, true, false, false, true, 0.5f},
    {"on a platform, bullet time", true, false, false, false, true, 0.2f},
};

TEST_F(PooledProjectiles, AShellLeavesTheGunAfterItsTimeForTheCase) {
    eng::GameObject& gun = world.createObject("Gun");
    for (const DetachCase& c : kDetachCases) {
        SCOPED_TRACE(c.name);
        // All four shared flags are written for every case, so nothing carries over from the row
        // before.
        body->bulletTimeActive = c.bulletTime;
        inventory->switching = c.switching;
        walker->sprintActive = c.sprinting;
        walker->playerParented = c.onPlatform;
        ShellEjection& s = eject(gun);
        s.dzAiming = c.dzAiming;
        // eject() has already initialized the shell, but before dzAiming was set for this case.
        // The second call makes the delay take it into account.
        s.InitializeShell();
        const float t = detachTime(s);
        // The small margin absorbs the rounding error from adding up 1/60 s steps. For the 0.5 s
        // case, results from just under 0.5 to about 0.533 pass.
        EXPECT_GE(t + 1e-4f, c.seconds);
        EXPECT_LE(t, c.seconds + 2.f * kFrame);
        EXPECT_EQ(s.transform().parent(), nullptr);
    }
}

TEST_F(PooledProjectiles, AShellTakesTheWalksHorizontalSpeedClinksOnceAndGoesBackAfterItsDuration) {
    eng::GameObject& gun = world.createObject("Gun");
    gun.transform().setPosition({0.f, 1.f, 0.f});
    eng::GameObject& floor = world.createObject("Floor");
    // The box is 1 high and centred at -0.5, so its top is at 0 and the shell drops 1 unit from
    // the gun.
    floor.transform().setPosition({0.f, -0.5f, 0.f});
    floor.addComponent<eng::BoxCollider>().size = {20.f, 1.f, 20.f};
    walker->moving = true;
    // The vertical 2 is there to be dropped: a shell that took over the whole velocity would fail
    // the check on v.y below.
    playerBody->setVelocity({3.f, 2.f, 0.f});
    ShellEjection& s = eject(gun);
    EXPECT_EQ(s.shellDuration, 5) << "copied from the weapon's default without one";
    detachTime(s);
    world.frame(kFrame);
    const glm::vec3 v = s.RigidbodyComponent->velocity();
    EXPECT_NEAR(v.x, 3.f, 0.1f) << "the walk's speed";
    EXPECT_LT(v.y, 0.5f) << "not its vertical part";
    // A fall of 1 unit takes roughly half a second, so the shell has landed and had time to touch
    // the floor again before the clinks are counted.
    world.step(1.5);
    auto& audio = world.system<eng::AudioSystem>();
    EXPECT_EQ(audio.countOf("Clink"), 1u) << "once, on the first contact";
    EXPECT_FALSE(s.soundState);
    // Together with the 0.5 s on the gun and the 1.5 s above this makes about 5.5 s, past the
    // shell's duration of 5.
    world.step(3.5);
    EXPECT_FALSE(s.gameObject().activeSelf());
    EXPECT_EQ(s.transform().parent(), &pool->transform());
}

TEST_F(PooledProjectiles, AnArrowSticksInAStillTargetHurtsItAndStaysUnattached) {
    eng::GameObject& wall = target("Wall", {0.f, 1.f, 5.f}, false);
    ArrowObject& a = shoot();
    EXPECT_FALSE(a.myMeshRenderer->enabled()) << "hidden for its first moments";
    flyUntilHit(a);
    EXPECT_TRUE(a.myMeshRenderer->enabled());
    const eng::Rigidbody& rb = *a.myRigidbody;
    EXPECT_TRUE(rb.isKinematic);
    EXPECT_TRUE(a.gameObject().compareTag("Usable"));
    EXPECT_EQ(a.myBoxCol->size, glm::vec3(2.f * kFlightBox.x, 2.f * kFlightBox.y, kFlightBox.z));
    // Unattached means that the arrow still sits under the pool and not under the wall it is stuck
    // in.
    EXPECT_EQ(a.transform().parent(), &pool->transform());
    // The arrow remembers the collider it struck; a stuck arrow drops when that collider is
    // switched off.
    EXPECT_EQ(a.hitCol.get(), wall.getComponent<eng::Collider>());
    EXPECT_NEAR(a.transform().position().z, 4.75f, 1e-3f) << "at the hit point";
    auto* r = wall.getComponent<weapon_test::Receiver>();
    // Has to be fatal, because the next check indexes the first hit.
    ASSERT_EQ(r->hits.size(), 1u);
    EXPECT_FLOAT_EQ(r->hits[0].damage, 60.f) << "its damage and the pull's extra";
    auto* fx = world.findObjectOfType<weapon_test::Effects>();
    ASSERT_EQ(fx->impacts.size(), 1u);
    EXPECT_TRUE(fx->impacts[0].melee) << "an arrow plays the melee sounds";
    world.step(0.5);
    EXPECT_EQ(r->hits.size(), 1u) << "hits once";
}

TEST_F(PooledProjectiles, AnArrowHangsFromALooseBodyPushesItAndGoesBackToThePoolAfterItsWait) {
    eng::GameObject& crate = target("Crate", {0.f, 1.f, 5.f}, true);
    ArrowObject& a = shoot();
    flyUntilHit(a);
    // The arrow does not hang from the crate directly: an anchor object is the crate's child and
    // the arrow is the anchor's child.
    ASSERT_TRUE(a.emptyObject);
    EXPECT_EQ(a.transform().parent(), &a.emptyObject->transform());
    EXPECT_EQ(a.emptyObject->parent(), &crate);
    world.frame(kFrame);
    EXPECT_GT(crate.getComponent<eng::Rigidbody>()->velocity().z, 0.f) << "pushed along the arrow";
    // Keeps its own reference to the anchor, so the check below does not rely on the arrow's field
    // once the arrow is back in the pool. A reference tests false when its object is gone.
    const eng::Ref<eng::GameObject> anchor = a.emptyObject;
    world.step(2.1);
    EXPECT_FALSE(a.gameObject().activeSelf());
    EXPECT_EQ(a.transform().parent(), &pool->transform());
    world.frame(kFrame);
    EXPECT_FALSE(anchor) << "its anchor goes with it";
    // The arrow was handed back and not destroyed, so the pool's copy still exists.
    EXPECT_TRUE(pool->objRegistry[kArrowEntry].pooledObjs[0]);
}

TEST_F(PooledProjectiles, AStuckArrowFallsWhenItsColliderIsSwitchedOff) {
    eng::GameObject& wall = target("Wall", {0.f, 1.f, 5.f}, false);
    ArrowObject& a = shoot();
    flyUntilHit(a);
    // The wall itself stays in place: losing the collider is enough to make the arrow loose and
    // solid again in the next frame.
    wall.getComponent<eng::Collider>()->setEnabled(false);
    world.frame(kFrame);
    EXPECT_TRUE(a.falling);
    EXPECT_FALSE(a.myRigidbody->isKinematic);
    EXPECT_FALSE(a.myBoxCol->isTrigger);
}

// Unlike a shot, an arrow does not ask whether the body is an enemy: a teammate with its brain on is hurt.
TEST_F(PooledProjectiles, AnArrowHurtsAShooterBodyWhoseBrainIsOnEvenWhenItIsNoEnemy) {
    eng::GameObject& parked = world.createObject("Teammate Brain");
    // The inactive object keeps the AI from running, while the component itself stays enabled,
    // which is what the test's name means by a brain that is on.
    parked.setActive(false);
    auto& brain = parked.addComponent<AI>();
    brain.isEnemy = false;
    eng::GameObject& mate = world.createObject("Teammate");
    mate.setLayer(13);
    mate.transform().setPosition({0.f, 1.f, 5.f});
    mate.addComponent<eng::BoxCollider>().size = {1.f, 2.f, 1.f};
    auto& health = mate.addComponent<CharacterDamage>();
    health.AIComponent = &brain;
    ArrowObject& a = shoot();
    flyUntilHit(a);
    EXPECT_LT(health.hitPoints, 100.f);
    // The box is 1 deep, so its face is 0.5 from the centre. An arrow left at the hit point would
    // measure 0.5 here, not 0.15.
    EXPECT_NEAR(glm::distance(a.transform().position(), mate.transform().position()), 0.15f, 1e-3f)
        << "drawn in toward the body's centre";
}

// A removed body would take the pooled arrow with it: the arrow drops off and the pool keeps it.
TEST_F(PooledProjectiles, AnArrowInABodyThatIsRemovedDropsOffAndStaysInThePool) {
    eng::GameObject& crate = target("Crate", {0.f, 1.f, 5.f}, true);
    ArrowObject& a = shoot();
    flyUntilHit(a);
    world.destroy(crate);
    world.frame(kFrame);
    world.frame(kFrame);
    // Has to be fatal and come first: a refers to a component on the pooled copy and would dangle
    // if the copy had gone with the crate.
    ASSERT_TRUE(pool->objRegistry[kArrowEntry].pooledObjs[0]);
    EXPECT_TRUE(a.falling);
    // Dropped off means no parent at all; the arrow returns under the pool only when its wait is
    // over.
    EXPECT_EQ(a.transform().parent(), nullptr);
}

// The same when the body goes without a frame's notice: a delayed destroy, or a destroy from a delayed call.
TEST_F(PooledProjectiles, AnArrowInABodyRemovedLaterDropsOffAndStaysInThePool) {
    for (const bool fromDelayedCall : {false, true}) {
        SCOPED_TRACE(fromDelayedCall ? "from a delayed call" : "delayed destroy");
        eng::GameObject& crate = target("Crate", {0.f, 1.f, 5.f}, true);
        ArrowObject& a = shoot();
        flyUntilHit(a);
        // Confirms the premise: an arrow that never hung from the crate would survive its removal
        // without proving anything.
        ASSERT_NE(a.transform().parent(), nullptr) << "hangs from the loose crate";
        if (fromDelayedCall) {
            crate.addComponent<DestroyAfterSomeTime2>().TimeToDestroy = 0.2f;
        } else {
            world.destroy(crate, 0.2f);
        }
        // Covers the 0.2 s delay used by both ways of removal and leaves some frames for the arrow
        // to react.
        world.step(0.3);
        for (const eng::Ref<eng::GameObject>& copy : pool->objRegistry[kArrowEntry].pooledObjs) {
            ASSERT_TRUE(copy) << "every copy survived";
        }
        EXPECT_EQ(a.transform().parent(), nullptr);
        EXPECT_TRUE(a.falling);
        world.step(2.0); // its wait over
        // The return also puts this arrow out of use, so the second round does not begin with one
        // still lying in the world.
        EXPECT_EQ(a.transform().parent(), &pool->transform());
        EXPECT_FALSE(a.gameObject().activeSelf());
    }
}

} // namespace
