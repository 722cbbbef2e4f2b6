// The intro shot: the environment's camera is live for the hold, then the player camera takes over and the
// finished event waits for the blend back; bad environment indexes change nothing; the damping presets; and
// the hand-over to the player's camera control, which also switches the fill meter's frame off.
#include "platform/render/CameraBrain.h"
#include "platform/render/VirtualCamera.h"
#include "platform/render/VirtualCameraEvents.h"
#include "platform/ui/Image.h"
#include "player/CameraControl.h"
#include "tests/flow/LevelFixture.h"
#include "tests/support/TestWorld.h"
#include "ui/EnvIntroCameraManager.h"
#include "ui/FillImageManager.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Fixture with an intro manager over a chosen number of environment cameras. Tests read camera
// priorities straight from the components and count finished events in `finished`, which shows
// both a missing call and a repeated one.
class IntroCamera : public testing_support::WorldTest {
protected:
    // The object stays inactive until cameras, player camera and listener are in place, so the
    // manager's start-up sees a complete set-up. With withPlayer false, playerCam is left unset
    // and `player` stays null, so such a test must not read it.
    void build(int cameras, bool withPlayer = true) {
        eng::GameObject& obj = world.createObject("Intro");
        obj.setActive(false);
        intro = &obj.addComponent<EnvIntroCameraManager>();
        for (int i = 0; i < cameras; ++i) {
            intro->environmentIntroCams.emplace_back(
                &world.createObject("Env Cam " + std::to_string(i), &obj).addComponent<eng::VirtualCamera>());
        }
        if (withPlayer) {
            player = &world.createObject("Player Cam").addComponent<eng::VirtualCamera>();
            intro->playerCam = player;
        }
        intro->onIntroSequenceFinished.addListener([this] { ++finished; });
        obj.setActive(true);
    }
    // Dereferences the list entry, so the index must be in range and the entry not null.
    int priority(int cam) const {
        return intro->environmentIntroCams[static_cast<std::size_t>(cam)]->priority;
    }
    eng::CameraBrain& brain() { return world.system<eng::CameraBrain>(); }

    EnvIntroCameraManager* intro = nullptr;
    eng::VirtualCamera* player = nullptr;
    int finished = 0;
};

// The steps bracket the hold: at 0.5 s the environment camera is still live, and at 2.6 s (0.5 +
// 2.1) the priorities have swapped, 30 for the player against 0 for camera 1. The finished event
// then needs the blend time on top.
TEST_F(IntroCamera, TheEnvironmentsCameraHoldsThenTheBlendBackToThePlayerFinishesTheIntroOnce) {
    build(3);
    EXPECT_EQ(player->bodyDamping, 4.f) << "created with no intro at game start";
    intro->PlayIntroForEnvironment(1);
    EXPECT_EQ(priority(0), 0);
    EXPECT_EQ(priority(1), 20);
    EXPECT_EQ(priority(2), 0);
    EXPECT_EQ(player->priority, 5);
    world.step(0.5);
    EXPECT_EQ(brain().activeCamera(), intro->environmentIntroCams[1].get());

    world.step(2.1);
    EXPECT_EQ(player->priority, 30);
    EXPECT_EQ(priority(1), 0);
    EXPECT_TRUE(intro->_waitingForEnvToPlayerBlend);
    EXPECT_EQ(finished, 0) << "the blend back is still running";
    // The blend length is read from the brain, so a changed default blend does not break the test;
    // the extra 0.1 s carries the clock past its end.
    world.step(brain().defaultBlend() + 0.1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(intro->_waitingForEnvToPlayerBlend);
    EXPECT_EQ(player->bodyDamping, 0.f);
    EXPECT_EQ(player->aimDamping, 0.f);
    // Three more seconds would expose an event that fires again after the blend is over.
    world.step(3.0);
    EXPECT_EQ(finished, 1);

    intro->SetLooseVCamDamping();
    EXPECT_EQ(player->bodyDamping, 2.3f);
    EXPECT_EQ(player->aimDamping, 2.3f);
}

// Only the notice that the blend into the player camera has ended, while the manager waits for it, ends the
// intro: a blend into another camera, or one before the hand-back, changes nothing.
TEST_F(IntroCamera, OnlyTheAwaitedBlendIntoThePlayerCameraFinishesTheIntro) {
    build(2);
    eng::Event<eng::VirtualCamera&>& blendFinished = intro->_playerEvents->blendFinished;
    blendFinished.raise(*player);
    EXPECT_EQ(finished, 0) << "no hand-back is awaited yet";
    EXPECT_EQ(player->bodyDamping, 4.f);

    intro->introHoldTime = 0.f;
    intro->PlayIntroForEnvironment(0);
    ASSERT_TRUE(intro->_waitingForEnvToPlayerBlend);
    blendFinished.raise(*intro->environmentIntroCams[1]);
    EXPECT_EQ(finished, 0) << "a blend into another camera";
    EXPECT_TRUE(intro->_waitingForEnvToPlayerBlend);
    blendFinished.raise(*player);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(player->bodyDamping, 0.f);
}

// No frame runs between the call and the checks, so a hold of 0 has to hand the view back inside
// PlayIntroForEnvironment itself. The wait for the blend still begins, as after a normal hold.
TEST_F(IntroCamera, WithNoHoldTheViewIsHandedBackAtOnce) {
    build(3);
    intro->introHoldTime = 0.f;
    intro->PlayIntroForEnvironment(2);
    EXPECT_EQ(player->priority, 30);
    EXPECT_EQ(priority(2), 0);
    EXPECT_TRUE(intro->_waitingForEnvToPlayerBlend);
}

// With three cameras, 3 is the first index past the end and -1 the first below the start. A
// priority of 10 afterwards means the call returned before touching a camera, since a valid call
// would have set 0, 20 or 5.
TEST_F(IntroCamera, BadIntroInputIsLoggedAndChangesNoPriority) {
    build(3);
    intro->PlayIntroForEnvironment(3);
    EXPECT_TRUE(log.contains("[EnvIntroCameraManager] Invalid envIndex: 3"));
    intro->PlayIntroForEnvironment(-1);
    EXPECT_TRUE(log.contains("[EnvIntroCameraManager] Invalid envIndex: -1"));
    // Index 0 is in range but its entry is now null, which has its own message. The loop below
    // starts at camera 1 because priority(0) would dereference that null.
    intro->environmentIntroCams[0] = nullptr;
    intro->PlayIntroForEnvironment(0);
    EXPECT_TRUE(log.contains("[EnvIntroCameraManager] Intro cam null hai index 0"));
    for (int cam : {1, 2}) {
        EXPECT_EQ(priority(cam), 10) << cam;
    }
    EXPECT_EQ(player->priority, 10);

    // An empty list is reported as empty, not as an invalid index 0, so the emptiness check has to
    // come before the range check.
    intro->environmentIntroCams.clear();
    intro->PlayIntroForEnvironment(0);
    EXPECT_TRUE(log.contains("[EnvIntroCameraManager] environmentIntroCams empty hai."));
}

TEST_F(IntroCamera, WithoutAPlayerCameraTheManagerSwitchesItselfOff) {
    build(1, false);
    EXPECT_FALSE(intro->enabled());
}

// In a level whose intro hands the view over: the crosshair comes on and the fill meter's frame image goes
// off when the hold ends.
class IntroHandOver : public flow_test::LevelTest {};

// The two steps, 2.4 s and then 0.2 s, bracket the end of the hold: nothing has changed before it,
// and both switches have happened by 2.6 s. The frame is checked through the image's enabled(),
// not through its object's active state.
TEST_F(IntroHandOver, TheEndOfTheHoldRunsThePlayerCameraControlsHandOver) {
    startLevel();
    CameraControl& cam = *gs().PlayerScr->CameraControlComponent;
    eng::GameObject& crosshair = world.createObject("Crosshair");
    crosshair.setActive(false);
    cam.crosshair = &crosshair;
    eng::GameObject& meterObj = world.createObject("Meter");
    meterObj.setActive(false);
    auto& meter = meterObj.addComponent<FillImageManager>();
    meter.fillImageParent = &world.createObject("Frame", &meterObj).addComponent<eng::Image>();
    meterObj.setActive(true);

    EnvIntroCameraManager& intro = *gs().envIntroCameraManager;
    intro.NoIntroCameraAtGameStart = false;
    intro.PlayIntroForEnvironment(0);
    world.step(2.4);
    EXPECT_FALSE(crosshair.activeSelf());
    EXPECT_TRUE(meter.fillImageParent->enabled());
    world.step(0.2);
    EXPECT_TRUE(crosshair.activeSelf());
    EXPECT_FALSE(meter.fillImageParent->enabled());
}

} // namespace
