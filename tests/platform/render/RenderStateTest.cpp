/*
 * Checks the state that render components report, with no frame stepped: which camera counts as
 * main, whether sky and fog settings survive a scene load, when markers and outlines count as
 * shown, and what a damage indicator records for a hit. Each test builds objects in the fixture's
 * world, switches components or whole objects on and off, and reads the answer back.
 */
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/DamageIndicator.h"
#include "platform/render/OffscreenMarker.h"
#include "platform/render/Outline.h"
#include "platform/render/RenderSettings.h"
#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>

#include <cmath>

using testing_support::WorldTest;

namespace {

using RenderStateTest = WorldTest;

TEST_F(RenderStateTest, TheMainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    EXPECT_EQ(eng::Camera::main(world), nullptr);
    // Created first but never tagged, so being the oldest camera is not enough to become the main
    // one.
    auto& weapon = world.createObject("Weapon Camera").addComponent<eng::Camera>();
    eng::GameObject& a = world.createObject("Main A");
    a.setTag("MainCamera");
    auto& camA = a.addComponent<eng::Camera>();
    eng::GameObject& b = world.createObject("Main B");
    b.setTag("MainCamera");
    auto& camB = b.addComponent<eng::Camera>();

    EXPECT_EQ(eng::Camera::main(world), &camA);
    camA.setEnabled(false);
    EXPECT_EQ(eng::Camera::main(world), &camB);
    // This switches off the object, not the component. With camA still disabled no tagged camera
    // is left, and the untagged weapon camera must not step in.
    b.setActive(false);
    EXPECT_EQ(eng::Camera::main(world), nullptr);
    EXPECT_EQ(eng::Camera::allCameras(world), std::vector<eng::Camera*>{&weapon});
}

TEST_F(RenderStateTest, RenderSettingsAreOnePerWorldAndOutliveSceneLoads) {
    auto sky = eng::Material::create("Snow Sky", "Skybox/6 Sided");
    world.registerScene("Level", [](eng::World&) {});
    auto& rs = world.system<eng::RenderSettings>();
    rs.skybox = sky;
    rs.fog = true;
    rs.fogColor = {0.1f, 0.2f, 0.3f, 1.f};
    world.loadSceneNow("Level");
    // The settings are fetched again after the load, not read through rs, so a world that swapped
    // in a new instance would fail here.
    EXPECT_EQ(world.system<eng::RenderSettings>().skybox, sky);
    EXPECT_TRUE(world.system<eng::RenderSettings>().fog);
}

TEST_F(RenderStateTest, AMarkerTakesOneColourOnEveryPartAndShowsWhileEnabled) {
    auto& marker = world.createObject("NPC").addComponent<eng::OffscreenMarker>();
    const glm::vec4 red{1.f, 0.f, 0.f, 1.f};
    marker.setColor(red);
    EXPECT_EQ(marker.onScreenIconColor, red);
    EXPECT_EQ(marker.offScreenIconColor, red);
    EXPECT_EQ(marker.onScreenDistanceColor, red);
    EXPECT_EQ(marker.offScreenDistanceColor, red);
    EXPECT_TRUE(marker.isTargetShown());
    marker.setEnabled(false);
    EXPECT_FALSE(marker.isTargetShown());
}

TEST_F(RenderStateTest, AnOutlineShowsWhileEnabledWithItsColourAndWidth) {
    auto& outline = world.createObject("Task").addComponent<eng::Outline>();
    outline.outlineColor = {0.f, 1.f, 0.f, 1.f};
    outline.outlineWidth = 10.f;
    EXPECT_TRUE(outline.isShown());
    // The component itself stays enabled; an inactive object alone must hide the outline.
    outline.gameObject().setActive(false);
    EXPECT_FALSE(outline.isShown());
}

TEST_F(RenderStateTest, TheDamageIndicatorRecordsWhereEachHitCameFromAsSeenByTheTarget) {
    eng::GameObject& player = world.createObject("Player");
    auto& ind = world.createObject("Enemy").addComponent<eng::DamageIndicator>();
    struct Case {
        glm::vec3 attacker;
        float playerYaw;
        float angle;
    };
    // The angle is the attacker's bearing from +z towards +x, in degrees, less the player's yaw.
    // An attacker at x = 5 bears 90, so a yaw of 90 leaves 0.
    const Case cases[] = {
        {{5.f, 0.f, 0.f}, 0.f, 90.f},   // on the right
        {{-5.f, 0.f, 0.f}, 0.f, -90.f}, // on the left
        {{0.f, 0.f, 5.f}, 0.f, 0.f},    // ahead
        {{5.f, 0.f, 0.f}, 90.f, 0.f},   // ahead once the player has turned right
        {{0.f, 3.f, -5.f}, 0.f, 180.f}, // behind and above: the height does not turn the arrow
    };
    for (const Case& c : cases) {
        ind.transform().setPosition(c.attacker);
        player.transform().setEulerAngles({0.f, c.playerYaw, 0.f});
        ind.indicate(player);
        const auto* hit = ind.lastHit();
        ASSERT_NE(hit, nullptr);
        EXPECT_NEAR(std::abs(hit->angle), std::abs(c.angle), 1e-3) << c.attacker.x << "," << c.attacker.z;
        // 180 and -180 are the same direction and rounding may give either, so the sign is checked
        // only away from that seam.
        if (std::abs(c.angle) < 179.f) {
            EXPECT_NEAR(hit->angle, c.angle, 1e-3);
        }
        EXPECT_NEAR(glm::length(hit->direction), 1.f, 1e-5);
        EXPECT_EQ(hit->targetName, "Player");
        EXPECT_TRUE(hit->target);
    }
    EXPECT_EQ(ind.hits().size(), 5u);
    // With the five cases above this makes 105 hits, yet the list must stand at exactly kKept: it
    // is bounded however often the target is hit.
    for (int i = 0; i < 100; ++i) {
        ind.indicate(player);
    }
    EXPECT_EQ(ind.hits().size(), eng::DamageIndicator::kKept);
}

} // namespace
