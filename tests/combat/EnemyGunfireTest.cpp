// The gunfire's bursts, aim and damage by layer, StopWalk, and the alert raised by the player's shots.
#include "combat/AlertEnemy.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/BoxCollider.h"
#include "tests/combat/EnemyFixture.h"

#include <gtest/gtest.h>

namespace {

// Fires an enemy's gun at another enemy by hand and checks the burst's length, its damage and what
// stops it, then the ranges an alert raises. pair() sets up the two fighters, Fire() starts a
// burst whose first shot falls within the call, and stepping the world lets the rest follow. Shots
// are counted by the rifle sounds played, so a shot that hits nothing still counts. The target's
// brain has to be switched on before firing where a burst is meant to go on.
class EnemyGunfire : public EnemyTest {
protected:
    // Shooter and target 2 m apart (close enough to aim without inaccuracy); the shooter fights the target.
    void pair() {
        shooter = &enemy({0.f, 0.f, 0.f});
        target = &enemy({0.f, 0.f, 2.f});
        // The shooter's brain is switched off and picks no target itself, so the target, its brain
        // and the aim point are all filled in here.
        AI& brain = *shooter->AIComponent;
        brain.target = &target->gameObject();
        brain.TargetAIComponent = target->AIComponent;
        brain.lastVisibleTargetPosition = target->transform().find("Chest")->position();
        brain.eyeHeight = 1.2f;
        gun = shooter->getComponent<NPCAttack>();
        // With no random shots a burst is exactly burstShots long, which lets the tests expect 3.
        gun->randomShots = 0;
        gun->burstShots = 3;
    }
    std::size_t shots() { return world.system<eng::AudioSystem>().countOf("Enemy Rifle Fire"); }

    CharacterDamage* shooter = nullptr;
    CharacterDamage* target = nullptr;
    NPCAttack* gun = nullptr;
};

TEST_F(EnemyGunfire, ABurstFiresItsShotsSpacedByTheFireRateAndEachDealsDamageToTwiceIt) {
    pair();
    target->AIComponent->setEnabled(true); // a live NPC target holds the burst
    gun->Fire();
    EXPECT_EQ(shots(), 1u);
    EXPECT_EQ(target->AIComponent->target.get(), &shooter->gameObject()) << "the target turns on its shooter";
    // Damage varies from shot to shot between one and two times the gun's value, so the tests
    // check bounds: one to two times after the first shot, three to six after all three.
    const float after1 = target->hitPoints;
    EXPECT_GE(100.f - after1, gun->damage);
    EXPECT_LE(100.f - after1, 2.f * gun->damage);
    world.step(1.0);
    EXPECT_EQ(shots(), 3u);
    EXPECT_TRUE(gun->doneShooting);
    const float dealt = 100.f - target->hitPoints;
    EXPECT_GE(dealt, 3.f * gun->damage);
    EXPECT_LE(dealt, 6.f * gun->damage);
}

TEST_F(EnemyGunfire, AShotThatTouchesOnlyTheShootersOwnCollidersDealsNoDamageButIsFired) {
    pair();
    target->AIComponent->setEnabled(true);
    // Aims at the shooter's own legs, so the shot meets nothing but its own colliders.
    shooter->AIComponent->lastVisibleTargetPosition = shooter->transform().find("Legs")->position();
    gun->Fire();
    EXPECT_EQ(shots(), 1u);
    EXPECT_FALSE(gun->hitObject);
    EXPECT_EQ(gun->shotsFired, 1);
    EXPECT_FLOAT_EQ(target->hitPoints, 100.f);
}

TEST_F(EnemyGunfire, TheBurstEndsWhenItsTargetIsGone) {
    pair();
    target->AIComponent->setEnabled(true);
    gun->Fire();
    // Switching the target's brain off after the first shot is enough to count as gone; the two
    // shots left are dropped.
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
    target->AIComponent->setEnabled(true);
    // Asks for a shot every half second for 10 s, well inside the 100 s between shots, so only the
    // first is fired.
    for (int i = 0; i < 20; ++i) {
        gun->Fire();
        world.step(0.5);
    }
    EXPECT_EQ(shots(), 1u);
}

TEST_F(EnemyGunfire, TheAlertRaisesTheRangesOnceThePlayersShotSwitchesItOn) {
    // The brain stays off here too; the alert works without it and writes the new ranges into it.
    CharacterDamage& npc = enemy();
    AI& brain = *npc.AIComponent;
    ASSERT_EQ(brain.listenRange, 30.f);
    world.step(0.1);
    EXPECT_EQ(brain.listenRange, 30.f) << "quiet until a shot";
    for (WeaponShotListener* ears : world.findObjectsOfType<WeaponShotListener>()) {
        ears->setEnabled(true); // what the weapon does on every shot attempt
    }
    world.step(0.1);
    EXPECT_EQ(brain.listenRange, 500.f);
    EXPECT_EQ(brain.attackRange, 500.f);
    EXPECT_EQ(brain.shootRange, 500.f);
}

} // namespace
