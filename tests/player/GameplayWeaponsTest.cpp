// The shipped level scene's weapons in process: what a swing of the hide-mode melee weapon reaches.
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/store/KeyValueStore.h"
#include "player/ArrowObject.h"
#include "player/OruObjectPool.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "player/WeaponEffects.h"
#include "scenes/Scenes.h"
#include "tests/player/WeaponFixture.h"
#include "tests/support/TestWorld.h"

#include <glm/gtx/quaternion.hpp>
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

    // The first box tagged "Stone" in the level: a wall or a floor.
    const eng::Collider* stoneWall() const {
        for (const eng::GameObject* obj : world.findAllWithTag("Stone")) {
            if (const auto* box = obj->getComponent<eng::BoxCollider>()) {
                return box;
            }
        }
        return nullptr;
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

// A shot hole's random size change is a share of its size: every hole on the level's walls stays within a
// quarter of 8 cm.
TEST_F(GameplayWeapons, ShotHolesOnTheWallsKeepNearTheirSize) {
    start(0);
    auto* fx = world.findObjectOfType<WeaponEffects>();
    ASSERT_NE(fx, nullptr);
    const eng::Collider* wall = stoneWall();
    ASSERT_NE(wall, nullptr);
    // Straight down onto its top: a stone face either way.
    const eng::Bounds box = wall->bounds();
    const glm::vec3 from = (box.min + box.max) * 0.5f + glm::vec3(0.f, 10.f, 0.f);
    eng::RaycastHit hit;
    ASSERT_TRUE(world.system<eng::Physics>().raycast(from, {0.f, -1.f, 0.f}, 20.f, hit));
    ASSERT_EQ(hit.collider.get(), wall);
    for (int shot = 0; shot < 24; ++shot) {
        fx->BulletMarks(hit, false);
        const eng::GameObject* holder = fx->lastMark.get();
        ASSERT_NE(holder, nullptr);
        const eng::Transform& mark = *holder->transform().child(0);
        const auto* quad = mark.gameObject().getComponent<eng::MeshRenderer>();
        ASSERT_NE(quad, nullptr);
        const float width = mark.lossyScale().x * quad->localBounds.size.x;
        EXPECT_GE(width, 0.06f - 1e-4f) << "shot " << shot;
        EXPECT_LE(width, 0.10f + 1e-4f) << "shot " << shot;
    }
}

// The level's crossbow bolt, launched as the crossbow launches it, straight down onto a wall from heights a
// little apart: its look-ahead meets the wall whatever the frame it arrives in.
TEST_F(GameplayWeapons, CrossbowBoltsStickInTheWallTheyAreShotAt) {
    start(0);
    const WeaponBehavior* crossbow = inventory->weaponOrder[9]->getComponent<WeaponBehavior>();
    ASSERT_NE(crossbow, nullptr);
    auto* pool = world.findObjectOfType<OruObjectPool>();
    ASSERT_NE(pool, nullptr);
    const eng::Collider* wall = stoneWall();
    ASSERT_NE(wall, nullptr);
    const eng::Bounds box = wall->bounds();
    const glm::vec3 top{(box.min.x + box.max.x) * 0.5f, box.max.y, (box.min.z + box.max.z) * 0.5f};
    const glm::quat down = glm::rotation(glm::vec3(0.f, 0.f, 1.f), glm::vec3(0.f, -1.f, 0.f));
    for (int n = 0; n < 6; ++n) {
        const float height = 4.f + 0.37f * static_cast<float>(n);
        SCOPED_TRACE(height);
        eng::GameObject* bolt =
            pool->SpawnPooledObj(crossbow->projectilePoolIndex, top + glm::vec3(0.f, height, 0.f), down);
        ASSERT_NE(bolt, nullptr);
        auto* arrow = bolt->getComponent<ArrowObject>();
        ASSERT_NE(arrow, nullptr);
        arrow->InitializeProjectile();
        bolt->getComponent<eng::Rigidbody>()->addForce(glm::vec3(0.f, -1.f, 0.f) * crossbow->projectileForce,
                                                       eng::ForceMode::Impulse);
        world.step(1.0);
        EXPECT_TRUE(arrow->hit) << "stuck in the wall";
        EXPECT_NEAR(bolt->transform().position().y, top.y, 1.f);
    }
}
