// The gunfire's bursts, aim and damage by layer, StopWalk, and the alert raised by the player's shots.
#include "platform/audio/AudioSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/DamageIndicator.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/LeanColliderDamage.h"
#include "shooter/AlertEnemy.h"
#include "tests/shooter/EnemyFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Holds one shooter and one target for the tests that need a duel. The three pointers stay null
// until pair() has run, so a test that uses them calls it first; the others build their own
// enemies.
class EnemyGunfire : public EnemyTest {
protected:
    // Shooter and target 2 m apart (close enough to aim without inaccuracy); the shooter fights the target.
    void pair() {
        shooter = &enemy({0.f, 0.f, 0.f});
        target = &enemy({0.f, 0.f, 2.f});
        AI& brain = *shooter->AIComponent;
        brain.target = &target->gameObject();
        brain.TargetAIComponent = target->AIComponent;
        // The chest's position is copied once, so the aim stays at this point even if the target
        // moves later.
        brain.lastVisibleTargetPosition = target->transform().find("Chest")->position();
        brain.eyeHeight = 1.2f;
        gun = shooter->getComponent<NPCAttack>();
        // With no random extra, a burst is exactly burstShots long, which lets the tests expect 3
        // shots.
        gun->randomShots = 0;
        gun->burstShots = 3;
    }
    // Counts the fire sound over the whole world, whoever fired, so it suits only tests where a
    // single gun shoots.
    std::size_t shots() { return world.system<eng::AudioSystem>().countOf("Enemy Rifle Fire"); }

    CharacterDamage* shooter = nullptr;
    CharacterDamage* target = nullptr;
    NPCAttack* gun = nullptr;
};

// The first shot leaves inside Fire() itself, before any time passes; the other two come while the
// world steps. Each costs between one and two times the gun's damage, with no scaling by body part
// for an NPC's hit, so three together cost between three and six times it.
TEST_F(EnemyGunfire, ABurstFiresItsShotsSpacedByTheFireRateAndEachDealsDamageToTwiceIt) {
    pair();
    target->AIComponent->setEnabled(true); // a live NPC target holds the burst
    gun->Fire();
    EXPECT_EQ(shots(), 1u);
    EXPECT_EQ(target->AIComponent->target.get(), &shooter->gameObject()) << "the target turns on its shooter";
    // Read before the world steps, so it holds the effect of the first shot alone.
    const float after1 = target->hitPoints;
    EXPECT_GE(100.f - after1, gun->damage);
    EXPECT_LE(100.f - after1, 2.f * gun->damage);
    world.step(1.0);
    EXPECT_EQ(shots(), 3u);
    EXPECT_TRUE(gun->doneShooting);
    const float dealt = 100.f - target->hitPoints;
    // The bounds count on the target outliving the burst: a killing hit leaves zero, so no more
    // than 100 can ever show as dealt.
    EXPECT_GE(dealt, 3.f * gun->damage);
    EXPECT_LE(dealt, 6.f * gun->damage);
}

TEST_F(EnemyGunfire, AShotThatTouchesOnlyTheShootersOwnCollidersDealsNoDamageButIsFired) {
    pair();
    target->AIComponent->setEnabled(true);
    // Moves the aim from the target's chest to the shooter's own legs, so the shot meets the
    // shooter's colliders and the target keeps its 100 points.
    shooter->AIComponent->lastVisibleTargetPosition = shooter->transform().find("Legs")->position();
    gun->Fire();
    EXPECT_EQ(shots(), 1u);
    EXPECT_FALSE(gun->hitObject);
    EXPECT_EQ(gun->shotsFired, 1);
    EXPECT_FLOAT_EQ(target->hitPoints, 100.f);
}

// The player as a shot finds it: its own collider on layer 11 hurts it and points the HUD at the shooter;
// the body on layer 20 hurts it without the pointer; the lean collider hands the damage to the body.
TEST_F(EnemyGunfire, AShotOnThePlayerHurtsItAndOnlyItsOwnLayerPointsTheHud) {
    struct Case {
        const char* what;
        int layer;
        bool lean;
        bool indicates;
    };
    const Case cases[] = {{"player", 11, false, true}, {"body", 20, false, false}, {"lean", 11, true, false}};
    // Each case is set 10 m further along x, which keeps the enemies and colliders of earlier
    // cases out of the line of fire.
    float x = 0.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CharacterDamage& from = enemy({x, 0.f, 0.f});
        eng::GameObject& bodyObj = world.createObject(std::string("Player ") + c.what);
        // On a hidden object the player component only holds its hit points and runs none of its
        // start.
        bodyObj.setActive(false);
        FPSPlayer& body = bodyObj.addComponent<FPSPlayer>();
        eng::GameObject& hitObj = world.createObject(std::string("Hit ") + c.what);
        hitObj.setLayer(c.layer);
        hitObj.transform().setPosition({x, 1.2f, 2.f});
        hitObj.addComponent<eng::BoxCollider>().size = {1.f, 2.f, 0.3f};
        // The player expected to lose hit points: the separate body when a lean collider is hit,
        // otherwise the component on the hit object itself.
        FPSPlayer* hurt = &body;
        if (c.lean) {
            hitObj.addComponent<LeanColliderDamage>().FPSPlayerComponent = &body;
        } else {
            hurt = &hitObj.addComponent<FPSPlayer>();
        }
        AI& brain = *from.AIComponent;
        brain.target = &hitObj;
        brain.lastVisibleTargetPosition = hitObj.transform().position();
        brain.eyeHeight = 1.2f;
        NPCAttack& shot = *from.getComponent<NPCAttack>();
        shot.randomShots = 0;
        // Takes the indicator the enemy already has, or adds one, so the test holds whichever way
        // the enemy is built.
        eng::DamageIndicator* found = from.getComponent<eng::DamageIndicator>();
        eng::DamageIndicator& pointer =
            found ? *found : from.gameObject().addComponent<eng::DamageIndicator>();
        pointer.setEnabled(true);
        shot.Fire();
        // Stops the test here if the shot missed, as the checks below would then say nothing about
        // layers.
        ASSERT_TRUE(shot.hitObject);
        EXPECT_LE(hurt->hitPoints, 100.f - shot.damage);
        // The lean case sits on layer 11 too and still records nothing, so the layer alone does
        // not bring the pointer: the hit must land on the player's own collider.
        EXPECT_EQ(pointer.hits().size(), c.indicates ? 1u : 0u);
        x += 10.f;
    }
}

// Beyond point blank the gun aims at a standing player's eyes, the seen point raised along the player's up;
// a crouched or prone player, an NPC and anything within 2.5 m are aimed at where they were seen.
TEST_F(EnemyGunfire, OnlyAStandingPlayerBeyondPointBlankIsAimedAtTheEyes) {
    eng::GameObject& playerObj = world.createObject("Player Stand-in");
    playerObj.setActive(false);
    FPSRigidBodyWalker& walker = playerObj.addComponent<FPSRigidBodyWalker>();
    CharacterDamage& other = enemy({20.f, 0.f, 0.f});
    CharacterDamage& from = enemy();
    AI& brain = *from.AIComponent;
    // Differs from zero so that a lifted aim can be told from a plain one: a standing player seen
    // at height 1 and 10 m away is aimed at 1.45, the same player at 2 m stays at 1.
    brain.targetEyeHeight = 0.45f;
    NPCAttack& gunOf = *from.getComponent<NPCAttack>();
    // Any spread would move targetPos off the exact values compared below.
    gunOf.inaccuracy = 0.f;
    gunOf.playerObj = &playerObj;
    gunOf.FPSWalker = &walker;
    struct Case {
        const char* what;
        float distance;
        bool crouched;
        bool prone;
        bool npc;
        bool lifted;
    };
    const Case cases[] = {
        {"standing", 10.f, false, false, false, true},    {"crouched", 10.f, true, false, false, false},
        {"prone", 10.f, false, true, false, false},       {"npc", 10.f, false, false, true, false},
        {"point blank", 2.f, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        walker.crouched = c.crouched;
        walker.prone = c.prone;
        // An empty reference marks the target as the player; a set one marks it as an NPC, whose
        // eyes are not aimed at.
        brain.TargetAIComponent = c.npc ? other.AIComponent : eng::Ref<AI>();
        const glm::vec3 seen{0.f, 1.f, c.distance};
        brain.lastVisibleTargetPosition = seen;
        // Fires directly, without the burst, so each case gets its own aim at once.
        gunOf.FireOneShot();
        const float lift = c.lifted ? 0.45f : 0.f;
        EXPECT_FLOAT_EQ(gunOf.targetPos.x, seen.x);
        EXPECT_FLOAT_EQ(gunOf.targetPos.y, seen.y + lift);
        EXPECT_FLOAT_EQ(gunOf.targetPos.z, seen.z);
    }
}

// The NPC stands for its standing phase, crouches for its crouching phase, and so on for its life.
TEST_F(EnemyGunfire, TheNpcCrouchesAndStandsInTurnsOfItsPhaseLengths) {
    // Built without enemy(), which steps a frame before it returns: the phase lengths have to be
    // set before that first frame.
    eng::GameObject& obj = scenes::buildShooterEnemy(world, scenes::EnemyLook{"Raider"});
    AI& brain = *obj.getComponent<AI>();
    brain.setEnabled(false);
    NPCAttack& turns = *obj.getComponent<NPCAttack>();
    // This is how long the NPC stands before it crouches, and the next value how long it stays
    // down. From the first frame it stands until 1.5 s, crouches until 2.0, stands until 3.5 and
    // crouches until 4.0; the checks fall on both sides of these turns.
    turns.TimeToOnCrouchState = 1.5f;
    turns.TimeToOnStandState = 0.5f;
    world.stepFrames(1);
    const double started = world.time().time();
    struct Check {
        double at; // seconds after the first frame
        bool crouched;
    };
    for (const Check c : {Check{1.4, false}, Check{1.6, true}, Check{1.9, true}, Check{2.1, false},
                          Check{3.4, false}, Check{3.6, true}, Check{4.1, false}}) {
        // Steps only the time still missing to the check's moment, so small overshoots of earlier
        // steps do not add up.
        world.step(started + c.at - world.time().time());
        EXPECT_EQ(brain.isCrouchState, c.crouched) << c.at << " s";
    }
}

TEST_F(EnemyGunfire, TheBurstEndsWhenItsTargetIsGone) {
    pair();
    target->AIComponent->setEnabled(true);
    gun->Fire();
    // Switching off the target's brain is enough to make it gone for the gun, though its object
    // still stands there. The two remaining shots are dropped and the burst is closed as done.
    target->AIComponent->setEnabled(false);
    world.step(1.0);
    EXPECT_EQ(shots(), 1u);
    EXPECT_TRUE(gun->doneShooting);
}

TEST_F(EnemyGunfire, StopWalkFreezesTheNpcAndHoldsItsGunToOneShotIn100Seconds) {
    pair();
    AI& brain = *shooter->AIComponent;
    brain.StopWalk();
    EXPECT_EQ(brain.runSpeed, 0.f);
    EXPECT_EQ(brain.walkSpeed, 0.f);
    EXPECT_FALSE(brain.walkOnPatrol);
    EXPECT_EQ(gun->fireRate, 100.f);
    EXPECT_EQ(gun->muzzleFlash->transform().localScale(), glm::vec3(0.f));
    // Keeps the target valid, so that the fire rate and not a lost target is what holds back the
    // later shots.
    target->AIComponent->setEnabled(true);
    // Twenty tries half a second apart cover 10 s, far short of the 100 s between shots, so only
    // the first is heard and even the burst's second shot never comes due.
    for (int i = 0; i < 20; ++i) {
        gun->Fire();
        world.step(0.5);
    }
    EXPECT_EQ(shots(), 1u);
}

TEST_F(EnemyGunfire, TheAlertRaisesTheRangesOnceThePlayersShotSwitchesItOn) {
    CharacterDamage& npc = enemy();
    AI& brain = *npc.AIComponent;
    ASSERT_EQ(brain.listenRange, 30.f);
    // Lets the alert run while its listeners are still off, to show that time alone does not raise
    // the ranges.
    world.step(0.1);
    EXPECT_EQ(brain.listenRange, 30.f) << "quiet until a shot";
    for (WeaponShotListener* ears : world.findObjectsOfType<WeaponShotListener>()) {
        ears->setEnabled(true); // what the weapon does on every shot attempt
    }
    // The ranges change while the world runs, not at the moment a listener is switched on.
    world.step(0.1);
    EXPECT_EQ(brain.listenRange, 500.f);
    EXPECT_EQ(brain.attackRange, 500.f);
    EXPECT_EQ(brain.shootRange, 500.f);
}

} // namespace
