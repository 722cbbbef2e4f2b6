// The shipped level scene's weapons in process: what a swing of the hide-mode melee weapon reaches.
#include "combat/OruObjectPool.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Scenes.h"
#include "tests/combat/WeaponFixture.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

constexpr int kFps = 60;
constexpr int kNpcLayer = 13;

class GameplayWeapons : public testing_support::WorldTest {
protected:
    GameplayWeapons() { scenes::registerBuildScenes(world); }

    // The level in `role`, one second in: past the loadout and the weapon's readiness.
    void start(int role) {
        world.store().setInt("PREF_ROLE", role);
        world.loadSceneNow(scenes::kGameplayScene);
        world.stepFrames(kFps);
        inventory = world.findObjectOfType<PlayerWeapons>();
        ASSERT_NE(inventory, nullptr);
    }

    // A room NPC's body a metre in front of the main camera.
    weapon_test::Receiver& npcAhead() {
        const eng::Transform& cam = eng::Camera::main(world)->transform();
        eng::GameObject& npc = world.createObject("Room NPC");
        npc.setLayer(kNpcLayer);
        npc.transform().setPosition(cam.position() + cam.forward() * 1.f);
        npc.addComponent<eng::BoxCollider>().size = {0.6f, 0.6f, 0.6f};
        auto& receiver = npc.addComponent<weapon_test::Receiver>();
        receiver.kind = WeaponHitReceiver::Kind::RoomNpc;
        return receiver;
    }

    PlayerWeapons* inventory = nullptr;
};

TEST_F(GameplayWeapons, TheKnifeSwungAtANpcHurtsItInBothRoles) {
    for (int role : {0, 1}) {
        SCOPED_TRACE(role == 1 ? "Monster" : "Human");
        start(role);
        WeaponBehavior* knife = inventory->CurrentWeaponBehaviorComponent.get();
        ASSERT_NE(knife, nullptr);
        weapon_test::Receiver& npc = npcAhead();
        world.system<eng::Input>().press("Fire");
        world.stepFrames(kFps / 2);
        ASSERT_FALSE(npc.hits.empty()) << "the swing stops on the NPC's body";
        EXPECT_FLOAT_EQ(npc.hits.front().damage, static_cast<float>(knife->damage));
    }
}

// The level clock runs from the level's load, not from a weapon's first showing: a weapon first taken up ten
// seconds in comes up with its readiness wait and its cue, and reloads at once.
TEST_F(GameplayWeapons, AWeaponFirstTakenUpLateInTheLevelIsReadiedLikeAnyOther) {
    start(0);
    world.step(9.0);
    constexpr int kRifle = 7; // the battle rifle: nothing shows it before
    WeaponBehavior* rifle = inventory->behaviourAt(kRifle);
    ASSERT_NE(rifle, nullptr);
    ASSERT_FALSE(rifle->gameObject().activeSelf()) << "never shown before";
    inventory->PickupGunWork2(kRifle);
    world.stepFrames(kFps * 3 / 2);
    ASSERT_EQ(inventory->CurrentWeaponBehaviorComponent.get(), rifle);
    EXPECT_EQ(world.system<eng::AudioSystem>().countOf("Battle Rifle Ready"), 1u);
    EXPECT_GT(rifle->startTime, 10.f) << "its readiness wait starts when it comes up";

    rifle->bulletsLeft = 0;
    world.stepFrames(2);
    EXPECT_TRUE(rifle->isReloading) << "an empty magazine reloads at once";
}

} // namespace

TEST_F(GameplayWeapons, ThePoolKeepsItsCasingsOffThePlayersCapsule) {
    start(0);
    const auto* pool = world.findObjectOfType<OruObjectPool>();
    ASSERT_NE(pool, nullptr);
    EXPECT_NE(pool->FPSWalkerCapsule.get(), nullptr) << "the pool found the walker's capsule when it filled";
}

TEST_F(GameplayWeapons, TheFlamethrowerCarriesTheFlameItsBurstsShow) {
    start(0);
    const WeaponBehavior* flamer = inventory->weaponOrder[16]->getComponent<WeaponBehavior>();
    ASSERT_NE(flamer, nullptr);
    ASSERT_TRUE(flamer->isFlamer);
    ASSERT_TRUE(flamer->FirePrefab);
    EXPECT_FALSE(flamer->FirePrefab->activeSelf()) << "shown only by a burst";
    EXPECT_NE(flamer->FirePrefab->getComponent<eng::ParticleSystem>(), nullptr);
}
