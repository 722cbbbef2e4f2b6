/*
 * Fires a rifle that carries a flash, sparks, light, two kinds of smoke and shell ejection points,
 * and checks what each effect does at the shot and in the frames after it. `buildGun` makes the
 * effects emitter, a pool of shells and the weapon with its links, and keeps pointers to the parts
 * for the tests. A test then changes the player's state (under water, third person, zoomed),
 * presses the trigger once and reads the parts. Cases in one test share the gun, so they step the
 * world between shots and reset what the last shot left. The final test checks the weapons of a
 * real scene.
 */
#include "tests/player/WeaponFixture.h"

#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "player/CameraControl.h"
#include "player/SmoothMouseLook.h"
#include "scenes/Scenes.h"
#include "scenes/ShooterScenes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using weapon_test::Effects;
using weapon_test::WeaponTest;

// The material property that holds the flash's colour. The weapon reads its starting tint from it
// and writes the fading alpha back to it.
constexpr const char* kTint = "_TintColor";

// A casing that only notes that its flight was started.
class Casing : public WeaponShellCasing {
    ENG_CLASS(Casing, WeaponShellCasing)
public:
    int flights = 0;
    void InitializeShell() override { ++flights; }
};

// Shells made up front and handed out in turn; weightless and without colliders, so that a shell's velocity
// is what its ejection gave it.
class ShellPool : public WeaponObjectPool {
    ENG_CLASS(ShellPool, WeaponObjectPool)
public:
    std::vector<eng::Ref<eng::GameObject>> shells;
    // Counts up without wrapping; the modulo picks the shell. With four shells the fifth request
    // gets the first one again, with whatever count and velocity it still has.
    std::size_t next = 0;

    eng::GameObject* SpawnPooledObj(int objRegIndex, glm::vec3 spawnPosition,
                                    glm::quat spawnRotation) override {
        (void)objRegIndex;
        eng::GameObject* obj = shells[next++ % shells.size()].get();
        // Shells wait in the pool inactive, so one has to be switched on before it is placed and
        // handed out.
        obj->setActive(true);
        obj->transform().setPositionAndRotation(spawnPosition, spawnRotation);
        return obj;
    }
    eng::GameObject* RecyclePooledObj(int objRegIndex, eng::GameObject& obj) override {
        (void)objRegIndex;
        obj.setActive(false);
        return &obj;
    }
};

// The pointers stay null until `buildGun` has run, so each test calls it before touching them.
class WeaponEffectsTest : public WeaponTest {
protected:
    Effects* effects = nullptr;
    ShellPool* pool = nullptr;
    eng::GameObject* flash = nullptr;
    eng::Renderer* fpFlash = nullptr;
    eng::Renderer* tpFlash = nullptr;
    eng::GameObject* sparks = nullptr;
    eng::GameObject* sparksTP = nullptr;
    eng::Light* light = nullptr;
    eng::ParticleSystem* smoke = nullptr;
    eng::ParticleSystem* barrel = nullptr;
    eng::GameObject* eject = nullptr;
    eng::GameObject* ejectZoom = nullptr;
    eng::GameObject* ejectTP = nullptr;

    // The alpha of 0 keeps the flash unseen at rest, and the uneven colour shows that the weapon
    // took it from the material rather than from a default.
    static constexpr glm::vec4 kWarmTint{1.f, 0.9f, 0.8f, 0.f};

    // A new material for each caller, so fading one flash does not change the tint of another.
    static eng::MaterialPtr tinted() {
        eng::MaterialPtr m = eng::Material::create("Flash");
        m->setColor(kTint, kWarmTint);
        return m;
    }

    // A smoke emitter that stays still until the weapon uses it. Its particles live 30 s, longer
    // than these tests run, so the particle count equals the number emitted since the last clear.
    eng::ParticleSystem& onDemand(eng::GameObject& parent, const char* name, float rate) {
        eng::GameObject& obj = world.createObject(name, &parent);
        auto& system = obj.addComponent<eng::ParticleSystem>();
        system.main.playOnAwake = false;
        system.main.startLifetime = 30.f;
        system.emission.rateOverTime = rate;
        obj.addComponent<eng::ParticleSystemRenderer>().setSharedMaterial(tinted());
        return system;
    }

    // A rifle with every effect, the tracer emitter and a pool of shells.
    void buildGun(const std::function<void(WeaponBehavior&)>& tune = {}) {
        effects = &world.createObject("Effects").addComponent<Effects>();
        pool = &world.createObject("Pool").addComponent<ShellPool>();
        for (int i = 0; i < 4; ++i) {
            eng::GameObject& s = world.createObject("Shell");
            // Switched off before its components are added, so a shell lies idle until the pool
            // hands it out.
            s.setActive(false);
            s.addComponent<eng::Rigidbody>().useGravity = false;
            s.addComponent<Casing>();
            pool->shells.emplace_back(&s);
        }
        // The links are set from inside the build callback, which receives the weapon while it is
        // being put together.
        build([&](WeaponBehavior& w) {
            eng::GameObject& gunObject = w.gameObject();
            flash = &world.createObject("Muzzle Flash", &gunObject);
            flash->transform().setLocalPosition({0.f, 0.f, 0.6f});
            fpFlash = &flash->addComponent<eng::MeshRenderer>();
            fpFlash->setSharedMaterial(tinted());
            sparks = &world.createObject("Sparks", flash);
            sparks->setActive(false);
            // The body's flash hangs on the player, not on the gun, as it belongs to the view from
            // outside.
            eng::GameObject& bodyFlash = world.createObject("Body Flash", player);
            tpFlash = &bodyFlash.addComponent<eng::MeshRenderer>();
            tpFlash->setSharedMaterial(tinted());
            sparksTP = &world.createObject("Body Sparks", &bodyFlash);
            sparksTP->setActive(false);
            eng::GameObject& lamp = world.createObject("Muzzle Light", flash);
            light = &lamp.addComponent<eng::Light>();
            smoke = &onDemand(gunObject, "Muzzle Smoke", 3.f);
            barrel = &onDemand(gunObject, "Barrel Smoke", 1.f);
            eject = &world.createObject("Shell Eject", &gunObject);
            ejectZoom = &world.createObject("Shell Eject Zoom", &gunObject);
            ejectTP = &world.createObject("Shell Eject TP", player);
            w.muzzleFlash = flash;
            w.TPmuzzleRenderer = tpFlash;
            w.MuzzleParticle = sparks;
            w.MuzzleParticleTP = sparksTP;
            w.muzzleLightObj = &lamp;
            w.muzzleSmokeParticles = smoke;
            w.barrelSmokeParticles = barrel;
            w.shellEjectPosition = eject;
            w.shellEjectPositionZoom = ejectZoom;
            w.shellEjectPositionTP = ejectTP;
            w.spawnShell = true;
            w.shellRBPoolIndex = 3;
            // Runs last, so a test can override any value set above. An empty function is skipped.
            if (tune) {
                tune(w);
            }
        });
    }

    // One press of the trigger: one shot of any fire mode.
    void shoot() { press("Fire"); }

    glm::vec4 flashTint() const { return fpFlash->material()->getColor(kTint); }

    // Dereferences the shell of the latest shot, so it may be called only after a shot has ejected
    // one.
    Casing& lastShell() const { return *gun->shell->getComponent<Casing>(); }
};

// ---------------------------------------------------------------- set-up

TEST_F(WeaponEffectsTest, NothingShowsBeforeTheFirstShot) {
    buildGun();
    // `buildGun` does not switch the renderers or the light off, so the weapon's own set-up must
    // have done it.
    EXPECT_FALSE(fpFlash->enabled());
    EXPECT_FALSE(tpFlash->enabled());
    EXPECT_FALSE(light->enabled());
    EXPECT_EQ(gun->muzzleFlashColor, kWarmTint) << "the material's own tint";
    // Only the flash object was linked; the weapon looked up the renderer on it.
    EXPECT_EQ(gun->muzzleRendererComponent.get(), fpFlash);
}

// ---------------------------------------------------------------- the flash and the light

struct FadeCase {
    const char* what;
    bool semiAuto;
    int pellets;
    // Alpha lost per second.
    float rate;
};

class WeaponFlashFade : public WeaponEffectsTest, public testing::WithParamInterface<FadeCase> {};

TEST_P(WeaponFlashFade, AFlashOfPoint45FadesAtTheRateOfItsFireMode) {
    const FadeCase& c = GetParam();
    buildGun([&](WeaponBehavior& w) {
        w.semiAuto = c.semiAuto;
        w.projectileCount = c.pellets;
    });
    // The rate is worked out from the fire mode and the pellet count while the weapon is set up,
    // so both have to be set in the build callback.
    EXPECT_FLOAT_EQ(gun->muzzleFlashReduction, c.rate);
    shoot();
    ASSERT_TRUE(fpFlash->enabled());
    ASSERT_TRUE(sparks->activeSelf());
    // The shot picks an alpha between 0.4 and 0.5, so only the range can be checked.
    EXPECT_GE(flashTint().a, 0.4f);
    EXPECT_LE(flashTint().a, 0.5f);
    // Replaces the picked alpha with a fixed one, so the fading time can be worked out: at 6.5 a
    // second, 0.45 lasts 0.069 s.
    gun->muzzleFlashColor.a = 0.45f;
    int frames = 0;
    // The limit stops a flash that does not fade from hanging the test.
    while (fpFlash->enabled() && frames < 120) {
        world.frame();
        ++frames;
    }
    // About 0.07, 0.13 and 0.23 s.
    EXPECT_NEAR(static_cast<float>(frames) * kFrame, 0.45f / c.rate, kFrame);
    EXPECT_FALSE(sparks->activeSelf());
    EXPECT_EQ(flashTint().a, 0.f);
}

// The shotgun case is semi-automatic too, yet fades at 2 and not at 3.5, so several pellets
// outrank the fire mode.
INSTANTIATE_TEST_SUITE_P(FireModes, WeaponFlashFade,
                         testing::Values(FadeCase{"automatic", false, 1, 6.5f},
                                         FadeCase{"semiAutomatic", true, 1, 3.5f},
                                         FadeCase{"shotgun", true, 8, 2.f}),
                         [](const testing::TestParamInfo<FadeCase>& i) { return std::string(i.param.what); });

// Full for the light delay after the shot, then 100 a second down to nothing.
TEST_F(WeaponEffectsTest, TheMuzzleLightHoldsForItsDelayThenFadesOut) {
    buildGun();
    shoot();
    const float shotAt = gun->shootStartTime;
    ASSERT_TRUE(light->enabled());
    EXPECT_EQ(light->intensity, 8.f);
    // Negative means that the light has not gone out yet; this also ends the loop once the time is
    // known.
    float offAt = -1.f;
    for (int i = 0; i < 30 && offAt < 0.f; ++i) {
        world.frame();
        // Measured from the weapon's own shot time, not from the press, so the frame that passes
        // while the press is read does not count.
        const float since = static_cast<float>(world.time().time()) - shotAt;
        if (!light->enabled()) {
            offAt = since;
        } else if (since <= 0.1f) {
            EXPECT_EQ(light->intensity, 8.f) << since;
        } else {
            EXPECT_LT(light->intensity, 8.f) << since;
        }
    }
    // The hold of 0.1 s plus 8 / 100 s of fading gives 0.18 s. Two frames of tolerance cover the
    // step at each end.
    EXPECT_NEAR(offAt, 0.1f + 8.f / 100.f, 2.f * kFrame);
}

// ---------------------------------------------------------------- where the player is

struct WaterCase {
    bool underWater;
    glm::vec3 tint;
    bool lit;
    int smokeParticles;
};

TEST_F(WeaponEffectsTest, UnderWaterTheFlashTakesTheWaterTintWithoutLightOrSmoke) {
    // Above water the shot shows pure white, not the material's warm tint, so the colour is chosen
    // anew at each shot.
    const WaterCase cases[] = {
        {false, glm::vec3(1.f), true, 3},
        {true, glm::vec3(0.1f, 0.4f, 0.6f), false, 0},
    };
    buildGun();
    inventory->waterMuzzleFlashColor = {0.1f, 0.4f, 0.6f, 1.f};
    for (const WaterCase& c : cases) {
        // The particles of the case before are still alive and would be counted again.
        smoke->clear();
        // Turned off by hand, so a lit lamp can only come from this case's shot and not from the
        // fade of the one before.
        light->setEnabled(false);
        // Holding the breath is how the weapon is told that the player is under water.
        walker->holdingBreath = c.underWater;
        // Longer than the time between two shots, so the next press is not refused, and long
        // enough for the last flash to fade.
        world.step(0.3);
        shoot();
        // Only the colour is compared, since the alpha differs from shot to shot.
        EXPECT_EQ(glm::vec3(flashTint()), c.tint) << c.underWater;
        EXPECT_TRUE(fpFlash->enabled()) << c.underWater;
        EXPECT_EQ(light->enabled(), c.lit) << c.underWater;
        // The emitter was built with a rate of 3, and three particles are there right after the
        // shot rather than spread over a second.
        EXPECT_EQ(smoke->particleCount(), c.smokeParticles) << c.underWater;
    }
}

struct ViewCase {
    bool thirdPerson;
    int tracers;
    bool lit;
    bool fpShown;
    bool tpShown;
};

TEST_F(WeaponEffectsTest, InThirdPersonTheBodysFlashShowsWithoutTracerOrLight) {
    // The first-person case has to come first: it checks that the body's sparks have not been
    // switched on yet.
    const ViewCase cases[] = {
        {false, 1, true, true, false},
        {true, 0, false, false, true},
    };
    buildGun();
    for (const ViewCase& c : cases) {
        cam->thirdPersonActive = c.thirdPerson;
        effects->tracers = 0;
        light->setEnabled(false);
        world.step(0.3);
        shoot();
        EXPECT_EQ(effects->tracers, c.tracers) << c.thirdPerson;
        EXPECT_EQ(light->enabled(), c.lit) << c.thirdPerson;
        EXPECT_EQ(fpFlash->enabled(), c.fpShown) << c.thirdPerson;
        EXPECT_EQ(tpFlash->enabled(), c.tpShown) << c.thirdPerson;
        // The gun's own sparks are switched on in both views, although its flash is drawn only in
        // first person.
        EXPECT_TRUE(sparks->activeSelf()) << c.thirdPerson;
        EXPECT_EQ(sparksTP->activeSelf(), c.thirdPerson);
    }
}

// The tracer leaves from in front of the camera along the pellet and the weapon's look direction.
TEST_F(WeaponEffectsTest, EveryPelletOfAShotHasItsTracer) {
    buildGun([](WeaponBehavior& w) {
        w.projectileCount = 8;
        w.shotSpread = 0.05f;
    });
    shoot();
    EXPECT_EQ(effects->tracers, 8);
    const eng::Transform& view = camera->transform();
    // The origin lies `smokeForward` ahead of the camera, not at the muzzle. It is compared by
    // distance, as the camera's direction need not be exact.
    EXPECT_NEAR(glm::distance(gun->tracerOrigin, view.position() + view.forward() * gun->smokeForward), 0.f,
                1e-4f);
}

// ---------------------------------------------------------------- shells

struct ShellCase {
    bool thirdPerson;
    float scale;
    float drawnAt; // times its scale
    float thrown;  // times the ejection impulse
};

TEST_F(WeaponEffectsTest, ThirdPersonShellsAreDrawnAndThrownByTheirSize) {
    // In third person a shell of scale 1 is enlarged to 1.5 and thrown 1.5 times as hard, while
    // one of scale 4 is drawn at 4 * 0.65 = 2.6 and thrown as usual. In first person the scale
    // changes nothing.
    const ShellCase cases[] = {
        {false, 1.f, 1.f, 1.f},
        {false, 4.f, 1.f, 1.f},
        {true, 1.f, 1.5f, 1.5f},
        {true, 4.f, 0.65f, 1.f},
    };
    buildGun();
    gun->shellForce = 2.f;
    for (const ShellCase& c : cases) {
        cam->thirdPersonActive = c.thirdPerson;
        gun->shellScale = glm::vec3(c.scale);
        world.step(0.3);
        shoot();
        ASSERT_TRUE(gun->shell) << c.thirdPerson << " " << c.scale;
        eng::GameObject& shell = *gun->shell;
        // Holds because the four cases use the four shells of the pool once each. A fifth case
        // would get the first shell back with a count of 2.
        EXPECT_EQ(lastShell().flights, 1);
        EXPECT_NEAR(shell.transform().localScale().x, c.scale * c.drawnAt, 1e-5f) << c.thirdPerson << c.scale;
        world.stepFrames(3); // the impulse acts at the next physics step
        // The plain ejection: a direction of length 1 with the force of 2 gives 2, and the small
        // third-person shell then leaves at 2 * 1.5 = 3.
        const float pushed = glm::length(gun->shellEjectDirection) * gun->shellForce;
        EXPECT_NEAR(glm::length(shell.getComponent<eng::Rigidbody>()->velocity()), pushed * c.thrown, 1e-3f)
            << c.thirdPerson << " " << c.scale;
    }
}

TEST_F(WeaponEffectsTest, AShellLeavesWithTheWeaponsLinksAndItsPoolEntry) {
    buildGun();
    shoot();
    ASSERT_TRUE(gun->shell);
    const Casing& casing = lastShell();
    EXPECT_EQ(casing.WeaponBehaviorComponent.get(), gun);
    EXPECT_EQ(casing.gunObj.get(), gunObj);
    EXPECT_EQ(casing.playerObj.get(), player);
    EXPECT_EQ(casing.PlayerRigidbodyComponent.get(), body);
    EXPECT_EQ(casing.RigidbodyComponent.get(), gun->shell->getComponent<eng::Rigidbody>());
    // The pool entry set in `buildGun`, which the casing needs in order to go back to the right
    // place.
    EXPECT_EQ(casing.RBPoolIndex, 3);
    EXPECT_EQ(gun->shell->transform().parent(), &gunObj->transform()) << "the ejection point's parent";
    // The limit on spin is raised this far so that the shell's tumbling is not cut short by it.
    EXPECT_FLOAT_EQ(gun->shell->getComponent<eng::Rigidbody>()->maxAngularVelocity, 1000.f);
}

struct EjectCase {
    const char* what;
    bool zoomed;
    bool deadZone;
    bool zoomPoint;
    bool fromZoomPoint;
};

TEST_F(WeaponEffectsTest, AZoomedWeaponEjectsFromItsZoomPointUnlessTheZoomIsTheDeadZoneView) {
    // The zoom point is used only when the weapon is zoomed, the view is not the dead-zone one and
    // the point exists. The other three rows each break one of these conditions and fall back to
    // the normal point.
    const EjectCase cases[] = {
        {"hip", false, false, true, false},
        {"zoomed", true, false, true, true},
        {"dead-zone zoom", true, true, true, false},
        {"zoomed without a zoom point", true, false, false, false},
    };
    buildGun();
    for (const EjectCase& c : cases) {
        fps->zoomed = c.zoomed;
        look->dzAiming = c.deadZone;
        gun->shellEjectPositionZoom = c.zoomPoint ? ejectZoom : nullptr;
        world.step(0.3);
        shoot();
        EXPECT_EQ(gun->shellEjectPos.get(), c.fromZoomPoint ? ejectZoom : eject) << c.what;
    }
}

// ---------------------------------------------------------------- barrel smoke

// One particle a frame from 0.45 s after the shot for the 0.35 s of smoke: a second shot meanwhile starts
// no second smoke.
TEST_F(WeaponEffectsTest, BarrelSmokeRunsOnceAtATimeForItsWholeDurationAfterTheDelay) {
    // Semi-automatic, so each press gives exactly one shot and the delays can be counted from it.
    buildGun([](WeaponBehavior& w) { w.semiAuto = true; });
    shoot();
    EXPECT_TRUE(gun->barrelSmokeActive);
    world.step(0.2);
    shoot();
    world.step(0.2);
    // 0.4 s after the first shot, so still inside the delay although the second shot has been
    // fired.
    EXPECT_EQ(barrel->particleCount(), 0) << "the smoke waits 0.45 s";
    world.step(1.5);
    EXPECT_FALSE(gun->barrelSmokeActive);
    // 0.35 s at 60 frames a second gives 21 particles. A second smoke would bring about twice as
    // many.
    EXPECT_NEAR(barrel->particleCount(), 0.35f * 60.f, 1.5f);
}

// Hiding the weapon stops its smoke before the smoke could say it is over.
TEST_F(WeaponEffectsTest, BarrelSmokeComesBackAfterTheWeaponWasHiddenDuringIt) {
    buildGun([](WeaponBehavior& w) { w.semiAuto = true; });
    shoot();
    // At 0.5 s the smoke has just begun, 0.05 s past its delay, so hiding the gun now cuts it off
    // in the middle.
    world.step(0.5);
    gunObj->setActive(false);
    world.frame();
    gunObj->setActive(true);
    world.step(0.5);
    // Drops the particles of the interrupted smoke, so the count below belongs to the new shot
    // alone.
    barrel->clear();
    shoot();
    world.step(1.5);
    EXPECT_GT(barrel->particleCount(), 15);
}

TEST_F(WeaponEffectsTest, BarrelSmokeWaitsForTheRunOfShotsItNeeds) {
    buildGun([](WeaponBehavior& w) { w.barrelSmokeShots = 3; });
    input.hold("Fire", 0.1); // two shots
    world.step(0.12);
    EXPECT_FALSE(gun->barrelSmokeActive);
    // At a shot about every 0.097 s this hold fires at least three by itself, so the run is long
    // enough whether or not the first two still count.
    input.hold("Fire", 0.3);
    world.step(0.3);
    EXPECT_TRUE(gun->barrelSmokeActive);
}

// ---------------------------------------------------------------- the shipped weapon set

class ShippedWeaponEffects : public testing_support::WorldTest {
protected:
    // The scenes must be registered before a test can load one by name.
    ShippedWeaponEffects() { scenes::registerBuildScenes(world); }
};

TEST_F(ShippedWeaponEffects, EveryGunCarriesItsFlashLightSmokeAndShellPointsAndNothingElseDoes) {
    world.loadSceneNow(scenes::kCoverFireScene);
    const PlayerWeapons* inventory = world.findObjectOfType<PlayerWeapons>();
    ASSERT_NE(inventory, nullptr);
    int guns = 0;
    for (const eng::Ref<eng::GameObject>& obj : inventory->weaponOrder) {
        const WeaponBehavior& w = *obj->getComponent<WeaponBehavior>();
        // A gun is a weapon that neither swings, nor is thrown, nor sprays flame, nor launches a
        // pooled projectile.
        const bool gun =
            w.meleeSwingDelay == 0.f && !w.isGrenade && !w.isFlamer && w.projectilePoolIndex == 0;
        // Compared for equality, so the test fails for a gun without a flash and also for another
        // weapon that carries one.
        ASSERT_EQ(static_cast<bool>(w.muzzleFlash), gun) << w.name();
        if (!gun) {
            continue;
        }
        ++guns;
        EXPECT_EQ(w.muzzleFlash->name(), "Muzzle Flash");
        const eng::Renderer* flash = w.muzzleFlash->getComponent<eng::Renderer>();
        ASSERT_NE(flash, nullptr) << w.name();
        // The flash fades through this property, so a material without it could not show the fade.
        EXPECT_TRUE(flash->sharedMaterial()->hasColor(kTint)) << w.name();
        EXPECT_TRUE(w.MuzzleParticle && w.MuzzleParticle->getComponent<eng::ParticleSystem>()) << w.name();
        EXPECT_TRUE(w.muzzleLightObj && w.muzzleLightObj->getComponent<eng::Light>()) << w.name();
        EXPECT_TRUE(w.muzzleSmokeParticles && w.barrelSmokeParticles) << w.name();
        EXPECT_TRUE(w.shellEjectPosition && w.shellEjectPositionZoom && w.shellEjectPositionTP) << w.name();
        EXPECT_GT(w.tracerDist, 0.f) << w.name();
    }
    EXPECT_EQ(guns, 15) << "19 weapons but the knife, the grenade, the flamethrower and the crossbow";
}

} // namespace
