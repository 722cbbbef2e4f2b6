// The flame ray: an enemy in the flame burns once and counts once; a burned fighter falls.
#include "platform/anim/Animator.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/OffscreenMarker.h"
#include "platform/ui/Button.h"
#include "scenes/Scenes.h"
#include "shooter/DestroyAfterSomeTime2.h"
#include "tests/shooter/EnemyFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr float kChestHeight = 1.2f;

class FlameRayTest : public EnemyTest {
protected:
    FlameRayTest() {
        camera = &world.createObject("Main Camera");
        aimFrom(0.f);
        // Driven here frame by frame; the weapon's own start needs the whole player.
        eng::GameObject& obj = world.createObject("Flamethrower");
        obj.setActive(false);
        flame = &obj.addComponent<WeaponBehavior>();
        flame->mainCamTransform = camera;
        flame->damageAmt = 10.f;
    }

    // Looks along +z from chest height at `x`.
    void aimFrom(float x) { camera->transform().setPosition({x, kChestHeight, 0.f}); }

    CharacterDamage& burnable(float x, float hitPoints = 1000.f, bool fighter = false) {
        CharacterDamage& npc = enemy({x, 0.f, 5.f}, hitPoints);
        npc.getComponent<AI>()->isfighterEnemy = fighter;
        return npc;
    }

    // What the flame button does while held: the ray after every frame.
    void flameFor(double seconds) {
        const double until = world.time().time() + seconds;
        while (world.time().time() < until) {
            world.frame();
            flame->FlameThrowerFunction();
        }
    }

    static eng::Animator& anim(const CharacterDamage& npc) { return *npc.getComponent<eng::Animator>(); }
    static bool burned(const CharacterDamage& npc) { return anim(npc).getInteger("AnimState") == 100; }

    eng::GameObject* camera = nullptr;
    WeaponBehavior* flame = nullptr;
};

TEST_F(FlameRayTest, AnEnemyInTheFlameBurnsAndCountsOnceHoweverLong) {
    CharacterDamage& npc = burnable(0.f);
    npc.gameObject().addComponent<eng::OffscreenMarker>();
    eng::Ref<eng::GameObject> body(&npc.gameObject());
    flameFor(1.0);
    EXPECT_TRUE(burned(npc));
    EXPECT_TRUE(anim(npc).getBool("Burn"));
    EXPECT_FLOAT_EQ(npc.hitPoints, 990.f) << "the flame's damage, once";
    EXPECT_EQ(counter->KilledEnemies, 1);
    EXPECT_EQ(level->TotalEnemies(), 4);
    EXPECT_EQ(enemyDeaths, 1);
    EXPECT_FALSE(npc.getComponent<eng::NavAgent>()->enabled());
    const AI& brain = *npc.getComponent<AI>();
    EXPECT_FALSE(brain.enabled()) << "counted dead, it fights no more";
    ASSERT_TRUE(brain.NPCAttackComponent);
    EXPECT_FALSE(brain.NPCAttackComponent->enabled()) << "its gun is silent";
    EXPECT_TRUE(brain.BurnFire->activeSelf());
    EXPECT_EQ(npc.getComponent<eng::OffscreenMarker>(), nullptr);
    EXPECT_TRUE(npc.getComponent<DestroyAfterSomeTime2>()->enabled());

    // Its later death is not counted again.
    playerHit(part(npc, "Chest"), 5000.f);
    EXPECT_EQ(counter->KilledEnemies, 1);
    EXPECT_EQ(level->TotalEnemies(), 4);
    world.step(5.1);
    EXPECT_FALSE(body) << "removed after the body's time";
}

// The flame's damage may kill through the enemy's own counted death: still one kill.
TEST_F(FlameRayTest, AKillByTheFlamesDamageCountsOnce) {
    CharacterDamage& npc = burnable(0.f, 100.f);
    flame->damageAmt = 1000.f;
    flameFor(0.5);
    EXPECT_LE(npc.hitPoints, 0.f);
    EXPECT_EQ(counter->KilledEnemies, 1);
    EXPECT_EQ(level->TotalEnemies(), 4);
}

// Each burned fighter falls 0.9 s after its own burn, even when another burns before that; others do not.
TEST_F(FlameRayTest, EveryBurnedFighterFallsAfterItsBurn) {
    CharacterDamage& first = burnable(0.f, 1000.f, true);
    CharacterDamage& second = burnable(3.f, 1000.f, true);
    CharacterDamage& soldier = burnable(-3.f, 1000.f, false);
    flameFor(0.02);
    aimFrom(3.f);
    world.step(0.3);
    flameFor(0.02);
    aimFrom(-3.f);
    flameFor(0.02);
    ASSERT_TRUE(burned(first) && burned(second) && burned(soldier));
    EXPECT_EQ(counter->KilledEnemies, 3);
    world.step(0.6);
    EXPECT_TRUE(anim(first).getBool("Death"));
    EXPECT_FALSE(anim(second).getBool("Death"));
    world.step(0.35);
    EXPECT_TRUE(anim(second).getBool("Death"));
    world.step(1.0);
    EXPECT_FALSE(anim(soldier).getBool("Death")) << "it relies on its own burn animation";
}

// A collider on the enemy's root reaches its health directly; its generic animator plays the death.
TEST_F(FlameRayTest, AWholeBodyHitBurnsThroughItsHealthAndPlaysTheDeath) {
    CharacterDamage& npc = burnable(0.f);
    eng::GameObject& root = npc.gameObject();
    root.setTag("Flesh");
    root.setLayer(13);
    eng::CapsuleCollider& shape = root.addComponent<eng::CapsuleCollider>();
    shape.radius = 0.6f;
    shape.height = 2.f;
    shape.center = {0.f, 1.f, 0.f};
    root.getComponent<AI>()->GenericAnimator = &anim(npc);
    flameFor(0.5);
    EXPECT_TRUE(burned(npc));
    EXPECT_FLOAT_EQ(npc.hitPoints, 990.f);
    EXPECT_EQ(anim(npc).currentStateName(), "Death");
    EXPECT_EQ(counter->KilledEnemies, 1);
    EXPECT_TRUE(npc.getComponent<DestroyAfterSomeTime2>()->enabled());
}

// Held, the button runs the ray after every frame; released, it stops.
TEST_F(FlameRayTest, TheRayRunsWhileTheButtonIsHeld) {
    CharacterDamage& first = burnable(0.f);
    CharacterDamage& second = burnable(3.f);
    CharacterDamage& third = burnable(-3.f);
    flame->gameObject().setActive(true); // its own start finds no player and switches the weapon off
    flame->FlameFlagTrue();
    world.step(0.1);
    EXPECT_TRUE(burned(first));
    aimFrom(3.f);
    world.step(0.1);
    EXPECT_TRUE(burned(second)) << "still held";
    flame->FlameFlagFalse();
    aimFrom(-3.f);
    world.step(0.3);
    EXPECT_FALSE(burned(third));
    EXPECT_EQ(counter->KilledEnemies, 2);
}

// A weapon switch hides the flamethrower and stops its routines; shown again with the flag still on, the ray
// runs again without a new press.
TEST_F(FlameRayTest, TheRayComesBackWhenTheFlamethrowerShowsAgainWithTheFlagOn) {
    CharacterDamage& first = burnable(0.f);
    CharacterDamage& second = burnable(3.f);
    flame->gameObject().setActive(true);
    flame->FlameFlagTrue();
    world.step(0.1);
    ASSERT_TRUE(burned(first));
    flame->setEnabled(true); // as in a level, where its start finds the player
    flame->gameObject().setActive(false);
    world.step(0.1);
    flame->gameObject().setActive(true);
    aimFrom(3.f);
    world.step(0.1);
    EXPECT_TRUE(burned(second));
    EXPECT_EQ(counter->KilledEnemies, 2);
}

struct RayCase {
    const char* name;
    int wallLayer; // -1: nothing in front
    bool enemy;
    const char* tag; // of the enemy's colliders
    bool burns;
};

class FlameRayTargets : public FlameRayTest, public testing::WithParamInterface<RayCase> {};

TEST_P(FlameRayTargets, OnlyAnEnemysFleshBurns) {
    const RayCase& c = GetParam();
    CharacterDamage& npc = burnable(0.f);
    npc.getComponent<AI>()->isEnemy = c.enemy;
    for (eng::Collider* col : npc.gameObject().getComponentsInChildren<eng::Collider>()) {
        col->gameObject().setTag(c.tag);
    }
    if (c.wallLayer >= 0) {
        eng::GameObject& wall = world.createObject("Wall");
        wall.setLayer(c.wallLayer);
        wall.transform().setPosition({0.f, kChestHeight, 2.5f});
        wall.addComponent<eng::BoxCollider>().size = {2.f, 2.f, 0.2f};
    }
    flameFor(0.2);
    EXPECT_EQ(burned(npc), c.burns);
    EXPECT_EQ(counter->KilledEnemies, c.burns ? 1 : 0);
    EXPECT_FLOAT_EQ(npc.hitPoints, c.burns ? 990.f : 1000.f);
}

INSTANTIATE_TEST_SUITE_P(Table, FlameRayTargets,
                         testing::Values(RayCase{"enemy", -1, true, "Flesh", true},
                                         RayCase{"behind_a_wall", 0, true, "Flesh", false},
                                         RayCase{"behind_layer_22", 22, true, "Flesh", true},
                                         RayCase{"not_an_enemy", -1, false, "Flesh", false},
                                         RayCase{"not_flesh", -1, true, "HitBox", false}),
                         [](const testing::TestParamInfo<RayCase>& i) { return std::string(i.param.name); });

class FlameButtonScene : public testing_support::WorldTest {};

// In the level the flamethrower's HUD button holds its ray on while pressed.
TEST_F(FlameButtonScene, TheLevelsFlameButtonHoldsTheRayOnWhilePressed) {
    scenes::registerBuildScenes(world);
    world.loadSceneNow(scenes::kGameplayScene);
    world.stepFrames(2);
    eng::GameObject* weapons = world.find("FPS Weapons");
    ASSERT_NE(weapons, nullptr);
    eng::Transform* obj = weapons->transform().find("Flamethrower");
    ASSERT_NE(obj, nullptr);
    WeaponBehavior& flamer = *obj->gameObject().getComponent<WeaponBehavior>();
    ASSERT_TRUE(flamer.FlamerButton);
    eng::Button& button = *flamer.FlamerButton->getComponent<eng::Button>();
    button.pointerDown.raise(eng::PointerEventData{});
    EXPECT_TRUE(flamer.FlameFlag);
    button.pointerUp.raise(eng::PointerEventData{});
    EXPECT_FALSE(flamer.FlameFlag);
}

} // namespace
