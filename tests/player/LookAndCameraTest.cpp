/*
 * Runs the player rig under scripted input and checks the path from the look to the view: input
 * times sensitivity becomes yaw and pitch, yaw turns the body, pitch tilts the camera, and the
 * camera follows the player's eye with the weapon root beside it. LookTest builds and settles the
 * rig before each test; the test of the camera's links skips that, as it must see the time before
 * the first frame. Several tests write component fields directly to watch one behaviour alone, and
 * several easing effects are checked both under way and at rest.
 */
#include "flow/GameStat.h"
#include "flow/PrefKeys.h"
#include "hideseek/MonsterTransformManager.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/math/Mathf.h"
#include "platform/store/KeyValueStore.h"
#include "tests/player/PlayerRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

// Each test starts from a rig that has already run, so start-up work does not mix with the input
// under test.
class LookTest : public PlayerTest {
protected:
    void SetUp() override {
        buildPlayer();
        settle();
    }
    // The camera's forward in world space, which carries the body's yaw and the camera's own pitch
    // together.
    glm::vec3 viewForward() const { return camera->transform().forward(); }
};

TEST_F(LookTest, SensitivityComesFromTheSavedSettingAndTheCursorIsHidden) {
    struct Case {
        std::optional<float> saved;
        float expected;
    };
    // Nothing saved, zero or negative: the look's default. Any other value stands, the slider's range or not.
    const Case cases[] = {{std::nullopt, 4.f}, {1.5f, 1.5f}, {0.2f, 0.2f},
                          {0.f, 4.f},          {-3.f, 4.f},  {100.f, 100.f}};
    for (const Case& c : cases) {
        // A new world for each case, so that no setting or component is left over from the one
        // before.
        eng::World w;
        // With nullopt the key is never written, which is a different case from a stored 0. The
        // value is stored before the look exists, so it is there whenever the look reads it.
        if (c.saved) {
            w.store().setFloat(keys::SensitivitySlider, *c.saved);
        }
        auto& l = w.createObject("Main Camera").addComponent<SmoothMouseLook>();
        w.frame();
        EXPECT_FLOAT_EQ(l.sensitivity, c.expected);
        EXPECT_FLOAT_EQ(l.sensitivityAmt, c.expected);
        EXPECT_FALSE(w.system<eng::Device>().cursorVisible());
    }
}

TEST_F(LookTest, LookInputTurnsTheBodyAndPitchesTheCameraBySensitivity) {
    look->sensitivity = 3.f;
    input.setAxis("Mouse X", 0.5f, 0.01); // shorter than a frame: one frame
    input.setAxis("Mouse Y", 0.25f, 0.01);
    world.frame();
    EXPECT_FLOAT_EQ(look->inputX, 1.5f);
    EXPECT_FLOAT_EQ(look->inputY, 0.75f);
    world.stepFrames(3);
    EXPECT_FLOAT_EQ(look->inputX, 1.5f) << "one frame of input turns once";

    // The body takes only the yaw; the camera takes both, positive pitch looking up.
    const glm::vec3 bodyForward = player->transform().forward();
    EXPECT_NEAR(eng::math::toEuler(player->transform().rotation()).y, 1.5f, 1e-3f);
    EXPECT_NEAR(bodyForward.y, 0.f, 1e-6f);
    EXPECT_GT(viewForward().y, 0.f);
    // The forward vector has length 1, so the arcsine of its height is the pitch.
    EXPECT_NEAR(std::asin(viewForward().y) * eng::math::Rad2Deg, 0.75f, 1e-3f);
}

// Other code turns the body after the look started (the spawn point's rotation comes a frame later):
// the look goes on from that yaw, also when the turn came while the game was paused.
TEST_F(LookTest, ABodyTurnedByOtherCodeKeepsItsYawPlusTheLookInput) {
    struct Case {
        float turnTo;
        float axisX;
        bool paused;
        float yaw;
    };
    // The expected yaw is turnTo plus axisX times 3: 90 + 1.5 is 91.5, 270 - 1.5 is 268.5, 10 - 3
    // is 7.
    const Case cases[] = {
        {90.f, 0.5f, false, 91.5f}, {90.f, 0.f, false, 90.f},    {270.f, -0.5f, false, 268.5f},
        {10.f, -1.f, false, 7.f},   {180.f, 0.5f, true, 181.5f},
    };
    look->sensitivity = 3.f;
    for (const Case& c : cases) {
        if (c.paused) {
            world.time().setTimeScale(0.f);
        }
        player->transform().setPositionAndRotation(pos(), eng::math::angleAxis(c.turnTo, eng::math::up()));
        // Gives the look two frames to meet the new rotation before any input comes; in the paused
        // case both pass at time scale 0.
        world.stepFrames(2);
        // Time must run again before the axis is set, since a paused look ignores input.
        world.time().setTimeScale(1.f);
        input.setAxis("Mouse X", c.axisX, 0.01);
        world.stepFrames(3);
        const std::string what = "turned to " + std::to_string(c.turnTo);
        EXPECT_NEAR(look->inputX, c.yaw, 1e-3f) << what;
        // The engine may give the same direction as another angle, such as -91.5 for 268.5, so the
        // difference is measured around the circle.
        EXPECT_NEAR(eng::math::deltaAngle(c.yaw, player->transform().eulerAngles().y), 0.f, 1e-3f) << what;
        const glm::vec3 f = viewForward();
        // Yaw 0 looks along +z and grows towards +x, hence x before z. The result lies in
        // -180..180, which again calls for deltaAngle.
        EXPECT_NEAR(eng::math::deltaAngle(c.yaw, std::atan2(f.x, f.z) * eng::math::Rad2Deg), 0.f, 1e-3f)
            << what << ": the camera faces the same way";
    }
}

// At sensitivity 4 a full axis turns 4 degrees a frame, so the swing from 85 down to -85 takes 43
// frames; the second of input has to be long enough for that. Yaw has no limit but is kept within
// one turn: 359 + 0.5 * 4 is 361, which becomes 1.
TEST_F(LookTest, PitchStopsAtItsLimitsAndYawWrapsAround) {
    struct Case {
        float axisX, axisY;
        float pitch;
    };
    const Case cases[] = {{0.f, 1.f, 85.f}, {0.f, -1.f, -85.f}};
    look->sensitivity = 4.f;
    for (const Case& c : cases) {
        input.setAxis("Mouse Y", c.axisY, 1.0);
        world.step(1.0);
        EXPECT_FLOAT_EQ(look->inputY, c.pitch);
    }
    look->inputX = 359.f;
    input.setAxis("Mouse X", 0.5f, 0.01);
    world.frame();
    EXPECT_FLOAT_EQ(look->inputX, 1.f);
}

TEST_F(LookTest, APausedGameDoesNotTurn) {
    world.time().setTimeScale(0.f);
    input.setAxis("Mouse X", 1.f, 0.1);
    world.step(0.1);
    EXPECT_EQ(look->inputX, 0.f);
}

// recoilX and recoilY hold the kick still to be turned. Each frame moves a part of it into the
// look angles, so the whole kick arrives and the store drains to zero.
TEST_F(LookTest, TheKickIsTurnedOverAFewFramesAndUsedUp) {
    look->recoilY = 4.f;
    look->recoilX = -2.f;
    world.frame();
    EXPECT_GT(look->inputY, 0.f);
    EXPECT_LT(look->inputY, 4.f) << "not all at once";
    world.step(1.0);
    EXPECT_NEAR(look->inputY, 4.f, 1e-3f);
    // A yaw of -2 may be kept as 358, and deltaAngle reads both as -2.
    EXPECT_NEAR(eng::math::deltaAngle(0.f, look->inputX), -2.f, 1e-3f);
    EXPECT_NEAR(look->recoilY, 0.f, 1e-3f);
}

// Zooming while dead zone aiming is on sets the pivot's own flag; switching the aiming off must
// leave neither flag set.
TEST_F(LookTest, TheDeadZoneButtonTogglesDeadZoneAiming) {
    input.press("Toggle Deadzone Aiming");
    world.stepFrames(2);
    EXPECT_TRUE(look->dzAiming);
    input.hold("Zoom", 0.1);
    world.frame();
    EXPECT_TRUE(pivot->deadzoneZooming);
    input.press("Toggle Deadzone Aiming");
    world.step(0.2);
    EXPECT_FALSE(look->dzAiming);
    EXPECT_FALSE(pivot->deadzoneZooming);
}

// Uses the settled rig of LookTest.
class CameraTest : public LookTest {};

// Derives from PlayerTest directly, because LookTest's SetUp would already have run frames.
class CameraLinks : public PlayerTest {};

// The weapons ask the camera for the player before their own first frame.
TEST_F(CameraLinks, ThePlayerIsKnownAsSoonAsTheCameraExistsAndTheWeaponRootByTheFirstFrame) {
    buildPlayer();
    // Checked before any frame is stepped; an earlier frame would hide a link that is made too
    // late.
    EXPECT_EQ(cam->playerObj.get(), player);
    world.frame();
    EXPECT_EQ(cam->weaponObj.get(), weapons);
}

// Forward is held for the whole step, so the camera is measured against a player who has been
// walking up to that point and must not trail behind the eye. The weapon root is measured only
// after a rest, and more loosely, because the bob moves it.
TEST_F(CameraTest, TheCameraSitsAtTheEyeAndTheWeaponRootWithIt) {
    input.hold("Forward", 0.5);
    world.step(0.5);
    const glm::vec3 eye = pos() + glm::vec3(0.f, walker->standingCamHeight, 0.f);
    EXPECT_NEAR(glm::distance(camera->transform().position(), eye), 0.f, 1e-3f);
    EXPECT_EQ(cam->playerObj.get(), player);
    EXPECT_EQ(cam->weaponObj.get(), weapons);
    world.step(0.5); // the bob dies away once the player stands
    EXPECT_NEAR(glm::distance(weapons->transform().position(), camera->transform().position()), 0.f, 0.02f);
}

TEST_F(CameraTest, ThirdPersonPullsTheCameraBackUntilAWall) {
    input.press("Toggle Camera");
    world.step(1.0);
    EXPECT_TRUE(cam->thirdPersonActive);
    // zoomDistance is the distance asked for, and currentDistance the one the camera has reached.
    EXPECT_EQ(cam->zoomDistance, cam->thirdPersonDistance);
    EXPECT_NEAR(cam->currentDistance, cam->thirdPersonDistance, 1e-4f);
    const glm::vec3 eye = walker->eyePosition();
    EXPECT_NEAR(glm::distance(camera->transform().position(), eye), cam->thirdPersonDistance, 1e-3f);
    EXPECT_LT(camera->transform().position().z, eye.z) << "behind the player";

    // The player faces +z, so the wall stands behind. Its centre is 1.5 back and it is 0.2 thick,
    // which puts the near face at 1.4; the camera must stop wallMargin short of that.
    box("Wall", pos() + glm::vec3(0.f, 1.f, -1.5f), {4.f, 4.f, 0.2f});
    world.step(0.2);
    EXPECT_NEAR(cam->currentDistance, 1.4f - cam->wallMargin, 0.02f);

    input.press("Toggle Camera");
    world.step(1.0);
    EXPECT_FALSE(cam->thirdPersonActive);
    EXPECT_EQ(cam->zoomDistance, 0.f);
    // Exactly zero, although the wall still stands: first person leaves no remainder of the
    // pull-back.
    EXPECT_EQ(cam->currentDistance, 0.f);
}

// One unit of wheel moves the camera by 0.5, and a positive value brings it closer. The cases
// build on each other: 2.5 goes to 2, then -0.5 gives 2.25, then a long scroll each way stops at 1
// and at 4.
TEST_F(CameraTest, TheScrollWheelSetsTheThirdPersonDistanceWithinItsLimits) {
    input.setAxis("Mouse Scroll Wheel", 1.f, 0.01);
    world.frame();
    EXPECT_EQ(cam->thirdPersonDistance, 2.5f) << "first person ignores the wheel";
    input.press("Toggle Camera");
    world.stepFrames(2);
    struct Case {
        float wheel;
        double seconds;
        float distance;
    };
    const Case cases[] = {{1.f, 0.01, 2.f}, {-0.5f, 0.01, 2.25f}, {1.f, 1.0, 1.f}, {-1.f, 1.0, 4.f}};
    for (const Case& c : cases) {
        input.setAxis("Mouse Scroll Wheel", c.wheel, c.seconds);
        // The extra 0.02 runs past the end of the wheel input, so none of it reaches the next
        // case.
        world.step(c.seconds + 0.02);
        EXPECT_FLOAT_EQ(cam->thirdPersonDistance, c.distance) << c.wheel << " for " << c.seconds;
    }
}

TEST_F(CameraTest, TheViewToggleWaitsWhileTheCameraIsTurnedByAScript) {
    // Set by hand in place of the script, and left set, so the press must have no effect in either
    // frame.
    cam->rotating = true;
    input.press("Toggle Camera");
    world.stepFrames(2);
    EXPECT_FALSE(cam->thirdPersonActive);
}

TEST_F(CameraTest, TheEndOfTheIntroShowsTheHudAndTheWeaponCameraAfterAFifthOfASecond) {
    // Makes an object that starts inactive, so a later active state can only come from the code
    // under test.
    auto hidden = [&](const char* name) {
        eng::GameObject& obj = world.createObject(name);
        obj.setActive(false);
        return &obj;
    };
    cam->crosshair = hidden("Crosshair");
    // The empty entry checks that a gap in the list is skipped and does not stop the others from
    // being shown.
    cam->gameplayPlayerUi = {hidden("Health"), hidden("Ammo"), nullptr};
    cam->WeaponCamera = hidden("Weapon Camera");
    cam->useStartingEnvViewCameraDelay = true;

    EXPECT_TRUE(cam->callMethod("TurnOffGrandViewCamera"));
    EXPECT_TRUE(cam->crosshair->activeSelf());
    EXPECT_TRUE(cam->gameplayPlayerUi[0]->activeSelf());
    EXPECT_TRUE(cam->gameplayPlayerUi[1]->activeSelf());
    EXPECT_FALSE(cam->useStartingEnvViewCameraDelay);
    // The HUD comes at once but the weapon camera waits: still hidden at 0.18 s, shown by 0.23 s.
    world.step(0.18);
    EXPECT_FALSE(cam->WeaponCamera->activeSelf());
    world.step(0.05);
    EXPECT_TRUE(cam->WeaponCamera->activeSelf());
}

// With the level flow: the loaded environment's view camera goes, the pause panel's holder and the HUD come,
// and the monsters' cutscene bodies are put away.
TEST_F(CameraTest, TheEndOfTheIntroHidesTheLoadedEnvironmentsViewCamera) {
    eng::GameObject& scripts = world.createObject("Scripts");
    scripts.setActive(false);
    GameStat& level = scripts.addComponent<GameStat>();
    // instance is static and so shared beyond this world. The camera gets no direct link to this
    // level object here.
    GameStat::instance = &level;
    auto& roles = scripts.addComponent<MonsterTransformManager>();
    level.monsterTransformManager = &roles;
    MonsterData m;
    m.cutsceneBody = &world.createObject("Cutscene Monster");
    // The list keeps a copy of m, but the copied pointer still leads to the same body, which is
    // checked at the end.
    roles.monsterList.push_back(m);
    eng::GameObject& holder = world.createObject("Pause Holder");
    holder.setActive(false);
    // The panel is a child of the inactive holder, and it is the holder that has to be switched
    // on.
    level.PausePanel = &world.createObject("Pause Panel", &holder);
    cam->OutDoor_City_ViewCamera = &world.createObject("View 1");
    cam->Tenvik_Env_ViewCamera = &world.createObject("View 2");
    cam->School_Env_ViewCamera = &world.createObject("View 3");
    // The loaded scene's name picks which view camera goes. With Env2ndScene that is the second
    // one, and the other two must stay active.
    level.currentAdditiveSceneLoadedName = level.Env2ndScene;

    EXPECT_TRUE(cam->callMethod("TurnOffGrandViewCamera"));
    EXPECT_TRUE(cam->OutDoor_City_ViewCamera->activeSelf());
    EXPECT_FALSE(cam->Tenvik_Env_ViewCamera->activeSelf());
    EXPECT_TRUE(cam->School_Env_ViewCamera->activeSelf());
    EXPECT_TRUE(holder.activeSelf());
    EXPECT_FALSE(roles.monsterList[0].cutsceneBody->activeSelf());
}

TEST_F(CameraTest, TheWalkBobSwingsWhileWalkingAndFadesWhenStill) {
    input.hold("Forward", 1.0);
    float widest = 0.f;
    // The bob swings through zero, so a single sample could miss it; the widest swing over many
    // frames is compared with half the full angle.
    for (int i = 0; i < 60; ++i) {
        world.frame();
        widest = std::max(widest, std::abs(anims->weapAngleAnim.z));
    }
    EXPECT_GT(widest, 0.5f * anims->weapBobAngle);
    world.step(1.0);
    // Exact zero, so the fade has to finish and not merely come close.
    EXPECT_EQ(anims->weapAngleAnim, glm::vec3(0.f));
    EXPECT_EQ(anims->camAngleAnim, glm::vec3(0.f));
}

// Turning right pushes the weapon's sway to the negative side. The input runs as long as the first
// step, so the sway is read while the turn is still fresh, and again after 1.5 s without input.
TEST_F(CameraTest, TurningSwaysTheWeaponAgainstTheTurnAndItSettles) {
    input.setAxis("Mouse X", 1.f, 0.2);
    world.step(0.2);
    EXPECT_LT(sights->side, 0.f);
    EXPECT_LT(pivot->animOffsetTarg.y, 0.f);
    EXPECT_GT(pivot->animOffsetTarg.z, 0.f);
    world.step(1.5);
    EXPECT_NEAR(sights->side, 0.f, 1e-3f);
    EXPECT_NEAR(pivot->animOffsetTarg.y, 0.f, 1e-3f);
}

// Changing the default while the game runs must not jump the view: after 0.1 s it is still above
// 25, and by 0.6 s it has arrived.
TEST_F(CameraTest, TheFieldOfViewEasesToTheDefault) {
    sights->defaultFov = 25.f;
    world.step(0.1);
    EXPECT_GT(sights->currentFov, 25.f);
    world.step(0.5);
    EXPECT_FLOAT_EQ(sights->currentFov, 25.f);
}

} // namespace
