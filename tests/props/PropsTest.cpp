// Props that react to shots and blasts: the explosive's falloff and chain, the breakable's threshold, the
// mine's triggers and the training target's fall and return.
#include "platform/anim/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "player/OruObjectPool.h"
#include "props/AppleFall.h"
#include "props/BreakableObject.h"
#include "props/ExplosiveObject.h"
#include "props/MineExplosion.h"
#include "props/TargetTrainingHealth.h"
#include "tests/player/FPSPlayerFixture.h"
#include "tests/shooter/EnemyFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Layer numbers are used both as they are in setLayer and as bits in a blastMask: layers 0, 11 and
// 13 together give 1 + 2048 + 8192 = 10241.
constexpr int kPlayerLayer = 11;
constexpr int kNpcLayer = 13;

// Sets nothing but the damage; the hit's other fields keep the defaults of WeaponHit, so the tests
// that use it depend on the amount alone.
WeaponHit shot(float damage) {
    WeaponHit h;
    h.damage = damage;
    return h;
}

// Records the explosions it is asked to show.
class ExplosionLog : public WeaponImpactEffects {
    ENG_CLASS(ExplosionLog, WeaponImpactEffects)
public:
    std::vector<glm::vec3> shown;
    // The other effects are overridden with empty bodies, so a test can attach this component
    // without setting up marks or tracers, and only explosions leave a record.
    void ImpactEffects(eng::Collider&, glm::vec3, bool, bool, glm::vec3) override {}
    void BulletMarks(const eng::RaycastHit&, bool) override {}
    void BulletTracers(glm::vec3, glm::vec3, float, float, bool) override {}
    void ExplosionEffect(glm::vec3 position) override { shown.push_back(position); }
};

// Builders for the props under test. They only assemble objects: each test runs world.frame()
// itself once its fields are set, and calls startBody() only when it needs a player.
class Props : public BodyTest {
protected:
    // The layer is left at its default, which the blast masks below cover with bit 0. The collider
    // and the renderer are there so that a test can see a prop switch them off and on again.
    eng::GameObject& solid(const std::string& name, glm::vec3 at, glm::vec3 size = glm::vec3(0.2f)) {
        eng::GameObject& obj = world.createObject(name);
        obj.transform().setPosition(at);
        obj.addComponent<eng::BoxCollider>().size = size;
        obj.addComponent<eng::MeshRenderer>();
        return obj;
    }
    // A breakable that holds far more than any blast, to read what it took.
    BreakableObject& gauge(glm::vec3 at) {
        auto& b = solid("Gauge", at).addComponent<BreakableObject>();
        // Tests read the damage as 1000 minus what is left, so a blast of 200 leaves 800 and the
        // gauge never breaks and drops out of the measurement.
        b.hitPoints = 1000.f;
        return b;
    }
    ExplosiveObject& barrel(glm::vec3 at, const std::string& name = "Barrel") {
        eng::GameObject& obj = solid(name, at, glm::vec3(0.8f));
        auto& source = obj.addComponent<eng::AudioSource>();
        // Without this the clip could start with the world, and the sound would no longer stand
        // for the detonation. Its 1 s length also sets how long a spent barrel lingers.
        source.setPlayOnAwake(false);
        source.setClip(eng::AudioClip("Boom", 1.f));
        auto& e = obj.addComponent<ExplosiveObject>();
        e.blastMask = (1 << 0) | (1 << kPlayerLayer) | (1 << kNpcLayer);
        return e;
    }
    // A mine is two MineExplosion components: one on the solid body, and one on a child whose
    // trigger sphere senses steps. The child has to exist before the first frame, because the body
    // takes its radius from it.
    MineExplosion& mine(glm::vec3 at) {
        eng::GameObject& obj = solid("Mine", at, {0.4f, 0.1f, 0.4f});
        obj.addComponent<eng::AudioSource>().setPlayOnAwake(false);
        auto& m = obj.addComponent<MineExplosion>();
        m.explosionFX = eng::AudioClip("Mine Boom", 1.f);
        m.beepFx = eng::AudioClip("Beep", 0.1f);
        m.blastMask = (1 << 0) | (1 << kPlayerLayer) | (1 << kNpcLayer);
        eng::GameObject& zone = world.createObject("Radius", &obj);
        // Layer 2 has no bit in blastMask, which holds 0, 11 and 13, so the sensing sphere is not
        // itself on a layer the blast looks for.
        zone.setLayer(2);
        auto& sphere = zone.addComponent<eng::SphereCollider>();
        sphere.radius = 1.f;
        sphere.isTrigger = true;
        zone.addComponent<MineExplosion>().isRadiusCollider = true;
        return m;
    }
    // Relies on the radius object being the mine's first child; a child added ahead of it in
    // mine() would make this dereference the wrong object's component.
    static MineExplosion& zoneOf(MineExplosion& m) {
        return *m.gameObject().children().front()->getComponent<MineExplosion>();
    }
};

TEST_F(Props, AnExplosiveDealsItsDamageLessWithTheDistanceAndNothingBelowOne) {
    struct Row {
        float distance;
        float taken;
    };
    // The expected loss is linear, 200 * (1 - distance / 7). At 1 m that is 171.4, at 3.5 m half,
    // at 6.9 m about 2.86. At 6.97 m the formula gives 0.86, which is under 1 and so counts as no
    // damage, although the gauge is still within 7 m.
    const Row rows[] = {{1.f, 200.f * 6.f / 7.f}, {3.5f, 100.f}, {6.9f, 200.f * 0.1f / 7.f}, {6.97f, 0.f}};
    for (const Row& row : rows) {
        ExplosiveObject& e = barrel({0.f, 0.5f, 0.f});
        BreakableObject& g = gauge({row.distance, 0.5f, 0.f});
        world.frame();
        e.ApplyDamage(100.f);
        world.step(0.3);
        EXPECT_NEAR(1000.f - g.hitPoints, row.taken, 0.01f) << "at " << row.distance << " m";
        // Both objects go before the next row, so each gauge is measured against a single barrel
        // standing at the same spot.
        world.destroy(e.gameObject());
        world.destroy(g.gameObject());
        world.frame();
    }
}

TEST_F(Props, AnExplosiveShowsItsBlastSparesWhatItCannotSeeAndNeverHurtsThePlayer) {
    startBody();
    // Layer 11 is in the barrel's mask and the player stands 2 m away, where the falloff would
    // give about 143. The untouched 100 hit points at the end therefore show that the player is
    // spared, not that he was out of reach.
    player->setLayer(kPlayerLayer);
    auto& effects = weapons->addComponent<ExplosionLog>();
    const glm::vec3 feet = pos() - glm::vec3(0.f, 1.f, 0.f);
    ExplosiveObject& e = barrel(feet + glm::vec3(2.f, 0.5f, 0.f));
    // The gauge is 2 m beyond the barrel, well inside the 7 m reach, with the wall halfway between
    // them. Only the blocked line of sight can keep it at 1000.
    BreakableObject& hidden = gauge(feet + glm::vec3(4.f, 0.5f, 0.f));
    solid("Wall", feet + glm::vec3(3.f, 0.5f, 0.f), {0.2f, 2.f, 2.f});
    world.frame();
    e.ApplyDamage(100.f);
    world.step(0.3);
    EXPECT_TRUE(e.audioPlayed);
    ASSERT_EQ(effects.shown.size(), 1u) << "through the player's weapon effects";
    EXPECT_EQ(effects.shown[0], e.transform().position());
    EXPECT_EQ(hidden.hitPoints, 1000.f) << "behind the wall";
    EXPECT_EQ(fps->hitPoints, 100.f);
}

TEST_F(Props, AnExplosiveBroughtToZeroByAnotherBlastsItsDelayLater) {
    ExplosiveObject& first = barrel({0.f, 0.5f, 0.f}, "First");
    // At 1.5 m the first blast deals 200 * 5.5 / 7, about 157, which is more than the second
    // barrel's 100, so one blast is enough to set it off.
    ExplosiveObject& second = barrel({1.5f, 0.5f, 0.f}, "Second");
    world.frame();
    first.ApplyDamage(99.f);
    EXPECT_FALSE(first.detonated) << "1 hit point left";
    first.ApplyDamage(1.f);
    // A step of 0.21 s covers one blast delay but not two. The second barrel is already marked as
    // detonated here, yet it sounds only after another such step.
    world.step(0.21);
    EXPECT_TRUE(first.audioPlayed);
    EXPECT_TRUE(second.detonated) << "its 100 gone at once";
    EXPECT_FALSE(second.audioPlayed);
    world.step(0.21);
    EXPECT_TRUE(second.audioPlayed);
}

// Two barrels take the same damage but end differently: the loose one is destroyed, while the one
// with a pool entry is deactivated, moved under the pool and reset for its next use.
TEST_F(Props, ADetonatedExplosiveGoesOnceItsSoundEndsAndAPooledOneComesBackIntact) {
    auto& pool = world.createObject("Object Pool").addComponent<OruObjectPool>();
    MultiDimensionalPool entry;
    entry.obj = [](eng::World& w) -> eng::GameObject& { return w.createObject("Spare"); };
    entry.poolSize = 1;
    pool.objRegistry.push_back(entry);
    pool.objRegistry.push_back(entry);
    ExplosiveObject& loose = barrel({-5.f, 0.5f, 0.f}, "Loose");
    ExplosiveObject& pooled = barrel({5.f, 0.5f, 0.f}, "Pooled");
    eng::GameObject& tyres = world.createObject("Tyres", &pooled.gameObject());
    eng::GameObject& pickups = world.createObject("Pickups", &pooled.gameObject());
    eng::GameObject& ammo = world.createObject("Ammo", &pickups);
    // Starts inactive so that the detonation can be seen to switch it on, and the return to the
    // pool to switch it off again.
    ammo.setActive(false);
    pooled.Tyres = &tyres;
    pooled.PickupsObjects = &pickups;
    world.frame();
    // Enters the barrel in the pool by hand. The list it joins and objectPoolIndex have to name
    // the same entry, here number 1.
    pool.objRegistry[1].pooledObjs.emplace_back(&pooled.gameObject());
    pooled.objectPoolIndex = 1;
    // The Ref turns false once its object is destroyed, so it can be tested after the barrel is
    // gone, when the plain reference must no longer be used.
    eng::Ref<eng::GameObject> looseObj = &loose.gameObject();

    loose.ApplyDamage(100.f);
    pooled.ApplyDamage(100.f);
    EXPECT_FALSE(tyres.activeSelf());
    EXPECT_TRUE(ammo.activeSelf());
    EXPECT_EQ(pickups.parent(), nullptr) << "left lying";
    // Half a second is past the blast delay but inside the 1 s clip. The next step brings the
    // total to 1.5 s, past the delay and the clip together.
    world.step(0.5);
    EXPECT_TRUE(looseObj) << "its sound still plays";
    world.step(1.f);
    EXPECT_FALSE(looseObj);
    EXPECT_FALSE(pooled.gameObject().activeSelf()) << "back in the pool";
    EXPECT_EQ(pooled.transform().parent(), &pool.transform());
    EXPECT_EQ(pooled.hitPoints, 100.f);
    EXPECT_FALSE(pooled.detonated);
    EXPECT_TRUE(pooled.getComponent<eng::BoxCollider>()->enabled()) << "it can be hit again";
    EXPECT_TRUE(pooled.getComponent<eng::MeshRenderer>()->enabled());
    EXPECT_TRUE(tyres.activeSelf());
    EXPECT_EQ(pickups.parent(), &pooled.gameObject());
    EXPECT_FALSE(ammo.activeSelf());
}

TEST_F(Props, ABreakableBreaksOnceAtZeroAndGoesWhenItsParticlesDieOut) {
    struct Row {
        std::vector<float> hits;
        bool broken;
    };
    // A breakable starts with 150 hit points: 149 leaves 1, and one more point breaks it. The last
    // row goes on hitting a broken crate, which must not add to the 12 particles or play the sound
    // a second time.
    const Row rows[] = {{{149.f}, false}, {{149.f, 1.f}, true}, {{200.f, 5.f, 5.f}, true}};
    for (const Row& row : rows) {
        clearPlays();
        eng::GameObject& obj = solid("Crate", {0.f, 0.5f, 0.f});
        auto& burst = obj.addComponent<eng::ParticleSystem>();
        burst.main.playOnAwake = false;
        burst.main.startLifetime = 0.5f;
        burst.emission.rateOverTime = 12.5f;                                        // 12, ties to even
        burst.stop(false, eng::ParticleSystem::StopBehavior::StopEmittingAndClear); // it only bursts
        auto& sound = obj.addComponent<eng::AudioSource>();
        sound.setPlayOnAwake(false);
        sound.setClip(eng::AudioClip("Crack", 0.3f));
        auto& b = obj.addComponent<BreakableObject>();
        world.frame();
        for (float hit : row.hits) {
            b.takeWeaponHit(shot(hit));
        }
        const std::string what = std::to_string(row.hits.size()) + " hits";
        EXPECT_EQ(b.broken, row.broken) << what;
        EXPECT_EQ(obj.getComponent<eng::MeshRenderer>()->enabled(), !row.broken) << what;
        EXPECT_EQ(obj.getComponent<eng::BoxCollider>()->enabled(), !row.broken) << what;
        EXPECT_EQ(burst.particleCount(), row.broken ? 12 : 0) << what;
        EXPECT_EQ(plays("Crack"), row.broken ? 1u : 0u) << what;
        eng::Ref<eng::GameObject> ref = &obj;
        // Outlasts both the 0.5 s particle lifetime and the 0.3 s clip, so a broken crate has gone
        // by now while an unbroken one is left for the cleanup below.
        world.step(0.7);
        EXPECT_EQ(static_cast<bool>(ref), !row.broken) << what;
        if (ref) {
            world.destroy(obj);
            world.frame();
        }
    }
}

TEST_F(Props, ABrokenPropHandsBackItsMarksAndLetsStuckArrowsFall) {
    auto& pool = world.createObject("Object Pool").addComponent<OruObjectPool>();
    MultiDimensionalPool marks;
    // Each pooled object is a holder with the mark as its child, so handing it back has to switch
    // off both levels, as checked below.
    marks.obj = [](eng::World& w) -> eng::GameObject& {
        eng::GameObject& holder = w.createObject("Mark Holder");
        w.createObject("Mark", &holder);
        return holder;
    };
    marks.poolSize = 1;
    pool.objRegistry.push_back(marks);
    eng::GameObject& obj = solid("Crate", {0.f, 0.5f, 0.f});
    auto& b = obj.addComponent<BreakableObject>();
    world.frame();
    eng::GameObject& holder = *pool.SpawnPooledObj(0, {0.f, 0.9f, 0.f}, {1.f, 0.f, 0.f, 0.f});
    holder.transform().setParent(&obj.transform());
    // The arrow hangs one level down, under an anchor, so it is found only if the search goes
    // deeper than the crate's direct children.
    eng::GameObject& anchor = world.createObject("Anchor", &obj);
    eng::GameObject& arrow = world.createObject("Arrow", &anchor);
    arrow.addComponent<WeaponArrowProjectile>();
    // Kinematic and trigger are the state of an arrow stuck in the prop; both must be undone for
    // it to fall and land as a solid body.
    arrow.addComponent<eng::Rigidbody>().isKinematic = true;
    arrow.addComponent<eng::BoxCollider>().isTrigger = true;

    b.ApplyDamage(150.f);
    EXPECT_EQ(holder.transform().parent(), &pool.transform());
    EXPECT_FALSE(holder.activeSelf());
    EXPECT_FALSE(holder.children().front()->activeSelf()) << "the mark";
    EXPECT_EQ(arrow.transform().parent(), nullptr);
    EXPECT_FALSE(arrow.getComponent<eng::Rigidbody>()->isKinematic);
    EXPECT_FALSE(arrow.getComponent<eng::BoxCollider>()->isTrigger);
    EXPECT_EQ(arrow.tag(), "Usable");
    eng::Ref<eng::GameObject> ref = &obj;
    world.step(1.0);
    EXPECT_TRUE(ref) << "without break particles it stays, hidden";
}

TEST_F(Props, TheAppleDropsOnceOnAShotOrATouch) {
    for (const bool touched : {false, true}) {
        clearPlays();
        eng::GameObject& obj = world.createObject("Apple");
        obj.transform().setPosition({0.f, 3.f, 0.f});
        obj.addComponent<eng::SphereCollider>().radius = 0.1f;
        auto& rb = obj.addComponent<eng::Rigidbody>();
        rb.useGravity = false;
        auto& sound = obj.addComponent<eng::AudioSource>();
        sound.setPlayOnAwake(false);
        sound.setClip(eng::AudioClip("Drop", 0.3f));
        auto& apple = obj.addComponent<AppleFall>();
        world.step(0.5);
        EXPECT_NEAR(obj.transform().position().y, 3.f, 1e-4f) << "it hangs";
        if (touched) {
            // The branch's underside is at 3.15 - 0.05 = 3.10, level with the top of the apple at
            // 3 + 0.1, so a small upward speed is enough for a contact. It has no gravity either,
            // so it stays in place.
            solid("Branch", {0.f, 3.15f, 0.f}, {0.5f, 0.1f, 0.5f}).addComponent<eng::Rigidbody>().useGravity =
                false;
            obj.getComponent<eng::Rigidbody>()->setVelocity({0.f, 1.f, 0.f});
            world.step(0.2);
        } else {
            apple.takeWeaponHit(shot(5.f));
        }
        // A second trigger after the apple has dropped: the sound count must stay at 1.
        apple.ApplyDamage(5.f);
        EXPECT_TRUE(rb.useGravity) << touched;
        EXPECT_EQ(plays("Drop"), 1u) << touched;
        world.destroy(obj);
        world.frame();
    }
}

TEST_F(Props, AMineGoesOffWhenShotAnywayButNotThroughItsRadiusChild) {
    MineExplosion& m = mine({0.f, 0.05f, 0.f});
    BreakableObject& near = gauge({1.f, 0.1f, 0.f});
    world.frame();
    // A shot of 500 on the sensing child does nothing, while 0.01 on the body is enough: the size
    // of the damage plays no part, only which of the two components was hit.
    zoneOf(m).takeWeaponHit(shot(500.f));
    EXPECT_FALSE(m.detonated);
    EXPECT_FALSE(zoneOf(m).detonated);
    m.takeWeaponHit(shot(0.01f));
    EXPECT_TRUE(m.detonated);
    EXPECT_TRUE(m.audioPlayed) << "the explosion sounds at once";
    EXPECT_FALSE(zoneOf(m).getComponent<eng::SphereCollider>()->enabled());
    EXPECT_EQ(near.hitPoints, 1000.f) << "the damage follows the delay";
    world.step(0.21);
    EXPECT_EQ(near.hitPoints, 800.f) << "the full damage";
    eng::Ref<eng::GameObject> ref = &m.gameObject();
    world.step(1.5);
    EXPECT_FALSE(ref) << "gone once its sound ends";
}

// The line of sight runs from what is in reach to the mine: a body standing right over it or beside it is
// hit in full; a wall between them keeps the blast off.
TEST_F(Props, AMinesBlastReachesWhatSeesTheMine) {
    struct Row {
        const char* what;
        glm::vec3 at;
        bool walled;
        float taken;
    };
    // Each body is 0.5 wide and spans heights 0 to 1.1. The first encloses the mine's centre. The
    // third starts at 1.2 - 0.25 = 0.95 m, still inside the 1 m radius, so the wall at 0.7 m is
    // what saves it and not the distance.
    const Row rows[] = {{"standing over the centre", {0.f, 0.55f, 0.f}, false, 200.f},
                        {"0.6 m to the side", {0.6f, 0.55f, 0.f}, false, 200.f},
                        {"behind a wall", {1.2f, 0.55f, 0.f}, true, 0.f}};
    for (const Row& row : rows) {
        MineExplosion& m = mine({0.f, 0.05f, 0.f});
        BreakableObject& g = gauge(row.at);
        // A body's size: its collider reaches down round the mine's centre.
        g.getComponent<eng::BoxCollider>()->size = {0.5f, 1.1f, 0.5f};
        eng::GameObject* wall = row.walled ? &solid("Wall", {0.7f, 0.5f, 0.f}, {0.1f, 1.f, 1.f}) : nullptr;
        world.frame();
        m.takeWeaponHit(shot(1.f));
        world.step(0.21);
        EXPECT_EQ(1000.f - g.hitPoints, row.taken) << row.what;
        for (eng::GameObject* o : {&m.gameObject(), &g.gameObject(), wall}) {
            if (o) {
                world.destroy(*o);
            }
        }
        world.frame();
    }
}

TEST_F(Props, AMineIsSetOffByThePlayerAnNpcOrALooseBodyStepping) {
    struct Row {
        int layer;
        bool trigger;
        bool body;
        bool detonates;
    };
    // A solid collider on the player or NPC layer sets the mine off without a rigidbody. On layer
    // 0 a rigidbody is needed, so static scenery does not count. A trigger collider is ignored
    // even on the player's layer.
    const Row rows[] = {{kPlayerLayer, false, false, true},
                        {kNpcLayer, false, false, true},
                        {0, false, true, true},
                        {0, false, false, false},
                        {kPlayerLayer, true, false, false}};
    for (const Row& row : rows) {
        MineExplosion& m = mine({0.f, 0.05f, 0.f});
        eng::GameObject& other = world.createObject("Visitor");
        other.setLayer(row.layer);
        auto& col = other.addComponent<eng::SphereCollider>();
        col.isTrigger = row.trigger;
        if (row.body) {
            other.addComponent<eng::Rigidbody>();
        }
        world.frame();
        // Calls the child's handler directly with the visitor's collider, then reads the outcome
        // on the parent mine, to which the child passes the event on.
        zoneOf(m).onTriggerEnter(col);
        const std::string what = "layer " + std::to_string(row.layer);
        EXPECT_EQ(m.triggered, row.detonates) << what;
        EXPECT_EQ(m.detonated, row.detonates) << what;
        EXPECT_EQ(zoneOf(m).getComponent<eng::SphereCollider>()->enabled(), !row.detonates) << what;
        world.destroy(m.gameObject());
        world.destroy(other);
        world.frame();
    }
}

TEST_F(Props, ASteppedOnMineBeepsThenBlastsThePlayerAndGoes) {
    startBody();
    player->setLayer(kPlayerLayer);
    // Raised with the hit points so that the full 200 leaves the player alive at a readable 800.
    fps->maximumHitPoints = 1000.f;
    fps->hitPoints = 1000.f;
    const glm::vec3 feet = pos() - glm::vec3(0.f, 1.f, 0.f);
    // At 3 m the 1 m sphere begins 2 m from the player, so nothing is set off until the body is
    // moved to 2.2 m, 0.8 m from the mine's centre.
    MineExplosion& m = mine(feet + glm::vec3(3.f, 0.05f, 0.f));
    world.frame();
    EXPECT_FLOAT_EQ(m.radius, 1.f) << "from its radius child";
    eng::Ref<eng::GameObject> ref = &m.gameObject();
    body->setPosition(feet + glm::vec3(2.2f, 1.f, 0.f)); // the capsule reaches into the radius
    world.frame();
    world.frame();
    ASSERT_TRUE(m.triggered);
    EXPECT_EQ(plays("Beep"), 1u);
    // Unlike a shot mine, which sounds its explosion at once, a stepped-on one beeps first and
    // explodes after the delay.
    EXPECT_FALSE(m.audioPlayed);
    world.step(0.21);
    EXPECT_TRUE(m.audioPlayed);
    EXPECT_EQ(fps->hitPoints, 800.f) << "a mine hurts the player";
    world.step(1.5);
    EXPECT_FALSE(ref) << "a stepped-on mine is removed as a shot one is";
}

// The target's enabled flag doubles as its state: disabled while it stands, enabled while it is
// down. Hits are taken in both states.
class TrainingTarget : public Props {
protected:
    TargetTrainingHealth* target = nullptr;
    eng::Animator* anim = nullptr;
    eng::GameObject* obj = nullptr;

    void SetUp() override {
        Props::SetUp();
        eng::GameObject& stand = world.createObject("Range");
        // The target is assembled under an inactive parent, so its animator reference and disabled
        // state are in place before the stand is switched on and its components start to run.
        stand.setActive(false);
        obj = &solid("Target", {0.f, 1.f, 5.f}, {1.f, 1.8f, 0.1f});
        obj->transform().setParent(&stand.transform());
        target = &obj->addComponent<TargetTrainingHealth>();
        anim = &obj->addComponent<eng::Animator>();
        target->Anim = anim;
        target->setEnabled(false);
        stand.setActive(true);
        world.frame();
    }
    // The total angle of the rotation in degrees, whatever its axis: it tells how far the target
    // leans, not which way.
    float tilt() const { return glm::degrees(glm::angle(obj->transform().rotation())); }
};

TEST_F(TrainingTarget, FallsOverInHalfASecondAndStandsAtFullHitPointsThreeSecondsLater) {
    target->takeWeaponHit(shot(100.f));
    EXPECT_FALSE(target->enabled()) << "50 left";
    // The second hit takes the remaining 50 to -10; reaching zero or less is what knocks the
    // target down.
    target->takeWeaponHit(shot(60.f));
    ASSERT_TRUE(target->enabled());
    EXPECT_FALSE(anim->enabled());
    struct Row {
        double at; // since the knock-down
        float tilt;
        bool down;
    };
    // The fall turns 90 degrees in 0.5 s, or 180 per second, hence 45 at 0.25 s. The 3 degree
    // tolerance is worth 1/60 s of that turn. The rows at 2.9 and 3.1 s bracket the return at 3 s.
    const Row rows[] = {{0.25, 45.f, true}, {0.6, 90.f, true}, {2.9, 90.f, true}, {3.1, 0.f, false}};
    double now = 0.0;
    for (const Row& row : rows) {
        world.step(row.at - now);
        now = row.at;
        EXPECT_NEAR(tilt(), row.tilt, 3.f) << row.at << " s";
        EXPECT_EQ(target->enabled(), row.down) << row.at << " s";
    }
    EXPECT_EQ(target->HP, 150.f);
    EXPECT_TRUE(anim->enabled());
}

TEST_F(TrainingTarget, HitsWhileDownLowerItsPointsWithoutKnockingItDownAgain) {
    target->takeWeaponHit(shot(150.f));
    world.step(2.0);
    // Hit points are not held at zero, so 40 more gives -40. Had this hit restarted the 3 s, the
    // target would stay down until 5 s, and the check at 3.1 s would fail.
    target->takeWeaponHit(shot(40.f));
    EXPECT_EQ(target->HP, -40.f);
    world.step(1.1);
    EXPECT_FALSE(target->enabled()) << "up 3 s after the first knock-down";
    EXPECT_EQ(target->HP, 150.f);
    EXPECT_NEAR(tilt(), 0.f, 0.01f);
}

} // namespace

namespace {

// An enemy's shot at a prop on the default layer reaches the prop's damage entry.
class EnemyFireAtProps : public EnemyTest {
protected:
    void shootAt(eng::GameObject& prop) {
        // The enemy is created on the first call and kept, so one test can fire at several props
        // in turn with the same gun.
        if (!npc) {
            npc = &enemy({0.f, 0.f, 0.f});
        }
        AI& brain = *npc->AIComponent;
        // The same height as the props from propAhead(), so the shot runs level into the middle of
        // the box.
        brain.eyeHeight = 1.2f;
        brain.lastVisibleTargetPosition = prop.transform().position(); // near: aimed exactly
        NPCAttack& gun = *npc->getComponent<NPCAttack>();
        gun.damage = 60.f;
        world.step(0.2); // past its fire rate
        gun.Fire();
        // A failed ASSERT returns from this helper only; the calling test carries on to its own
        // checks.
        ASSERT_TRUE(gun.hitObject);
    }
    CharacterDamage* npc = nullptr;
    eng::GameObject& propAhead(const char* name) {
        eng::GameObject& obj = world.createObject(name);
        obj.transform().setPosition({0.f, 1.2f, 2.f});
        obj.addComponent<eng::BoxCollider>().size = glm::vec3(0.4f);
        return obj;
    }
};

TEST_F(EnemyFireAtProps, ABarrelABreakableAndAnAppleTakeTheShot) {
    ExplosiveObject& barrel = propAhead("Barrel").addComponent<ExplosiveObject>();
    barrel.hitPoints = 60.f;
    shootAt(barrel.gameObject());
    EXPECT_TRUE(barrel.detonated) << "60 to 120 against its 60";
    // The props share one spot, so each is removed before the next is built; one left standing
    // would take the next shot.
    world.destroy(barrel.gameObject());
    world.frame();

    BreakableObject& crate = propAhead("Crate").addComponent<BreakableObject>();
    shootAt(crate.gameObject());
    // The same 60 to 120 against the crate's 150 leaves between 30 and 90, so the crate is hurt
    // but never broken.
    EXPECT_LE(crate.hitPoints, 90.f);
    EXPECT_GE(crate.hitPoints, 30.f);
    world.destroy(crate.gameObject());
    world.frame();

    eng::GameObject& obj = propAhead("Apple");
    obj.addComponent<eng::Rigidbody>().useGravity = false;
    obj.addComponent<AppleFall>();
    shootAt(obj);
    EXPECT_TRUE(obj.getComponent<eng::Rigidbody>()->useGravity);
}

} // namespace
