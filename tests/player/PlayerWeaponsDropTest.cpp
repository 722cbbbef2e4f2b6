/*
 * Drives the ways a weapon leaves the inventory: by input, by a direct DropWeapon call and by the
 * death of the player. The fixture gives each weapon a factory that creates a loose body and
 * counts it, so a drop shows up as a number. A drop clears haveWeapon at once, while the next
 * weapon comes up through a timed switch, so the tests read the flag right away and currentWeapon
 * about 0.3 s later. The death drop takes another path: a frame that finds no hit points sets it
 * off, and no weapon comes up after it.
 */
#include "tests/player/PlayerWeaponsTest.h"

#include <gmock/gmock.h>

using weapons_test::InventoryTest;

namespace {

// Weapons that leave a loose body behind when dropped; `drops` counts them.
class InventoryDropTest : public InventoryTest {
protected:
    void SetUp() override {
        build();
        for (int i = 0; i < weapons_test::kWeaponCount; ++i) {
            weapon(i).weaponDropObj = [this, i](eng::World& w) -> eng::GameObject& {
                ++drops;
                eng::GameObject& obj = w.createObject("Dropped " + std::to_string(i));
                // Without gravity, the velocity read later comes from the throw alone.
                obj.addComponent<eng::Rigidbody>().useGravity = false;
                lastDrop = &obj;
                return obj;
            };
        }
        // Passes the level's first two seconds, in which selection input is ignored and switches
        // skip their wait.
        world.step(2.1);
    }

    // Dies the way the body does: every weapon hidden.
    void die() {
        fps->hitPoints = 0.f;
        for (const eng::Ref<eng::GameObject>& obj : inventory->weaponOrder) {
            obj->setActive(false);
        }
    }

    int drops = 0;
    // Reads as null once the body is destroyed, which lets a test tell a new drop from an earlier
    // one.
    eng::Ref<eng::GameObject> lastDrop;
};

TEST_F(InventoryDropTest, DropHandsOverToTheNextCountedWeapon) {
    ownOnly({0, 1, 3, 4, 7});
    switchTo(3);
    press("Drop Weapon");
    EXPECT_FALSE(weapon(3).haveWeapon);
    EXPECT_EQ(drops, 1);
    // Weapons 4 and 7 make up the 2; weapon 0 and the backup, weapon 1, are left out of
    // totalWeapons.
    EXPECT_EQ(inventory->totalWeapons, 2);
    world.step(0.3);
    EXPECT_EQ(inventory->currentWeapon, 4);
    EXPECT_FALSE(inventory->dropWeapon);
}

TEST_F(InventoryDropTest, NextWeaponAfterADropPassesOverTheBackup) {
    ownOnly({0, 1, 3, 5});
    // Leaves 3 as the one answer: going up from 5 the search wraps to 0, now out of the cycle,
    // then to 1, the backup, then to 3.
    weapon(0).cycleSelect = false;
    switchTo(5);
    press("Drop Weapon");
    world.step(0.3);
    EXPECT_EQ(inventory->currentWeapon, 3);
}

TEST_F(InventoryDropTest, PadDownDrops) {
    ownOnly({0, 3, 4});
    switchTo(3);
    input.setAxis("Xbox Dpad Y", -1.f, 0.05);
    world.step(0.1);
    EXPECT_FALSE(weapon(3).haveWeapon);
}

TEST_F(InventoryDropTest, LastCountedWeaponFallsBackToTheBackupOrWeaponZero) {
    struct Case {
        bool backupOwned;
        float hitPoints;
        int to;
    };
    // With 1 hit point the backup is not taken even though it is owned, so the second row ends on
    // weapon 0 like the third.
    const Case cases[] = {{true, 100.f, 1}, {true, 1.f, 0}, {false, 100.f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.backupOwned) + " " + std::to_string(c.hitPoints));
        ownOnly({0, 3});
        weapon(1).haveWeapon = c.backupOwned;
        fps->hitPoints = c.hitPoints;
        switchTo(3);
        inventory->DropWeapon(3);
        EXPECT_FALSE(inventory->dropWeapon) << "no counted weapon is left for the next-weapon step";
        world.step(0.3);
        EXPECT_EQ(inventory->currentWeapon, c.to);
        // With the 0.3 s above this makes a full second, which outlasts the switch, so the next
        // row starts from rest.
        world.step(0.7);
    }
}

TEST_F(InventoryDropTest, RefusedDrops) {
    struct Case {
        const char* name;
        int weapon;
        bool droppable;
        bool dropWillDupe;
        bool grenadePulled;
    };
    // Weapon 0 is refused even with droppable set. The last row keeps weapon 3 droppable, so the
    // pulled grenade alone stops it.
    const Case cases[] = {
        {"weapon 0", 0, true, false, false},       {"the backup weapon", 1, false, false, false},
        {"not droppable", 3, false, false, false}, {"would duplicate", 3, true, true, false},
        {"grenade pulled", 3, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ownOnly({0, 1, 3, 4});
        switchTo(c.weapon);
        weapon(c.weapon).droppable = c.droppable;
        weapon(c.weapon).dropWillDupe = c.dropWillDupe;
        inventory->pullGrenadeState = c.grenadePulled;
        press("Drop Weapon");
        EXPECT_TRUE(weapon(c.weapon).haveWeapon);
        EXPECT_EQ(drops, 0);
    }
}

TEST_F(InventoryDropTest, NotOwnedWeaponDropsNothing) {
    ownOnly({0});
    inventory->DropWeapon(6);
    EXPECT_EQ(drops, 0);
    EXPECT_FALSE(inventory->dropWeapon);
}

TEST_F(InventoryDropTest, ThrowForceFollowsTheMovement) {
    struct Case {
        float forward;
        bool dead;
        float force;
    };
    // Death halves the force when the player moves forward (8 to 4) or stands (4 to 2), but moving
    // back gives 2 either way.
    const Case cases[] = {{1.f, false, 8.f}, {-1.f, false, 2.f}, {0.f, false, 4.f},
                          {1.f, true, 4.f},  {-1.f, true, 2.f},  {0.f, true, 2.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.forward) + (c.dead ? " dead" : ""));
        ownOnly({0, 3, 4});
        // Restored before the switch because a dead row leaves the hit points at zero.
        fps->hitPoints = 100.f;
        switchTo(3);
        fps->hitPoints = c.dead ? 0.f : 100.f;
        walker->inputY = c.forward;
        inventory->DropWeapon(3);
        ASSERT_TRUE(lastDrop);
        eng::Rigidbody& thrown = *lastDrop->getComponent<eng::Rigidbody>();
        world.step(0.05);
        // Speed times mass gives the impulse back, so the expected numbers hold whatever the mass
        // of the body is.
        EXPECT_NEAR(thrown.velocity().z * thrown.mass, c.force, 0.01f);
        EXPECT_NEAR(thrown.velocity().x, 0.f, 0.01f);
        EXPECT_GT(glm::length(thrown.angularVelocity()), 0.f);
        // Empties lastDrop, so the ASSERT_TRUE of the next row cannot pass on this body.
        world.destroy(*lastDrop);
    }
}

TEST_F(InventoryDropTest, DroppedBodyLeavesFromBeforeTheEye) {
    ownOnly({0, 3, 4});
    switchTo(3);
    // The position is compared before any step runs, so the throw has not yet moved the body from
    // its starting point.
    const glm::vec3 eye = camera->transform().position();
    inventory->DropWeapon(3);
    ASSERT_TRUE(lastDrop);
    EXPECT_NEAR(glm::length(lastDrop->transform().position() - (eye + glm::vec3(0.f, -0.25f, 0.25f))), 0.f,
                1e-4f);
}

// The death drop throws the weapon in hand out once and leaves the weapons hidden as the death left them;
// the weapon in hand stays the one a revive gives back.
TEST_F(InventoryDropTest, DeathDropsTheWeaponInHandOnceAndShowsNothing) {
    ownOnly({0, 1, 3, 4});
    switchTo(3);
    die();
    world.frame();
    EXPECT_EQ(drops, 1);
    EXPECT_FALSE(weapon(3).haveWeapon);
    EXPECT_TRUE(inventory->deadDropped);
    world.step(1.0);
    EXPECT_EQ(drops, 1);
    EXPECT_THAT(shown(), testing::IsEmpty());
    EXPECT_EQ(inventory->lastSelectedWeapon, 3);
    EXPECT_EQ(inventory->currentWeapon, 3);
    EXPECT_FALSE(inventory->dropWeapon);
}

TEST_F(InventoryDropTest, ReviveGivesBackTheDroppedWeaponAndTheNextDeathDropsAgain) {
    ownOnly({0, 1, 3, 4});
    switchTo(3);
    die();
    world.step(0.5);
    // The revive: hit points back, then the weapon last made current.
    fps->hitPoints = 100.f;
    // This frame sees the hit points back and clears deadDropped, which readies the death drop for
    // the second death below.
    world.frame();
    EXPECT_FALSE(inventory->deadDropped);
    inventory->RevivalGun(inventory->lastSelectedWeapon);
    world.step(1.0);
    EXPECT_EQ(inventory->currentWeapon, 3);
    EXPECT_THAT(shown(), testing::ElementsAre(3));
    EXPECT_TRUE(weapon(3).haveWeapon);
    die();
    world.frame();
    EXPECT_EQ(drops, 2);
}

TEST_F(InventoryDropTest, DeathDropsEvenAWeaponThatCannotBeDropped) {
    ownOnly({0, 1, 3});
    // Weapon 1 is the backup, which RefusedDrops shows staying in hand on a button drop; death
    // takes it all the same.
    switchTo(1);
    die();
    world.frame();
    EXPECT_EQ(drops, 1);
    EXPECT_FALSE(weapon(1).haveWeapon);
    world.step(0.5);
    EXPECT_THAT(shown(), testing::IsEmpty());
}

TEST_F(InventoryDropTest, DropStopsTheWeaponSound) {
    ownOnly({0, 3, 4});
    switchTo(3);
    eng::AudioSource& otherfx = *inventory->aSources.at(1);
    // A 5 s clip cannot run out here, so the silence must come from the drop.
    otherfx.setClip(eng::AudioClip("reload", 5.f));
    otherfx.play();
    inventory->DropWeapon(3);
    EXPECT_FALSE(otherfx.isPlaying());
}

} // namespace
