// The taser and the seeker's freeze: the cone and its line of sight, a seeker hit through several colliders,
// the restart of the freeze by a new hit, and the roamer held off while frozen.
#include "hideseek/EnemyFreeze.h"
#include "hideseek/SeekerNavMeshRoamer.h"
#include "hideseek/SimpleSeekerAI.h"
#include "hideseek/TaserGun.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Slider.h"
#include "tests/hideseek/CrowdFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using hideseek_test::CrowdTest;

constexpr glm::vec3 kEye{0.f, 1.5f, 0.f}; // the camera, looking along +z

class TaserTest : public CrowdTest {
protected:
    TaserTest() {
        eng::GameObject& cam = world.createObject("Camera");
        cam.transform().setPosition(kEye);
        eng::GameObject& obj = world.createObject("Taser", &cam);
        taser = &obj.addComponent<TaserGun>();
        taser->playerCamera = &cam.addComponent<eng::Camera>();
        eng::GameObject& spark = world.createObject("Taser Hit");
        spark.setActive(false);
        particle = &spark.addComponent<eng::ParticleSystem>();
        taser->hitParticle = particle;
    }

    // A ball at `degrees` to the right of the camera's axis, `distance` away at eye height.
    eng::GameObject& ball(const std::string& name, float degrees, float distance,
                          eng::GameObject* parent = nullptr) {
        const float rad = glm::radians(degrees);
        eng::GameObject& obj = world.createObject(name, parent);
        obj.transform().setPosition(kEye + distance * glm::vec3(std::sin(rad), 0.f, std::cos(rad)));
        obj.addComponent<eng::SphereCollider>().radius = 0.25f;
        return obj;
    }
    eng::BoxCollider& wall(const std::string& name, glm::vec3 at, int layer = 0) {
        eng::GameObject& obj = world.createObject(name);
        obj.setLayer(layer);
        obj.transform().setPosition(at);
        auto& box = obj.addComponent<eng::BoxCollider>();
        box.size = {2.f, 2.f, 0.2f};
        return box;
    }
    // A seeker at `at` with its brain and roamer, built hidden so the freeze's creation step finds them.
    EnemyFreeze& seeker(glm::vec3 at) {
        eng::GameObject& obj = world.createObject("Seeker");
        obj.setActive(false);
        obj.transform().setPosition(at);
        obj.addComponent<eng::NavAgent>();
        obj.addComponent<SeekerNavMeshRoamer>().minMoveDistance = 1.f;
        obj.addComponent<SimpleSeekerAI>().startFrozen = false;
        auto& freeze = obj.addComponent<EnemyFreeze>();
        eng::GameObject& ice = world.createObject("Ice Block", &obj);
        freeze.iceBlock = &ice;
        obj.setActive(true);
        return freeze;
    }
    bool hitLogged(const std::string& name) const { return log.contains("Hit Collider: " + name); }

    TaserGun* taser = nullptr;
    eng::ParticleSystem* particle = nullptr;
};

// Each case alone in front of the camera, with the default cone or a wider one; the edge counts as inside.
TEST_F(TaserTest, TheShotReachesWhatTheConeHoldsAndTheCameraSees) {
    struct Case {
        const char* name;
        float cone;
        float degrees;
        float distance;
        bool hit;
    };
    const Case cases[] = {
        {"Ahead", 35.f, 0.f, 10.f, true},         {"Default Edge", 35.f, 17.5f, 10.f, true},
        {"Left Edge", 35.f, -17.5f, 12.f, true},  {"Just Outside", 35.f, 18.f, 10.f, false},
        {"Beside", 35.f, 90.f, 5.f, false},       {"Behind", 35.f, 180.f, 5.f, false},
        {"Out Of Range", 35.f, 5.f, 51.f, false}, {"Far Ahead", 35.f, -5.f, 49.f, true},
        {"Wide Edge", 90.f, 45.f, 10.f, true},    {"Wide Outside", 90.f, 45.5f, 10.f, false},
        {"Square Edge", 180.f, 90.f, 10.f, true},
    };
    for (const Case& c : cases) {
        eng::GameObject& target = ball(c.name, c.degrees, c.distance);
        taser->coneAngle = c.cone;
        taser->Shoot();
        EXPECT_EQ(hitLogged(c.name), c.hit) << c.name;
        target.setActive(false);
    }
}

// A wall hides what stands behind it and is hit itself; the volume rays pass through hides nothing.
TEST_F(TaserTest, AnOccluderBlocksButTheIgnoreRayLayerDoesNot) {
    wall("Wall", kEye + glm::vec3(0.f, 0.f, 5.f));
    ball("Hidden", 0.f, 10.f);
    wall("Glass", kEye + glm::vec3(-3.f, 0.f, 10.f), eng::kIgnoreRaycastLayer);
    ball("Behind Glass", -14.f, 14.f);
    taser->Shoot();
    EXPECT_TRUE(hitLogged("Wall"));
    EXPECT_FALSE(hitLogged("Hidden"));
    EXPECT_TRUE(hitLogged("Behind Glass"));
    EXPECT_FALSE(hitLogged("Glass")) << "its own ray passes through it";
}

// The ray to a body that first meets a part under it counts for the body; a part of something else does not.
TEST_F(TaserTest, AHitOnAChildCountsForItsParent) {
    eng::GameObject& body = ball("Body", 0.f, 10.f);
    body.getComponent<eng::SphereCollider>()->radius = 1.f;
    eng::GameObject& shield = world.createObject("Shield", &body);
    shield.transform().setPosition(kEye + glm::vec3(0.f, 0.f, 8.5f));
    shield.addComponent<eng::BoxCollider>().size = {0.5f, 0.5f, 0.1f};
    eng::GameObject& other = ball("Other", 10.f, 20.f);
    eng::GameObject& stranger = world.createObject("Stranger", &body);
    stranger.transform().setPosition(
        kEye + glm::vec3(std::sin(glm::radians(10.f)), 0.f, std::cos(glm::radians(10.f))) * 10.f);
    stranger.addComponent<eng::BoxCollider>().size = {1.f, 1.f, 0.1f};
    (void)other;
    taser->Shoot();
    EXPECT_TRUE(hitLogged("Body"));
    EXPECT_TRUE(hitLogged("Shield"));
    EXPECT_FALSE(hitLogged("Other")) << "the part of another object stands in front of it";
}

// Three colliders of one seeker: three freezes in one shot, one end; the particle rests on the last hit.
TEST_F(TaserTest, ASeekerHitThroughThreeCollidersIsFrozenThreeTimesWithOneEnd) {
    EnemyFreeze& freeze = seeker(kEye + glm::vec3(0.f, -1.5f, 8.f));
    eng::GameObject& obj = freeze.gameObject();
    const float xs[] = {-0.6f, 0.f, 0.6f};
    for (float x : xs) {
        eng::GameObject& part = world.createObject("Part", &obj);
        part.transform().setPosition(kEye + glm::vec3(x, 0.f, 8.f));
        part.addComponent<eng::SphereCollider>().radius = 0.2f;
    }
    taser->Shoot();
    EXPECT_EQ(log.countOf("Freezing enemy: Seeker"), 3u);
    EXPECT_EQ(log.countOf("Hit Collider: Part"), 3u);
    EXPECT_TRUE(particle->gameObject().activeSelf());
    EXPECT_TRUE(particle->isPlaying());
    EXPECT_NEAR(glm::distance(particle->transform().position(), kEye + glm::vec3(0.6f, 0.f, 8.f)), 0.2f,
                1e-3f)
        << "on the last collider listed";
    world.step(2.9);
    EXPECT_TRUE(freeze.isFrozen());
    world.step(0.2);
    EXPECT_FALSE(freeze.isFrozen()) << "3 s after the shot, not 9";
}

// The freeze shows the ice, holds the brain and switches the roamer off; a second hit restarts the time, and
// the old end step never runs.
TEST_F(TaserTest, ANewHitRestartsTheFreezeAndTheRoamerWaits) {
    EnemyFreeze& freeze = seeker({0.f, 0.f, 0.f});
    auto* brain = freeze.gameObject().getComponent<SimpleSeekerAI>();
    auto* roamer = freeze.gameObject().getComponent<SeekerNavMeshRoamer>();
    world.step(0.1);
    const glm::vec3 at = freeze.transform().position();
    freeze.Freeze(3.f);
    EXPECT_TRUE(freeze.iceBlock->activeSelf());
    EXPECT_TRUE(brain->isExternallyFrozen);
    EXPECT_FALSE(roamer->enabled());
    world.step(2.0);
    freeze.Freeze(3.f);
    world.step(2.5);
    EXPECT_TRUE(freeze.isFrozen()) << "the first hit's end has been dropped";
    EXPECT_TRUE(brain->isExternallyFrozen);
    EXPECT_FALSE(roamer->enabled());
    EXPECT_EQ(freeze.transform().position(), at) << "nothing moves a frozen seeker";
    world.step(0.6);
    EXPECT_FALSE(freeze.isFrozen());
    EXPECT_FALSE(freeze.iceBlock->activeSelf());
    EXPECT_FALSE(brain->isExternallyFrozen);
    EXPECT_TRUE(roamer->enabled());
    world.step(4.0);
    EXPECT_GT(glm::distance(freeze.transform().position(), at), 0.5f) << "thawed, it roams again";
}

// Every call fires: the sound, the trigger and the hit come each time and the gauge stays full.
TEST_F(TaserTest, ShotsAreNotLimited) {
    auto& source = world.createObject("Taser Audio").addComponent<eng::AudioSource>();
    source.setPlayOnAwake(false);
    taser->audioSource = &source;
    taser->shootClip = eng::AudioClip("Taser Shot", 0.3f);
    auto& gauge = world.createObject("Power").addComponent<eng::Slider>();
    gauge.setValue(0.2f);
    taser->powerSlider = &gauge;
    ball("Target", 0.f, 10.f);
    world.step(0.1);
    EXPECT_EQ(gauge.maxValue(), 1.f);
    for (int i = 0; i < 5; ++i) {
        taser->Shoot();
    }
    EXPECT_EQ(log.countOf("Hit Collider: Target"), 5u);
    EXPECT_EQ(plays("Taser Shot"), 5u);
    EXPECT_EQ(gauge.value(), 1.f);
}

// Without its camera the taser says so and fires nothing; a freeze with nothing to hold still runs its time.
TEST_F(TaserTest, MissingReferencesAreSkipped) {
    taser->playerCamera = nullptr;
    ball("Target", 0.f, 10.f);
    taser->Shoot();
    EXPECT_FALSE(hitLogged("Target"));
    EXPECT_TRUE(log.containsPart("no player camera"));

    eng::GameObject& bare = world.createObject("Bare");
    auto& freeze = bare.addComponent<EnemyFreeze>();
    freeze.Freeze(1.f);
    world.step(0.5);
    EXPECT_TRUE(freeze.isFrozen());
    world.step(0.6);
    EXPECT_FALSE(freeze.isFrozen());
}

} // namespace
