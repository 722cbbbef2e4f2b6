// The held weapon's view: the model's roll, the smoothed weapon angles, the tint in shadow, the weapon light
// and the third-person model.
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/ui/EventSystem.h"
#include "scenes/Scenes.h"
#include "scenes/ShooterScenes.h"
#include "tests/player/WeaponFixture.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace {

using weapon_test::WeaponTest;

// Builds a gun by hand, writes its state, runs frames and reads back the angles, colours and
// lights that the held weapon shows. The shading and light fixtures call the base fixture's
// buildView with settings of their own, so the model and muzzle are there for them too. Angles and
// tint ease towards their targets, so they are checked after a set run time and within bounds. The
// last test loads a scene instead and works the flashlight through its HUD button.
constexpr float kBlock = 30.f;
constexpr float kBackstab = 20.f; // apart from the block roll, so the two are told apart

// A rifle with a model, its muzzle above and ahead of the model's centre, and a light on it.
class WeaponViewTest : public WeaponTest {
protected:
    // Null until buildView has run, as is the muzzle, so a test must build before it calls
    // modelRoll.
    eng::GameObject* model = nullptr;
    eng::GameObject* muzzle = nullptr;
    eng::MaterialPtr metal = eng::Material::create("Metal");

    // Everything is attached inside build's callback and tune runs last there, so a test can
    // override the settings given here.
    void buildView(const std::function<void(WeaponBehavior&)>& tune = {}) {
        build([&](WeaponBehavior& g) {
            model = &world.createObject("Model", &g.gameObject());
            model->transform().setLocalPosition({0.1f, -0.1f, 0.3f});
            model->addComponent<eng::MeshRenderer>().setSharedMaterial(metal);
            muzzle = &world.createObject("Muzzle", model);
            muzzle->transform().setLocalPosition({0.f, 0.05f, 0.4f});
            g.weaponMesh = model;
            g.muzzleFlash = muzzle;
            g.blockRoll = kBlock;
            g.backstabRoll = kBackstab;
            // The default is an empty std::function, and calling one throws
            // std::bad_function_call.
            if (tune) {
                tune(g);
            }
        });
    }

    float modelRoll() const { return model->transform().localEulerAngles().z; }

    // Frames with the last shot always just fired, when asked.
    void run(double seconds, bool firing = false) {
        for (double t = 0.0; t < seconds; t += kFrame) {
            if (firing) {
                // Rewritten before each frame, so the last shot stays fresh for the whole run;
                // written once, it would age while the frames go by.
                gun->shootStartTime = static_cast<float>(world.time().time());
            }
            world.frame();
        }
    }
};

TEST_F(WeaponViewTest, TheModelRollsForTheBlockAndTheBackstabButNotRightAfterAShot) {
    struct Case {
        const char* what;
        bool zoomIsBlock;
        bool zoomed;
        bool canBackstab;
        bool firing;
        float roll;
    };
    // Backstab wins over block (20, not 30), zooming counts as a block only with zoomIsBlock, and
    // a fresh shot brings either roll to 0. The two swinging rows repeat the first and third with
    // only the shot added.
    const Case cases[] = {
        {"block held", true, true, false, false, kBlock},
        {"block held, backstab possible", true, true, true, false, kBackstab},
        {"backstab possible", false, false, true, false, kBackstab},
        {"aiming a gun", false, true, false, false, 0.f},
        {"blocking weapon at rest", true, false, false, false, 0.f},
        {"block held, swinging", true, true, false, true, 0.f},
        {"backstab possible, swinging", false, false, true, true, 0.f},
    };
    buildView();
    for (const Case& c : cases) {
        gun->zoomIsBlock = c.zoomIsBlock;
        fps->zoomed = c.zoomed;
        fps->canBackstab = c.canBackstab;
        // One second is ten times the 0.1 s smoothing, so nothing of the previous case's roll is
        // left. weapRollAmt is the target and compares exactly; the model's own angle needs a
        // tolerance.
        run(1.0, c.firing);
        EXPECT_FLOAT_EQ(gun->weapRollAmt, c.roll) << c.what;
        EXPECT_NEAR(eng::math::deltaAngle(modelRoll(), c.roll), 0.f, 0.05f) << c.what;
    }
}

// Critically damped over 0.1 s: about 0.6 of the way after 0.1 s, there after half a second, and back the
// same way once the block ends.
TEST_F(WeaponViewTest, TheRollFollowsItsTargetSmoothedOverATenthOfASecond) {
    buildView([](WeaponBehavior& g) { g.zoomIsBlock = true; });
    fps->zoomed = true;
    run(0.1);
    // At 0.6 of the way the roll is about 0.6 x 30 = 18, between the bounds 15 and 21. On the way
    // back 0.4 is left, about 12, between 9 and 15.
    EXPECT_GT(gun->weapRollAmtSmoothed, 0.5f * kBlock);
    EXPECT_LT(gun->weapRollAmtSmoothed, 0.7f * kBlock);
    run(0.4);
    EXPECT_NEAR(gun->weapRollAmtSmoothed, kBlock, 0.3f);
    fps->zoomed = false;
    run(0.1);
    EXPECT_GT(gun->weapRollAmtSmoothed, 0.3f * kBlock);
    EXPECT_LT(gun->weapRollAmtSmoothed, 0.5f * kBlock);
    run(0.4);
    EXPECT_NEAR(modelRoll(), 0.f, 0.3f) << "back to the initial roll";
}

TEST_F(WeaponViewTest, AFullSidewaysInputLowersTheRollByTheStrafeRoll) {
    buildView();
    anims->weapBobAngle = 0.f; // the walk's own sway aside
    input.setAxis("Joystick Move X", 1.f);
    run(2.0);
    EXPECT_NEAR(gun->strafeSmoothed, 1.f, 1e-3f);
    // A settled input of 1 gives a rollRot of -0.5. With no block or backstab the target roll is
    // 0, so the model ends at -0.5.
    EXPECT_NEAR(gun->rollRot, -0.5f, 1e-3f);
    EXPECT_NEAR(eng::math::deltaAngle(modelRoll(), -0.5f), 0.f, 0.01f);
}

// The model turns about its own forward axis through the muzzle, which so stays where it was; without a
// muzzle it does not turn.
TEST_F(WeaponViewTest, TheRollPivotsOnTheMuzzle) {
    buildView([](WeaponBehavior& g) { g.zoomIsBlock = true; });
    const glm::vec3 before = muzzle->transform().position();
    fps->zoomed = true;
    run(1.0);
    EXPECT_NEAR(glm::distance(muzzle->transform().position(), before), 0.f, 1e-4f);
    // The muzzle check alone would pass for a model that never turned. The muzzle lies 0.05 off
    // the roll axis through the model's centre, so a 30 degree roll about the muzzle moves that
    // centre by 2 x 0.05 x sin 15 = 0.026, more than the 0.01 asked for.
    EXPECT_GT(
        glm::distance(model->transform().position(), gunObj->transform().transformPoint({0.1f, -0.1f, 0.3f})),
        0.01f);

    // Without the muzzle the model stays at the 30 it had reached although the target is 0 again,
    // and rollNeutralAngle holds the turn still to be made, 0 - 30 = -30.
    gun->muzzleFlash = eng::Ref<eng::GameObject>();
    fps->zoomed = false;
    run(1.0);
    EXPECT_NEAR(eng::math::deltaAngle(modelRoll(), kBlock), 0.f, 0.05f) << "no pivot, no turn";
    EXPECT_NEAR(gun->rollNeutralAngle, -kBlock, 0.05f);
}

// Each angle on a 0.14 s critically damped spring, along the shorter way round.
TEST_F(WeaponViewTest, TheWeaponAnglesFollowTheirTargetsTheShorterWayRound) {
    struct Case {
        float from;
        float to;
    };
    // The middle pairs cross the half turn: the short way from 170 to -170 is +20, not -340, and
    // the way back is -20.
    const Case cases[] = {{0.f, 40.f}, {170.f, -170.f}, {-170.f, 170.f}, {10.f, -30.f}};
    buildView();
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.from) + " -> " + std::to_string(c.to);
        gun->gunAngles = glm::vec3(c.from);
        gun->gunAngleVel = glm::vec3(0.f);
        gun->gunAnglesTarget = glm::vec3(c.to);
        const float arc = eng::math::deltaAngle(c.from, c.to);
        run(0.14);
        for (int axis = 0; axis < 3; ++axis) {
            // A fraction of the signed arc, so it is positive in both directions. From 170 to
            // -170, 0.6 of the arc of 20 is 182; an angle wrapped to -178 would give -17.4, so
            // gunAngles has to run on past 180 while it turns.
            const float done = (gun->gunAngles[axis] - c.from) / arc;
            EXPECT_GT(done, 0.5f) << what << " axis " << axis;
            EXPECT_LT(done, 0.7f) << what << " axis " << axis;
        }
        run(1.0);
        EXPECT_NEAR(eng::math::deltaAngle(gun->gunAngles.x, c.to), 0.f, 0.05f) << what;
        // Compared as rotations, because 190 and -170 are the same pose under different numbers.
        const glm::quat want = eng::math::fromEuler(glm::vec3(c.to));
        EXPECT_LT(eng::math::angle(gunObj->transform().localRotation(), want), 0.1f) << what;
    }
}

// The pivot's sway lag adds to the yaw the weapon turns to; pitch and roll keep their targets.
TEST_F(WeaponViewTest, ThePivotsSwayAddsToTheWeaponsYaw) {
    buildView();
    gun->gunAnglesTarget = {5.f, 10.f, 0.f};
    input.setAxis("Joystick Look X", 0.5f, 2.0);
    run(1.0);
    const float sway = pivot->animOffsetTarg.y;
    // With a sway close to 0 the yaw check below would pass on the target of 10 alone, so the test
    // stops here.
    ASSERT_GT(std::abs(sway), 0.5f);
    EXPECT_NEAR(gun->gunAngles.y, 10.f + sway, 0.1f);
    EXPECT_NEAR(gun->gunAngles.x, 5.f, 0.05f);
}

// ---------------------------------------------------------------- shading

class WeaponShadeTest : public WeaponViewTest {
protected:
    static constexpr glm::vec4 kShade{0.3f, 0.3f, 0.35f, 1.f};
    eng::GameObject* sun = nullptr;

    // The sun high above and ahead; `blocked` puts a roof between it and the camera.
    void buildShaded(bool manual, bool shadeOn, bool blocked) {
        sun = &world.createObject("Sun");
        sun->transform().setPosition({0.f, 50.f, 20.f});
        if (blocked) {
            // From near the origin the line to the sun reaches height 6 at about z = 20 x 6 / 50 =
            // 2.4, and a roof centred on z = 2 lies across it.
            box("Roof", {0.f, 6.f, 2.f}, {20.f, 0.5f, 20.f});
        }
        buildView([&](WeaponBehavior& g) {
            g.shadeWeapon = shadeOn;
            g.manualShadingMode = manual;
        });
        gun->sunLightObj = sun;
        gun->shadeColor = kShade;
    }
    glm::vec4 tint() const { return model->getComponent<eng::MeshRenderer>()->materials().front()->color(); }
};

struct ShadeCase {
    const char* what;
    bool shadeOn;
    bool manual;
    bool blocked;
    bool presetShaded;
    bool shaded;
};

class WeaponShadeCases : public WeaponShadeTest, public ::testing::WithParamInterface<ShadeCase> {};

TEST_P(WeaponShadeCases, ShadeFollowsTheSunTestUnlessSetByHandOrSwitchedOff) {
    const ShadeCase& c = GetParam();
    buildShaded(c.manual, c.shadeOn, c.blocked);
    gun->shaded = c.presetShaded;
    run(0.5);
    EXPECT_EQ(gun->shaded, c.shaded);
    EXPECT_EQ(gun->smoothedColor.r < 0.5f, c.shaded) << "the tint";
}

// No row can pass by leaving the preset alone where the sun decides: those two start from the
// opposite answer. The by-hand rows keep a preset that contradicts the roof, and the row without
// shading has to clear a preset of true.
INSTANTIATE_TEST_SUITE_P(Cases, WeaponShadeCases,
                         ::testing::Values(ShadeCase{"under the roof", true, false, true, false, true},
                                           ShadeCase{"in the open", true, false, false, true, false},
                                           ShadeCase{"by hand under the roof", true, true, true, false,
                                                     false},
                                           ShadeCase{"by hand in the open", true, true, false, true, true},
                                           ShadeCase{"no shading", false, false, true, true, false}));

TEST_F(WeaponShadeTest, ShadowDarkensTheModelWithinAFewTenthsAndTheOpenBringsItBack) {
    buildShaded(false, true, true);
    run(0.5);
    EXPECT_LT(tint().r, kShade.r + 0.1f);
    EXPECT_EQ(tint(), gun->smoothedColor);
    EXPECT_EQ(metal->color(), glm::vec4(0.f)) << "the scene's own material is not tinted";
    world.find("Roof")->setActive(false);
    // The second covers the wait of up to about 0.25 s until the next sun test finds the roof
    // gone, and then the fade; the tint cannot turn back before that test.
    run(1.0);
    EXPECT_GT(tint().r, 0.95f);
}

// At most four tests a second: the time of the last one moves in steps of at least 0.25 s.
TEST_F(WeaponShadeTest, TheSunIsTestedAtMostFourTimesASecond) {
    buildShaded(false, true, false);
    std::vector<float> tests;
    for (int i = 0; i < 120; ++i) {
        const float before = gun->lastUpdate;
        world.frame();
        if (gun->lastUpdate != before) {
            tests.push_back(gun->lastUpdate);
        }
    }
    ASSERT_GE(tests.size(), 7u);
    EXPECT_LE(tests.size(), 8u);
    for (std::size_t i = 1; i < tests.size(); ++i) {
        EXPECT_GE(tests[i] - tests[i - 1], 0.25f - 1e-4f);
        // A test runs on the first frame at which 0.25 s have passed, so a gap can be longer by up
        // to one frame. The 1e-4 takes up float rounding.
        EXPECT_LE(tests[i] - tests[i - 1], 0.25f + kFrame + 1e-4f);
    }
}

// ---------------------------------------------------------------- weapon light

class WeaponLightTest : public WeaponViewTest {
protected:
    eng::Light* spot = nullptr;
    eng::Light* glow = nullptr;
    eng::MeshRenderer* cone = nullptr;

    void buildLight(bool zoomSwitch, bool startOn = false) {
        buildView([&](WeaponBehavior& g) {
            spot = &world.createObject("Spot").addComponent<eng::Light>(); // moved to where it shines from
            // The glow and the cone are children of the model and move with it; the spot has no
            // parent and depends on the gun to place it.
            glow = &world.createObject("Glow", model).addComponent<eng::Light>();
            cone = &world.createObject("Cone", model).addComponent<eng::MeshRenderer>();
            g.useLight = true;
            g.lightOn = startOn;
            g.useZoomSwitch = zoomSwitch;
            g.spot = spot;
            g.point = glow;
            g.lightConeMesh = cone;
            g.lightBaseObj = model;
        });
    }
    // allOn and allOff are not opposites: with the parts in mixed states both are false, so a
    // switch that misses one part is caught.
    bool allOn() const { return spot->enabled() && glow->enabled() && cone->enabled(); }
    bool allOff() const { return !spot->enabled() && !glow->enabled() && !cone->enabled(); }
};

struct LightCase {
    const char* button;
    bool zoomSwitch;
    bool toggles;
};

class WeaponLightCases : public WeaponLightTest, public ::testing::WithParamInterface<LightCase> {};

TEST_P(WeaponLightCases, TheLightButtonClicksAndSwitchesAllThreePartsTheZoomOnlyWithTheZoomSwitch) {
    const LightCase& c = GetParam();
    buildLight(c.zoomSwitch);
    gun->InitializeWeapon();
    ASSERT_TRUE(allOff());
    const std::size_t clicks = plays("click");
    press(c.button);
    EXPECT_EQ(gun->lightOn, c.toggles);
    EXPECT_EQ(allOn(), c.toggles);
    EXPECT_EQ(plays("click"), clicks + (c.toggles ? 1u : 0u));
    if (c.toggles) {
        world.frame();
        press(c.button);
        EXPECT_TRUE(allOff()) << "a second press switches it off";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WeaponLightCases,
                         ::testing::Values(LightCase{"Toggle Flashlight", false, true},
                                           LightCase{"Toggle Flashlight", true, true},
                                           LightCase{"Zoom", false, false}, LightCase{"Zoom", true, true}));

TEST_F(WeaponLightTest, SelectingTheWeaponPutsTheLightInItsSavedState) {
    buildLight(false, true);
    // One part is put out by hand while lightOn stays true, so the light is whole again only if
    // InitializeWeapon applies the saved state to the parts themselves.
    spot->setEnabled(false);
    gun->InitializeWeapon();
    EXPECT_TRUE(allOn());
}

// In first person the beam starts at the camera and points along the light base (turned round on request);
// in third person it shines from behind the character's right shoulder.
TEST_F(WeaponLightTest, TheBeamFollowsTheCameraOrTheCharacter) {
    buildLight(false, true);
    world.frame();
    EXPECT_NEAR(glm::distance(spot->transform().position(), camera->transform().position()), 0.f, 1e-4f);
    EXPECT_LT(eng::math::angle(spot->transform().rotation(), model->transform().rotation()), 0.01f);

    gun->flipLightFacing = true;
    world.frame();
    // Multiplied on the right, the half turn is about the model's own up axis, so the beam points
    // backwards along the base whichever way the model faces.
    const glm::quat flipped = model->transform().rotation() * eng::math::angleAxis(180.f, {0.f, 1.f, 0.f});
    EXPECT_LT(eng::math::angle(spot->transform().rotation(), flipped), 0.01f);

    eng::GameObject& character = world.createObject("Character");
    character.transform().setPosition({2.f, 0.f, 3.f});
    gun->PlayerCharacterComponent = &character.addComponent<eng::Light>(); // any component of the body
    cam->thirdPersonActive = true;
    world.frame();
    // For the unturned character at (2, 0, 3) the light sits 0.5 to the right, 0.5 up and 1.2
    // behind: 2 + 0.5, 0 + 0.5 and 3 - 1.2.
    EXPECT_NEAR(glm::distance(spot->transform().position(), glm::vec3(2.5f, 0.5f, 1.8f)), 0.f, 1e-4f);
}

// ---------------------------------------------------------------- third person

TEST_F(WeaponViewTest, InThirdPersonTheModelShrinksAndAWeaponIsReadySooner) {
    buildView([](WeaponBehavior& g) { g.readyTime = 0.5f; });
    // Taken before the switch, since the return to first person has to restore this very scale.
    const glm::vec3 scale = model->transform().localScale();
    cam->thirdPersonActive = true;
    world.frame();
    EXPECT_TRUE(gun->thirdpersonState);
    EXPECT_EQ(model->transform().localScale(), glm::vec3(0.001f));
    EXPECT_FLOAT_EQ(gun->readyTimeAmt, 0.1f);
    cam->thirdPersonActive = false;
    world.frame();
    EXPECT_FALSE(gun->thirdpersonState);
    EXPECT_EQ(model->transform().localScale(), scale);
}

// ---------------------------------------------------------------- the shipped level

// The revolver, the cover-fire scene's gun, carries the flashlight; the HUD's button switches it.
class WeaponLightScene : public testing_support::WorldTest {};

TEST_F(WeaponLightScene, TheHudButtonSwitchesTheRevolversFlashlight) {
    scenes::registerBuildScenes(world);
    world.loadSceneNow(scenes::kCoverFireScene);
    world.step(2.5); // the controls answer 2 s after the load
    world.system<eng::Input>().press("Select Weapon 1");
    world.step(1.5);
    auto* inventory = world.findObjectOfType<PlayerWeapons>();
    ASSERT_NE(inventory, nullptr);
    WeaponBehavior* revolver = inventory->CurrentWeaponBehaviorComponent.get();
    ASSERT_NE(revolver, nullptr);
    ASSERT_EQ(revolver->weaponNumber, 1);
    ASSERT_TRUE(revolver->useLight);
    EXPECT_FALSE(revolver->spot->enabled());
    eng::GameObject* button = world.find("Flashlight Button");
    ASSERT_NE(button, nullptr);
    // The same press switches the light on and then off, and each time the flag, the spot, the
    // glow and the cone have to agree.
    for (bool on : {true, false}) {
        world.system<eng::EventSystem>().send(*button, eng::PointerEventKind::Down);
        world.stepFrames(2);
        EXPECT_EQ(revolver->lightOn, on);
        EXPECT_EQ(revolver->spot->enabled(), on);
        EXPECT_EQ(revolver->point->enabled(), on);
        EXPECT_EQ(revolver->lightConeMesh->enabled(), on);
    }
}

} // namespace
