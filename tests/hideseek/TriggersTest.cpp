// The hide-mode player triggers on a level built in code: coins, the door, the task zone held until the fill
// meter is full, the winning door after the task, and the portals' teleport button. The player is moved into
// and out of trigger zones and the physics steps report the contacts.
#include "flow/PrefKeys.h"
#include "hideseek/AutoDetection.h"
#include "hideseek/GameplayTimerController.h"
#include "hideseek/QuellarySingleton.h"
#include "hideseek/Teleporter.h"
#include "platform/time/TweenAnimation.h"
#include "player/CameraControl.h"
#include "tests/flow/LevelFixture.h"
#include "ui/FillImageManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Zones stand far from the environment's spawn points, each on its own spot of an empty floor.
constexpr glm::vec3 kOutside{0.f, 0.f, -40.f};

class Triggers : public flow_test::LevelTest {
protected:
    void SetUp() override {
        startLevel();
        eng::GameObject& meterObj = world.createObject("Meter");
        meterObj.setActive(false);
        meter = &meterObj.addComponent<FillImageManager>();
        meter->fillImage = &world.createObject("Fill", &meterObj).addComponent<eng::Image>();
        meterObj.setActive(true);
        detection = &player().addComponent<AutoDetection>();
        moveTo(kOutside);
    }
    eng::BoxCollider& zone(const std::string& name, const std::string& tag, glm::vec3 at) {
        eng::GameObject& obj = world.createObject(name);
        obj.setTag(tag);
        obj.transform().setPosition(at);
        auto& box = obj.addComponent<eng::BoxCollider>();
        box.size = {2.f, 2.f, 2.f};
        box.isTrigger = true;
        return box;
    }
    // The zone of the level's task, tagged as the environments tag it and moved onto its own spot.
    eng::Collider& taskZone(glm::vec3 at) {
        eng::Collider& trigger = *context()->currentPlayerTask.trigger;
        trigger.gameObject().setTag("Mission");
        trigger.transform().setPosition(at);
        return trigger;
    }
    void moveTo(glm::vec3 at) {
        player().transform().setPosition(at);
        world.step(0.1);
    }

    FillImageManager* meter = nullptr;
    AutoDetection* detection = nullptr;
};

TEST_F(Triggers, ACoinAddsTwoToTheWalletOnceAndRestartsItsEffects) {
    eng::GameObject& sparkle = world.createObject("Sparkle");
    eng::GameObject& burst = world.createObject("Burst");
    detection->particleEffect = &sparkle;
    detection->coinParticleEffect = &burst;
    store().setInt(keys::Coins, 10);
    eng::BoxCollider& coin = zone("Coin", "Coin", {10.f, 0.f, 40.f});
    player().transform().setPosition({10.f, 0.f, 40.f});
    world.stepFrames(2);
    EXPECT_EQ(store().getInt(keys::Coins, 0), 12);
    EXPECT_FALSE(coin.gameObject().activeSelf());
    EXPECT_FALSE(sparkle.activeSelf());
    EXPECT_FALSE(burst.activeSelf());
    world.time().setTimeScale(0.f);
    world.step(0.1);
    EXPECT_TRUE(sparkle.activeSelf()) << "restarted on real time";
    EXPECT_TRUE(burst.activeSelf());
    world.time().setTimeScale(1.f);
    moveTo(kOutside);
    moveTo({10.f, 0.f, 40.f});
    EXPECT_EQ(store().getInt(keys::Coins, 0), 12);
}

TEST_F(Triggers, ADoorOpensOnceAndPlaysItsAnimation) {
    eng::BoxCollider& door = zone("Door", "Door", {20.f, 0.f, 40.f});
    auto& swing = world.createObject("Hinge").addComponent<eng::TweenAnimation>();
    swing.autoPlay = false;
    swing.kind = eng::TweenAnimation::Kind::RotateLocal;
    swing.endValue = {0.f, -90.f, 0.f};
    context()->closeDoorAnimation = &swing;
    moveTo({20.f, 0.f, 40.f});
    EXPECT_FALSE(door.enabled());
    EXPECT_TRUE(swing.isPlaying());
}

// The task is held until the meter is full; then the winning door shows, the task's zone goes off and the
// weapon camera is hidden. Only after that does the winning door win the level.
TEST_F(Triggers, TheWinningDoorAnswersOnlyAfterTheTaskZoneAndWinsOnce) {
    eng::BoxCollider& winDoor = zone("Win Door Zone", "Win Door", {30.f, 0.f, 40.f});
    context()->WinDoor = &winDoor.gameObject();
    eng::GameObject& celebration = world.createObject("Celebration");
    celebration.setActive(false);
    gs().CelebrationPrefab = {&celebration};
    gs().PlayerCanvas->getComponent<eng::Canvas>()->setEnabled(true);
    eng::GameObject& roundObj = world.createObject("Round");
    auto& round = roundObj.addComponent<QuellarySingleton>();
    auto& timer = roundObj.addComponent<GameplayTimerController>();
    timer.quellarySingleton = &round;
    round.gameplayTimerController = &timer;
    timer.joystickPanel = &world.createObject("Joystick");
    timer.lookPadPanel = &world.createObject("Look Pad");
    world.frame();
    timer.SetControls(true);

    moveTo({30.f, 0.f, 40.f});
    EXPECT_FALSE(celebration.activeSelf()) << "no task zone entered yet";
    moveTo(kOutside);

    eng::Collider& task = taskZone({40.f, 0.f, 40.f});
    moveTo({40.f, 0.f, 40.f});
    EXPECT_TRUE(detection->isntered);
    EXPECT_TRUE(meter->isFilling);
    world.step(1.7);
    EXPECT_FALSE(meter->isFilling);
    EXPECT_FALSE(task.enabled()) << "the task is done";
    EXPECT_TRUE(winDoor.gameObject().activeSelf());
    EXPECT_FALSE(gs().PlayerScr->CameraControlComponent->WeaponCamera->activeSelf());
    EXPECT_TRUE(context()->tick->enabled());

    moveTo({30.f, 0.f, 40.f});
    EXPECT_TRUE(celebration.activeSelf());
    EXPECT_FALSE(winDoor.gameObject().activeSelf());
    EXPECT_TRUE(player().getComponent<eng::Rigidbody>()->isKinematic);
    EXPECT_FALSE(gs().PlayerCanvas->getComponent<eng::Canvas>()->enabled());
    EXPECT_FALSE(timer.joystickPanel->activeSelf()) << "the controls go with the win";
    EXPECT_FALSE(timer.lookPadPanel->activeSelf());
}

// Leaving any trigger cancels a running fill: here the player walks out of a portal zone that overlaps the
// task zone. Entering the task zone again fills from the start.
TEST_F(Triggers, LeavingAnyZoneCancelsTheFill) {
    eng::Collider& task = taskZone({50.f, 0.f, 40.f});
    zone("Portal", "Untagged", {51.5f, 0.f, 40.f});
    moveTo({51.f, 0.f, 40.f});
    ASSERT_TRUE(meter->isFilling);
    world.step(0.8);
    moveTo({49.8f, 0.f, 40.f});
    EXPECT_FALSE(meter->isFilling);
    world.step(1.5);
    EXPECT_TRUE(task.enabled()) << "never completed";

    moveTo(kOutside);
    moveTo({50.f, 0.f, 40.f});
    world.step(1.0);
    EXPECT_TRUE(meter->isFilling) << "filling from the start again";
    world.step(0.7);
    EXPECT_FALSE(task.enabled());
}

TEST_F(Triggers, APortalShowsTheTeleportButtonAndTheLastOneEnteredCounts) {
    eng::GameObject& button = world.createObject("Teleport Button");
    button.setActive(false);
    context()->TeleportBtn = &button;
    zone("Portal 1", "Untagged", {60.f, 0.f, 40.f}).gameObject().addComponent<Teleporter>().Portal1 = true;
    zone("Portal 2", "Untagged", {61.5f, 0.f, 40.f}).gameObject().addComponent<Teleporter>().Portal2 = true;

    moveTo({59.8f, 0.f, 40.f});
    EXPECT_TRUE(button.activeSelf());
    EXPECT_TRUE(context()->P1);
    moveTo({60.8f, 0.f, 40.f}); // in both
    EXPECT_TRUE(context()->P2);
    EXPECT_FALSE(context()->P1);
    moveTo({62.f, 0.f, 40.f}); // out of portal 1 only
    EXPECT_FALSE(button.activeSelf());
}

} // namespace
