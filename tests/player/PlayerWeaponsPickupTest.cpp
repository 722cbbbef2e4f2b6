/*
 * Covers two ways a level hands the player a weapon: a trigger volume touched in the world and a
 * button in the shop. Both set haveWeapon first and leave the change of currentWeapon to the timed
 * switch, so ownership is checked before the weapon in hand. A number outside the weapon order
 * gives nothing and leaves a log message, which the tests match word for word. The pick-up
 * destroys itself, and the tests follow it through an eng::Ref that turns null when it goes.
 */
#include "tests/player/PlayerWeaponsTest.h"

#include "flow/GameStat.h"
#include "platform/ui/Text.h"
#include "player/PickupGun.h"
#include "player/SwitchWeapon.h"

#include <gmock/gmock.h>

using weapons_test::InventoryTest;

namespace {

// ---------------------------------------------------------------- pick-ups

class InventoryPickupTest : public InventoryTest {
protected:
    void SetUp() override { buildAndSettle(); }

    // A pick-up under a holder object, at `at`, that stays 100 s unless told otherwise.
    PickupGun& pickup(int gun, glm::vec3 at, float removeTime = 100.f) {
        eng::GameObject& holder = world.createObject("Holder");
        eng::GameObject& obj = world.createObject("Pickup", &holder);
        obj.transform().setPosition(at);
        auto& trigger = obj.addComponent<eng::BoxCollider>();
        // As a trigger the box reports the overlap without pushing the player away.
        trigger.isTrigger = true;
        trigger.size = glm::vec3(1.f);
        PickupGun& p = obj.addComponent<PickupGun>();
        // Both values are set before a frame runs, so the pick-up has them from its first update.
        p.GunNumber = gun;
        p.RemoveTime = removeTime;
        return p;
    }
};

TEST_F(InventoryPickupTest, TouchedPickupGivesItsWeaponAndGoesAway) {
    weapon(6).haveWeapon = false;
    // Placed at the player's own position, so the touch comes without any movement.
    eng::Ref<PickupGun> p = &pickup(6, pos());
    world.step(0.1);
    EXPECT_FALSE(p);
    EXPECT_TRUE(weapon(6).haveWeapon);
    // The weapon is owned after 0.1 s, but it comes into hand only when the wait of the switch is
    // over.
    world.step(0.3);
    EXPECT_EQ(inventory->currentWeapon, 6);
}

TEST_F(InventoryPickupTest, PickupOfTheWeaponInHandGoesAwayWithoutASwitch) {
    // currentWeapon stays 0 with or without a switch, so the count of switch sounds is what shows
    // that none was started.
    const std::size_t sounds = switchSounds();
    eng::Ref<PickupGun> p = &pickup(0, pos());
    world.step(0.3);
    EXPECT_FALSE(p);
    EXPECT_EQ(switchSounds(), sounds);
    EXPECT_EQ(inventory->currentWeapon, 0);
}

TEST_F(InventoryPickupTest, PickupIgnoresWhatIsNotThePlayer) {
    eng::Ref<PickupGun> p = &pickup(6, {20.f, 1.f, 20.f});
    eng::GameObject& crate = world.createObject("Crate");
    crate.transform().setPosition({20.f, 1.f, 20.f});
    crate.addComponent<eng::BoxCollider>();
    // Without gravity the crate stays inside the trigger for the whole 0.2 s.
    crate.addComponent<eng::Rigidbody>().useGravity = false;
    world.step(0.2);
    EXPECT_TRUE(p);
    EXPECT_EQ(inventory->currentWeapon, 0);
}

TEST_F(InventoryPickupTest, PickupLeavesItsHolderAndRemovesItselfInTime) {
    eng::Ref<PickupGun> p = &pickup(6, {20.f, 1.f, 20.f}, 1.5f);
    world.frame();
    // The pick-up leaves its parent within the first frame.
    EXPECT_EQ(p->gameObject().parent(), nullptr);
    // A frame plus 1.4 s is still short of the 1.5 s removal time; the 0.2 s after it goes past.
    // The player is far off, so time alone removes the pick-up.
    world.step(1.4);
    EXPECT_TRUE(p);
    world.step(0.2);
    EXPECT_FALSE(p);
}

TEST_F(InventoryPickupTest, PickupOfAWeaponOutsideTheOrderGivesNothing) {
    eng::Ref<PickupGun> p = &pickup(40, pos());
    world.step(0.3);
    // The pick-up is used up even though it has no weapon to give.
    EXPECT_FALSE(p);
    EXPECT_TRUE(
        log.contains("PickupGun on 'Pickup': weapon 40 is not in the weapon order; nothing is given"));
    EXPECT_EQ(inventory->currentWeapon, 0);
}

// ---------------------------------------------------------------- in-level shop buttons

class InventoryShopTest : public InventoryTest {
protected:
    void SetUp() override {
        buildAndSettle();
        eng::GameObject& scripts = world.createObject("Scripts");
        scripts.setActive(false); // the level flow itself does not run here
        flow = &scripts.addComponent<GameStat>();
        eng::GameObject& shop = world.createObject("Shop");
        button = &shop.addComponent<SwitchWeapon>();
        button->StatScr = flow;
        button->LevelNumberText = &world.createObject("Level Label", &shop).addComponent<eng::Text>();
    }

    // Both objects belong to the world; these pointers only refer to them.
    GameStat* flow = nullptr;
    SwitchWeapon* button = nullptr;
};

TEST_F(InventoryShopTest, LevelLabelsLeadWithAZero) {
    // SelectedLevel counts from 0 and the label from 1. The zero is put in front, not padded to a
    // width: 0 gives "01", but 9 gives "010" and 14 gives "015".
    for (int level : {0, 9, 14}) {
        flow->SelectedLevel = level;
        button->start();
        EXPECT_EQ(button->LevelNumberText->text, "0" + std::to_string(level + 1));
    }
}

TEST_F(InventoryShopTest, ShopButtonGivesItsWeaponWithTheTrialPreset) {
    weapon(7).haveWeapon = false;
    button->ChangeWeapon(7);
    // Ownership is set inside the call; the weapon in hand changes during the step that follows.
    EXPECT_TRUE(weapon(7).haveWeapon);
    world.step(0.6);
    EXPECT_EQ(inventory->currentWeapon, 7);
    EXPECT_EQ(weapon(7).ammo, 999);
    EXPECT_EQ(weapon(7).bulletsLeft, 60);
    EXPECT_EQ(log.countLevel(eng::LogLevel::Error), 0u);
}

TEST_F(InventoryShopTest, ShopButtonOutsideTheOrderGivesNothing) {
    // The order holds 19 weapons, so 18 is the last valid number.
    button->ChangeWeapon(25);
    world.step(0.6);
    EXPECT_EQ(inventory->currentWeapon, 0);
    EXPECT_TRUE(
        log.contains("PlayerWeapons: RevivalGun refused: weapon 25 is not in the weapon order (19 weapons)"));
}

TEST_F(InventoryShopTest, ShopWithoutTheLevelFlowKeepsItsLabels) {
    button->StatScr = nullptr;
    // A known text, so that a label rewritten by start() would show.
    button->LevelNumberText->text = "07";
    button->start();
    EXPECT_EQ(button->LevelNumberText->text, "07");
    EXPECT_TRUE(log.contains("SwitchWeapon: StatScr is not set; the level labels keep their text"));
}

} // namespace
