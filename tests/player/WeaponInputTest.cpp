/*
 * Puts a gun through simulated input on a stepped clock and checks how firing, the mode button,
 * reloading, sprinting, the offhand attack, the ammunition labels and the grenade button respond.
 * A test calls build with a lambda that sets the weapon's fields, then feeds input or calls the
 * gun directly, steps the world, and reads the gun, the sights, the sound counts and the labels.
 * Reloads are refused until the clock has passed 2 s, so tests that need one step past that mark
 * first. The parameter tables run one test body with several rows of numbers, and the name of a
 * row becomes part of the test's name.
 */
#include "tests/player/WeaponFixture.h"

#include "flow/GameStat.h"
#include "flow/PrefKeys.h"
#include "hideseek/MonsterTransformManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "player/CameraControl.h"
#include "player/Ironsights.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using weapon_test::Receiver;
using weapon_test::WeaponTest;
using Kind = WeaponHitReceiver::Kind;

class WeaponInputTest : public WeaponTest {
public:
    // Public, like crawl, because the lambdas in the WeaponOffhandRefusals table call it from
    // outside the class.
    void lookDown() { look->inputY = -80.f; }
    void crawl() {
        walker->prone = true;
        // Forward is held for 5 s, far longer than the 0.2 s stepped here, so the body is still
        // moving when the test presses the attack and steps a further 0.3 s.
        input.hold("Forward", 5.0);
        world.step(0.2);
    }

protected:
    void sprint(double seconds) {
        // The stick is held for just the time that is stepped, so the input runs out as the call
        // returns and what follows is tested after the sprint, not during it.
        input.setAxis("Joystick Move Y", 1.f, seconds);
        world.step(seconds);
    }

    // Past the level's first 2 s, when reloads and readiness apply.
    void settleLevel() { world.step(1.2); }

    // Eight shells, loaded one by one; reloadTime is not a whole number of frames, so the trigger's check
    // and the next shell never fall on the same instant.
    void buildShotgun(int left) {
        build([left](WeaponBehavior& w) {
            // One shell per step against a clip of 8 makes the reload go shell by shell. At 60
            // frames a second 0.51 s is 30.6 frames.
            w.bulletsPerClip = 8;
            w.bulletsToReload = 1;
            w.bulletsLeft = left;
            w.reloadTime = 0.51f;
        });
        // With left at 0 the gun starts reloading by itself during this step, so it comes back
        // with a reload running and the first shell already in.
        settleLevel();
    }

    // A weapon animation that is still at the start of a long state.
    eng::Animator& weaponAnimator() {
        auto rig = std::make_shared<eng::AnimatorController>("Weapon");
        rig->addTrigger("Ready").addTrigger("Fire").addTrigger("Reload").addTrigger("Neutral");
        // The state lasts 10 s, so 0.65 of it is reached only after 6.5 s; a press a few frames in
        // still finds the animation near its start.
        rig->addState("Idle", 10.f, true);
        eng::GameObject& mesh = world.createObject("Mesh", gunObj);
        eng::Animator& anim = mesh.addComponent<eng::Animator>();
        anim.setController(rig);
        gun->weaponMesh = &mesh;
        // Called after weaponMesh points to the new mesh, so that the set-up runs with the
        // animator in place.
        gun->InitializeWeapon();
        return anim;
    }
};

// ---------------------------------------------------------------- fire modes

struct ModeCase {
    // GoogleTest builds the test's name from this, so it must be unique in its table and hold only
    // letters, digits and underscores.
    const char* name;
    bool semiAuto;
    bool burstFire;
    int presses;     // separate presses of the fire button
    double holdEach; // seconds each press is held
    // Total over all presses, read 1 s after the last pause, so a burst that outlives its press is
    // counted in full.
    int shots;
};

// The fixture already derives from the GoogleTest base, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class WeaponFireModes : public WeaponInputTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(WeaponFireModes, ShotsPerPress) {
    const ModeCase& c = GetParam();
    build([&](WeaponBehavior& w) {
        w.semiAuto = c.semiAuto;
        w.burstFire = c.burstFire;
    });
    for (int i = 0; i < c.presses; ++i) {
        holdFire(c.holdEach);
        // The pause makes the next hold a press of its own. It also lets a burst finish after a
        // press of 0.05 s: three shots need two waits of about 0.1 s.
        world.step(0.3);
    }
    world.step(1.0);
    EXPECT_EQ(shots(), c.shots);
}

// With 0.097 s between shots and 60 frames a second, the next shot comes on the sixth frame.
// Holding for 1 s therefore fires on frames 0, 6, 12 and so on up to 60, which makes 11. A burst
// gives 3 shots whether the press lasts 0.05 s or 1 s, so two presses give 6.
INSTANTIATE_TEST_SUITE_P(Table, WeaponFireModes,
                         testing::Values(ModeCase{"semi_held_long", true, false, 1, 1.0, 1},
                                         ModeCase{"semi_three_presses", true, false, 3, 0.2, 3},
                                         ModeCase{"burst_held_long", false, true, 1, 1.0, 3},
                                         ModeCase{"burst_two_presses", false, true, 2, 0.5, 6},
                                         ModeCase{"burst_short_press_finishes", false, true, 1, 0.05, 3},
                                         ModeCase{"automatic_one_second", false, false, 1, 1.0, 11}),
                         [](const testing::TestParamInfo<ModeCase>& i) { return std::string(i.param.name); });

TEST_F(WeaponInputTest, BurstInterruptedBySwitchIsDroppedAndDoesNotResume) {
    build([](WeaponBehavior& w) { w.burstFire = true; });
    input.hold("Fire", 3.0);
    world.frame();
    ASSERT_EQ(shots(), 1);
    inventory->PickupGunWork2(0); // the same weapon taken up again: a switch
    // The press lasts 3 s, so the trigger is still down through these 2.5 s and a burst that
    // resumed would show. The 0.6 s further down let it run out, as only a new press may start a
    // burst. The final count is 1 shot from before the switch plus 3.
    world.step(2.5);
    EXPECT_EQ(shots(), 1) << "the burst is dropped and the held press starts no new one";
    EXPECT_FALSE(gun->burstState);
    world.step(0.6);
    holdFire(0.5);
    EXPECT_EQ(shots(), 4) << "a new press fires a full burst";
}

TEST_F(WeaponInputTest, ModeButtonCyclesSemiBurstAutomaticWithAClickEach) {
    build([](WeaponBehavior& w) {
        w.fireModeSelectable = true;
        w.burstAndAuto = true;
        w.semiAuto = true;
    });
    struct Step {
        bool semi;
        bool burst;
        float flashFade;
    };
    // The gun starts semi-automatic; each row is the state after one more press, and the third is
    // the starting mode again. Only the burst has a muzzleFlashReduction of 6.5.
    const Step cycle[] = {{false, true, 6.5f}, {false, false, 3.5f}, {true, false, 3.5f}};
    std::size_t clicks = plays("click");
    for (const Step& s : cycle) {
        press("Fire Mode");
        world.frame();
        EXPECT_EQ(gun->semiAuto, s.semi);
        EXPECT_EQ(gun->burstFire, s.burst);
        EXPECT_FLOAT_EQ(gun->muzzleFlashReduction, s.flashFade);
        EXPECT_EQ(plays("click"), ++clicks);
    }
}

TEST_F(WeaponInputTest, ModeButtonIsRefusedWhileReloadingLoweredOrEarlyInTheAnimation) {
    build([](WeaponBehavior& w) {
        w.fireModeSelectable = true;
        w.semiAuto = true;
    });
    const std::size_t clicks = plays("click");
    // The flag is up only around the press, so this part tests the reload as a reason by itself
    // and leaves the gun free for the next part.
    sights->reloading = true;
    press("Fire Mode");
    sights->reloading = false;
    EXPECT_TRUE(gun->semiAuto) << "during a reload";

    // The stick is held for 1 s but only half of that is stepped before the press, so the weapon
    // is still lowered then. The 1 s step after it covers the remaining 0.5 s of sprint and up to
    // 0.4 s of recovery.
    input.setAxis("Joystick Move Y", 1.f, 1.0);
    world.step(0.5);
    ASSERT_FALSE(gun->canShoot);
    press("Fire Mode");
    EXPECT_TRUE(gun->semiAuto) << "while lowered";
    world.step(1.0);

    weaponAnimator();
    world.frame();
    press("Fire Mode");
    EXPECT_TRUE(gun->semiAuto) << "before the weapon animation has played 0.65 of its state";
    EXPECT_EQ(plays("click"), clicks);
}

// ---------------------------------------------------------------- empty magazine

TEST_F(WeaponInputTest, EmptyMagazineReloadsByItselfOnceItMayAndSpawnsOneReloadEffect) {
    // The factory below captures this counter by reference and adds one per call, so the checks
    // can tell that the effect is created once and not once per frame while the reload runs.
    int spawned = 0;
    build([&](WeaponBehavior& w) {
        w.bulletsLeft = 0;
        w.ReloadPrefab = [&spawned](eng::World& wd) -> eng::GameObject& {
            ++spawned;
            return wd.createObject("Reload Effect");
        };
    });
    // The level's first 2 s refuse every reload: nothing may report or spawn one meanwhile.
    world.step(0.9);
    EXPECT_EQ(spawned, 0);
    EXPECT_FALSE(gun->isReloading);
    EXPECT_FALSE(gun->CheckForReload());
    // The 0.9 s before end just short of the 2 s mark and these 0.2 s cross it. No key is pressed,
    // so the reload seen next was started by the gun itself.
    world.step(0.2);
    EXPECT_EQ(spawned, 1);
    EXPECT_TRUE(sights->reloading);
    EXPECT_TRUE(gun->isReloading);
    world.step(1.8);
    EXPECT_EQ(gun->bulletsLeft, 30);
    // The full magazine comes out of the reserve: 90 - 30 = 60.
    EXPECT_EQ(gun->ammo, 60);
    EXPECT_FALSE(sights->reloading);
    EXPECT_EQ(spawned, 1);
}

TEST_F(WeaponInputTest, LastRoundStartsTheReloadOnlyAfterTheFireRate) {
    build([](WeaponBehavior& w) { w.bulletsLeft = 1; });
    settleLevel();
    input.press("Fire");
    world.frame();
    ASSERT_EQ(gun->bulletsLeft, 0);
    world.stepFrames(4); // 4 frames < 0.097 s
    EXPECT_FALSE(sights->reloading);
    // 4 frames are about 0.067 s and 7 are about 0.117 s, so the two checks lie on either side of
    // the 0.097 s fire rate.
    world.stepFrames(3);
    EXPECT_TRUE(sights->reloading);
}

TEST_F(WeaponInputTest, FireWithNothingLeftClicksOncePerPress) {
    build([](WeaponBehavior& w) {
        w.bulletsLeft = 0;
        w.ammo = 0;
    });
    const std::size_t clicks = plays("click");
    holdFire(1.0);
    EXPECT_EQ(plays("click"), clicks + 1);
    holdFire(0.2);
    EXPECT_EQ(plays("click"), clicks + 2);
    // In these tests shots() comes out as 30 minus bulletsLeft, so an empty magazine reads as 30
    // although nothing was fired here.
    EXPECT_EQ(shots(), 30) << "the magazine stays empty";
}

TEST_F(WeaponInputTest, ShellReloadGivesWayToTheTriggerOnceTwoShellsAreIn) {
    buildShotgun(0);
    // The first shell went in at once; then one every reloadTime.
    ASSERT_TRUE(sights->reloading);
    EXPECT_EQ(gun->bulletsLeft, 1);
    // The trigger stays down through both steps below, 0.9 s in all, so the moment it wins is set
    // by the shells and reloadTime and not by a new press.
    input.hold("Fire", 3.0);
    world.step(0.5);
    EXPECT_TRUE(sights->reloading) << "one shell in, then a second just loaded: the reload goes on";
    EXPECT_EQ(gun->bulletsLeft, 2);
    // shots() counts down from 30 even though this clip holds 8: 30 - 2 = 28 means that both
    // shells are still in.
    EXPECT_EQ(shots(), 28) << "nothing fired yet";
    world.step(0.4);
    EXPECT_FALSE(sights->reloading) << "two shells in and reloadTime since the last one: the trigger wins";
    EXPECT_EQ(gun->bulletsReloaded, 0) << "a shot resets the shell count";
    // Below 2 and not exactly 1, because the trigger is still held and may have fired again by
    // now.
    EXPECT_LT(gun->bulletsLeft, 2);
}

// The shot's own reload gate counts the rounds in the magazine, not the shells of this reload: a shotgun
// that still holds two fires out of a running reload once reloadTime has passed since the last shell.
TEST_F(WeaponInputTest, ShellGunWithRoundsLeftFiresOutOfARunningReload) {
    buildShotgun(4);
    press("Reload");
    ASSERT_TRUE(sights->reloading);
    ASSERT_EQ(gun->bulletsLeft, 5) << "the first shell at once";
    input.hold("Fire", 2.0);
    world.step(0.45);
    EXPECT_EQ(gun->bulletsLeft, 5) << "blocked until reloadTime since the last shell";
    // 0.45 s is short of the 0.51 s and 0.55 s is past it. The count of 4 is 5 - 1, so the shot
    // came before the second shell; with that shell in first it would be 6 - 1 = 5.
    world.step(0.1);
    EXPECT_EQ(gun->bulletsLeft, 4) << "fired with one shell of this reload in";
    EXPECT_FALSE(sights->reloading) << "the shot stops the reload";
}

struct SprintCancelCase {
    const char* name;
    double into; // seconds into the reload when the sprint starts
    int bulletsLeft;
    int ammo;
};

class WeaponSprintCancel : public WeaponInputTest, public testing::WithParamInterface<SprintCancelCase> {};

TEST_P(WeaponSprintCancel, MagazineReloadPastHalfCompletesEarlierKeepsTheMagazine) {
    const SprintCancelCase& c = GetParam();
    build([](WeaponBehavior& w) { w.bulletsLeft = 5; });
    settleLevel();
    press("Reload");
    ASSERT_TRUE(sights->reloading);
    world.step(c.into);
    sprint(0.3);
    EXPECT_FALSE(sights->reloading);
    EXPECT_EQ(gun->bulletsLeft, c.bulletsLeft);
    EXPECT_EQ(gun->ammo, c.ammo);
    // Longer than a whole magazine reload, so a load left pending by the cancel would show up in
    // the count.
    world.step(2.0);
    EXPECT_EQ(gun->bulletsLeft, c.bulletsLeft) << "nothing more is loaded after the cancel";
}

// Past half, the cancel still loads the 25 missing rounds: 5 + 25 = 30 and 90 - 25 = 65. Before
// half, both counts stay at 5 and 90.
INSTANTIATE_TEST_SUITE_P(Table, WeaponSprintCancel,
                         testing::Values(SprintCancelCase{"past_half", 1.0, 30, 65},
                                         SprintCancelCase{"before_half", 0.3, 5, 90}),
                         [](const testing::TestParamInfo<SprintCancelCase>& i) {
                             return std::string(i.param.name);
                         });

// ---------------------------------------------------------------- lowered and ready

struct RecoveryCase {
    const char* name;
    bool pistol;
    float recovery;
};

class WeaponRecovery : public WeaponInputTest, public testing::WithParamInterface<RecoveryCase> {};

TEST_P(WeaponRecovery, FirstShotAfterASprintWaitsTheRecoveryTime) {
    const RecoveryCase& c = GetParam();
    build([&](WeaponBehavior& w) { w.PistolSprintAnim = c.pistol; });
    sprint(0.5);
    ASSERT_FALSE(gun->canShoot);
    input.hold("Fire", 2.0);
    // A negative time means no shot yet. If none comes within the 120 frames, which are the 2 s
    // the trigger is held, the value stays negative and the lower bound below fails.
    float firstShot = -1.f;
    for (int i = 0; i < 120 && firstShot < 0.f; ++i) {
        world.frame();
        if (shots() > 0) {
            firstShot = static_cast<float>(world.time().time());
        }
    }
    EXPECT_FLOAT_EQ(gun->recoveryTimeAmt, c.recovery);
    EXPECT_GT(firstShot - gun->recoveryTime, c.recovery);
    // A shot can only fall on a frame, so it may come up to one and a half frames after the wait
    // ends, but not before.
    EXPECT_LE(firstShot - gun->recoveryTime, c.recovery + 1.5f / 60.f);
}

INSTANTIATE_TEST_SUITE_P(Table, WeaponRecovery,
                         testing::Values(RecoveryCase{"rifle", false, 0.4f},
                                         RecoveryCase{"pistol", true, 0.2f}),
                         [](const testing::TestParamInfo<RecoveryCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(WeaponInputTest, HeldAtLevelStartTheWeaponIsReadyAtOnceASwitchLaterWaits) {
    build([](WeaponBehavior& w) { w.offhandMeleeAttack = true; });
    EXPECT_EQ(gun->readyTimeAmt, 0.f);
    EXPECT_EQ(plays("ready"), 0u);
    settleLevel();
    inventory->PickupGunWork2(0);
    world.step(0.25);
    EXPECT_FLOAT_EQ(gun->readyTimeAmt, 0.6f);
    EXPECT_EQ(plays("ready"), 1u);
    // The wait runs from startTime, so the step below is worked out from it: it ends 0.62 s after
    // the selection, just past the 0.6 s, however much time the presses took.
    const float selected = gun->startTime;
    // The offhand attack has no switch gate of its own, so it shows the readiness delay.
    press("Melee Attack");
    EXPECT_FALSE(gun->meleeActive) << "not ready yet";
    world.step(selected + 0.62 - world.time().time());
    press("Melee Attack");
    EXPECT_TRUE(gun->meleeActive);

    // After an offhand grenade throw the weapon comes back sooner, without the ready sound.
    world.step(1.0);
    gun->isOffhandThrow = true;
    inventory->PickupGunWork2(0);
    world.step(0.25);
    // 0.6 * 0.4 = 0.24 s. The switch also clears isOffhandThrow, so the shorter wait holds for
    // this one switch.
    EXPECT_FLOAT_EQ(gun->readyTimeAmt, 0.6f * 0.4f);
    EXPECT_FALSE(gun->isOffhandThrow);
    EXPECT_EQ(plays("ready"), 1u);
}

TEST_F(WeaponInputTest, ADeadBodyDoesNotFireEvenAboveZero) {
    build();
    // 0.5 is above zero yet must not fire, while 1 does: being alive is not a plain comparison
    // with zero.
    fps->hitPoints = 0.5f;
    holdFire(0.5);
    EXPECT_EQ(shots(), 0);
    fps->hitPoints = 1.f;
    holdFire(0.1);
    EXPECT_GT(shots(), 0);
}

// ---------------------------------------------------------------- offhand melee

struct MeleeCase {
    const char* name;
    // Runs inside the test, after build, on the live fixture and gun, neither of which exists when
    // the table is made.
    std::function<void(WeaponInputTest&, WeaponBehavior&)> arrange;
};

class WeaponOffhandRefusals : public WeaponInputTest, public testing::WithParamInterface<MeleeCase> {};

TEST_P(WeaponOffhandRefusals, MeleePressDoesNothing) {
    build([](WeaponBehavior& w) {
        w.offhandMeleeAttack = true;
        w.allowDownwardMelee = false;
    });
    // At 1 unit ahead the enemy is within reach, since the attack test below hits at 1.2, so an
    // empty hit list means the press was refused and not that it missed.
    Receiver& enemy = target("Enemy", 13, Kind::Character, 1.f);
    GetParam().arrange(*this, *gun);
    press("Melee Attack");
    world.step(0.3);
    EXPECT_FALSE(gun->meleeActive);
    EXPECT_TRUE(enemy.hits.empty());
    EXPECT_EQ(plays("swing"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WeaponOffhandRefusals,
    testing::Values(
        MeleeCase{"looking_steeply_down", [](WeaponInputTest& rig, WeaponBehavior&) { rig.lookDown(); }},
        MeleeCase{"crawling", [](WeaponInputTest& rig, WeaponBehavior&) { rig.crawl(); }},
        MeleeCase{"during_a_burst", [](WeaponInputTest&, WeaponBehavior& w) { w.burstState = true; }},
        MeleeCase{"during_a_pull", [](WeaponInputTest&, WeaponBehavior& w) { w.fireHoldMult = 0.5f; }},
        MeleeCase{"within_the_last_attack",
                  [](WeaponInputTest&, WeaponBehavior& w) {
                      // The clock is read when the row runs, not when the table is made; an attack
                      // 0.1 s ago still blocks the next.
                      w.lastMeleeTime = static_cast<float>(w.world().time().time()) - 0.1f;
                  }}),
    [](const testing::TestParamInfo<MeleeCase>& i) { return std::string(i.param.name); });

TEST_F(WeaponInputTest, OffhandAttackDealsItsOwnDamageAtItsOwnReachWithoutAmmunition) {
    build([](WeaponBehavior& w) {
        w.offhandMeleeAttack = true;
        w.damage = 7;
    });
    Receiver& near = target("Near", 13, Kind::Character, 1.2f);
    press("Melee Attack");
    EXPECT_TRUE(gun->meleeActive);
    world.step(0.2);
    // ASSERT stops the test here if the list is empty, since the next line reads its first
    // element.
    ASSERT_EQ(near.hits.size(), 1u) << "one cast";
    // 100 and not 7: the damage set for the gun's shots plays no part in the offhand attack.
    EXPECT_FLOAT_EQ(near.hits[0].damage, 100.f);
    EXPECT_EQ(shots(), 0);
    EXPECT_TRUE(gun->silentShots);
    EXPECT_EQ(plays("swing"), 1u);
    world.step(0.3);
    EXPECT_FALSE(gun->meleeActive);

    near.gameObject().transform().setPosition(eyeAhead(2.5f));
    press("Melee Attack");
    world.step(0.3);
    // The one entry is the hit from 1.2 units; a second would mean that the attack reaches 2.5.
    EXPECT_EQ(near.hits.size(), 1u) << "beyond offhandMeleeRange";
}

// ---------------------------------------------------------------- HUD

TEST_F(WeaponInputTest, AmmunitionLabelsShowMagazineAndReserve) {
    build([](WeaponBehavior& w) {
        w.GunName = "AK";
        w.GunImage = "ak.png";
    });
    EXPECT_EQ(ammoLabel->text, "30/90");
    // At six frames a shot, 0.2 s fires on frames 0, 6 and 12: 30 - 3 = 27.
    holdFire(0.2);
    EXPECT_EQ(ammoLabel->text, "27/90");

    gun->doReload = false;
    gun->ammo = 12;
    world.frame();
    EXPECT_EQ(ammoLabel->text, "12") << "a weapon without reload fires from its reserve";

    // The weapon-info panel needs the level flow and its role manager.
    eng::GameObject& panel = world.createObject("Gun Info");
    // Off from the start, so that its later state shows what the gun did. The gun is given only
    // the labels and the picture, which are children of the panel.
    panel.setActive(false);
    gun->GunNameOnCanvas = &world.createObject("Name", &panel).addComponent<eng::Text>();
    gun->GunAmmoOnCanvas = &world.createObject("Count", &panel).addComponent<eng::Text>();
    gun->GunImageOnCanvas = &world.createObject("Picture", &panel).addComponent<eng::Image>();
    world.frame();
    EXPECT_EQ(gun->GunNameOnCanvas->text, "") << "no level flow: nothing";
    eng::GameObject& scripts = world.createObject("Scripts");
    // Switched off before the components are added; the test links GameStat::instance and the role
    // manager by hand.
    scripts.setActive(false);
    GameStat& level = scripts.addComponent<GameStat>();
    GameStat::instance = &level;
    MonsterTransformManager& roles = scripts.addComponent<MonsterTransformManager>();
    level.monsterTransformManager = &roles;
    world.frame();
    EXPECT_EQ(gun->GunNameOnCanvas->text, "AK");
    // The panel shows magazine and reserve even with doReload off, unlike ammoLabel, which then
    // shows the reserve alone.
    EXPECT_EQ(gun->GunAmmoOnCanvas->text, "27/12");
    EXPECT_EQ(gun->GunImageOnCanvas->sprite, "ak.png");
    EXPECT_FALSE(panel.activeSelf()) << "shown only once the role is chosen";
    roles.isRoleSelectionDone = true;
    world.frame();
    EXPECT_TRUE(panel.activeSelf());
    // The role stays chosen, so it is the name alone that hides the panel again.
    gun->GunName = "Knife";
    world.frame();
    EXPECT_FALSE(panel.activeSelf());
}

TEST_F(WeaponInputTest, GrenadeStockIsKeptWithinWhatTheThrowerHoldsOnEveryEnable) {
    world.store().setInt(keys::TotalGrenades, 5000);
    eng::GameObject& fireButton = world.createObject("Grenade Button");
    fireButton.addComponent<eng::Button>();
    fireButton.setActive(false);
    build([&](WeaponBehavior& w) {
        w.isGrenade = true;
        w.doReload = false;
        w.maxAmmo = 10;
        w.FireButton = &fireButton;
        w.GrenadeCount = &world.createObject("Count").addComponent<eng::Text>();
    });
    EXPECT_EQ(gun->ammo, 10);
    EXPECT_TRUE(fireButton.activeSelf());
    world.store().setInt(keys::TotalGrenades, 3);
    gunObj->setActive(false);
    EXPECT_FALSE(fireButton.activeSelf());
    world.store().setInt(keys::TotalGrenades, 900);
    gunObj->setActive(true);
    EXPECT_EQ(gun->ammo, 10) << "the enable clamps as the first start does";
    // The label shows the stored stock uncut, while ammo is held at maxAmmo: 900 against 10.
    EXPECT_EQ(gun->GrenadeCount->text, "900");

    // Arming lasts about 1 s. If no throw comes in that time, the gun disarms itself and hides the
    // button, and neither count changes.
    gun->DoFireOfGrenade();
    EXPECT_TRUE(gun->fireOnRelease);
    EXPECT_FALSE(fireButton.getComponent<eng::Button>()->interactable());
    world.step(1.05);
    EXPECT_FALSE(gun->fireOnRelease);
    EXPECT_FALSE(fireButton.activeSelf());
    EXPECT_EQ(world.store().getInt(keys::TotalGrenades, 0), 900) << "an arming without a throw costs nothing";
    EXPECT_EQ(gun->ammo, 10);

    gun->DoFireOfGrenade();
    // Called directly after arming, and takes one from both counts: ammo goes from 10 to 9 and the
    // stored stock from 900 to 899.
    gun->Fire(); // the release's throw
    EXPECT_EQ(gun->ammo, 9);
    EXPECT_EQ(world.store().getInt(keys::TotalGrenades, 0), 899) << "the throw spends one";
    EXPECT_EQ(gun->GrenadeCount->text, "899");
}

TEST_F(WeaponInputTest, GrenadeButtonWithAnEmptyStockArmsNothing) {
    build([&](WeaponBehavior& w) { w.isGrenade = true; });
    gun->DoFireOfGrenade();
    EXPECT_FALSE(gun->fireOnRelease);
    // -1 is the default for a missing key, so getting it back shows that the press wrote no stock
    // at all.
    EXPECT_EQ(world.store().getInt(keys::TotalGrenades, -1), -1);
}

} // namespace
