// Damage by body part, the retarget rule, the backstab and the two deaths with their kill bookkeeping.
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/store/KeyValueStore.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "tests/shooter/EnemyFixture.h"

#include <gtest/gtest.h>

namespace {

using EnemyDamage = EnemyTest;

TEST_F(EnemyDamage, PlayerHitsAreScaledByTheBodyPartAndNpcHitsAreNot) {
    struct Case {
        const char* part;
        bool player;
        float left; // of 100 after a hit of 20
    };
    const Case cases[] = {
        {"Chest", true, 80.f},
        {"Head", true, 50.f},
        {"Legs", true, 88.f},
        {"Head", false, 80.f},
    };
    for (const Case& c : cases) {
        CharacterDamage& npc = enemy();
        LocationDamage& p = part(npc, c.part);
        if (c.player) {
            playerHit(p, 20.f);
        } else {
            p.ApplyDamage(20.f, {}, {0.f, 0.f, -5.f}, nullptr, false, true);
        }
        EXPECT_FLOAT_EQ(npc.hitPoints, c.left) << c.part << (c.player ? " by the player" : " by an NPC");
    }
}

TEST_F(EnemyDamage, AKillingHitLeavesExactlyZeroAndLaterHitsDoNothing) {
    CharacterDamage& npc = enemy({}, 20.f);
    npc.ApplyDamage(30.f, {}, {}, nullptr, false, false);
    EXPECT_EQ(npc.hitPoints, 0.f);
    npc.ApplyDamage(30.f, {}, {}, nullptr, false, false);
    EXPECT_EQ(npc.hitPoints, 0.f);
    EXPECT_EQ(enemyDeaths, 1) << "one death per enemy";
    EXPECT_EQ(counter->KilledEnemies, 1);
}

// The retarget test reads the hit points before the hit, and only strictly below 65 % of the full: a hit
// from 70 % or 65 % leaves the NPC as it was however low it ends, the next one retargets it.
TEST_F(EnemyDamage, APlayerHitRetargetsOnlyOnceTheNpcIsBelowItsShare) {
    eng::GameObject& player = world.createObject("Player Stand-in");
    for (const float before : {70.f, 65.f, 64.9f}) {
        SCOPED_TRACE(before);
        CharacterDamage& npc = enemy();
        AI& brain = *npc.AIComponent;
        brain.playerObj = &player;
        npc.hitPoints = before;
        playerHit(part(npc, "Chest"), 10.f);
        EXPECT_EQ(brain.target.get(), before < 65.f ? &player : nullptr);
        EXPECT_EQ(brain.damaged, before < 65.f);
        playerHit(part(npc, "Chest"), 10.f);
        EXPECT_EQ(brain.target.get(), &player);
        EXPECT_TRUE(brain.playerAttacked);
    }
    CharacterDamage& npc = enemy();
    AI& brain = *npc.AIComponent;
    // An NPC's shot retargets at once, at the shooter; a hit that names no attacker clears the target.
    CharacterDamage& shooter = enemy({3.f, 0.f, 0.f});
    npc.ApplyDamage(5.f, {}, {}, &shooter.transform(), false, false);
    EXPECT_EQ(brain.target.get(), &shooter.gameObject());
    EXPECT_EQ(brain.TargetAIComponent.get(), shooter.AIComponent.get());
    npc.ApplyDamage(5.f, {}, {}, nullptr, false, true);
    EXPECT_FALSE(brain.target);
}

// The x32 stab is the player's own: standing behind with a melee weapon in hand. Gunfire and blasts that
// land while the player stands there cost their plain damage.
// The player's killing head hit gives the close head-kill cue only within 15 m, and only once.
TEST_F(EnemyDamage, AHeadKillGivesTheCueOnlyWithinFifteenMetres) {
    for (const float distance : {5.f, 14.5f, 15.5f}) {
        SCOPED_TRACE(distance);
        CharacterDamage& npc = enemy({}, 10.f);
        LocationDamage& head = part(npc, "Head");
        head.headShot = eng::AudioClip("Head Kill", 0.5f);
        const glm::vec3 from = head.transform().position() - glm::vec3(0.f, 0.f, distance);
        head.ApplyDamage(100.f, {0.f, 0.f, 1.f}, from, &head.transform(), true, false);
        ASSERT_LE(npc.hitPoints, 0.f);
        EXPECT_EQ(head.headShotState, distance < 15.f);
    }
}

TEST_F(EnemyDamage, TheBackstabMultipliesOnlyThePlayersOwnHit) {
    eng::GameObject& holder = world.createObject("Weapons Stand-in");
    holder.setActive(false);
    auto& knife = holder.addComponent<WeaponBehavior>();
    knife.meleeSwingDelay = 0.2f;
    auto& weapons = holder.addComponent<PlayerWeapons>();
    weapons.CurrentWeaponBehaviorComponent = &knife;
    struct Case {
        bool player;
        bool explosion;
        float left;
    };
    for (const Case& c : {Case{true, false, -60.f}, Case{false, false, 95.f}, Case{true, true, 95.f}}) {
        CharacterDamage& npc = enemy();
        npc.AIComponent->playerIsBehind = true;
        npc.AIComponent->PlayerWeaponsComponent = &weapons;
        npc.ApplyDamage(5.f, {}, {}, &holder.transform(), c.player, c.explosion);
        EXPECT_FLOAT_EQ(npc.hitPoints, c.left) << "player " << c.player << " explosion " << c.explosion;
    }
    // Without a weapon in hand (or without the inventory) there is no stab.
    weapons.CurrentWeaponBehaviorComponent.reset();
    CharacterDamage& npc = enemy();
    npc.AIComponent->playerIsBehind = true;
    npc.ApplyDamage(5.f, {}, {}, &holder.transform(), true, false);
    EXPECT_FLOAT_EQ(npc.hitPoints, 95.f);
}

TEST_F(EnemyDamage, TheRagdollDeathOfAnEnemyCountsTheKillAndAsksForTheFirstPointFourSecondsLater) {
    eng::GameObject& point = world.createObject("Env 1 Point");
    point.setActive(false);
    manager->EnemyPoints = {&point};
    manager->environmentSpawnConfigs.clear();
    CharacterDamage& npc = enemy();
    playerHit(part(npc, "Head"), 200.f);
    EXPECT_EQ(enemyDeaths, 1);
    EXPECT_EQ(level->TotalEnemies(), 4);
    EXPECT_EQ(counter->KilledEnemies, 1);
    EXPECT_EQ(world.store().getInt("TotalKills", 0), 1);
    EXPECT_TRUE(npc.ragdollActive) << "the body goes physical";
    EXPECT_FALSE(npc.AIComponent->enabled());
    EXPECT_FALSE(npc.getComponent<NPCAttack>()->enabled());
    EXPECT_FALSE(npc.getComponent<eng::NavAgent>()->enabled());
    world.step(3.9);
    EXPECT_FALSE(point.activeSelf());
    world.step(0.2);
    EXPECT_TRUE(point.activeSelf());
}

// A fighter falls 0.15 s of real time after its death, slow motion or not. Seen on a single-body NPC left
// where it died: a ragdoll's animator is off by then.
TEST_F(EnemyDamage, AFighterFallsAfterItsDelayInRealTime) {
    for (const bool fighter : {true, false}) {
        SCOPED_TRACE(fighter ? "fighter" : "soldier");
        CharacterDamage& npc = enemy();
        npc.bodies.resize(1);
        npc.AIComponent->isfighterEnemy = fighter;
        eng::Animator& body = *npc.getComponent<eng::Animator>();
        world.time().setTimeScale(0.1f);
        npc.ApplyDamage(200.f, {}, {}, nullptr, false, false);
        world.step(0.12);
        EXPECT_EQ(body.getInteger("AnimState"), 6);
        world.step(0.06);
        EXPECT_EQ(body.getInteger("AnimState"), fighter ? 100 : 6);
        world.time().setTimeScale(1.f);
    }
}

TEST_F(EnemyDamage, NonEnemiesAndSingleBodyDeathsRaiseTheDeathButCountNothing) {
    CharacterDamage& friendNpc = enemy();
    friendNpc.isEnemy = false;
    friendNpc.ApplyDamage(200.f, {}, {}, nullptr, false, false);

    CharacterDamage& single = enemy({4.f, 0.f, 0.f});
    single.bodies.resize(1);
    bool replaced = false;
    single.deadReplacement = [&replaced](eng::World& w) -> eng::GameObject& {
        replaced = true;
        return w.createObject("Dead Raider");
    };
    eng::GameObject& singleObj = single.gameObject();
    single.ApplyDamage(200.f, {}, {}, nullptr, false, false);
    EXPECT_TRUE(replaced);
    EXPECT_TRUE(singleObj.destroying());

    CharacterDamage& leftStanding = enemy({8.f, 0.f, 0.f});
    leftStanding.bodies.resize(1);
    leftStanding.ApplyDamage(200.f, {}, {}, nullptr, false, false);
    EXPECT_FALSE(leftStanding.AIComponent->enabled()) << "a dead NPC left in place fights no more";
    EXPECT_FALSE(leftStanding.getComponent<NPCAttack>()->enabled());

    EXPECT_EQ(enemyDeaths, 3);
    EXPECT_EQ(level->TotalEnemies(), 5);
    EXPECT_EQ(counter->KilledEnemies, 0);
    EXPECT_EQ(world.store().getInt("TotalKills", 0), 0);
    EXPECT_FALSE(manager->isInvoking("SpawnMethod"));
}

// Arrows stuck in a single-body NPC, hidden ones too, drop off when its replacement takes its place.
TEST_F(EnemyDamage, ASingleBodyDeathLetsTheStuckArrowsFall) {
    CharacterDamage& npc = enemy();
    npc.bodies.resize(1);
    npc.deadReplacement = [](eng::World& w) -> eng::GameObject& { return w.createObject("Dead Raider"); };
    std::vector<eng::Ref<eng::GameObject>> arrows;
    for (const char* onto : {"Chest", "Head"}) {
        eng::GameObject& anchor =
            world.createObject("Arrow Anchor", &npc.transform().find(onto)->gameObject());
        eng::GameObject& arrow = world.createObject("Arrow", &anchor);
        arrow.addComponent<WeaponArrowProjectile>();
        arrow.addComponent<eng::Rigidbody>().isKinematic = true;
        arrow.addComponent<eng::BoxCollider>().setTrigger(true);
        arrows.emplace_back(&arrow);
    }
    arrows.back()->setActive(false);
    npc.ApplyDamage(200.f, {}, {}, nullptr, false, false);
    world.stepFrames(1);
    for (const eng::Ref<eng::GameObject>& arrow : arrows) {
        ASSERT_TRUE(arrow) << "the arrow outlives the NPC";
        EXPECT_EQ(arrow->parent(), nullptr);
        EXPECT_EQ(arrow->tag(), "Usable");
        EXPECT_FALSE(arrow->getComponent<eng::Rigidbody>()->isKinematic);
        EXPECT_FALSE(arrow->getComponent<eng::BoxCollider>()->isTrigger);
    }
}

TEST_F(EnemyDamage, ABodyPartWithoutItsBrainLogsAndDealsNoDamage) {
    CharacterDamage& npc = enemy();
    LocationDamage& head = part(npc, "Head");
    head.AIComponent.reset();
    head.HeadshotPrefab = [](eng::World& w) -> eng::GameObject& { return w.createObject("Headshot Cue"); };
    playerHit(head, 50.f);
    EXPECT_FLOAT_EQ(npc.hitPoints, 100.f);
    EXPECT_TRUE(log.containsPart("NPC body part hit without reference to its main AI script component"));
    EXPECT_EQ(world.find("Headshot Cue"), nullptr);
}

} // namespace
