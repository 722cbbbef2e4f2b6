/*
 * Tests how a weapon times its shots, what each shot does to targets, camera and ammunition, and
 * how it launches pooled projectiles. Some tests hold the trigger and let frames run, others call
 * the weapon's methods directly to leave input out of the picture. Shot times come from the sound
 * system's play records or from the weapon's `lastFireTime`, and are checked for even gaps on the
 * audio clock or the game clock. Where chance plays a part, the random source is scripted, so the
 * draws must be listed in the order the weapon takes them. A further fixture adds a monster role
 * with its attack animation.
 */
#include "tests/player/WeaponFixture.h"

#include "flow/GameStat.h"
#include "flow/PrefKeys.h"
#include "hideseek/MonsterTransformManager.h"
#include "hideseek/QuellarySingleton.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/math/Mathf.h"
#include "platform/store/KeyValueStore.h"
#include "player/SmoothMouseLook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

namespace {

using weapon_test::Effects;
using weapon_test::Pool;
using weapon_test::Receiver;
using weapon_test::WeaponTest;
using Kind = WeaponHitReceiver::Kind;

// Adds the measuring helpers and the second weapon; a test builds its own gun first, since the
// helpers read it.
class WeaponFireTest : public WeaponTest {
protected:
    // The fire grid of the shots that left while the button was held: lastFireTime after each shot.
    std::vector<double> gridWhileHolding(double seconds) {
        std::vector<double> grid;
        input.hold("Fire", seconds);
        // Rounded rather than cut off, so that a product such as 17.999 still gives 18 frames.
        const int frames = static_cast<int>(std::lround(seconds * 60.0));
        int seen = shots();
        for (int i = 0; i < frames; ++i) {
            world.frame();
            // One entry per frame at most: if two shots left in one frame, only the time of the
            // later one would be kept.
            if (shots() != seen) {
                seen = shots();
                grid.push_back(gun->lastFireTime);
            }
        }
        // One more frame lets the weapon see the button released before the caller goes on.
        world.frame();
        return grid;
    }

    // With fewer than two times there is no gap to check and this passes, so callers first assert
    // how many shots there were.
    static void expectGrid(const std::vector<double>& times, double rate) {
        for (std::size_t i = 1; i < times.size(); ++i) {
            EXPECT_NEAR(times[i] - times[i - 1], rate, 1e-6) << "shot " << i;
        }
    }

    // A pull-and-release weapon with three throws from the pool's entry `poolIndex`.
    Pool& buildThrower(int poolIndex, float force, bool pulledForce) {
        Pool& pool = world.createObject("Pool").addComponent<Pool>();
        build([&](WeaponBehavior& w) {
            w.fireOnRelease = true;
            // Without reloading, a throw is taken from `ammo`, which is 3 here and 2 after the
            // first throw.
            w.doReload = false;
            w.ammo = 3;
            w.projectilePoolIndex = poolIndex;
            w.projectileForce = force;
            w.pullProjectileForce = pulledForce;
        });
        return pool;
    }

    // A second weapon after the rifle in the order.
    WeaponBehavior& addPistol() {
        eng::GameObject& obj = world.createObject("Pistol", weapons);
        // Hidden before the component is added, so the pistol waits in the order and the rifle
        // stays the weapon in hand.
        obj.setActive(false);
        WeaponBehavior& pistol = obj.addComponent<WeaponBehavior>();
        inventory->weaponOrder.emplace_back(&obj);
        // Matches its place in the order, behind the rifle at 0.
        pistol.weaponNumber = 1;
        return pistol;
    }
};

// ---------------------------------------------------------------- timing

TEST_F(WeaponFireTest, AutomaticFireKeepsItsGridOnTheAudioClockWithTwoSources) {
    build();
    // The press is read in the next frame, hence the one frame added.
    const double pressedAt = world.time().dspTime() + 1.0 / 60.0;
    input.hold("Fire", 1.0);
    world.step(1.0);
    const std::vector<double> scheduled = scheduledShots();
    // One shot at once, then one per 0.097 s: 1 / 0.097 is 10.3, so ten more fit into the second.
    ASSERT_EQ(scheduled.size(), 11u);
    EXPECT_NEAR(scheduled[0], pressedAt, 1e-6) << "the first shot of a press leaves at once";
    expectGrid(scheduled, static_cast<double>(kRate));
    for (const eng::PlayRecord& p : world.system<eng::AudioSystem>().plays()) {
        // Other clips may be played as well; only the shot's sound is tied to the grid.
        if (p.clip == "shot") {
            EXPECT_FLOAT_EQ(p.volume, 0.9f);
            EXPECT_LE(p.dspTime - p.requestedAt, 0.1 + 1e-9) << "scheduled at most schedulingTime ahead";
        }
    }
    EXPECT_FALSE(gun->audioDisabled);
    EXPECT_TRUE(gun->shooting);
    world.step(0.3);
    EXPECT_FALSE(gun->shooting) << "0.2 s after the last shot";
}

TEST_F(WeaponFireTest, StalledAudioClockSwitchesToTheGameClockOnce) {
    build();
    // Fires on the running clock first, so the later switch is known to come from the stall and
    // not from the set-up.
    gridWhileHolding(0.3); // on the audio clock
    ASSERT_FALSE(gun->audioDisabled);
    world.time().setDspStalled(true);
    world.step(1.2); // the button is up: the standing audio clock gets sampled
    // The weapon's sample equals the present audio time, which shows that it has looked at the
    // clock while it stood still.
    ASSERT_EQ(gun->oldTime, world.time().dspTime());
    const int before = shots();
    const std::size_t soundsBefore = world.system<eng::AudioSystem>().plays().size();
    const double pressedAt = world.time().time() + 1.0 / 60.0;
    const std::vector<double> grid = gridWhileHolding(0.5);
    // The first shot plus the five whole intervals of 0.097 s that fit into half a second.
    ASSERT_EQ(shots() - before, 6);
    EXPECT_TRUE(gun->audioDisabled);
    EXPECT_NEAR(grid[0], pressedAt, 1e-6) << "the grid restarts at the present of the game clock";
    expectGrid(grid, static_cast<double>(kRate));
    // The sound of a shot timed on the game clock plays at once.
    const std::vector<eng::PlayRecord>& sounds = world.system<eng::AudioSystem>().plays();
    ASSERT_EQ(sounds.size() - soundsBefore, 6u);
    for (std::size_t i = soundsBefore; i < sounds.size(); ++i) {
        // No sound may be planned ahead here: a start time on a clock that stands still would not
        // be reached.
        EXPECT_EQ(sounds[i].dspTime, sounds[i].requestedAt);
    }
}

// The audio clock stops while the button stays held: the sample taken with the button up cannot see it, so
// the attempts themselves notice the standing clock and the weapon goes on firing on the game clock.
TEST_F(WeaponFireTest, AudioClockStallingWhileFireIsHeldKeepsTheWeaponFiring) {
    build();
    // Lasts longer than the 1.3 s stepped below, so the button is not up at any time while the
    // stall has to be noticed.
    input.hold("Fire", 1.5);
    world.step(0.3);
    ASSERT_FALSE(gun->audioDisabled);
    world.time().setDspStalled(true);
    const int before = shots();
    world.step(1.0);
    EXPECT_TRUE(gun->audioDisabled);
    // A fifth of a second is lost to noticing the stall, and the remaining 0.8 s hold eight
    // intervals of 0.097 s.
    EXPECT_GE(shots() - before, 8) << "at most a fifth of a second without a shot, then the rate again";
    const std::vector<double> grid = gridWhileHolding(0.5);
    ASSERT_GE(grid.size(), 4u);
    expectGrid(grid, static_cast<double>(kRate));
}

// The stalled audio clock fell behind game time; once it runs again the weapon fires on it at once, on
// its rate, instead of waiting for it to catch up.
TEST_F(WeaponFireTest, ResumedAudioClockTakesTheGridOverAndKeepsFiring) {
    build();
    world.time().setDspStalled(true);
    world.step(1.2);
    gridWhileHolding(0.5);
    ASSERT_TRUE(gun->audioDisabled);
    // The audio clock stood still for the 1.2 s of waiting and the 0.5 s of firing, so it lies
    // about 1.7 s behind.
    ASSERT_GT(world.time().time() - world.time().dspTime(), 1.5);
    world.time().setDspStalled(false);
    const int before = shots();
    input.hold("Fire", 1.0);
    world.step(1.0);
    EXPECT_FALSE(gun->audioDisabled);
    EXPECT_GE(shots() - before, 10) << "one shot per fireRate, not silence";
    const std::vector<double> scheduled = scheduledShots();
    ASSERT_GE(scheduled.size(), 10u);
    // At least ten shots left after the clock came back, so the last nine are all from after the
    // change and must lie on one grid.
    const std::vector<double> last(scheduled.end() - 9, scheduled.end());
    expectGrid(last, static_cast<double>(kRate));
}

TEST_F(WeaponFireTest, SlowWeaponIsTimedOnTheGameClock) {
    build([](WeaponBehavior& w) { w.fireRate = 0.3f; });
    const double pressedAt = world.time().time() + 1.0 / 60.0;
    const std::vector<double> grid = gridWhileHolding(1.0);
    // Shots at 0, 0.3, 0.6 and 0.9 s after the press.
    ASSERT_EQ(grid.size(), 4u);
    // Set although the audio clock runs well: a rate this slow is timed on the game clock by
    // choice.
    EXPECT_TRUE(gun->audioDisabled);
    EXPECT_NEAR(grid[0], pressedAt, 1e-6);
    expectGrid(grid, 0.3);
}

// Frames longer than the fire rate restart the schedule at every shot: one shot a frame, each at the
// present, with no catching up on missed grid places.
TEST_F(WeaponFireTest, FramesSlowerThanTheRateFireOncePerFrame) {
    build();
    // Twice the fire rate and more, so at least one place of the grid passes in each frame.
    world.setFrameDelta(0.2f);
    input.hold("Fire", 2.0);
    world.step(2.0);
    const std::vector<double> scheduled = scheduledShots();
    // Ten frames of 0.2 s, one shot each; catching up on missed places would give about twenty.
    ASSERT_EQ(scheduled.size(), 10u);
    expectGrid(scheduled, 0.2);
    for (const eng::PlayRecord& p : world.system<eng::AudioSystem>().plays()) {
        EXPECT_NEAR(p.dspTime, p.requestedAt, 1e-9) << "each shot leaves at once";
    }
}

TEST_F(WeaponFireTest, AttemptSoonerThanMostOfTheRateDoesNothing) {
    build();
    // Called directly, so the number of frames between two attempts is exactly known.
    gun->Fire();
    ASSERT_EQ(shots(), 1);
    const std::size_t sounds = scheduledShots().size();
    const double last = gun->lastFireTime;
    const double next = gun->nextFireTime;
    world.stepFrames(4); // 0.067 s < 0.8 x 0.097
    gun->Fire();
    EXPECT_EQ(shots(), 1);
    EXPECT_EQ(scheduledShots().size(), sounds);
    EXPECT_EQ(gun->lastFireTime, last);
    EXPECT_EQ(gun->nextFireTime, next);
    // The fifth frame brings the wait to 0.083 s, past the limit of 0.8 * 0.097 = 0.078 s.
    world.frame();
    gun->Fire();
    EXPECT_EQ(shots(), 2) << "0.083 s: within the grid's early release";
    // The early shot is booked at its planned place, 0.097 s after the first. Booking it at 0.083
    // s would let the rate creep up with each shot.
    EXPECT_NEAR(gun->lastFireTime, next, 1e-9) << "on the grid, not at the present";
}

TEST_F(WeaponFireTest, ShotAttemptsLeaveAStoppedGameStopped) {
    build();
    // A scale of 0 means stopped: the attempt must be refused and must not start the game again.
    world.time().setTimeScale(0.f);
    gun->Fire();
    EXPECT_EQ(world.time().timeScale(), 0.f);
    EXPECT_EQ(shots(), 0);
    world.time().setTimeScale(0.35f); // bullet time: a shot brings the time scale back to 1
    gun->Fire();
    EXPECT_EQ(world.time().timeScale(), 1.f);
    EXPECT_EQ(shots(), 1);
}

TEST_F(WeaponFireTest, EveryAttemptWakesTheEnemiesHearing) {
    eng::GameObject& enemy = world.createObject("Enemy");
    WeaponShotListener& ears = enemy.addComponent<WeaponShotListener>();
    // Switched off first, so only the attempt itself can have turned it on.
    ears.setEnabled(false);
    build([](WeaponBehavior& w) { w.bulletsLeft = 0; });
    gun->Fire(); // refused for want of ammunition, but heard
    EXPECT_TRUE(ears.enabled());
}

// ---------------------------------------------------------------- running dry

TEST_F(WeaponFireTest, LastRoundFiresAndTheEmptyGunIsHandedBackInTheSameCall) {
    build([](WeaponBehavior& w) {
        w.bulletsLeft = 1;
        w.ammo = 0;
        // Set here so that its change to false shows that the gun was given up.
        w.haveWeapon = true;
    });
    WeaponBehavior& pistol = addPistol();
    world.step(1.2);
    // The weapon to go back to, here the pistol at place 1. It must be set before the shot, as the
    // empty gun is handed over within the same call.
    inventory->Prev = 1;
    gun->Fire();
    EXPECT_EQ(gun->bulletsLeft, 0);
    EXPECT_EQ(scheduledShots().size(), 1u) << "the last round is fired";
    EXPECT_FALSE(gun->haveWeapon) << "and the gun dropped in the same call";
    // The call itself only gives the gun up; the change to the pistol is checked after it has had
    // time to run.
    world.step(0.3);
    EXPECT_EQ(inventory->currentWeapon, 1);
    EXPECT_TRUE(pistol.gameObject().activeSelf());
    EXPECT_FALSE(gunObj->activeSelf());
}

TEST_F(WeaponFireTest, EmptyGunThatIsItselfTheFallbackHandsOverToTheBackup) {
    build([](WeaponBehavior& w) {
        w.bulletsLeft = 1;
        w.ammo = 0;
    });
    addPistol();
    world.step(1.2);
    // Place 0 is the rifle itself, so going back to the previous weapon would pick the gun that
    // has just run dry.
    ASSERT_EQ(inventory->Prev, 0);
    ASSERT_EQ(inventory->backupWeapon, 1);
    gun->Fire();
    world.step(0.3);
    EXPECT_EQ(inventory->currentWeapon, 1) << "not the same empty gun again";
}

// ---------------------------------------------------------------- pellets, spread and kick

TEST_F(WeaponFireTest, EightPelletsCastEightSpreadRaysDamageEveryHitAndShowThreeWounds) {
    Effects& fx = world.createObject("Effects").addComponent<Effects>();
    build([](WeaponBehavior& w) {
        w.projectileCount = 8;
        w.shotSpread = 0.05f;
        w.semiAuto = true;
    });
    // The target is wide and the furthest pellet strays only 0.05 to the side for each unit
    // forward, so all eight must hit it.
    Receiver& enemy = target("Enemy", 13, Kind::Character, 10.f, {4.f, 4.f, 0.5f});
    enemy.gameObject().setTag("Flesh");
    std::vector<float> draws{0.5f}; // the pitch, then two per pellet
    for (int i = 0; i < 8; ++i) {
        // The first draw climbs from 0 to 1 while the second falls from 1 to 0, so the pellets
        // cross the whole spread and each has its own direction.
        draws.push_back(static_cast<float>(i) / 7.f);
        draws.push_back(1.f - static_cast<float>(i) / 7.f);
    }
    world.random().script(draws);
    gun->Fire();
    // All 17 numbers are used up: one for the pitch and two for each of the eight pellets. A draw
    // added elsewhere in the shot would shift the ones after it.
    EXPECT_EQ(world.random().scriptedLeft(), 0u);
    EXPECT_FLOAT_EQ(gun->firePitch, 0.98f);
    ASSERT_EQ(enemy.hits.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const float r1 = draws[static_cast<std::size_t>(1 + 2 * i)];
        const float r2 = draws[static_cast<std::size_t>(2 + 2 * i)];
        // A draw from 0 to 1 becomes an offset from +spread down to -spread: pellet 0 draws 0 and
        // 1 and leaves at (0.05, -0.05, 1).
        const glm::vec3 spray(0.05f * (1.f - 2.f * r1), 0.05f * (1.f - 2.f * r2), 1.f);
        const glm::vec3 dir = enemy.hits[static_cast<std::size_t>(i)].attackDir;
        EXPECT_NEAR(dir.x, spray.x, 1e-5f) << i;
        EXPECT_NEAR(dir.y, spray.y, 1e-5f) << i;
        EXPECT_NEAR(dir.z, 2.f, 1e-5f) << "the weapon's look plus the pellet";
        EXPECT_FLOAT_EQ(enemy.hits[static_cast<std::size_t>(i)].damage, 10.f);
    }
    EXPECT_EQ(gun->hitCount, 8);
    EXPECT_EQ(fx.impacts.size(), 3u) << "a few wounds, not one per pellet";
    EXPECT_TRUE(fx.marks.empty()) << "no bullet marks on flesh";
    EXPECT_EQ(shots(), 1) << "one round for all pellets";
}

struct SpreadCase {
    const char* name;
    bool crouched;
    bool zoomed;
    bool modeSwitchSemi;
    bool recoilIncrease;
    int justFired;
    // What the spread of 0.1 set in the test is multiplied by.
    float factor;
};

class WeaponSpread : public WeaponFireTest, public testing::WithParamInterface<SpreadCase> {};

TEST_P(WeaponSpread, SpreadOfOnePellet) {
    const SpreadCase& c = GetParam();
    build([&](WeaponBehavior& w) {
        w.shotSpread = 0.1f;
        w.fireModeSelectable = c.modeSwitchSemi;
        w.semiAuto = c.modeSwitchSemi;
        w.useRecoilIncrease = c.recoilIncrease;
    });
    // The state is written after the build and read by a direct call with no frame in between, so
    // no update can change it back.
    walker->crouched = c.crouched;
    fps->zoomed = c.zoomed;
    gun->bulletsJustFired = c.justFired;
    // The two ends of the range, so x must come out at plus the whole spread and y at minus the
    // whole spread.
    world.random().script({0.f, 1.f});
    const glm::vec3 d = gun->SprayDirection();
    EXPECT_NEAR(d.x, 0.1f * c.factor, 1e-6f);
    EXPECT_NEAR(d.y, -0.1f * c.factor, 1e-6f);
    EXPECT_NEAR(d.z, 1.f, 1e-6f);
}

// Crouching and zooming multiply: 0.75 * 1/3 = 0.25. A zoomed semi-automatic with a mode switch
// takes 1/5 in place of 1/3, not half of it. With recoil growth on, four shots just fired still
// give 1.2, while six give about 1.93.
INSTANTIATE_TEST_SUITE_P(
    Table, WeaponSpread,
    testing::Values(SpreadCase{"standing", false, false, false, false, 0, 1.f},
                    SpreadCase{"crouched", true, false, false, false, 0, 0.75f},
                    SpreadCase{"zoomed", false, true, false, false, 0, 1.f / 3.f},
                    SpreadCase{"zoomed_semi_with_switch", false, true, true, false, 0, 1.f / 5.f},
                    SpreadCase{"semi_with_switch", false, false, true, false, 0, 0.5f},
                    SpreadCase{"crouched_zoomed", true, true, false, false, 0, 0.25f},
                    SpreadCase{"recoil_before_growth", false, false, false, true, 4, 1.2f},
                    SpreadCase{"recoil_two_over", false, false, false, true, 6, 1.9331820f}),
    [](const testing::TestParamInfo<SpreadCase>& i) { return std::string(i.param.name); });

TEST_F(WeaponFireTest, KickTurnsTheCameraATenthOfTheWayAndClimbsTheView) {
    build([](WeaponBehavior& w) {
        w.useViewClimb = true;
        w.useWeaponKick = true;
    });
    eng::Transform& view = camera->transform();
    // Starting without any turn or stored recoil, what is read afterwards is the effect of this
    // one kick.
    view.setLocalRotation(eng::math::identity());
    look->recoilX = look->recoilY = 0.f;
    // side in -7..7, up in 18.375..24.5, roll sign, roll in 3.75..7.5 (not zoomed: x 1.75, roll halved)
    world.random().script({0.75f, 0.5f, 0.9f, 0.f});
    gun->WeaponKick();
    EXPECT_FLOAT_EQ(gun->kickUpAmt, 12.25f);
    EXPECT_FLOAT_EQ(gun->kickSideAmt, 3.5f);
    EXPECT_FLOAT_EQ(gun->kickRollAmt, 7.5f);
    EXPECT_FLOAT_EQ(gun->randZkick, 5.625f);
    // The side draw gives -7 + 0.75 * 14 = 3.5 and the upward draw 18.375 + 0.5 * 6.125 = 21.4375.
    // Both are taken from 360, so they turn the view by negative angles.
    const glm::quat aimed = eng::math::fromEuler({360.f - 21.4375f, 360.f - 3.5f, 0.f});
    EXPECT_NEAR(eng::math::angle(gun->kickRotation, aimed), 0.f, 1e-3f);
    // The view goes only a tenth of the way to the kicked rotation in this call, so the angles are
    // compared and not the rotations.
    EXPECT_NEAR(eng::math::angle(view.localRotation(), eng::math::identity()),
                0.1f * eng::math::angle(aimed, eng::math::identity()), 1e-2f);
    // The climb is added to the look separately from the camera's turn: an eighth of the upward
    // kick, 2.68 here, and below it a quarter of the side kick plus 0.75, which makes 1.625.
    EXPECT_FLOAT_EQ(look->recoilY, 21.4375f * 0.125f);
    EXPECT_FLOAT_EQ(look->recoilX, 3.5f * 0.25f + 0.75f);
}

// The kick shows in full at the end of the shot's frame (the camera controller places the camera after the
// updates) and eases back to the look: exp(-t / 0.1 s) of it is left t seconds later. A burst's kicks add up.
struct KickCase {
    const char* name;
    double hold; // seconds the fire button is held
    int minShots;
};

class WeaponKickEase : public WeaponFireTest, public testing::WithParamInterface<KickCase> {};

TEST_P(WeaponKickEase, TheKickShowsThenEasesBackToTheLook) {
    build([](WeaponBehavior& w) {
        // Climbing would move the look itself, and the angle between look and camera would then no
        // longer measure the kick alone.
        w.useViewClimb = false;
        w.useWeaponKick = true;
    });
    world.frame();
    // The kick is the angle by which the camera differs from the look, so it is 0 when nothing has
    // been fired.
    auto kick = [&] { return eng::math::angle(look->lookRotation(), camera->transform().rotation()); };
    ASSERT_NEAR(kick(), 0.f, 1e-3f);
    // Hold, frame by frame, until the last shot's frame.
    input.hold("Fire", GetParam().hold);
    const int frames = std::max(1, static_cast<int>(std::lround(GetParam().hold * 60.0)));
    int seen = shots();
    float atLastShot = 0.f;
    int sinceLastShot = 0;
    for (int i = 0; i < frames; ++i) {
        world.frame();
        if (shots() != seen) {
            seen = shots();
            // Taken in the frame of the shot, before any easing back. In a burst it contains what
            // is left of the earlier kicks.
            atLastShot = kick();
            sinceLastShot = 0;
        } else {
            ++sinceLastShot;
        }
    }
    ASSERT_GE(shots(), GetParam().minShots);
    ASSERT_GT(atLastShot, 1.f) << "the kick shows in the shot's frame";
    const float dt = world.time().deltaTime();
    // Frames of the hold that passed after the last shot count as well. The last shot must not lie
    // more than one frame before the end of the hold, or the first check at one frame would come
    // too late.
    int frame = sinceLastShot;
    for (int after : {1, 5, 20}) {
        for (; frame < after; ++frame) {
            world.frame();
        }
        SCOPED_TRACE(after);
        // Another shot would add a new kick and spoil the curve.
        ASSERT_EQ(shots(), seen);
        // At 60 frames a second about 85 percent is left after 1 frame, 43 percent after 5 and 3.6
        // percent after 20, which is under the 5 percent checked last.
        const float left = std::exp(-static_cast<float>(after) * dt / 0.1f);
        EXPECT_NEAR(kick(), atLastShot * left, 0.01f * atLastShot + 1e-3f);
    }
    EXPECT_LT(kick(), 0.05f * atLastShot) << "back to the look within a third of a second";
}

INSTANTIATE_TEST_SUITE_P(Shots, WeaponKickEase,
                         testing::Values(KickCase{"OneShot", 1.0 / 60.0, 1}, KickCase{"Burst", 0.3, 3}),
                         [](const testing::TestParamInfo<KickCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- the monster's attack on odd levels

class WeaponMonsterAttack : public WeaponFireTest {
protected:
    void SetUp() override {
        build();
        auto rig = std::make_shared<eng::AnimatorController>("Monster");
        rig->addBool("IsMoving").addBool("IsIdle").addTrigger("Attack");
        rig->addState("Idle", 1.f, true);
        eng::GameObject& model = world.createObject("Monster", player);
        model.addComponent<eng::Animator>().setController(rig);
        roles = &player->addComponent<MonsterTransformManager>();
        MonsterData m;
        m.monsterName = "M0";
        m.monsterModel = &model;
        roles->monsterList.push_back(m);
        // Needed by `attacks()`, which counts the role manager's log lines.
        roles->showDebugLogs = true;
        eng::GameObject& scripts = world.createObject("Scripts");
        // Switched off before the component is added, so the level object serves only as the link
        // to the role manager and does not run by itself.
        scripts.setActive(false);
        GameStat& level = scripts.addComponent<GameStat>();
        level.monsterTransformManager = roles;
        GameStat::instance = &level;
        // Lets the new components start before a role is applied to them.
        world.frame();
        roles->ApplyRoleForLevel(PlayerRole::Monster, 1, 0, -1);
        world.frame();
    }
    // The total since the test began, so a later check includes the attacks counted earlier.
    std::size_t attacks() { return log.countOf("Triggered attack animation"); }

    MonsterTransformManager* roles = nullptr;
};

TEST_F(WeaponMonsterAttack, OddLevelsPlayTheAttackOncePerShot) {
    world.store().setInt(keys::Level, 1);
    holdFire(1.0);
    ASSERT_EQ(shots(), 11);
    EXPECT_EQ(attacks(), 11u) << "the role manager takes the first shot of the run, the weapon the rest";
    // Longer than the 0.2 s after which the weapon stops counting as shooting, so the next shot
    // begins a new run.
    world.step(0.5);
    gun->Fire();
    world.frame();
    EXPECT_EQ(attacks(), 12u) << "a single shot is one attack, not one from each side";
}

TEST_F(WeaponMonsterAttack, AttemptsThatFireNothingPlayNoAttack) {
    world.store().setInt(keys::Level, 1);
    gun->bulletsLeft = 10;
    // Keeps refusing attempts for as long as it is set; it is not cleared here, so the whole
    // second of holding fires nothing.
    gun->IronsightsComponent->reloading = true; // a magazine reload under way
    holdFire(1.0);                              // every frame's attempt is refused
    // The count stands at 20 as soon as the magazine is set to 10 by hand, so an unchanged 20
    // means that no shot was fired.
    EXPECT_EQ(shots(), 20);
    EXPECT_EQ(attacks(), 0u);
}

TEST_F(WeaponMonsterAttack, EvenLevelsPlayItOncePerRunOfFire) {
    world.store().setInt(keys::Level, 2);
    holdFire(1.0);
    ASSERT_EQ(shots(), 11);
    // The eleven shots belong to one run, so only its first one starts the animation.
    EXPECT_EQ(attacks(), 1u);
}

// The monster's automatic attack fires at a room NPC under the crosshair every frame. A pause and the round's
// end-of-play time lock stay as they are; bullet time ends with the first shot.
TEST_F(WeaponMonsterAttack, TheAutomaticAttackEndsBulletTimeButNotAStoppedGame) {
    ASSERT_NE(roles->currentMonsterIndex, -1);
    // The victim for the automatic attack. No trigger is pressed in this test, so the shots below
    // come from that attack alone.
    target("Room NPC", 0, Kind::RoomNpc, 1.5f);
    eng::GameObject& roundObj = world.createObject("Round");
    QuellarySingleton& round = roundObj.addComponent<QuellarySingleton>();
    QuellarySingleton::instance = &round;
    world.frame(); // the round starts play
    struct Case {
        const char* stop;
        float scale;
        float after;
        bool fires;
    };
    const Case cases[] = {
        {"pause", 0.f, 0.f, false}, {"end of round", 0.f, 0.f, false}, {"bullet time", 0.35f, 1.f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stop);
        // The end of the round is staged through the round object, because it holds the time by a
        // lock and not just by a scale of 0; the `scale` column is not used for this row.
        if (std::string_view(c.stop) == "end of round") {
            round.StopGameplay();
        } else {
            world.time().setTimeScale(c.scale);
        }
        const int before = shots();
        world.stepFrames(10);
        EXPECT_FLOAT_EQ(world.time().timeScale(), c.after);
        EXPECT_EQ(shots() > before, c.fires);
        // Done after each case, also where no lock was taken, so that the next one starts with
        // time running at 1.
        round.ReleaseTimeLock(false);
        world.time().setTimeScale(1.f);
    }
}

// ---------------------------------------------------------------- projectiles

TEST_F(WeaponFireTest, GrenadeFuseShortensWithThePull) {
    Pool& pool = buildThrower(4, 5.f, false);
    // The pull counts up to 3 s, so 3.5 s gives the full strength and no more.
    holdFire(3.5); // held past maxHoldTime: full strength
    world.step(1.2);
    ASSERT_EQ(pool.handedOut.size(), 1u);
    EXPECT_EQ(pool.requests[0], 4);
    // A full pull takes 2 s off the fuse of 2.2 s that the unpulled throw below shows.
    EXPECT_FLOAT_EQ(pool.handedOut[0]->getComponent<WeaponGrenadeProjectile>()->fuseTimeAmt, 0.2f);
    EXPECT_EQ(gun->ammo, 2);
    // The strength goes back to 0 after the throw; otherwise the next one would start with a
    // shortened fuse.
    EXPECT_EQ(gun->fireHoldMult, 0.f);

    // Released without a pull (a release already due): the whole fuse.
    gun->doReleaseFire = true;
    world.step(0.2);
    ASSERT_EQ(pool.handedOut.size(), 2u);
    EXPECT_FLOAT_EQ(pool.handedOut[1]->getComponent<WeaponGrenadeProjectile>()->fuseTimeAmt, 2.2f);
    // With the pulled force off, the throw has its whole force of 5 even without a pull.
    EXPECT_FLOAT_EQ(gun->projectileForceAmt, 5.f);
}

TEST_F(WeaponFireTest, PulledBowLaunchesWithTheHeldShareOfItsForce) {
    buildThrower(2, 20.f, true);
    holdFire(1.5);
    world.step(1.2);
    // Half of the full pull gives half of 20, and the 1.5 s held are added on top: 11.5.
    EXPECT_NEAR(gun->projectileForceAmt, 20.f * 0.5f + 1.5f, 1e-4f) << "held 1.5 of 3 s";
    ASSERT_TRUE(gun->projBody);
    // The test pool hands out an object of this name for the bow's entry too, so the name shows
    // where the projectile came from, not what kind it is.
    EXPECT_EQ(gun->projectile->name(), "Grenade");
}

} // namespace
