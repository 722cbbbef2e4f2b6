/*
 * Checks how the inventory changes the weapon in hand: the timed switch itself, the input that
 * starts it, the grenade draws built on it, and the view toggle and sound around it. A switch
 * lowers the outgoing weapon for 0.2 s, shows the chosen one, and keeps selection input closed
 * until 0.87 s after the start. Most step lengths here follow from those two times: about 0.3 s to
 * see the new weapon, and a full second before the next choice. The level's first two seconds have
 * rules of their own, so tests that want the normal switch let them pass first.
 */
#include "tests/player/PlayerWeaponsTest.h"

#include <gmock/gmock.h>

using weapons_test::InventoryTest;
using weapons_test::kMelee;

namespace {

// The length in seconds of one frame, taken out of the timing sums where world.frame() has already
// advanced the clock.
constexpr float kFrame = 1.f / 60.f;

// ---------------------------------------------------------------- the timed switch

TEST_F(InventoryTest, SwitchTakesTheOutgoingWeaponDownBeforeTheChosenComesUp) {
    buildAndSettle();
    fps->zoomed = true;
    // Read before the routine starts, because switchTime must equal the moment of the start
    // exactly.
    const float start = static_cast<float>(world.time().time());
    inventory->startRoutine(inventory->SelectWeapon(5, false, false));
    // The routine runs up to its first wait inside startRoutine, so the zoom, the drop, the start
    // time and the sound are already in place without a frame.
    EXPECT_FALSE(fps->zoomed);
    EXPECT_FLOAT_EQ(sights->switchMove, -0.4f);
    EXPECT_FLOAT_EQ(inventory->switchTime, start);
    EXPECT_EQ(switchSounds(), 1u);
    world.frame();
    EXPECT_EQ(pose(0), "Switch");
    EXPECT_EQ(camAnimator->currentStateName(), "CamSwitch");
    EXPECT_TRUE(inventory->switching);
    // A frame plus 0.15 s is about 0.17 s, just short of the 0.2 s wait; the 0.1 s further on
    // brings it to about 0.27 s, past the wait.
    world.step(0.15);
    EXPECT_THAT(shown(), testing::ElementsAre(0)) << "the outgoing weapon stays up during the wait";
    EXPECT_EQ(inventory->currentWeapon, 0);
    world.step(0.1);
    EXPECT_THAT(shown(), testing::ElementsAre(5));
    EXPECT_EQ(inventory->currentWeapon, 5);
    EXPECT_EQ(inventory->lastSelectedWeapon, 5);
    EXPECT_FLOAT_EQ(sights->switchMove, 0.f);
    EXPECT_EQ(pose(5), "SwitchReverse");
    // The inventory, the sights, the player and the camera each keep a reference to the weapon in
    // hand, and all of them must move to the new one in the same switch.
    EXPECT_EQ(inventory->CurrentWeaponBehaviorComponent.get(), &weapon(5));
    EXPECT_EQ(sights->WeaponBehaviorComponent.get(), &weapon(5));
    EXPECT_EQ(sights->gunObj.get(), &weaponObj(5));
    EXPECT_EQ(fps->WeaponBehaviorComponent.get(), &weapon(5));
    EXPECT_EQ(cam->gun.get(), &weaponObj(5));
    EXPECT_TRUE(weapon(0).sprintState);
    // The chosen weapon starts 0.3 below its place; the others wait at the root.
    EXPECT_NEAR(weaponObj(5).transform().localPosition().y, -0.3f, 1e-4f);
    EXPECT_NEAR(glm::length(weaponObj(0).transform().position() - weapons->transform().position()), 0.f,
                1e-4f);
    // Input waits 0.87 s after the start.
    world.step(0.87 - 0.25 - kFrame - 0.02);
    // The steps add up to 0.85 s since the start, so the switch is still on; the next 0.05 s makes
    // 0.90 s, past the 0.87 s limit.
    EXPECT_TRUE(inventory->switching);
    world.step(0.05);
    EXPECT_FALSE(inventory->switching);
}

TEST_F(InventoryTest, WeaponChosenAgainWhileInHandDoesNotSink) {
    buildAndSettle();
    switchTo(5);
    inventory->RevivalGun(5);
    world.step(1.0);
    inventory->PickupGunWork(5);
    world.step(1.0);
    // The offset is set from the weapon's own place. If each choice added to it, the two repeated
    // choices would leave the weapon lower than 0.3.
    EXPECT_NEAR(weaponObj(5).transform().localPosition().y, -0.3f, 1e-4f);
}

TEST_F(InventoryTest, SwitchDropDependsOnTheOutgoingWeapon) {
    struct Case {
        bool vertical;
        bool offhand;
        float drop;
    };
    // A vertical weapon drops three times as far, 1.2 instead of 0.4, unless the switch is for the
    // offhand.
    const Case cases[] = {{false, false, -0.4f}, {true, false, -1.2f}, {true, true, -0.4f}};
    buildAndSettle();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vertical) + std::to_string(c.offhand));
        // The flag goes on the weapon being put away, which changes with each row: 0, then 2, then
        // 3.
        weapon(inventory->currentWeapon).verticalWeapon = c.vertical;
        inventory->startRoutine(
            inventory->SelectWeapon(inventory->currentWeapon == 2 ? 3 : 2, c.offhand, false));
        EXPECT_FLOAT_EQ(sights->switchMove, c.drop);
        // Longer than the 0.87 s of a switch, so the rows do not overlap.
        world.step(1.0);
    }
}

TEST_F(InventoryTest, FirstSecondsOfALevelSwitchAtOnceAndQuietly) {
    build();
    // The choice comes after the first frame, so the inventory has started but the clock is still
    // near zero.
    world.frame();
    inventory->PickupGunWork(5);
    EXPECT_THAT(shown(), testing::ElementsAre(5)) << "no wait in the first 2 s";
    EXPECT_EQ(switchSounds(), 0u) << "no sound in the first second";
    world.frame();
    EXPECT_EQ(pose(5), "IdleForward");
    // Brings the clock to about 1.23 s: past the first second, so the sound is back, but inside
    // the first two, so there is still no wait.
    world.step(1.2);
    inventory->PickupGunWork(6);
    EXPECT_THAT(shown(), testing::ElementsAre(6));
    EXPECT_EQ(switchSounds(), 1u);
    world.frame();
    EXPECT_EQ(camAnimator->currentStateName(), "CamSwitch");
    EXPECT_EQ(pose(6), "IdleForward");
}

TEST_F(InventoryTest, RunningPlayerSwitchesInTheSprintPose) {
    buildAndSettle();
    input.setAxis("Joystick Move Y", 1.f);
    world.step(0.2);
    // Stops here if the player is not sprinting, since the poses below would then be those of a
    // plain switch.
    ASSERT_TRUE(walker->sprintActive);
    inventory->startRoutine(inventory->SelectWeapon(5, false, false));
    world.frame();
    EXPECT_EQ(pose(0), "SprintBack");
    world.step(0.25);
    // The sprint pose takes the place of both "Switch" on the way down and "SwitchReverse" on the
    // way up.
    EXPECT_EQ(pose(5), "SprintBack");
    EXPECT_TRUE(weapon(5).sprintAnimState);
}

TEST_F(InventoryTest, OverlappingSwitchesEndOnTheLastToFinish) {
    buildAndSettle();
    // The first switch shows weapon 5 at 0.2 s and the second, begun at 0.1 s, shows weapon 7 at
    // 0.3 s. The looks at 0.25 s and 0.35 s fall just after each; the later start does not cancel
    // the earlier one.
    inventory->PickupGunWork2(5);
    world.step(0.1);
    inventory->PickupGunWork2(7);
    world.step(0.15);
    EXPECT_THAT(shown(), testing::ElementsAre(5));
    world.step(0.1);
    EXPECT_THAT(shown(), testing::ElementsAre(7));
    EXPECT_EQ(inventory->currentWeapon, 7);
}

TEST_F(InventoryTest, EndOfAnOffhandThrowShortensTheSwitchWait) {
    buildAndSettle();
    inventory->startRoutine(inventory->SelectWeapon(4, false, true));
    world.step(0.25);
    const float now = static_cast<float>(world.time().time());
    // The weapon came up 0.05 s ago, at 0.2 s, and at that moment switchTime was set to 0.5 s in
    // the past. The 0.87 s limit counted from there ends 0.37 s after the weapon came up, or 0.57
    // s after the start.
    EXPECT_NEAR(inventory->switchTime, now - 0.05f - 0.5f, 0.02f);
    // 0.37 s after the weapon came up instead of 0.87 s after the start.
    world.step(0.25);
    // At 0.5 s the switch is still on; the next step reaches 0.6 s, past the 0.57 s limit.
    EXPECT_TRUE(inventory->switching);
    world.step(0.1);
    EXPECT_FALSE(inventory->switching);
}

// ---------------------------------------------------------------- selection input

TEST_F(InventoryTest, SelectionInputWaitsForTheSwitchToEnd) {
    buildAndSettle();
    ownOnly({0, 3, 6});
    switchTo(3);
    inventory->startRoutine(inventory->SelectWeapon(0, false, false));
    world.step(0.5);
    // Pressed 0.5 s into the switch, well before 0.87 s, so it is dropped and not kept for later.
    press("Select Next Weapon");
    world.step(0.3);
    EXPECT_EQ(inventory->currentWeapon, 0);
    // Takes the time since the start to about a second, so the same button now works and goes from
    // 0 to 3.
    world.step(0.2);
    press("Select Next Weapon");
    world.step(0.3);
    EXPECT_EQ(inventory->currentWeapon, 3);
}

TEST_F(InventoryTest, NoSelectionInputInTheLevelsFirstTwoSeconds) {
    build();
    world.step(1.5);
    // At 1.5 s the press is ignored, and the 0.3 s after it would be enough for a switch to show
    // if one had begun.
    press("Select Next Weapon");
    world.step(0.3);
    EXPECT_EQ(inventory->currentWeapon, 0);
}

TEST_F(InventoryTest, NoSelectionInputWhilePausedOrHoldingTheViewToggle) {
    buildAndSettle();
    world.time().setTimeScale(0.f);
    press("Select Next Weapon");
    // Time runs again before the check, so a press kept from the pause would have its chance to
    // act.
    world.time().setTimeScale(1.f);
    world.step(0.3);
    EXPECT_EQ(inventory->currentWeapon, 0);
    // Held for 0.5 s, so the toggle stays down through the whole 0.4 s step in which the press
    // arrives.
    input.hold("Toggle Camera", 0.5);
    input.press("Select Next Weapon");
    world.step(0.4);
    EXPECT_EQ(inventory->currentWeapon, 0);
    walker->holdingObject = true;
    press("Select Next Weapon");
    world.step(0.3);
    EXPECT_EQ(inventory->currentWeapon, 0);
}

TEST_F(InventoryTest, CyclingSearchesOwnedSelectableWeaponsWithWrap) {
    struct Case {
        const char* name;
        std::initializer_list<int> owned;
        int from;
        // A null button means the row uses axis and value instead.
        const char* button; // or the scroll wheel / pad direction by axis
        const char* axis;
        float value;
        int to;
    };
    const Case cases[] = {
        {"previous from 0 wraps to the last",
         {0, 5, kMelee},
         0,
         "Select Previous Weapon",
         nullptr,
         0.f,
         kMelee},
        {"previous goes down", {0, 5, kMelee}, 5, "Select Previous Weapon", nullptr, 0.f, 0},
        {"next goes up", {0, 5, kMelee}, 0, "Select Next Weapon", nullptr, 0.f, 5},
        {"next from the last wraps to 0", {0, 5, kMelee}, kMelee, "Select Next Weapon", nullptr, 0.f, 0},
        {"not owned is skipped", {0, 9}, 0, "Select Next Weapon", nullptr, 0.f, 9},
        {"wheel up is next", {0, 5, 7}, 5, nullptr, "Mouse Scroll Wheel", 1.f, 7},
        {"wheel down is previous", {0, 5, 7}, 5, nullptr, "Mouse Scroll Wheel", -1.f, 0},
        {"pad right is next", {0, 5, 7}, 5, nullptr, "Xbox Dpad X", 1.f, 7},
        {"pad left is previous", {0, 5, 7}, 5, nullptr, "Xbox Dpad X", -1.f, 0},
        {"only the current is owned", {4}, 4, "Select Next Weapon", nullptr, 0.f, 4},
    };
    buildAndSettle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ownOnly(c.owned);
        switchTo(c.from);
        // A row that starts from the wrong weapon would check the wrong search, so it ends here.
        ASSERT_EQ(inventory->currentWeapon, c.from);
        if (c.button) {
            input.press(c.button);
        } else {
            // The short push lapses during the switch it starts, while selection is closed, so the
            // axis moves the choice by one weapon.
            input.setAxis(c.axis, c.value, 0.05);
        }
        world.step(0.4);
        // In the {0, 9} row the search passes 1 to 8. With 4 alone owned it goes all the way round
        // and ends where it began.
        EXPECT_EQ(inventory->currentWeapon, c.to);
        world.step(0.6);
    }
}

TEST_F(InventoryTest, CyclingPassesOverWeaponsOutOfTheCycle) {
    buildAndSettle();
    ownOnly({0, 5, 7});
    // Still owned, but out of the cycle, so next goes from 0 past 5 to 7.
    weapon(5).cycleSelect = false;
    press("Select Next Weapon");
    world.step(0.3);
    EXPECT_EQ(inventory->currentWeapon, 7);
}

TEST_F(InventoryTest, WheelDoesNotCycleWhileTheCameraTurns) {
    buildAndSettle();
    ownOnly({0, 5});
    // The same push of the wheel changes the weapon in the cycling table above, so the turning
    // camera is what holds it back.
    cam->rotating = true;
    input.setAxis("Mouse Scroll Wheel", 1.f, 0.05);
    world.step(0.4);
    EXPECT_EQ(inventory->currentWeapon, 0);
}

TEST_F(InventoryTest, DirectChoiceIgnoresOwnership) {
    buildAndSettle();
    ownOnly({0, 5});
    // Weapon 3 is not in the owned set, and the direct button takes it without looking.
    press("Select Weapon 3");
    world.step(0.3);
    EXPECT_EQ(inventory->currentWeapon, 3);
    world.step(0.7);
    // Holstering is a direct choice of weapon 0.
    press("Holster Weapon");
    world.step(0.3);
    EXPECT_EQ(inventory->currentWeapon, 0);
    world.step(0.7);
    // The weapon in hand would be 0 either way, so the sound count is what shows that no second
    // switch ran.
    const std::size_t sounds = switchSounds();
    press("Holster Weapon");
    world.step(0.3);
    EXPECT_EQ(switchSounds(), sounds) << "choosing the weapon in hand starts no switch";
}

TEST_F(InventoryTest, DirectChoiceBeyondAShortOrderIsIgnored) {
    // An order of five weapons ends at 4, so the button for 7 has no weapon. The input is dropped
    // before a switch is asked for, hence no refusal in the log.
    buildAndSettle(5);
    press("Select Weapon 7");
    world.step(0.3);
    EXPECT_EQ(inventory->currentWeapon, 0);
    EXPECT_FALSE(log.containsPart("refused"));
}

// ---------------------------------------------------------------- grenades

class InventoryGrenadeTest : public InventoryTest {
protected:
    void SetUp() override {
        build();
        // Must be filled before the first frame, because the inventory picks its first grenade
        // from this list when it starts.
        inventory->grenadeOrder = {&weaponObj(8), &weaponObj(9)};
        world.store().setInt(keys::TotalGrenades, 3);
        world.step(2.1);
        switchTo(3);
    }
};

TEST_F(InventoryGrenadeTest, StartTakesTheFirstGrenade) {
    // grenadeWeapon is a place in the weapon order, while currentGrenade is a place in
    // grenadeOrder: entry 0 there is weapon 8.
    EXPECT_EQ(inventory->grenadeWeapon, 8);
    EXPECT_EQ(inventory->GrenadeWeaponBehaviorComponent.get(), &weapon(8));
    EXPECT_EQ(inventory->currentGrenade, 0);
}

TEST_F(InventoryGrenadeTest, GrenadeSwitchShowsTheNextGrenadeForASecond) {
    press("Select Next Grenade");
    EXPECT_EQ(inventory->currentGrenade, 1);
    EXPECT_EQ(inventory->grenadeWeapon, 9);
    // Remembers the weapon in hand, so that the switch back knows where to return.
    EXPECT_EQ(inventory->prevWepToGrenIndex, 3);
    EXPECT_TRUE(inventory->displayingGrenade);
    world.step(0.3);
    EXPECT_THAT(shown(), testing::ElementsAre(9));
    world.step(1.0);
    EXPECT_THAT(shown(), testing::ElementsAre(3));
    // About 1.3 s after the press weapon 3 is already back, but the flag stays up until the return
    // switch is through; it is down by 2.1 s.
    EXPECT_TRUE(inventory->displayingGrenade);
    world.step(0.8);
    EXPECT_FALSE(inventory->displayingGrenade);
    // After the last grenade the switch comes back to the first.
    world.step(0.2);
    press("Select Next Grenade");
    EXPECT_EQ(inventory->currentGrenade, 0);
    EXPECT_EQ(inventory->grenadeWeapon, 8);
}

TEST_F(InventoryGrenadeTest, GrenadeSwitchPassesOverAnEmptyGrenade) {
    weapon(9).ammo = 0;
    press("Select Next Grenade");
    // The search leaves weapon 9 out and wraps to entry 0, the grenade it began with, which is
    // still shown.
    EXPECT_EQ(inventory->currentGrenade, 0);
    EXPECT_EQ(inventory->grenadeWeapon, 8);
    world.step(0.3);
    EXPECT_THAT(shown(), testing::ElementsAre(8));
    weapon(8).ammo = 0;
    // Lets the first display finish, since a grenade still on show would hide the result of the
    // second press.
    world.step(2.5);
    press("Select Next Grenade");
    world.step(0.3);
    EXPECT_THAT(shown(), testing::ElementsAre(3)) << "no grenade with ammunition: nothing is shown";
}

TEST_F(InventoryGrenadeTest, OffhandThrowDrawsTheGrenadeAndReturnsWhenThrown) {
    // Slowed on purpose: the throw must bring the time scale back to 1.
    world.time().setTimeScale(0.5f);
    const std::size_t sounds = switchSounds();
    input.hold("Throw Grenade", 0.1);
    world.frame();
    EXPECT_TRUE(inventory->offhandThrowActive);
    EXPECT_TRUE(inventory->pullGrenadeState);
    EXPECT_FALSE(inventory->grenadeThrownState);
    EXPECT_EQ(inventory->prevWepToGrenIndex, 3);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1.f);
    world.step(0.3);
    EXPECT_THAT(shown(), testing::ElementsAre(8));
    EXPECT_EQ(switchSounds(), sounds) << "the offhand draw is silent";
    // The grenade reports the release.
    inventory->grenadeThrownState = true;
    // One frame takes up the report: it clears the three flags and starts the switch back to
    // weapon 3.
    world.frame();
    EXPECT_FALSE(inventory->offhandThrowActive);
    EXPECT_FALSE(inventory->pullGrenadeState);
    EXPECT_FALSE(inventory->grenadeThrownState);
    world.step(0.3);
    EXPECT_THAT(shown(), testing::ElementsAre(3));
}

TEST_F(InventoryGrenadeTest, OffhandThrowNeedsGrenadesLeft) {
    world.store().setInt(keys::TotalGrenades, 0);
    input.hold("Throw Grenade", 0.1);
    world.step(0.3);
    EXPECT_FALSE(inventory->pullGrenadeState);
    // The total is now above zero and the weapon's own ammunition is gone, so each of the two
    // counts is shown to stop the throw without the other.
    world.store().setInt(keys::TotalGrenades, 2);
    weapon(8).ammo = 0;
    input.hold("Throw Grenade", 0.1);
    world.step(0.3);
    EXPECT_FALSE(inventory->pullGrenadeState);
}

TEST_F(InventoryGrenadeTest, GrenadeButtonsDrawWithoutTheInputChecks) {
    world.store().setInt(keys::TotalGrenades, 0);
    world.time().setTimeScale(0.5f);
    inventory->OnGrenade();
    EXPECT_TRUE(inventory->pullGrenadeState);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.5f) << "only the input path restarts time";
    // Time still runs at half speed, so the step is twice the usual 0.3 s.
    world.step(0.6);
    EXPECT_THAT(shown(), testing::ElementsAre(8));
    world.time().setTimeScale(1.f);
    inventory->OffGrenade();
    world.step(0.3);
    EXPECT_THAT(shown(), testing::ElementsAre(3));
}

TEST_F(InventoryTest, NoGrenadeOrderNoGrenades) {
    buildAndSettle();
    // Grenades are in the store, so the empty grenadeOrder is what keeps every path from drawing
    // one.
    world.store().setInt(keys::TotalGrenades, 3);
    inventory->OnGrenade();
    EXPECT_FALSE(inventory->pullGrenadeState);
    press("Select Next Grenade");
    input.hold("Throw Grenade", 0.1);
    world.step(0.3);
    EXPECT_FALSE(inventory->displayingGrenade);
    EXPECT_FALSE(inventory->pullGrenadeState);
    EXPECT_THAT(shown(), testing::ElementsAre(0));
}

// ---------------------------------------------------------------- view toggle and sound

TEST_F(InventoryTest, ViewToggleResetsTheWeaponAndCameraAngles) {
    buildAndSettle();
    switchTo(4);
    cam->CameraAnglesAnim = {1.f, 2.f, 3.f};
    weapon(4).gunAnglesTarget = {4.f, 5.f, 6.f};
    // A request flag: the next frame acts on it and clears it.
    inventory->cameraToggleState = true;
    world.frame();
    EXPECT_FALSE(inventory->cameraToggleState);
    EXPECT_EQ(cam->CameraAnglesAnim, glm::vec3(0.f));
    EXPECT_EQ(weapon(4).gunAnglesTarget, glm::vec3(0.f));
    EXPECT_EQ(pose(4), "IdleForward");
    EXPECT_EQ(camAnimator->currentStateName(), "CamIdle");
}

TEST_F(InventoryTest, RootWithoutAPivotFollowsTheCamera) {
    build();
    // With the pivot gone, the inventory itself has to place the weapon root at the camera.
    world.destroy(*pivot);
    world.frame();
    player->transform().setPosition({3.f, 1.f, 4.f});
    // Gives the camera time to follow the moved player before the two positions are compared.
    world.step(0.1);
    EXPECT_NEAR(glm::length(weapons->transform().position() - camera->transform().position()), 0.f, 1e-4f);
}

TEST_F(InventoryTest, WeaponSoundPausesWithTime) {
    buildAndSettle();
    eng::AudioSource& otherfx = *inventory->aSources.at(1);
    otherfx.setClip(eng::AudioClip("reload", 5.f));
    otherfx.play();
    world.time().setTimeScale(0.f);
    // The pause is noticed by the frame update, so a frame has to run after each change of the
    // time scale.
    world.frame();
    EXPECT_TRUE(inventory->audioPaused);
    EXPECT_TRUE(otherfx.isPaused());
    world.time().setTimeScale(1.f);
    world.frame();
    EXPECT_FALSE(inventory->audioPaused);
    EXPECT_TRUE(otherfx.isPlaying());
}

TEST_F(InventoryTest, SwitchSoundSourceIsAddedToThePlayer) {
    build();
    // The source is added when the inventory starts, so it exists after the first frame.
    world.frame();
    ASSERT_TRUE(inventory->aSource);
    EXPECT_EQ(&inventory->aSource->gameObject(), player);
    EXPECT_FLOAT_EQ(inventory->aSource->spatialBlend(), 0.f);
    EXPECT_FALSE(inventory->aSource->playOnAwake());
    EXPECT_EQ(inventory->aSources.size(), 3u);
}

} // namespace
