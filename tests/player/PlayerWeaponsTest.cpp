/*
 * Exercises the weapon inventory inside a simulated world: tests build the player rig, let frames
 * or seconds pass, call grants or switches, and read back ownership, the shown object, ammo and
 * log lines. The fixture's raw pointers are shared state that build() refills, so tests that load
 * a scene run build() as that scene's content. Start-up happens in the first frame after build();
 * whatever must exist before it, such as saved numbers or extra slots, has to be set earlier. A
 * grant selects its weapon at once, while its ammo preset follows half a second later, so the time
 * stepped between calls decides what a check sees.
 */
#include "tests/player/PlayerWeaponsTest.h"

#include <gmock/gmock.h>

#include <functional>

using weapons_test::InventoryTest;
using weapons_test::kMelee;
using weapons_test::kWeaponCount;

namespace {

// ---------------------------------------------------------------- start

TEST_F(InventoryTest, StartOwnsAllButTheLastWeaponAndShowsTheFirst) {
    build();
    // Set before the first frame, so the check below proves that start-up clears the flag and does
    // not just read a default.
    weapon(1).droppable = true;
    world.frame();
    for (int i = 0; i < kWeaponCount; ++i) {
        EXPECT_EQ(weapon(i).weaponNumber, i);
        EXPECT_EQ(weapon(i).haveWeapon, i < kMelee) << "weapon " << i;
    }
    EXPECT_THAT(shown(), testing::ElementsAre(0));
    EXPECT_EQ(inventory->currentWeapon, 0);
    EXPECT_EQ(inventory->lastSelectedWeapon, 0);
    EXPECT_EQ(inventory->Prev, 0);
    EXPECT_EQ(inventory->CurrentWeaponBehaviorComponent.get(), &weapon(0));
    EXPECT_EQ(fps->WeaponBehaviorComponent.get(), &weapon(0));
    EXPECT_EQ(sights->gun.get(), &weaponObj(0));
    EXPECT_EQ(cam->gun.get(), &weaponObj(0));
    // The backup weapon is kept and not counted: 2..17 are.
    EXPECT_FALSE(weapon(1).droppable);
    EXPECT_FALSE(weapon(1).addsToTotalWeaps);
    EXPECT_EQ(inventory->totalWeapons, 16);
    EXPECT_EQ(switchSounds(), 0u) << "the level's first switch is silent";
    EXPECT_EQ(inventory->weaponBehaviors.size(), static_cast<std::size_t>(kWeaponCount));
}

// Start-up gives weapons 0..17 but leaves the last one's flag as it finds it, so a true set
// between build() and the first frame survives.
TEST_F(InventoryTest, TheLastWeaponKeepsItsOwnedFlagFromTheScene) {
    build();
    weapon(kMelee).haveWeapon = true;
    world.frame();
    EXPECT_TRUE(weapon(kMelee).haveWeapon);
}

// The scene name picks the first weapon unless the stored flag is 1: "Sniper" starts with 11 when
// the flag is 0, but with 0 when it is 1.
TEST_F(InventoryTest, FirstWeaponFollowsTheSceneAndTheFlamethrowerRetry) {
    struct Case {
        const char* scene;
        int selectedWeapon;
        int useFlamethrower;
        int first;
    };
    const Case cases[] = {
        {"Level", 0, 0, 0},  {"Sniper", 0, 0, 11},   {"CoverFire", 0, 0, 1},
        {"Sniper", 0, 1, 0}, {"CoverFire", 0, 1, 0}, {"Level", 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " flamer " + std::to_string(c.useFlamethrower));
        world.store().setInt(keys::UseFlamethrower, c.useFlamethrower);
        world.registerScene(c.scene, [this](eng::World&) { build(); });
        world.loadSceneNow(c.scene);
        world.frame();
        EXPECT_EQ(inventory->firstWeapon, c.first);
        EXPECT_EQ(inventory->currentWeapon, c.first);
        EXPECT_EQ(inventory->lastSelectedWeapon, c.first);
        EXPECT_EQ(inventory->Prev, c.first);
        EXPECT_THAT(shown(), testing::ElementsAre(c.first));
        // The flag is used up by one start. The fallback of -1 would expose a missing key, so this
        // shows that a 0 is really stored.
        EXPECT_EQ(world.store().getInt(keys::UseFlamethrower, -1), 0);
    }
}

TEST_F(InventoryTest, SavedWeaponZeroIsWrittenBack) {
    build();
    world.frame();
    EXPECT_TRUE(world.store().hasKey(keys::SelectedWeapon));
    EXPECT_EQ(world.store().getInt(keys::SelectedWeapon, -1), 0);
}

TEST_F(InventoryTest, SavedWeaponOutsideTheOrderIsIgnored) {
    // Valid numbers are 0..18, so these are one below the range, the first one past it (19) and
    // one far past it.
    for (int saved : {-3, kWeaponCount, 40}) {
        SCOPED_TRACE(saved);
        world.store().setInt(keys::SelectedWeapon, saved);
        world.registerScene("Level", [this](eng::World&) { build(); });
        world.loadSceneNow("Level");
        // Cleared between the load and the first frame, so the message must come from this round's
        // start-up.
        log.clear();
        world.frame();
        EXPECT_EQ(inventory->firstWeapon, 0);
        EXPECT_THAT(shown(), testing::ElementsAre(0));
        EXPECT_TRUE(log.contains("PlayerWeapons: saved \"Selected_Weapon\" " + std::to_string(saved) +
                                 " is not in the weapon order (19 weapons); starting with weapon 0"));
    }
}

// A scene may carry the inventory before it carries weapons: nothing to select or give, nothing to report.
TEST_F(InventoryTest, EmptyOrderDoesNothingQuietly) {
    buildPlayer();
    PlayerWeapons& bare = weapons->addComponent<PlayerWeapons>();
    world.frame();
    bare.PickupGunWork(kMelee);
    bare.RevivalGun(0);
    bare.OnGrenade();
    // One second outlasts the half-second preset delay, so work left pending by the calls above
    // would have run before the checks.
    world.step(1.0);
    EXPECT_EQ(bare.currentWeapon, 0);
    EXPECT_EQ(bare.totalWeapons, 0);
    EXPECT_FALSE(log.containsPart("PlayerWeapons"));
}

TEST_F(InventoryTest, FirstDirectionalLightBecomesTheSunLight) {
    build();
    // The point light and the inactive directional light are created before the sun, so a search
    // that ignored type or active state would have a wrong light to stop at.
    eng::GameObject& lamp = world.createObject("Lamp");
    lamp.addComponent<eng::Light>().type = eng::Light::Type::Point;
    eng::GameObject& hidden = world.createObject("Hidden Sun");
    hidden.addComponent<eng::Light>().type = eng::Light::Type::Directional;
    hidden.setActive(false);
    eng::GameObject& sun = world.createObject("Sun");
    sun.addComponent<eng::Light>().type = eng::Light::Type::Directional;
    world.frame();
    EXPECT_EQ(inventory->sunLightObj.get(), &sun);
}

// ---------------------------------------------------------------- grants

struct Grant {
    // Also the name looked for in the refusal message, so it has to match the method's spelling.
    const char* name;
    std::function<void(PlayerWeapons&, int)> call;
    bool owns;      // the weapon becomes owned
    int presetAmmo; // ammo after the preset; -1 when no preset follows
    // Read only when presetAmmo is not negative.
    int presetClip;
};

// Two presets occur: no spare ammo with a clip of 30, and 999 with a clip of 60. The last row
// selects its weapon without owning it and brings no preset.
const Grant kGrants[] = {
    {"PickupGunWork", [](PlayerWeapons& p, int a) { p.PickupGunWork(a); }, true, 0, 30},
    {"RevivalGun", [](PlayerWeapons& p, int a) { p.RevivalGun(a); }, true, 999, 60},
    {"PickupGunWorkTryWeapon", [](PlayerWeapons& p, int a) { p.PickupGunWorkTryWeapon(a); }, true, 999, 60},
    {"PickupGunWork2", [](PlayerWeapons& p, int a) { p.PickupGunWork2(a); }, false, -1, 0},
};

TEST_F(InventoryTest, EveryGrantSelectsItsWeaponWithItsPreset) {
    for (const Grant& g : kGrants) {
        SCOPED_TRACE(g.name);
        world.registerScene("Level", [this](eng::World&) { build(); });
        world.loadSceneNow("Level");
        world.frame();
        // The melee weapon is the one not owned at start.
        g.call(*inventory, kMelee);
        EXPECT_EQ(inventory->currentWeapon, kMelee);
        EXPECT_THAT(shown(), testing::ElementsAre(kMelee));
        EXPECT_EQ(weapon(kMelee).haveWeapon, g.owns);
        // The steps of 0.45 and 0.1 bracket the half-second delay: at 0.45 s the ammo is still the
        // default 150, at 0.55 s the preset is in.
        world.step(0.45);
        EXPECT_EQ(weapon(kMelee).ammo, 150) << "the preset waits half a second";
        world.step(0.1);
        WeaponBehavior& w = weapon(kMelee);
        if (g.presetAmmo < 0) {
            EXPECT_EQ(w.ammo, 150);
            EXPECT_EQ(w.bulletsPerClip, 30);
            continue;
        }
        EXPECT_EQ(w.ammo, g.presetAmmo);
        EXPECT_EQ(w.bulletsLeft, g.presetClip);
        EXPECT_EQ(w.bulletsPerClip, g.presetClip);
        // presetAmmo doubles as the key to the preset: 0 goes with 0 to reload and a maximum of
        // 30, 999 with 60 and 999.
        EXPECT_EQ(w.bulletsToReload, g.presetAmmo == 0 ? 0 : 60);
        EXPECT_EQ(w.maxAmmo, g.presetAmmo == 0 ? 30 : 999);
    }
}

// The damage changes at once, with no time stepped, and a later ordinary pickup does not bring it
// back down.
TEST_F(InventoryTest, TrialWeaponRaisesTheDamageOfEveryWeapon) {
    build();
    world.frame();
    inventory->PickupGunWorkTryWeapon(14);
    for (int i = 0; i < kWeaponCount; ++i) {
        EXPECT_EQ(weapon(i).damage, 1000) << "weapon " << i;
    }
    inventory->PickupGunWork(3);
    EXPECT_EQ(weapon(3).damage, 1000);
}

// The first pickup's preset falls due at 0.5 s, but weapon 5 is in hand from 0.25 s. At 0.55 s
// weapon 5 therefore has the 0 and 30, and weapon 3 keeps its 150 and 999. PickupGunWork2 has no
// preset of its own to blur the result.
TEST_F(InventoryTest, PresetGoesToTheWeaponCurrentHalfASecondLater) {
    buildAndSettle();
    inventory->PickupGunWork(3);
    world.step(0.25);
    inventory->PickupGunWork2(5);
    world.step(0.3);
    EXPECT_EQ(inventory->currentWeapon, 5);
    EXPECT_EQ(weapon(5).ammo, 0);
    EXPECT_EQ(weapon(5).maxAmmo, 30);
    EXPECT_EQ(weapon(3).ammo, 150);
    EXPECT_EQ(weapon(3).maxAmmo, 999);
}

TEST_F(InventoryTest, NumberOutsideTheOrderIsIgnoredByEveryOperation) {
    const Grant kOthers[] = {
        {"DropWeapon", [](PlayerWeapons& p, int a) { p.DropWeapon(a); }, false, -1, 0},
        {"SelectWeapon", [](PlayerWeapons& p, int a) { p.startRoutine(p.SelectWeapon(a, false, false)); },
         false, -1, 0},
    };
    buildAndSettle();
    inventory->PickupGunWork(4);
    // Lets weapon 4's own preset land first, so its ammo is a settled 0 before the refusals begin.
    world.step(1.0);
    const int owned = inventory->totalWeapons;
    for (int number : {-1, kWeaponCount, 100}) {
        for (const Grant* list : {kGrants, kOthers}) {
            // In the braced list both arrays decay to pointers and lose their lengths, so the
            // pointer is compared to get the count back: 4 for kGrants, 2 for kOthers.
            const std::size_t n = list == kGrants ? std::size(kGrants) : std::size(kOthers);
            for (std::size_t k = 0; k < n; ++k) {
                const Grant& g = list[k];
                SCOPED_TRACE(std::string(g.name) + " " + std::to_string(number));
                log.clear();
                g.call(*inventory, number);
                // Longer than the preset delay, so a preset scheduled in spite of the refusal
                // would show up in the ammo below.
                world.step(0.6);
                EXPECT_TRUE(log.contains("PlayerWeapons: " + std::string(g.name) + " refused: weapon " +
                                         std::to_string(number) +
                                         " is not in the weapon order (19 weapons)"));
                EXPECT_EQ(inventory->currentWeapon, 4);
                EXPECT_THAT(shown(), testing::ElementsAre(4));
                EXPECT_EQ(weapon(4).ammo, 0) << "no preset reaches the weapon in hand";
                EXPECT_EQ(weapon(4).damage, 10);
                EXPECT_EQ(inventory->totalWeapons, owned);
            }
        }
    }
}

// Ownership does not gate a switch: SelectWeapon makes the weapon current and leaves its flag
// false.
TEST_F(InventoryTest, NotOwnedWeaponStillBecomesCurrent) {
    buildAndSettle();
    ASSERT_FALSE(weapon(kMelee).haveWeapon);
    switchTo(kMelee);
    EXPECT_EQ(inventory->currentWeapon, kMelee);
    EXPECT_FALSE(weapon(kMelee).haveWeapon);
}

TEST_F(InventoryTest, EmptyGunAndGiveAll) {
    buildAndSettle();
    switchTo(6);
    // Acts on the weapon in hand, which is why the switch to 6 comes first.
    inventory->OffEmptyGun();
    EXPECT_FALSE(weapon(6).haveWeapon);
    // Odd values for one weapon show that the ammo is filled to that weapon's own maximum, 3
    // becoming 40.
    weapon(6).ammo = 3;
    weapon(6).maxAmmo = 40;
    inventory->GiveAllWeaponsAndAmmo();
    for (int i = 0; i < kWeaponCount; ++i) {
        EXPECT_TRUE(weapon(i).haveWeapon) << "weapon " << i;
    }
    EXPECT_EQ(weapon(6).ammo, 40);
}

TEST_F(InventoryTest, WeaponSlotWithoutAComponentIsPassedOver) {
    build(3);
    eng::GameObject& bare = world.createObject("Bare", weapons);
    // After build(3) fills slots 0..2, slot 3 gets an object with no weapon component and slot 4
    // no object at all. Both go in before the first frame, hence build() and a separate step in
    // place of buildAndSettle().
    inventory->weaponOrder.emplace_back(&bare);
    inventory->weaponOrder.emplace_back(nullptr);
    world.step(2.1);
    inventory->PickupGunWork(3);
    world.step(0.6);
    EXPECT_EQ(inventory->currentWeapon, 3);
    // Checked on the object itself because shown() dereferences every slot, and slot 4 is null.
    EXPECT_TRUE(bare.activeSelf());
    // The link is emptied and does not keep pointing at the previous weapon's component.
    EXPECT_EQ(inventory->CurrentWeaponBehaviorComponent.get(), nullptr);
    log.clear();
    inventory->PickupGunWork(4);
    world.step(0.6);
    EXPECT_TRUE(
        log.contains("PlayerWeapons: PickupGunWork refused: weapon 4 has no object in the weapon order"));
    EXPECT_EQ(inventory->currentWeapon, 3);
    EXPECT_TRUE(bare.activeSelf());
    inventory->PickupGunWork(1);
    world.step(0.6);
    EXPECT_EQ(inventory->currentWeapon, 1);
    EXPECT_FALSE(bare.activeSelf());
}

} // namespace
