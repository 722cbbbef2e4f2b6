// The cover-fire level's revolver in third person: its shot shows the body's flash, which fades as in first
// person, and the weapon light goes with the body.
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "scenes/Scenes.h"
#include "scenes/ShooterScenes.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Loads the cover-fire level in a world inside the test, switches the camera to third person and
// drives the player through the input system. The fixture leaves the current gun and the camera
// ready, and the tests then step frames, 60 to a second, and read the effects straight from the
// components.
constexpr int kFps = 60;

class ThirdPersonWeapon : public testing_support::WorldTest {
protected:
    void SetUp() override {
        scenes::registerBuildScenes(world);
        world.loadSceneNow(scenes::kCoverFireScene);
        world.stepFrames(3 * kFps); // past the loadout and the weapon's readiness
        auto* inventory = world.findObjectOfType<PlayerWeapons>();
        ASSERT_NE(inventory, nullptr);
        // Both pointers are borrowed from the loaded scene, and a failed ASSERT in SetUp keeps the
        // test body from running with a null one.
        gun = inventory->CurrentWeaponBehaviorComponent.get();
        ASSERT_NE(gun, nullptr);
        camera = world.findObjectOfType<CameraControl>();
        ASSERT_NE(camera, nullptr);
        camera->thirdPersonActive = true;
        // A further second lets the switch to third person take effect before a test looks at the
        // body.
        world.stepFrames(kFps);
    }

    WeaponBehavior* gun = nullptr;
    CameraControl* camera = nullptr;
};

TEST_F(ThirdPersonWeapon, TheBodysFlashShowsWithTheShotAndFades) {
    ASSERT_TRUE(gun->TPmuzzleRenderer);
    eng::Renderer& flash = *gun->TPmuzzleRenderer;
    const int loaded = gun->bulletsLeft;
    world.system<eng::Input>().press("Fire");
    world.stepFrames(2);
    ASSERT_EQ(gun->bulletsLeft, loaded - 1) << "the shot left";
    EXPECT_GT(gun->muzzleFlashColor.a, 0.2f);
    EXPECT_TRUE(flash.enabled());
    // Half a second, 30 frames, is enough for the alpha to fall from above 0.2 to exactly 0, which
    // also turns the renderer off.
    world.stepFrames(kFps / 2);
    EXPECT_EQ(gun->muzzleFlashColor.a, 0.f);
    EXPECT_FALSE(flash.enabled());
}

TEST_F(ThirdPersonWeapon, TheWeaponLightGoesWithTheBody) {
    ASSERT_TRUE(gun->useLight && gun->spot);
    ASSERT_TRUE(camera->PlayerCharacterComponent);
    const eng::Transform& body = camera->PlayerCharacterComponent->transform();
    const eng::Transform& light = gun->spot->transform();
    // Worked out anew at each call from the body's current pose: at the origin with forward
    // (0,0,1), up (0,1,0) and right (1,0,0) it gives (0.5, 0.5, -1.2).
    auto expected = [&] {
        return body.position() - 1.2f * body.forward() + 0.5f * body.up() + 0.5f * body.right();
    };
    EXPECT_LT(glm::distance(light.position(), expected()), 0.05f);
    const glm::vec3 before = light.position();
    world.system<eng::Input>().setAxis("Joystick Move X", 1.f, 1.0);
    world.stepFrames(kFps);
    // Without this, a body that never moved would pass the last check too.
    EXPECT_GT(glm::distance(light.position(), before), 0.5f) << "the body walked";
    EXPECT_LT(glm::distance(light.position(), expected()), 0.1f);
}

} // namespace
