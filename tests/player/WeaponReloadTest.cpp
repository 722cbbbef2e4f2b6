// The reload: by magazine and shell by shell, what refuses one, and what it shows.
#include "tests/player/WeaponFixture.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "player/Ironsights.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using weapon_test::WeaponTest;

// Base of the suites below. halfStep and the shell tests count time in kShellTime, so a test that
// uses them must give the gun that reloadTime, through buildShotgun or in its own build.
class WeaponReloadTest : public WeaponTest {
protected:
    static constexpr float kShellTime = 0.5f;

    // Handed to the gun as reloadLastSnd. The tests count it by its name, so the name and the
    // string passed to plays must stay the same.
    eng::AudioClip lastShell{"last shell", 0.4f};

    // Past the level's first 2 s, when reloads may start.
    void settleLevel() { world.step(1.2); }

    void buildShotgun(int left) {
        build([&](WeaponBehavior& w) {
            w.bulletsPerClip = 8;
            w.bulletsToReload = 1;
            w.bulletsLeft = left;
            w.reloadTime = kShellTime;
            w.reloadLastSnd = lastShell;
        });
        settleLevel();
    }

    // Half a shell step: checks made halfway between two steps are not shifted by a frame's lateness.
    void halfStep() { world.step(0.5 * kShellTime); }
};

struct MagazineCase {
    const char* name;
    int left;
    int reserve;
    int loaded;
    int reserveAfter;
};

class WeaponMagazineReload : public WeaponReloadTest, public testing::WithParamInterface<MagazineCase> {};

TEST_P(WeaponMagazineReload, FillsAfterReloadTimeFromWhatTheReserveHolds) {
    const MagazineCase& c = GetParam();
    build([&](WeaponBehavior& w) {
        w.bulletsLeft = c.left;
        w.ammo = c.reserve;
    });
    settleLevel();
    fps->zoomed = true;
    press("Reload");
    EXPECT_TRUE(sights->reloading);
    EXPECT_TRUE(gun->isReloading);
    EXPECT_FALSE(fps->zoomed) << "a reload leaves the zoom";
    // 1.6 s lies between the end of isReloading at 1.5 s and the load, which is in by 1.8 s. The
    // two flags are timed apart: sights->reloading is the one that lasts until the rounds are in.
    world.step(1.6);
    EXPECT_EQ(gun->bulletsLeft, c.left) << "nothing loaded before reloadTime";
    EXPECT_FALSE(gun->isReloading) << "the flag lasts 1.5 s";
    world.step(0.2);
    EXPECT_EQ(gun->bulletsLeft, c.loaded);
    EXPECT_EQ(gun->ammo, c.reserveAfter);
    EXPECT_FALSE(sights->reloading);
}

// The reload moves the smaller of the missing rounds and the reserve. 25 are missing, so 100
// leaves 75; a reserve of 10 gives 5 + 10 = 15 and leaves 0.
INSTANTIATE_TEST_SUITE_P(Table, WeaponMagazineReload,
                         testing::Values(MagazineCase{"reserve_enough", 5, 100, 30, 75},
                                         MagazineCase{"reserve_short", 5, 10, 15, 0}),
                         [](const testing::TestParamInfo<MagazineCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(WeaponReloadTest, ShellsGoInOneAStepAndTheLastFreesTheWeaponAtOnce) {
    buildShotgun(2);
    press("Reload");
    EXPECT_EQ(gun->bulletsLeft, 3) << "the first shell at once";
    // Shells are due 0.5 s, 1 s, 1.5 s and so on after the press, and the first went in with it.
    // Starting 0.25 s in, the checks fall at 0.75 s, 1.25 s and so on, midway between two shells.
    halfStep();
    for (int left = 4; left <= 7; ++left) {
        world.step(kShellTime);
        EXPECT_EQ(gun->bulletsLeft, left);
        EXPECT_TRUE(sights->reloading);
        EXPECT_EQ(plays("last shell"), 0u);
    }
    world.step(kShellTime);
    // Six shells fill the clip from 2 to 8, and the reserve pays one for each: 90 - 6 = 84.
    EXPECT_EQ(gun->bulletsLeft, 8);
    EXPECT_EQ(gun->ammo, 84);
    EXPECT_EQ(plays("last shell"), 1u) << "the sixth shell is the last";
    EXPECT_FALSE(sights->reloading) << "usable again with the last shell";
    // The count outlives the reload by one step, so a bulletsReloaded above zero does not mean
    // that a reload is still running.
    EXPECT_EQ(gun->bulletsReloaded, 6);
    world.step(kShellTime);
    EXPECT_EQ(gun->bulletsReloaded, 0) << "cleared one step after the last shell";
    EXPECT_EQ(gun->bulletsLeft, 8);
    EXPECT_EQ(plays("last shell"), 1u);
}

TEST_F(WeaponReloadTest, OneShellMissingIsAtOnceTheLast) {
    buildShotgun(7);
    // The first shell goes in with the press and is also the last here, so the sound and the
    // release of the weapon are due without any step in between.
    press("Reload");
    EXPECT_EQ(gun->bulletsLeft, 8);
    EXPECT_EQ(gun->ammo, 89);
    EXPECT_EQ(plays("last shell"), 1u);
    EXPECT_FALSE(sights->reloading);
    EXPECT_EQ(gun->bulletsReloaded, 1);
    world.step(1.5 * kShellTime);
    EXPECT_EQ(gun->bulletsReloaded, 0);
    EXPECT_EQ(gun->bulletsLeft, 8);
}

// The reserve runs out part way: the step that finds too little loads what is left, is the last (its sound,
// the weapon usable at once), and nothing more goes in.
struct ShortReserveCase {
    const char* name;
    int perStep;
    int reserve;
    int steps; // shell steps until the reserve is gone, the last included
    int loaded;
};

class WeaponShellReserveRunsOut : public WeaponReloadTest,
                                  public testing::WithParamInterface<ShortReserveCase> {};

TEST_P(WeaponShellReserveRunsOut, TheStepThatEmptiesTheReserveIsTheLast) {
    const ShortReserveCase& c = GetParam();
    build([&](WeaponBehavior& w) {
        w.bulletsPerClip = 8;
        w.bulletsToReload = c.perStep;
        w.bulletsLeft = 2;
        w.ammo = c.reserve;
        w.reloadTime = kShellTime;
        w.reloadLastSnd = lastShell;
    });
    settleLevel();
    press("Reload");
    halfStep();
    // Starts at 1 because the press has already done the first step: with steps at 3 the loop
    // waits twice. Before each wait the reload must still be running and the last sound unheard.
    for (int step = 1; step < c.steps; ++step) {
        SCOPED_TRACE(step);
        EXPECT_TRUE(sights->reloading);
        EXPECT_EQ(plays("last shell"), 0u);
        world.step(kShellTime);
    }
    EXPECT_EQ(gun->bulletsLeft, c.loaded);
    EXPECT_EQ(gun->ammo, 0);
    EXPECT_EQ(plays("last shell"), 1u);
    EXPECT_FALSE(sights->reloading) << "usable with the last of the reserve";
    // Three more steps give a shell or a repeated sound time to show up after the end.
    world.step(3.0 * kShellTime);
    EXPECT_EQ(gun->bulletsLeft, c.loaded);
    EXPECT_EQ(plays("last shell"), 1u);
    EXPECT_FALSE(sights->reloading);
}

// One a step gives 2 + 1 + 1 + 1 = 5. Two a step gives 2 + 2 = 4 and then the single shell left,
// again 5, so the last step must load what is there and not take the reserve below 0.
INSTANTIATE_TEST_SUITE_P(Table, WeaponShellReserveRunsOut,
                         testing::Values(ShortReserveCase{"one_a_step", 1, 3, 3, 5},
                                         ShortReserveCase{"two_a_step_one_left", 2, 3, 2, 5}),
                         [](const testing::TestParamInfo<ShortReserveCase>& i) {
                             return std::string(i.param.name);
                         });

struct RefusalCase {
    const char* name;
    bool settled; // past the level's first 2 s
    std::function<void(WeaponReloadTest&, WeaponBehavior&, FPSRigidBodyWalker&)> set;
    bool starts;
};

class WeaponReloadRefusal : public WeaponReloadTest, public testing::WithParamInterface<RefusalCase> {
public:
    // Public and static so that the lambdas in the table can call it without a fixture.
    // sprintActive alone does not refuse a reload: with it set, an input of 0.8 does and 0.7 does
    // not.
    static void sprintAt(WeaponBehavior& w, FPSRigidBodyWalker& walk, float input) {
        walk.sprintActive = true;
        w.vertical = input;
    }
};

TEST_P(WeaponReloadRefusal, StartsOnlyWhenItMay) {
    const RefusalCase& c = GetParam();
    build([](WeaponBehavior& w) { w.bulletsLeft = 5; });
    if (c.settled) {
        settleLevel();
    }
    // No frame runs between this and the check, so CheckForReload reads the fields just as the row
    // left them.
    c.set(*this, *gun, *walker);
    EXPECT_EQ(gun->CheckForReload(), c.starts);
    // The flags must agree with the returned value: a refused reload leaves none of them set.
    EXPECT_EQ(sights->reloading, c.starts);
    EXPECT_EQ(gun->isReloading, c.starts);
    EXPECT_EQ(gun->sprintReloadState, c.starts);
}

// Apart from what its name says, a refusing row matches the ready one, with 5 of 30 rounds loaded
// and a reserve, so the refusal can be put down to that one condition. level_start differs only in
// skipping settleLevel, which keeps its clock below 2 s.
INSTANTIATE_TEST_SUITE_P(
    Table, WeaponReloadRefusal,
    testing::Values(
        RefusalCase{"ready", true, [](auto&, auto&, auto&) {}, true},
        RefusalCase{"level_start", false, [](auto&, auto&, auto&) {}, false},
        RefusalCase{"weapon_hidden", true, [](auto&, auto&, auto& walk) { walk.hideWeapon = true; }, false},
        RefusalCase{"offhand_attack", true, [](auto&, auto& w, auto&) { w.meleeActive = true; }, false},
        RefusalCase{"sprinting_fast", true,
                    [](auto&, auto& w, auto& walk) { WeaponReloadRefusal::sprintAt(w, walk, 0.8f); }, false},
        RefusalCase{"sprinting_slowly", true,
                    [](auto&, auto& w, auto& walk) { WeaponReloadRefusal::sprintAt(w, walk, 0.7f); }, true},
        RefusalCase{"no_reserve", true, [](auto&, auto& w, auto&) { w.ammo = 0; }, false},
        RefusalCase{"magazine_full", true, [](auto&, auto& w, auto&) { w.bulletsLeft = 30; }, false}),
    [](const testing::TestParamInfo<RefusalCase>& i) { return std::string(i.param.name); });

struct CameraCase {
    const char* name;
    bool pistolAnim;
    int weaponNumber;
    const char* trigger;
};

class WeaponReloadCamera : public WeaponReloadTest, public testing::WithParamInterface<CameraCase> {};

// The camera animator moves to the state named after the trigger it got.
TEST_P(WeaponReloadCamera, MagazineReloadPicksTheCameraMoveByWeapon) {
    const CameraCase& c = GetParam();
    auto rig = std::make_shared<eng::AnimatorController>("Camera");
    rig->addState("Idle", 1.f, true);
    for (const char* name : {"CamReloadPistol", "CamReloadAK47", "CamReloadMP5"}) {
        rig->addTrigger(name);
        // 5 s is long enough for the state to be still current when it is read a frame later.
        rig->addState(name, 5.f);
        rig->addTransition("Idle", name).whenTrigger(name);
    }
    build([&](WeaponBehavior& w) {
        w.bulletsLeft = 5;
        w.PistolSprintAnim = c.pistolAnim;
        camera->addComponent<eng::Animator>().setController(rig);
    });
    settleLevel();
    gun->weaponNumber = c.weaponNumber; // after the inventory has numbered it by its place
    ASSERT_TRUE(gun->CheckForReload());
    // The animator takes its transition when a frame runs, so the state is read only after one.
    world.frame();
    EXPECT_EQ(camera->getComponent<eng::Animator>()->currentStateName(), c.trigger);
}

// With PistolSprintAnim set, the pistol move is chosen. Without it the weapon number decides: 5
// and 7 take CamReloadAK47, while 4 and 8, just outside them, take CamReloadMP5.
INSTANTIATE_TEST_SUITE_P(Table, WeaponReloadCamera,
                         testing::Values(CameraCase{"pistol", true, 6, "CamReloadPistol"},
                                         CameraCase{"number_5", false, 5, "CamReloadAK47"},
                                         CameraCase{"number_7", false, 7, "CamReloadAK47"},
                                         CameraCase{"number_4", false, 4, "CamReloadMP5"},
                                         CameraCase{"number_8", false, 8, "CamReloadMP5"}),
                         [](const testing::TestParamInfo<CameraCase>& i) {
                             return std::string(i.param.name);
                         });

} // namespace
