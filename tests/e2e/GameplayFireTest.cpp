// The level scene's weapons in-process: the Human role holds the melee weapon after the level start's
// loadout and each press of Fire swings it once, the gameplay road's presses swing it, and the set-up the
// weapons read from the scene: the weapon root's three sources, the ammunition labels, the hit-point marker
// and the grenade thrown from the HUD's button.
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputPlayer.h"
#include "platform/input/InputScript.h"
#include "platform/math/Random.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/AmmoText.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "scenes/Scenes.h"
#include "tests/e2e/RunnerProcess.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kFps = 60;
constexpr int kMelee = 18;
constexpr int kGrenade = 12;
constexpr int kHuman = 0;

std::string warningsIn(const eng::LogCapture& capture) {
    std::string out;
    for (const auto& l : capture.lines()) {
        out += l.level != eng::LogLevel::Info ? l.text + "\n" : "";
    }
    return out;
}

class GameplayFire : public testing_support::WorldTest {
protected:
    GameplayFire() { scenes::registerBuildScenes(world); }

    // The level in the Human role, one second in: past the loadout and the weapon's readiness.
    void startAsHuman() {
        world.store().setInt("PREF_ROLE", kHuman);
        world.loadSceneNow(scenes::kGameplayScene);
        world.stepFrames(kFps);
        inventory = world.findObjectOfType<PlayerWeapons>();
        ASSERT_NE(inventory, nullptr);
    }
    WeaponBehavior* held() const { return inventory->CurrentWeaponBehaviorComponent.get(); }
    std::size_t swings() { return world.system<eng::AudioSystem>().countOf("Knife Fire"); }

    PlayerWeapons* inventory = nullptr;
};

TEST_F(GameplayFire, AsHumanTheMeleeWeaponIsInHandAndEachPressSwingsItOnce) {
    startAsHuman();
    ASSERT_NE(held(), nullptr);
    EXPECT_EQ(inventory->currentWeapon, kMelee);
    EXPECT_EQ(held(), inventory->behaviourAt(kMelee));
    EXPECT_TRUE(held()->gameObject().activeSelf());
    EXPECT_TRUE(held()->haveWeapon);
    EXPECT_FALSE(world.find("FPS Player")->getComponent<FPSRigidBodyWalker>()->hideWeapon)
        << "the knife is up, not lowered for want of ammunition";
    EXPECT_EQ(swings(), 0u);

    WeaponBehavior& knife = *held();
    const int magazine = knife.bulletsLeft;
    bool side = knife.swingSide;
    for (int press = 1; press <= 3; ++press) {
        const double at = world.time().time();
        world.system<eng::Input>().press("Fire");
        world.stepFrames(kFps / 2);
        EXPECT_EQ(swings(), static_cast<std::size_t>(press)) << "press " << press;
        EXPECT_NEAR(knife.lastFireTime, at, 1.5 / kFps) << "press " << press;
        EXPECT_NE(knife.swingSide, side) << "press " << press << ": the swings alternate sides";
        side = knife.swingSide;
    }
    EXPECT_EQ(knife.bulletsLeft, magazine) << "swings spend nothing";

    // Semi-automatic: a held trigger swings once.
    world.system<eng::Input>().hold("Fire", 1.5);
    world.stepFrames(2 * kFps);
    EXPECT_EQ(swings(), 4u);
    EXPECT_EQ(warningsIn(log), "");
}

// The road in-process: its three presses after the walk swing the knife three times, without a warning.
class GameplayFireRoad : public GameplayFire, public ::testing::WithParamInterface<unsigned> {};

TEST_P(GameplayFireRoad, TheGameplayRoadSwingsTheMeleeWeaponThreeTimes) {
    world.random().seed(GetParam());
    world.store().setInt("PREF_ROLE", kHuman);
    world.loadSceneNow(scenes::kGameplayScene);
    eng::InputScript script;
    ASSERT_TRUE(script.load(e2e::sourceRoot() / "scenes" / "roads" / "gameplay.txt")) << script.error();
    eng::InputPlayer road(world, std::move(script));
    for (int frame = 0; frame < 9 * kFps; ++frame) {
        road.feed();
        world.frame();
        if (frame == 5 * kFps) {
            EXPECT_EQ(swings(), 0u) << "no swing during the walk";
        }
    }
    EXPECT_EQ(road.left(), 0u);
    EXPECT_EQ(swings(), 3u);
    EXPECT_EQ(warningsIn(log), "");
}

INSTANTIATE_TEST_SUITE_P(Seeds, GameplayFireRoad, e2e::roadSeeds());

// What every weapon reads from the scene: the root's sources in the order fire, other effects, second
// automatic fire; the two ammunition labels with their texts; the marker found by its tag.
TEST_F(GameplayFire, TheWeaponsFindTheirSourcesLabelsAndHitMarker) {
    startAsHuman();
    WeaponBehavior& knife = *held();
    const auto sources = inventory->gameObject().getComponents<eng::AudioSource>();
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_EQ(knife.firefx.get(), sources[0]);
    EXPECT_EQ(knife.autoFireAsource1.get(), sources[0]);
    EXPECT_EQ(knife.otherfx.get(), sources[1]);
    EXPECT_EQ(knife.autoFireAsource2.get(), sources[2]);

    const FPSPlayer& body = *world.findObjectOfType<FPSPlayer>();
    for (const eng::Ref<eng::GameObject>& obj : {body.ammoUiObj, body.ammoUiObjShadow}) {
        ASSERT_TRUE(obj);
        const auto* label = obj->getComponent<AmmoText>();
        const auto* text = obj->getComponent<eng::Text>();
        ASSERT_TRUE(label && text) << obj->name();
        EXPECT_EQ(label->ammoGui, knife.bulletsLeft) << obj->name();
        EXPECT_EQ(text->text, label->shownText()) << obj->name();
    }
    EXPECT_TRUE(knife.AmmoText1 && knife.AmmoText2);

    ASSERT_TRUE(knife.BulletHitPoint);
    EXPECT_EQ(knife.BulletHitPoint->tag(), "BulletHitPoint");
}

// The grenade fires from its stock on the HUD's throw button: a press takes one grenade and arms the
// release for a second, then the button goes away. It is thrown from no magazine; its bodies come from the
// level pool's grenade entry (entry 0 is the impact sound emitters).
TEST_F(GameplayFire, TheGrenadeButtonTakesOneFromTheStockAndArmsTheRelease) {
    startAsHuman();
    WeaponBehavior& grenade = *inventory->behaviourAt(kGrenade);
    EXPECT_TRUE(grenade.isGrenade);
    EXPECT_FALSE(grenade.doReload);
    EXPECT_FALSE(grenade.fireOnRelease);
    EXPECT_GT(grenade.projectilePoolIndex, 0);

    world.store().setInt("Total_Grenades", 2);
    grenade.gameObject().setActive(true);
    ASSERT_TRUE(grenade.FireButton);
    auto* throwIt = grenade.FireButton->getComponent<eng::Button>();
    ASSERT_NE(throwIt, nullptr);
    EXPECT_EQ(grenade.ammo, 2) << "the stock fills the thrower";
    ASSERT_TRUE(throwIt->click());
    EXPECT_TRUE(grenade.fireOnRelease);
    EXPECT_FALSE(throwIt->click()) << "one throw per arming";
    world.step(1.1);
    EXPECT_FALSE(grenade.fireOnRelease);
    EXPECT_FALSE(grenade.FireButton->activeSelf());
    EXPECT_EQ(world.store().getInt("Total_Grenades", 0), 2) << "nothing was thrown";
    EXPECT_EQ(grenade.ammo, 2);
}

} // namespace
