/*
 * Runs the body frame by frame and checks what start-up and the regular update do: time scale,
 * layer pairs, healing, hit marker, health HUD, automatic attack and the climb trigger. Much of
 * the update waits for a level flow with its role manager, so most of these tests call makeLevel
 * after startBody, and some take that manager away again. Two clocks matter throughout: world.step
 * counts unscaled seconds, while bullet time slows the game time on which durations run. Tests of
 * start-up values write the saved settings before the frame in which the component starts.
 */
#include "tests/player/FPSPlayerFixture.h"

#include "platform/device/Device.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "player/EdgeClimbTriggerActivate.h"

#include <cmath>

namespace {

// ---------------------------------------------------------------- start-up

TEST_F(BodyTest, StartUpRunsTimeIgnoresTheBodyLayerPairsAndHidesTheWaveHud) {
    buildBody();
    eng::GameObject& wave = world.createObject("Wave");
    eng::GameObject& warmup = world.createObject("Warmup");
    fps->waveUiObj = &wave;
    fps->warmupUiObj = &warmup;
    // Starts from a stopped clock, as a pause could leave it, so a scale of 1 afterwards must come
    // from the body's start.
    world.time().setTimeScale(0.f);
    world.frame();
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1.f);
    eng::Physics& physics = world.system<eng::Physics>();
    for (auto [a, b] : {std::pair{11, 12}, {12, 12}, {8, 2}, {8, 13}, {8, 12}, {8, 11}, {8, 10}}) {
        EXPECT_TRUE(physics.getIgnoreLayerCollision(a, b)) << a << "/" << b;
    }
    // Layer 11 ignores 12 and 8 but still collides with itself, which shows that the pairs are not
    // set wider than listed.
    EXPECT_FALSE(physics.getIgnoreLayerCollision(11, 11));
    EXPECT_FALSE(wave.activeSelf());
    EXPECT_FALSE(warmup.activeSelf());
    EXPECT_EQ(fps->FPSWalkerComponent.get(), walker);
    EXPECT_EQ(fps->InputComponent.get(), in);
    EXPECT_EQ(fps->CameraControlComponent.get(), cam);
    EXPECT_EQ(fps->mainCamTransform.get(), camera);
}

TEST_F(BodyTest, SavedGameTypeTwoShowsTheWaveHud) {
    // Saved before the body's first frame, which is when the game type decides about the wave HUD.
    world.store().setInt(keys::GameType, 2);
    buildBody();
    eng::GameObject& wave = hidden("Wave");
    fps->waveUiObj = &wave;
    world.frame();
    EXPECT_TRUE(wave.activeSelf());
}

TEST_F(BodyTest, LookSensitivityStartsFromTheSavedSetting) {
    for (float saved : {0.2f, 1.f, 2.5f}) {
        SCOPED_TRACE(saved);
        world.store().setFloat(keys::SensitivitySlider, saved);
        // Each value gets a new look component, because the setting is read when the component
        // starts.
        eng::GameObject& camObj = world.createObject("Look " + std::to_string(saved));
        SmoothMouseLook& mouse = camObj.addComponent<SmoothMouseLook>();
        world.frame();
        EXPECT_FLOAT_EQ(mouse.sensitivity, saved);
        EXPECT_FLOAT_EQ(mouse.sensitivityAmt, saved);
    }
    EXPECT_FALSE(world.system<eng::Device>().cursorVisible());
}

// ---------------------------------------------------------------- bullet time

class BulletTimeTest : public BodyTest {
protected:
    // The level comes after the body has started; without it the button would do nothing.
    void SetUp() override {
        startBody();
        makeLevel();
        clearPlays();
    }
    // Presses the button and runs the one frame that sees it, so each call switches bullet time
    // once.
    void pressBulletTime() {
        input.press("Bullet Time");
        world.frame();
    }
    float scale() const { return world.time().timeScale(); }
};

TEST_F(BulletTimeTest, TheButtonSlowsTimeStepByStepAndSpeedsThePlayer) {
    pressBulletTime();
    EXPECT_TRUE(fps->bulletTimeActive);
    EXPECT_FLOAT_EQ(walker->moveSpeedMult, 2.f);
    EXPECT_EQ(plays("enter bullet time"), 1u);
    // At most three times the frame's scaled time per frame.
    const float before = scale();
    // A frame lasts 1/60 s, so a scale of 1 would drop by 3/60, or 0.05. The step shrinks along
    // with the scale.
    world.frame();
    EXPECT_NEAR(before - scale(), 3.f * before / 60.f, 1e-4f);
    world.step(2.0);
    EXPECT_FLOAT_EQ(scale(), 0.35f);
    EXPECT_EQ(plays("enter bullet time"), 1u);
    // Sounds follow the time scale, and so does the physics step.
    EXPECT_FLOAT_EQ(bodyFx->pitch(), 0.35f);
    EXPECT_FLOAT_EQ(markFx->pitch(), 0.35f);
    // The physics step shrinks from 0.02 to 0.007, in proportion to game time.
    EXPECT_FLOAT_EQ(world.time().fixedDeltaTime(), 0.02f * 0.35f);
}

TEST_F(BulletTimeTest, EndingItEasesTimeBackToOne) {
    pressBulletTime();
    world.step(2.0);
    pressBulletTime();
    EXPECT_FALSE(fps->bulletTimeActive);
    EXPECT_FLOAT_EQ(walker->moveSpeedMult, 1.f);
    EXPECT_EQ(plays("exit bullet time"), 1u);
    // Time is already speeding up in the frame of the second press.
    EXPECT_GT(scale(), 0.35f);
    world.step(3.0);
    EXPECT_FLOAT_EQ(scale(), 1.f);
    EXPECT_FLOAT_EQ(world.time().fixedDeltaTime(), 0.02f);
    EXPECT_EQ(plays("exit bullet time"), 1u);
}

// A scale of 0 is left alone, whether bullet time is on or off. The second press comes during the
// pause and still counts: once time runs again at 0.6 it rises to 1 instead of falling to 0.35.
TEST_F(BulletTimeTest, APauseHoldsDuringAndAfterBulletTime) {
    pressBulletTime();
    world.step(0.1);
    world.time().setTimeScale(0.f); // the pause button
    world.step(1.0);
    EXPECT_FLOAT_EQ(scale(), 0.f);
    pressBulletTime();
    world.step(1.0);
    EXPECT_FLOAT_EQ(scale(), 0.f);
    world.time().setTimeScale(0.6f);
    world.step(3.0);
    EXPECT_FLOAT_EQ(scale(), 1.f);
}

TEST_F(BulletTimeTest, NotAllowedMeansTheButtonDoesNothing) {
    fps->allowBulletTime = false;
    pressBulletTime();
    world.step(1.0);
    EXPECT_FALSE(fps->bulletTimeActive);
    EXPECT_FLOAT_EQ(scale(), 1.f);
}

TEST_F(BulletTimeTest, AnEnemyKillGivesBulletTimeForItsDuration) {
    // Called by name with a duration in game time. The two steps below add up to 4 s, but the
    // slowed game clock moves only about 1.5 s: past the first call's 1 s and well short of the 5
    // s of the second.
    fps->callMethod("ActivateBulletTime", 1.f);
    EXPECT_TRUE(fps->bulletTimeActive);
    // A second kill while it runs does not stretch it.
    fps->callMethod("ActivateBulletTime", 5.f);
    world.step(1.0); // game time runs slower than that
    EXPECT_TRUE(fps->bulletTimeActive);
    world.step(3.0);
    EXPECT_FALSE(fps->bulletTimeActive);
    world.step(3.0);
    EXPECT_FLOAT_EQ(scale(), 1.f);
}

// ---------------------------------------------------------------- regeneration

// Bullet time, healing, hunger and the hit marker belong to a level: a body without the level flow and its
// role manager keeps still.
TEST_F(BodyTest, TheFramesWorkWaitsForTheLevelFlowAndItsRoleManager) {
    startBody();
    fps->regenerateHealth = true;
    fps->healthRegenDelay = 0.f;
    fps->ApplyDamage(50.f);
    eng::Image& marker = world.createObject("Hit Marker").addComponent<eng::Image>();
    marker.setEnabled(false);
    fps->hitmarkerUiImage = &marker;
    // The hit is reported before a level exists, and the marker must stay off through the step
    // that follows.
    fps->UpdateHitTime();
    input.press("Bullet Time");
    world.step(1.0);
    EXPECT_FLOAT_EQ(fps->hitPoints, 50.f);
    EXPECT_FALSE(marker.enabled());
    EXPECT_FALSE(fps->bulletTimeActive);

    makeLevel();
    // Leaves the level flow in place but takes its role manager off, so that the second condition
    // is tested alone.
    GameStat::instance->monsterTransformManager.reset();
    world.step(1.0);
    EXPECT_FLOAT_EQ(fps->hitPoints, 50.f) << "a level flow without its role manager is not enough";
    GameStat::instance->monsterTransformManager = roles;
    world.step(1.0);
    EXPECT_GT(fps->hitPoints, 50.f);
}

TEST_F(BodyTest, RegenerationWaitsForTheDelayThenHealsAtItsRate) {
    startBody();
    makeLevel();
    fps->regenerateHealth = true;
    fps->healthRegenDelay = 1.f;
    fps->ApplyDamage(50.f);
    world.step(0.9);
    EXPECT_FLOAT_EQ(fps->hitPoints, 50.f);
    // At 2 s since the hit, the delay of 1 s leaves about 1 s of healing, which takes 50 to about
    // 75.
    world.step(1.1); // about one second of healing
    EXPECT_NEAR(fps->hitPoints, 75.f, 1.f);
    world.step(3.0);
    EXPECT_NEAR(fps->hitPoints, 100.f, 0.5f);
    // Healing goes in steps of a frame and may end slightly past 100. Without a stop, three more
    // seconds at about 25 a second would have reached 150.
    EXPECT_LT(fps->hitPoints, 101.f);
}

// ---------------------------------------------------------------- hit marker and HUD

TEST_F(BodyTest, AHitShowsTheMarkerOnceForThreeTenthsOfASecond) {
    startBody();
    makeLevel();
    eng::Image& marker = world.createObject("Hit Marker").addComponent<eng::Image>();
    marker.setEnabled(false);
    fps->hitmarkerUiImage = &marker;
    clearPlays();
    fps->UpdateHitTime();
    world.frame();
    EXPECT_TRUE(marker.enabled());
    EXPECT_EQ(plays("hit marker"), 1u);
    EXPECT_EQ(lastPlay()->source, "Hit Marker FX");
    // The marker goes off 0.3 s after it came on: it still shows at 0.2 s and is gone at 0.35 s.
    // The sound belongs to the hit and does not repeat while the marker is up.
    world.step(0.2);
    EXPECT_TRUE(marker.enabled());
    EXPECT_EQ(plays("hit marker"), 1u);
    world.step(0.15);
    EXPECT_FALSE(marker.enabled());
    fps->UpdateHitTime();
    world.frame();
    EXPECT_EQ(plays("hit marker"), 2u);
}

// Full health is 100 in Gameplay and 500 in Multiplayer. The text rounds half to even and may pass
// 100, while the bar keeps the fraction and stops at 1: 12.5 of 500 gives "2%" and a fill of
// 0.025.
struct HudCase {
    const char* scene;
    float points;
    const char* text;
    float fill;
};

TEST_F(BodyTest, HealthHudReadsPercentOfTheScenesFullHealth) {
    const HudCase cases[] = {{"Gameplay", 57.f, "57%", 0.57f},    {"Gameplay", 62.5f, "62%", 0.625f},
                             {"Gameplay", 150.f, "150%", 1.f},    {"Multiplayer", 500.f, "100%", 1.f},
                             {"Multiplayer", 250.f, "50%", 0.5f}, {"Multiplayer", 12.5f, "2%", 0.025f}};
    for (const char* scene : {"Gameplay", "Multiplayer"}) {
        // The builder runs at each load and makes a new body with its own labels, so fps has to be
        // read after loadSceneNow.
        world.registerScene(scene, [this](eng::World&) {
            buildBody();
            fps->TextOfHealth = &world.createObject("Health %").addComponent<eng::Text>();
            eng::GameObject& bar = world.createObject("Health Bar");
            bar.addComponent<eng::Image>();
            fps->HealthImage = &bar;
        });
    }
    for (const HudCase& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.text);
        world.loadSceneNow(c.scene);
        fps->hitPoints = c.points;
        world.frame();
        EXPECT_EQ(fps->TextOfHealth->text, c.text);
        EXPECT_FLOAT_EQ(fps->HealthImage->getComponent<eng::Image>()->fillAmount(), c.fill);
    }
}

// ---------------------------------------------------------------- automatic attack

class AutoAttackTest : public BodyTest {
protected:
    void SetUp() override {
        startBody();
        // The wall's centre is 2 units ahead of the camera and it is 0.2 thick, so a straight ray
        // meets it at 1.9.
        wall = &box("Wall", camera->transform().position() + camera->transform().forward() * 2.f,
                    {4.f, 4.f, 0.2f});
        crosshair = &world.createObject("Crosshair").addComponent<eng::Image>();
        crosshair->color = white;
        fps->crosshairUiImage = crosshair;
        fps->HPText = &world.createObject("HP Text");
    }
    // A changed crosshair colour is the sign that the ray found a target, so no weapon is needed
    // here.
    bool reacted() const { return crosshair->color != white; }

    const glm::vec4 white{1.f};
    eng::GameObject* wall = nullptr;
    eng::Image* crosshair = nullptr;
};

TEST_F(AutoAttackTest, OnlyAWornMonsterReachesATargetAnArmLengthAway) {
    // An index of -1 means no monster is worn: the wall stays out of reach and the HP text stays
    // visible. Index 0 turns both round.
    makeLevel(-1);
    world.frame();
    EXPECT_FALSE(reacted());
    EXPECT_TRUE(fps->HPText->activeSelf());
    roles->currentMonsterIndex = 0;
    world.frame();
    EXPECT_TRUE(reacted());
    EXPECT_FALSE(fps->HPText->activeSelf());
}

TEST_F(AutoAttackTest, NothingLooksWithoutTheLevelFlowAndItsRoleManager) {
    world.frame();
    EXPECT_FALSE(reacted());
    makeLevel(0);
    GameStat::instance->monsterTransformManager.reset();
    world.frame();
    EXPECT_FALSE(reacted());
}

TEST_F(AutoAttackTest, AStoppedGameStaysStopped) {
    makeLevel(0);
    world.time().setTimeScale(0.f);
    world.step(0.5);
    EXPECT_FALSE(reacted());
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0.f);
}

TEST_F(AutoAttackTest, TheRayKeepsToItsLayers) {
    makeLevel(0);
    wall->setLayer(5);
    // The mask has one bit per layer. Bit 13 leaves out the wall on layer 5, and bit 5 lets the
    // ray find it.
    fps->autoShootLayersToShootMask = 1 << 13;
    world.frame();
    EXPECT_FALSE(reacted());
    fps->autoShootLayersToShootMask = 1 << 5;
    world.frame();
    EXPECT_TRUE(reacted());
}

// ---------------------------------------------------------------- climb trigger

TEST_F(BodyTest, AnythingEnteringTheEdgeTriggerArmsTheClimbTrigger) {
    startBody();
    eng::GameObject& edge = box("Edge", {0.f, 3.f, 5.f}, {1.f, 1.f, 1.f});
    edge.getComponent<eng::BoxCollider>()->isTrigger = true;
    EdgeClimbTriggerActivate& arm = edge.addComponent<EdgeClimbTriggerActivate>();
    eng::GameObject& climb = box("Climb", {0.f, 6.f, 5.f}, {1.f, 1.f, 1.f});
    eng::BoxCollider& climbTrigger = *climb.getComponent<eng::BoxCollider>();
    climbTrigger.isTrigger = true;
    // Starts switched off, because being switched on is the effect under test.
    climbTrigger.setEnabled(false);
    arm.triggerToActivate = &climbTrigger;
    // Gives the edge time with nothing inside it, so the trigger cannot be armed by merely
    // starting up.
    world.step(0.2);
    EXPECT_FALSE(climbTrigger.enabled());
    eng::GameObject& rock = world.createObject("Rock");
    // The edge ends at 3.5 and the rock's underside is at 4.0, so it starts outside and has to
    // fall in. It carries no player parts, which shows that any body will do.
    rock.transform().setPosition({0.f, 4.2f, 5.f});
    rock.addComponent<eng::Rigidbody>();
    rock.addComponent<eng::SphereCollider>().radius = 0.2f;
    world.step(1.0);
    EXPECT_TRUE(climbTrigger.enabled());
}

} // namespace
