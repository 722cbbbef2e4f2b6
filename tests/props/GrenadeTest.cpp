// The explosion's damage and push, and the thrown grenade that sets one off.
#include "flow/PrefKeys.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/OruObjectPool.h"
#include "props/ExplosionBlast.h"
#include "props/GrenadeObject.h"
#include "scenes/GameplayParts.h"
#include "tests/player/WeaponFixture.h"
#include "tests/shooter/EnemyFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using weapon_test::Receiver;
using Kind = WeaponHitReceiver::Kind;

constexpr int kNpcLayer = 13;
constexpr int kPlayerLayer = 11;

class BlastTest : public testing_support::WorldTest {
protected:
    eng::GameObject& place(const char* name, glm::vec3 at, glm::vec3 size = glm::vec3(0.2f), int layer = 0) {
        eng::GameObject& obj = world.createObject(name);
        obj.transform().setPosition(at);
        obj.setLayer(layer);
        obj.addComponent<eng::BoxCollider>().size = size;
        return obj;
    }
    Receiver& prop(const char* name, glm::vec3 at, Kind kind = Kind::Breakable) {
        Receiver& r = place(name, at).addComponent<Receiver>();
        r.kind = kind;
        return r;
    }
    ExplosionBlast blast; // 200 at the centre, radius 7, every layer
};

// 200 x (1 - d / 7); less than 1 is nothing, and nothing is looked for beyond the radius.
TEST_F(BlastTest, DamageFallsWithDistanceAndSmallAmountsAreDropped) {
    struct Case {
        float distance;
        std::optional<float> damage;
    };
    const Case cases[] = {{1.f, 200.f * (1.f - 1.f / 7.f)},
                          {3.5f, 100.f},
                          {6.9f, 200.f * (0.1f / 7.f)},
                          {6.97f, std::nullopt},
                          {7.05f, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Receiver& r = prop("Crate", {c.distance, 0.f, 0.f});
        blast.apply(world);
        if (!c.damage) {
            EXPECT_TRUE(r.hits.empty());
        } else {
            ASSERT_EQ(r.hits.size(), 1u);
            EXPECT_NEAR(r.hits[0].damage, *c.damage, 1e-3f);
            EXPECT_TRUE(r.hits[0].isExplosion);
            EXPECT_FALSE(r.hits[0].isPlayer);
        }
        r.gameObject().setActive(false);
    }
}

// Without falloff (the mine) every collider in reach takes the full damage.
TEST_F(BlastTest, FullDamageWithoutFalloffWithinTheSearchRadius) {
    blast.falloff = false;
    blast.searchRadius = 1.5f * blast.radius;
    Receiver& near = prop("Near", {1.f, 0.f, 0.f});
    Receiver& far = prop("Far", {0.f, 0.f, 10.f});
    blast.apply(world);
    EXPECT_FLOAT_EQ(near.damageTaken(), 200.f);
    EXPECT_FLOAT_EQ(far.damageTaken(), 200.f);
}

// What stands between the centre and a collider shields it; a trigger does not; the exploding object itself,
// layers outside the mask and triggers are never hurt.
TEST_F(BlastTest, LineOfSightMaskTriggersAndTheSourceDecideWhoIsHurt) {
    Receiver& shielded = prop("Shielded", {3.f, 0.f, 0.f});
    place("Wall", {1.5f, 0.f, 0.f}, {0.2f, 3.f, 3.f});
    Receiver& behindTrigger = prop("Behind trigger", {0.f, 0.f, 3.f});
    place("Trigger", {0.f, 0.f, 1.5f}, {3.f, 3.f, 0.2f}).getComponent<eng::BoxCollider>()->setTrigger(true);
    Receiver& asTrigger = prop("As trigger", {0.f, 3.f, 0.f});
    asTrigger.getComponent<eng::BoxCollider>()->setTrigger(true);
    Receiver& offMask = prop("Off mask", {-3.f, 0.f, 0.f});
    offMask.gameObject().setLayer(5);
    Receiver& own = place("Barrel", {0.f, 0.f, 0.f}, glm::vec3(1.f)).addComponent<Receiver>();
    own.kind = Kind::Explosive;
    blast.source = &own.gameObject();
    blast.blastMask = ~(1 << 5);
    EXPECT_EQ(blast.apply(world), 3) << "the shielded prop, the wall and the prop behind the trigger";
    EXPECT_TRUE(shielded.hits.empty());
    EXPECT_FLOAT_EQ(behindTrigger.damageTaken(), 200.f * (1.f - 3.f / 7.f));
    EXPECT_TRUE(asTrigger.hits.empty());
    EXPECT_TRUE(offMask.hits.empty());
    EXPECT_TRUE(own.hits.empty());
}

// Only the first prop receiver in the fixed order takes it, with the attacker handed on.
TEST_F(BlastTest, FirstPropKindTakesTheDamage) {
    eng::GameObject& obj = place("Crate", {2.f, 0.f, 0.f});
    Receiver& mine = obj.addComponent<Receiver>();
    mine.kind = Kind::Mine;
    Receiver& breakable = obj.addComponent<Receiver>();
    breakable.kind = Kind::Breakable;
    eng::GameObject& thrower = world.createObject("Thrower");
    blast.attacker = &thrower;
    blast.apply(world);
    EXPECT_TRUE(mine.hits.empty());
    ASSERT_EQ(breakable.hits.size(), 1u);
    EXPECT_EQ(breakable.hits[0].attacker, &thrower.transform());
}

// A mine's blast passes a tactical hit box by and reaches the next prop kind on the object.
TEST_F(BlastTest, WithoutHitBoxesTheNextPropKindTakesTheDamage) {
    eng::GameObject& obj = place("Post", {2.f, 0.f, 0.f});
    Receiver& hitBox = obj.addComponent<Receiver>();
    hitBox.kind = Kind::HitBox;
    Receiver& mine = obj.addComponent<Receiver>();
    mine.kind = Kind::Mine;
    blast.hurtHitBoxes = false;
    blast.apply(world);
    EXPECT_TRUE(hitBox.hits.empty());
    EXPECT_EQ(mine.hits.size(), 1u);
}

TEST_F(BlastTest, BodiesInSightArePushedAway) {
    eng::GameObject& crate = place("Crate", {3.f, 0.f, 0.f});
    eng::Rigidbody& body = crate.addComponent<eng::Rigidbody>();
    body.useGravity = false;
    eng::GameObject& hidden = place("Hidden crate", {-3.f, 0.f, 0.f});
    eng::Rigidbody& hiddenBody = hidden.addComponent<eng::Rigidbody>();
    hiddenBody.useGravity = false;
    place("Wall", {-1.5f, 0.f, 0.f}, {0.2f, 3.f, 3.f});
    blast.apply(world);
    world.step(0.05);
    EXPECT_GT(body.velocity().x, 1.f);
    EXPECT_FLOAT_EQ(hiddenBody.velocity().x, 0.f);
}

class BlastEnemyTest : public EnemyTest {};

// A loose body in sight is thrown away from the centre and lifted; one behind a wall stays where it is.
TEST_F(BlastTest, TheBlastThrowsLooseBodiesInSightAwayAndUp) {
    eng::Rigidbody& open = place("Loose Crate", {3.f, 0.f, 0.f}).addComponent<eng::Rigidbody>();
    eng::Rigidbody& shielded = place("Shielded Crate", {-3.f, 0.f, 0.f}).addComponent<eng::Rigidbody>();
    open.useGravity = shielded.useGravity = false;
    place("Wall", {-1.5f, 0.f, 0.f}, {0.2f, 4.f, 4.f});
    blast.apply(world);
    world.step(0.05);
    EXPECT_GT(open.velocity().x, 1.f);
    EXPECT_GT(open.velocity().y, 0.f);
    EXPECT_EQ(shielded.velocity(), glm::vec3(0.f));
}

// The NPC's hit locations forward the blast to its health, as an explosion not made by the player.
TEST_F(BlastEnemyTest, EnemiesInSightLoseHitPoints) {
    CharacterDamage& open = enemy({3.f, 0.f, 0.f}, 1000.f);
    CharacterDamage& shielded = enemy({-3.f, 0.f, 0.f}, 1000.f);
    eng::GameObject& wall = world.createObject("Wall");
    wall.transform().setPosition({-1.5f, 1.f, 0.f});
    wall.addComponent<eng::BoxCollider>().size = {0.2f, 4.f, 4.f};
    ExplosionBlast blast;
    blast.centre = {0.f, 1.f, 0.f};
    blast.blastMask = (1 << 0) | (1 << kNpcLayer);
    blast.apply(world);
    EXPECT_LT(open.hitPoints, 1000.f);
    EXPECT_FLOAT_EQ(shielded.hitPoints, 1000.f);
}

class BlastPlayerTest : public weapon_test::WeaponTest {};

TEST_F(BlastPlayerTest, ThePlayerIsHurtOnlyWhenAsked) {
    build();
    player->setLayer(kPlayerLayer);
    const float full = fps->hitPoints;
    ExplosionBlast blast;
    blast.centre = pos() + glm::vec3(2.f, 0.f, 0.f);
    blast.falloff = false;
    blast.damage = 30.f;
    blast.force = 0.f;
    blast.apply(world);
    EXPECT_FLOAT_EQ(fps->hitPoints, full) << "an explosive never hurts the player";
    blast.hurtPlayer = true;
    blast.apply(world);
    EXPECT_FLOAT_EQ(fps->hitPoints, full - 30.f);
}

// ---------------------------------------------------------------- the grenade

class GrenadePoolTest : public BlastTest {
protected:
    GrenadePoolTest() {
        place("Floor", {0.f, -0.5f, 0.f}, {50.f, 1.f, 50.f});
        effects = &world.createObject("Effects").addComponent<weapon_test::Effects>();
        poolObj = &world.createObject("Object Pool");
        pool = &poolObj->addComponent<OruObjectPool>();
        scenes::addPoolEntry(*pool, scenes::grenadeTemplate(0), 2);
        world.frame(); // the copies are made
    }
    eng::GameObject& launch(float fuse) {
        eng::GameObject& g = *pool->SpawnPooledObj(0, {0.f, 0.1f, 0.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
        g.getComponent<GrenadeObject>()->fuseTimeAmt = fuse; // as the throw writes it, after the hand-out
        return g;
    }
    weapon_test::Effects* effects = nullptr;
    eng::GameObject* poolObj = nullptr;
    OruObjectPool* pool = nullptr;
};

TEST_F(GrenadePoolTest, ExplodesOnceAtItsFuseAndGoesBackToItsEntry) {
    Receiver& crate = prop("Crate", {2.f, 0.1f, 0.f});
    eng::GameObject& grenade = launch(2.2f);
    world.step(2.1);
    EXPECT_TRUE(effects->explosions.empty());
    EXPECT_TRUE(grenade.activeSelf());
    world.step(0.2);
    ASSERT_EQ(effects->explosions.size(), 1u);
    ASSERT_EQ(crate.hits.size(), 1u);
    EXPECT_GT(crate.hits[0].damage, 100.f);
    EXPECT_FALSE(grenade.activeSelf());
    EXPECT_EQ(grenade.parent(), poolObj);
    world.step(3.0);
    EXPECT_EQ(effects->explosions.size(), 1u) << "once";
    EXPECT_EQ(crate.hits.size(), 1u);

    // Handed out again, the copy takes its new fuse.
    launch(0.2f);
    launch(0.2f);
    world.step(0.3);
    EXPECT_EQ(effects->explosions.size(), 3u);
}

struct ThrowCase {
    const char* name;
    bool fullPull;
    float fuse;
};

class GrenadeThrowTest : public weapon_test::WeaponTest {
protected:
    void buildGrenadeWeapon(bool armed) {
        effects = &world.createObject("Effects").addComponent<weapon_test::Effects>();
        pool = &world.createObject("Object Pool").addComponent<OruObjectPool>();
        scenes::addPoolEntry(*pool, soundEmitter, 1); // entry 0 is the impact sounds'; index 0 means rays
        scenes::addPoolEntry(*pool, scenes::grenadeTemplate(1), 2, true);
        build([armed](WeaponBehavior& w) {
            w.fireOnRelease = armed;
            w.doReload = false;
            w.ammo = 3;
            w.projectilePoolIndex = 1;
            w.projectileForce = 2.f;
            // A quick throw, as the scene's grenade has it: pulled and released within the button's second.
            w.pullTime = 0.3f;
            w.releaseTime = 0.3f;
        });
        world.step(1.2); // past the level's first 2 s
    }
    bool thrown() const {
        for (const eng::Ref<eng::GameObject>& g : pool->objRegistry[1].pooledObjs) {
            if (g && g->activeSelf()) {
                return true;
            }
        }
        return false;
    }
    // Seconds until `done`, at most `limit`; -1 when it never is.
    double secondsUntil(const std::function<bool()>& done, double limit) {
        const double from = world.time().time();
        while (!done()) {
            if (world.time().time() - from > limit) {
                return -1.0;
            }
            world.frame();
        }
        return world.time().time() - from;
    }
    static eng::GameObject& soundEmitter(eng::World& w) { return w.createObject("Sound Emitter"); }
    weapon_test::Effects* effects = nullptr;
    OruObjectPool* pool = nullptr;
};

class GrenadeThrow : public GrenadeThrowTest, public testing::WithParamInterface<ThrowCase> {};

// A longer pull leaves a shorter fuse, counted from the throw.
TEST_P(GrenadeThrow, ExplodesItsFuseAfterTheThrow) {
    const ThrowCase& c = GetParam();
    buildGrenadeWeapon(true);
    if (c.fullPull) {
        holdFire(3.5);
    } else {
        gun->doReleaseFire = true;
    }
    ASSERT_GE(secondsUntil([this] { return thrown(); }, 3.0), 0.0);
    const double fuse = secondsUntil([this] { return !effects->explosions.empty(); }, 4.0);
    EXPECT_NEAR(fuse, c.fuse, 0.05);
    EXPECT_FALSE(thrown()) << "back in the pool";
}

INSTANTIATE_TEST_SUITE_P(Table, GrenadeThrow,
                         testing::Values(ThrowCase{"full_pull", true, 0.2f},
                                         ThrowCase{"released_at_once", false, 2.2f}),
                         [](const testing::TestParamInfo<ThrowCase>& i) {
                             return std::string(i.param.name);
                         });

// The button arms one throw for a second; the saved stock falls by the grenade actually thrown.
TEST_F(GrenadeThrowTest, ButtonArmsOneThrowForASecond) {
    world.store().setInt(keys::TotalGrenades, 3);
    eng::GameObject& fireButton = world.createObject("Grenade Fire Button");
    eng::Button& button = fireButton.addComponent<eng::Button>();
    eng::Text& count = world.createObject("Grenade Count").addComponent<eng::Text>();
    buildGrenadeWeapon(false);
    gun->isGrenade = true;
    gun->FireButton = &fireButton;
    gun->GrenadeCount = &count;
    gunObj->setActive(false);
    gunObj->setActive(true); // a thrower reads its stock and shows its button when enabled
    ASSERT_EQ(gun->ammo, 3);
    ASSERT_TRUE(button.interactable());

    gun->DoFireOfGrenade();
    EXPECT_FALSE(button.interactable());
    EXPECT_EQ(world.store().getInt(keys::TotalGrenades, 0), 3) << "nothing thrown yet";
    holdFire(0.1);
    ASSERT_GE(secondsUntil([this] { return thrown(); }, 0.8), 0.0);
    EXPECT_EQ(world.store().getInt(keys::TotalGrenades, 0), 2);
    EXPECT_EQ(count.text, "2");
    world.step(0.6);
    EXPECT_FALSE(fireButton.activeSelf()) << "hidden 1 s after the press";
    EXPECT_FALSE(gun->fireOnRelease);
    EXPECT_EQ(gun->ammo, 2);
    world.step(2.0);
    EXPECT_EQ(effects->explosions.size(), 1u);
    holdFire(1.0);
    world.step(1.0);
    EXPECT_FALSE(thrown()) << "no throw once the button's second is over";
    EXPECT_EQ(gun->ammo, 2);
}

} // namespace
