/*
 * Fires a weapon at box targets in a small simulated world and checks who takes the hit, what the
 * shooter is shown and what is counted. A test calls build(), places targets relative to the eye,
 * and then fires through shoot() or, for melee timing, through gun->Fire() and its own time steps.
 * Receivers store the hits they are given, so expectations read the damage back from them rather
 * than from the weapon. Targets come after build() because eyeAhead() needs the walker that
 * build() provides.
 */
#include "tests/player/WeaponFixture.h"

#include "flow/GameStat.h"
#include "flow/PrefKeys.h"
#include "platform/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using weapon_test::Effects;
using weapon_test::Receiver;
using weapon_test::WeaponTest;
using Kind = WeaponHitReceiver::Kind;

// Adds a controlled single shot and a way to see its hit marker on top of the weapon fixture.
// Tests here have to call build() before shoot(), since gun and fps are null until then.
class WeaponHitTest : public WeaponTest {
protected:
    // One aimed shot straight ahead (no spread), outside any frame.
    void shoot() {
        // Time has to pass between shots, otherwise a second shoot() straight after the first
        // could fall within the weapon's firing interval.
        world.step(0.2);
        // A negative time wipes the marker of any earlier shot, so a positive value afterwards can
        // only come from this one.
        fps->hitTime = -10.f;
        gun->Fire();
    }
    // Meaningful only after shoot(), which resets hitTime before firing.
    bool hitMarkerShown() const { return fps->hitTime > 0.f; }

    // The object is hidden before the component is added, and the instance pointer is set by hand,
    // so shots find a level to count in without a running level flow.
    GameStat& levelFlow() {
        eng::GameObject& scripts = world.createObject("Scripts");
        scripts.setActive(false);
        GameStat& level = scripts.addComponent<GameStat>();
        GameStat::instance = &level;
        return level;
    }
};

// ---------------------------------------------------------------- the layer table

struct LayerCase {
    // Becomes the suffix of the generated test name, so it must be unique in the table and use
    // only letters, digits and underscores.
    const char* name;
    int layer;
    std::vector<Kind> kinds; // receivers on the hit collider's object, in this order
    // Runs parallel to kinds and is read by the same index, so it needs an entry for each
    // receiver, including those that take 0.
    std::vector<int> hits;   // hits each of them takes
    bool marker;
    // Only rows where the object's name decides the outcome need to override this.
    const char* objectName = "Target";
};

class WeaponLayerDispatch : public WeaponHitTest, public testing::WithParamInterface<LayerCase> {};

// Puts the row's receivers on a single box, fires once and compares each receiver's hit count. The
// contents of a hit are checked too, but that loop does nothing for receivers that expect 0 hits.
TEST_P(WeaponLayerDispatch, DamageGoesToTheReceiversOfTheLayer) {
    const LayerCase& c = GetParam();
    build();
    eng::GameObject& obj = box(c.objectName, eyeAhead(10.f), {2.f, 2.f, 0.5f});
    obj.setLayer(c.layer);
    std::vector<Receiver*> receivers;
    for (Kind k : c.kinds) {
        Receiver& r = obj.addComponent<Receiver>();
        r.kind = k;
        receivers.push_back(&r);
    }
    shoot();
    for (std::size_t i = 0; i < receivers.size(); ++i) {
        EXPECT_EQ(static_cast<int>(receivers[i]->hits.size()), c.hits[i]) << "receiver " << i;
        for (const WeaponHit& h : receivers[i]->hits) {
            // Neither build() nor this test sets the damage, so 10 is what the weapon component
            // starts with.
            EXPECT_FLOAT_EQ(h.damage, 10.f);
            EXPECT_EQ(h.attacker, &gun->transform());
            EXPECT_TRUE(h.isPlayer);
            EXPECT_FALSE(h.isExplosion);
            EXPECT_EQ(h.attackerPos, camera->transform().position());
        }
    }
    EXPECT_EQ(hitMarkerShown(), c.marker);
}

// On layer 13 a body and a location on the same object both take the hit, while a prop there takes
// nothing. On layer 0 at most one of the breakable, explosive and mine is hit, and the choice
// ignores the order they were added in: {Mine, Explosive, Breakable} gives {0, 0, 1}, and {Mine,
// Explosive} gives {0, 1}. An apple is hit alongside the prop, whereas a training target takes the
// hit alone and shows no marker.
INSTANTIATE_TEST_SUITE_P(
    Table, WeaponLayerDispatch,
    testing::Values(
        LayerCase{"enemy_body", 13, {Kind::Character}, {1}, true},
        LayerCase{"body_and_location_both", 13, {Kind::Character, Kind::Location}, {1, 1}, true},
        LayerCase{"room_npc", 13, {Kind::RoomNpc}, {1}, true},
        LayerCase{"prop_on_the_body_layer", 13, {Kind::Breakable}, {0}, false},
        LayerCase{"breakable_prop", 1, {Kind::Breakable}, {1}, true},
        LayerCase{"enemy_on_the_breakable_layer", 1, {Kind::Character}, {0}, false},
        LayerCase{"apple_and_breakable", 0, {Kind::AppleFall, Kind::Breakable}, {1, 1}, true},
        LayerCase{"training_target", 0, {Kind::TrainingTarget}, {1}, false},
        LayerCase{
            "training_target_keeps_the_prop", 0, {Kind::TrainingTarget, Kind::Breakable}, {1, 0}, false},
        LayerCase{"hit_box", 0, {Kind::HitBox}, {1}, true},
        LayerCase{"detector_box_is_no_hit_box", 0, {Kind::HitBox}, {0}, false, "ColliderToDetect"},
        LayerCase{"first_prop_only", 0, {Kind::Mine, Kind::Explosive, Kind::Breakable}, {0, 0, 1}, true},
        LayerCase{"explosive_before_mine", 0, {Kind::Mine, Kind::Explosive}, {0, 1}, true},
        LayerCase{"player_layer_11", 11, {Kind::Character, Kind::Breakable}, {0, 0}, false},
        LayerCase{"player_layer_20", 20, {Kind::Character}, {0}, false},
        LayerCase{"other_layer", 5, {Kind::Breakable}, {0}, false}),
    [](const testing::TestParamInfo<LayerCase>& i) { return std::string(i.param.name); });

// The box that is hit carries only a disabled character receiver, so the single hit on the root
// shows that the parent is searched and that a dead receiver on the limb does not block it.
TEST_F(WeaponHitTest, RoomNpcReceiverOnAParentIsFoundAndDeadBrainsTakeNothing) {
    build();
    eng::GameObject& npc = world.createObject("Room NPC");
    Receiver& root = npc.addComponent<Receiver>();
    root.kind = Kind::RoomNpc;
    eng::GameObject& limb = box("Arm", eyeAhead(8.f), {2.f, 2.f, 0.5f});
    limb.transform().setParent(&npc.transform());
    limb.setLayer(13);
    Receiver& idleBody = limb.addComponent<Receiver>();
    idleBody.kind = Kind::Character;
    idleBody.live = false; // its brain is off: no damage through it
    shoot();
    EXPECT_EQ(root.hits.size(), 1u);
    EXPECT_TRUE(idleBody.hits.empty());
    EXPECT_TRUE(hitMarkerShown());
}

TEST_F(WeaponHitTest, ShotMovesTheHitMarkerObjectToWhereAnEnemyWasHit) {
    eng::GameObject& marker = world.createObject("Marker");
    marker.setTag("BulletHitPoint");
    build();
    target("Enemy", 13, Kind::Location);
    shoot();
    // The box is 0.5 deep and centred 10 ahead, so its near face, where the shot lands, is 0.25
    // closer.
    EXPECT_NEAR(marker.transform().position().z, eyeAhead(10.f).z - 0.25f, 1e-3f);
}

TEST_F(WeaponHitTest, LooseBodiesArePushedAlongTheShot) {
    build();
    eng::GameObject& crate = box("Crate", eyeAhead(6.f), {1.f, 1.f, 1.f});
    eng::Rigidbody& loose = crate.addComponent<eng::Rigidbody>();
    loose.useGravity = false;
    shoot();
    EXPECT_EQ(loose.state.force[0], glm::vec3(0.f)) << "only bodies under gravity are pushed";
    // The same crate now qualifies for the push. It starts to fall during the 0.2 s wait in
    // shoot(), but under ordinary gravity that is about 0.2 m, less than half its 1 m height, so
    // the shot still meets it.
    loose.useGravity = true;
    shoot();
    // Works out to 400 / 2 = 200 along z. The force is read straight after the shot, before
    // another world step.
    EXPECT_NEAR(loose.state.force[0].z, 2.f * 200.f / (100.f * 0.02f), 1e-3f);
}

// ---------------------------------------------------------------- head shots

TEST_F(WeaponHitTest, HeadLocationCountsForTheLevelAndTheSavedTotal) {
    build();
    GameStat& level = levelFlow();
    // Starting from 4 rather than 0 shows that the shot adds to the stored total instead of
    // overwriting it.
    world.store().setInt(keys::TotalHeadshots, 4);
    Receiver& head = target("Head", 13, Kind::Location);
    head.head = true;
    shoot();
    EXPECT_EQ(level.TotalNumberOfHeadshots, 1);
    EXPECT_EQ(world.store().getInt(keys::TotalHeadshots, 0), 5);
    shoot();
    EXPECT_EQ(level.TotalNumberOfHeadshots, 2) << "a head location counts every hit";
    EXPECT_EQ(head.hits.size(), 2u);
}

// Contrasts with the head location above: the weapon clears the head flag of a hit box once it has
// counted, so the second shot still does damage but leaves both totals at 1.
TEST_F(WeaponHitTest, HeadHitBoxCountsOnce) {
    build();
    GameStat& level = levelFlow();
    Receiver& box = target("Head Box", 0, Kind::HitBox);
    box.head = true;
    shoot();
    shoot();
    EXPECT_EQ(level.TotalNumberOfHeadshots, 1);
    EXPECT_EQ(world.store().getInt(keys::TotalHeadshots, 0), 1);
    EXPECT_EQ(box.hits.size(), 2u);
}

TEST_F(WeaponHitTest, HeadShotWithoutALevelFlowStillCountsTheSavedTotal) {
    build();
    // The test proves nothing if an instance is still set, so it stops here in that case.
    ASSERT_FALSE(GameStat::instance);
    Receiver& head = target("Head", 13, Kind::Location);
    head.head = true;
    shoot();
    EXPECT_EQ(world.store().getInt(keys::TotalHeadshots, 0), 1);
    EXPECT_EQ(head.hits.size(), 1u);
}

// ---------------------------------------------------------------- the sniper scene's last enemy

class WeaponSniperTest : public WeaponHitTest {
protected:
    // The scene is loaded before build() creates the player and the weapon, so they come up with
    // "Sniper" as the current scene.
    void SetUp() override {
        world.registerScene("Sniper", [](eng::World&) {});
        world.loadSceneNow("Sniper");
    }
    WeaponKillTally& tally(int total, int killed) {
        WeaponKillTally& t = world.createObject("Scripts Counter").addComponent<WeaponKillTally>();
        t.TotalEnemies = total;
        t.KilledEnemies = killed;
        return t;
    }
    // Starts hidden, so activeSelf() tells whether a shot has switched it on.
    eng::GameObject& slowMotion() {
        eng::GameObject& obj = world.createObject("Slomo Bullet");
        obj.setActive(false);
        return obj;
    }
};

TEST_F(WeaponSniperTest, LastEnemyIsLeftToTheSlowMotionBullet) {
    eng::GameObject& bullet = slowMotion();
    build([&](WeaponBehavior& w) { w.SlomoBullet = &bullet; });
    // With 4 of 5 enemies killed, the one about to be hit is the last.
    tally(5, 4);
    Receiver& enemy = target("Body", 13, Kind::Character);
    // Stands 10 behind the body and is hidden by it, so it can only be hit once the body is
    // switched off below.
    Receiver& part = target("Part", 13, Kind::Location, 20.f);
    shoot();
    EXPECT_TRUE(bullet.activeSelf());
    EXPECT_EQ(enemy.stops, 1);
    EXPECT_TRUE(enemy.hits.empty());
    EXPECT_FALSE(hitMarkerShown());
    enemy.gameObject().setActive(false);
    shoot();
    EXPECT_EQ(part.stops, 1) << "a hit location's brain is stopped the same way";
    EXPECT_TRUE(part.hits.empty());
}

// Each case takes away one condition of the slow motion sequence and expects ordinary damage. The
// enemy is shared by the cases, so hits are compared with the count before each shot.
TEST_F(WeaponSniperTest, OtherEnemiesAndScenesWithoutTheSequenceTakeTheDamage) {
    struct Case {
        const char* name;
        int total;
        int killed;
        bool counter;
        bool bullet;
    };
    const Case cases[] = {{"not_the_last", 5, 2, true, true},
                          {"no_kill_counter", 5, 4, false, true},
                          {"no_slow_motion_bullet", 5, 4, true, false}};
    eng::GameObject& bullet = slowMotion();
    build();
    Receiver& enemy = target("Body", 13, Kind::Character);
    for (const Case& c : cases) {
        gun->SlomoBullet = c.bullet ? &bullet : nullptr;
        WeaponKillTally* counter = c.counter ? &tally(c.total, c.killed) : nullptr;
        const std::size_t before = enemy.hits.size();
        shoot();
        EXPECT_EQ(enemy.hits.size(), before + 1) << c.name;
        EXPECT_EQ(enemy.stops, 0) << c.name;
        EXPECT_FALSE(bullet.activeSelf()) << c.name;
        if (counter) {
            // The counter must be gone before the next case, or "no_kill_counter" would run with
            // one still in the world; the frame lets the removal take effect.
            world.destroy(counter->gameObject());
            world.frame();
        }
    }
}

// ---------------------------------------------------------------- water and effects

TEST_F(WeaponHitTest, ShotIntoWaterHitsWhatLiesBehindWithoutASecondImpact) {
    // Created before build(), so the effects already exist when the weapon has its first frame.
    Effects& fx = world.createObject("Effects").addComponent<Effects>();
    build();
    eng::GameObject& water = box("Pool Water", eyeAhead(5.f), {4.f, 4.f, 1.f});
    water.setTag("Water");
    water.setLayer(18);
    Receiver& fish = target("Fish", 13, Kind::Character, 9.f);
    shoot();
    EXPECT_EQ(fish.hits.size(), 1u);
    // The shot passes through two objects, yet only the water's surface gets an impact and a mark;
    // the fish still takes its hit.
    ASSERT_EQ(fx.impacts.size(), 1u);
    EXPECT_EQ(fx.impacts[0].object, "Pool Water");
    EXPECT_EQ(fx.marks, std::vector<std::string>{"Pool Water"});
}

TEST_F(WeaponHitTest, TriggersGetImpactsButNoMarks) {
    Effects& fx = world.createObject("Effects").addComponent<Effects>();
    build();
    eng::GameObject& zone = box("Zone", eyeAhead(5.f), {2.f, 2.f, 1.f});
    // Being a trigger is what separates this box from an ordinary target: the impact is still
    // reported, but no mark is left on it.
    zone.getComponent<eng::BoxCollider>()->setTrigger(true);
    shoot();
    EXPECT_EQ(fx.impacts.size(), 1u);
    EXPECT_TRUE(fx.marks.empty());
}

// ---------------------------------------------------------------- melee weapons

TEST_F(WeaponHitTest, MeleeWeaponHitsAfterItsSwingAlternatingSidesWithoutAmmunition) {
    Effects& fx = world.createObject("Effects").addComponent<Effects>();
    build([](WeaponBehavior& w) {
        w.meleeSwingDelay = 0.25f;
        w.range = 2.f;
        w.fireRate = 0.6f;
        w.damage = 35;
    });
    Receiver& npc = target("NPC", 13, Kind::RoomNpc, 1.5f);
    const int magazine = gun->bulletsLeft;
    EXPECT_EQ(magazine, gun->bulletsPerClip) << "a melee weapon's magazine is always full";
    gun->Fire();
    EXPECT_TRUE(gun->swingSide) << "the first swing goes left";
    EXPECT_TRUE(npc.hits.empty()) << "the hit comes after the swing";
    // Just past the 0.25 s swing delay, so the hit has landed.
    world.step(0.3);
    ASSERT_EQ(npc.hits.size(), 1u);
    EXPECT_FLOAT_EQ(npc.hits[0].damage, 35.f);
    ASSERT_EQ(fx.impacts.size(), 1u);
    EXPECT_TRUE(fx.impacts[0].melee);
    // Together with the 0.3 s above this makes 0.7 s since the first swing, longer than the fire
    // rate of 0.6, so the next one is accepted.
    world.step(0.4);
    gun->Fire();
    EXPECT_FALSE(gun->swingSide) << "then right";
    world.step(0.3);
    EXPECT_EQ(npc.hits.size(), 2u);
    EXPECT_EQ(gun->bulletsLeft, magazine);
    world.step(1.0);
    // The near face is now 2.6 - 0.25 = 2.35 away, past the range of 2; at 1.5 it was 1.25 away
    // and within reach.
    npc.gameObject().transform().setPosition(eyeAhead(2.6f));
    gun->Fire();
    world.step(0.3);
    EXPECT_EQ(npc.hits.size(), 2u) << "beyond the reach";
}

TEST_F(WeaponHitTest, SwingCutShortByTheNextShotHitsNothing) {
    build([](WeaponBehavior& w) {
        w.meleeSwingDelay = 0.25f;
        w.range = 2.f;
        w.fireRate = 0.1f;
    });
    Receiver& npc = target("NPC", 13, Kind::RoomNpc, 1.5f);
    gun->Fire();
    // 0.15 s is longer than the fire rate of 0.1 but shorter than the swing delay of 0.25, so the
    // second swing starts while the first is still pending.
    world.step(0.15);
    gun->Fire();
    // The second swing lands 0.25 s into this step. The first would have been due after 0.1 s, so
    // a hit from it would show up in the count as well.
    world.step(0.4);
    EXPECT_EQ(npc.hits.size(), 1u) << "only the second swing lands";
}

} // namespace
